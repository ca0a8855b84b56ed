// The answer window's pace: how soon its first and its final figures come,
// beside the plain report measured in the same run, and how much its work
// slows the main window's simulation with the display wholly hidden.
#include <time.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "analysis/report.h"
#include "ui/answer_window.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"
#include "widgets/zenteis.h"

namespace {

using namespace zelbo;

// The processor time of the whole process in milliseconds: on a loaded
// machine the wall time of work at the lowest priority says little, this
// says what it costs.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Pace {
    double firstMs = -1;
    double finalMs = -1;
    double firstCpuMs = -1;
    double finalCpuMs = -1;
};

// Opens the answer for the default premises and waits for its final figures.
Pace answerPace(FormDigi& form) {
    form.menu()->action("g2")->trigger();
    AnswerWindow* w = form.answerWindow();
    w->setSeed(42);
    Pace p;
    const double cpu0 = cpuMs();
    w->setPremises(Zentei{});
    QEventLoop loop;
    QObject::connect(w, &AnswerWindow::figuresShown, &loop, [&](bool final) {
        if (p.firstCpuMs < 0) {
            p.firstCpuMs = cpuMs() - cpu0;
        }
        if (final) {
            p.finalCpuMs = cpuMs() - cpu0;
            loop.quit();
        }
    });
    loop.exec();
    p.firstMs = static_cast<double>(w->firstFiguresMs());
    p.finalMs = static_cast<double>(w->finalFiguresMs());
    w->close();
    QCoreApplication::processEvents();
    return p;
}

// Days per second of the hidden display over `seconds`, and the longest gap
// between two ticks of a 5 ms probe timer.
struct Run {
    double daysPerSecond = 0;
    double worstGapMs = 0;
};
Run hiddenRun(FormDigi& form, double seconds, const std::function<void()>& alongside) {
    const auto& s = form.simulation().state();
    const double startDay = s.dayNo;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, worst = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    probe.start(5);
    if (alongside) {
        alongside();
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return {(s.dayNo - startDay) / elapsed, static_cast<double>(worst) / 1e6};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The window measured starts from the defaults, whatever premises the
    // user's own window last closed with, and keeps none of its own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    installFontSubstitutions();
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 8.0;

    // The plain report at normal priority on every core: the floor.
    analysis::ReportOptions o;
    o.seed = 42;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    analysis::buildReport(o, analysis::ReportBudget{}, {});
    const double reportMs = static_cast<double>(t.elapsed());
    const double reportCpuMs = cpuMs() - cpu0;

    Zentei zentei;
    HistoryStore store;
    FormDigi form(zentei, store);
    form.simulation().seed(20240601);
    form.show();

    const Pace idle = answerPace(form);
    std::printf(
        "answer, no run: first figures %.0f ms, final %.0f ms; plain report %.0f ms "
        "(final / report = %.2f)\n",
        idle.firstMs, idle.finalMs, reportMs, idle.finalMs / reportMs);
    std::printf(
        "processor time: first figures %.0f ms, final %.0f ms; plain report %.0f ms "
        "(final / report = %.2f)\n",
        idle.firstCpuMs, idle.finalCpuMs, reportCpuMs, idle.finalCpuMs / reportCpuMs);

    form.menu()->action("b4(0)")->trigger();
    form.menu()->action("a3")->trigger();
    const Run alone = hiddenRun(form, seconds, {});
    // The answer worked out again and again while the run goes.
    Pace during;
    int answers = 0;
    const Run shared = hiddenRun(form, seconds, [&] {
        form.menu()->action("g2")->trigger();
        AnswerWindow* w = form.answerWindow();
        w->setSeed(42);
        QObject::connect(w, &AnswerWindow::figuresShown, w, [&, w](bool final) {
            if (!final) {
                return;
            }
            if (answers++ == 0) {
                during = {static_cast<double>(w->firstFiguresMs()),
                          static_cast<double>(w->finalFiguresMs())};
            }
            QTimer::singleShot(0, w, [w] { w->setPremises(Zentei{}); });
        });
        w->setPremises(Zentei{});
    });
    if (form.answerWindow() != nullptr) {
        form.answerWindow()->close();
    }
    form.menu()->action("a4")->trigger();

    std::printf("answer, run going: first figures %.0f ms, final %.0f ms\n", during.firstMs,
                during.finalMs);
    std::printf("hidden run alone: %.1f days/s, longest probe gap %.1f ms\n", alone.daysPerSecond,
                alone.worstGapMs);
    std::printf(
        "hidden run with the answer at work (%d answers): %.1f days/s (%.2f of alone), "
        "longest probe gap %.1f ms\n",
        answers, shared.daysPerSecond, shared.daysPerSecond / alone.daysPerSecond,
        shared.worstGapMs);
    return EXIT_SUCCESS;
}
