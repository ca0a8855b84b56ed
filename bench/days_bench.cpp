// Days per second of the real main window with the digital display wholly
// hidden, beside the headless driver's pace measured in the same run.
//
// The window is driven through its own menus and timers on whatever
// platform Qt is given (offscreen when none; run it under xvfb-run for a
// real X server, see window_pace.sh). While it runs, a probe timer measures
// how long the event loop is kept from other work, and the first menu of
// the menu bar is opened now and then by a mouse press put in the event
// queue, timing how long it takes to show. Then the driver's loop (the
// engine with a listener that hears only the day ends, as zelbo-sim runs
// it) plays from the same seed for as long.
//
// Usage: zelbo_bench_days [SECONDS]   (default 5)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/simulation.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"
#include "widgets/zenteis.h"

namespace {

constexpr std::uint64_t kSeed = 20240601;
constexpr double kGoalDaysPerSecond = 2000;

// Notes the longest single event the application handled, and what it was.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        // The event may delete its receiver.
        const QPointer<QObject> alive(receiver);
        const bool done = QApplication::notify(receiver, event);
        const qint64 ns = t.nsecsElapsed();
        if (ns > longest) {
            longest = ns;
            longestType = type;
            longestReceiver = alive ? alive->objectName().toStdString() : "(deleted)";
        }
        return done;
    }
    qint64 longest = 0;
    int longestType = 0;
    std::string longestReceiver;
};

// Counts the day ends, and needs nothing else: the driver's listener.
class DayCounter : public zelbo::NullListener {
public:
    void ruikeiHyouji(const zelbo::DigiState&) override { ++days; }
    std::uint64_t days = 0;
};

// Days per second of the driver's loop over `seconds`: a day at a time.
double driverDaysPerSecond(double seconds) {
    zelbo::Zentei zentei;
    zelbo::Zentei_Default(zentei);
    zelbo::HistoryStore store;
    DayCounter counter;
    zelbo::Simulation sim(store, counter);
    sim.setPremises(zentei);
    sim.seed(kSeed);
    sim.start();
    QElapsedTimer wall;
    wall.start();
    const auto limit = static_cast<qint64>(seconds * 1e9);
    while (wall.nsecsElapsed() < limit) {
        zelbo::DayDraws draws;
        sim.spinDay([](const zelbo::DigiState&) {}, draws);
    }
    return static_cast<double>(counter.days) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

// Opens a menu by a mouse press put in the event queue and notes how long
// it took to be shown; the menu is closed again a moment later.
class MenuProbe : public QObject {
public:
    MenuProbe(QMenuBar* bar, QMenu* menu) : m_bar(bar), m_menu(menu) {
        m_menu->installEventFilter(this);
    }
    void open() {
        const QPoint at = m_bar->actionGeometry(m_menu->menuAction()).center();
        m_clock.start();
        m_waiting = true;
        QCoreApplication::postEvent(
            m_bar, new QMouseEvent(QEvent::MouseButtonPress, at, m_bar->mapToGlobal(at),
                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
    int opened = 0;
    qint64 worstNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_menu && event->type() == QEvent::Show && m_waiting) {
            m_waiting = false;
            ++opened;
            worstNs = std::max(worstNs, m_clock.nsecsElapsed());
            QTimer::singleShot(50, m_menu, [menu = m_menu] { menu->hide(); });
        }
        return false;
    }

private:
    QMenuBar* m_bar;
    QMenu* m_menu;
    QElapsedTimer m_clock;
    bool m_waiting = false;
};

// The offscreen platform says, at every menu opened, that it cannot raise
// windows or grab the keyboard; everything else is printed.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support")) {
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().data());
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The window measured starts from the defaults, whatever premises the
    // user's own window last closed with, and keeps none of its own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    zelbo::installFontSubstitutions();
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 5.0;

    zelbo::Zentei zentei;
    zelbo::HistoryStore store;
    zelbo::FormDigi form(zentei, store);
    form.simulation().seed(kSeed);
    form.show();
    form.menu()->action("b4(0)")->trigger();
    form.menu()->action("a3")->trigger();

    // The probe: a 5 ms timer; a long gap between its ticks is a stall.
    QElapsedTimer probeClock;
    probeClock.start();
    qint64 lastProbe = 0;
    qint64 worstGap = 0;
    long probes = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = probeClock.nsecsElapsed();
        worstGap = std::max(worstGap, now - lastProbe);
        lastProbe = now;
        ++probes;
    });
    probe.start(5);

    MenuProbe menus(form.menuBar(), form.menu()->menu("a1"));
    QTimer opener;
    QObject::connect(&opener, &QTimer::timeout, [&menus] { menus.open(); });

    // The first showing of the window is not part of the steady run.
    double startDay = 0;
    QElapsedTimer wall;
    QTimer::singleShot(300, [&] {
        worstGap = 0;
        app.longest = 0;
        startDay = form.simulation().state().dayNo;
        wall.start();
        opener.start(397);
        QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QCoreApplication::quit);
    });
    QApplication::exec();
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double days = form.simulation().state().dayNo - startDay;
    form.menu()->action("a4")->trigger();
    const double window = days / elapsed;
    const double driver = driverDaysPerSecond(seconds);

    std::printf("platform %s, accessibility %s\n", QApplication::platformName().toUtf8().data(),
                qEnvironmentVariableIsSet("QT_ACCESSIBILITY") ? "asked for" : "not asked for");
    std::printf("window, display hidden: %.0f days in %.2f s = %.0f days/s\n", days, elapsed,
                window);
    std::printf("driver, same seed:      %.0f days/s\n", driver);
    std::printf("window / driver:        %.3f\n", window / driver);
    std::printf(
        "event loop: %ld probe ticks, longest gap %.1f ms; longest event %.1f ms "
        "(type %d for \"%s\")\n",
        probes, static_cast<double>(worstGap) / 1e6, static_cast<double>(app.longest) / 1e6,
        app.longestType, app.longestReceiver.c_str());
    std::printf("menu opened %d times, slowest in %.1f ms\n", menus.opened,
                static_cast<double>(menus.worstNs) / 1e6);
    const bool met = window >= kGoalDaysPerSecond;
    std::printf("goal %.0f days/s: %s\n", kGoalDaysPerSecond, met ? "met" : "missed");
    return met ? EXIT_SUCCESS : EXIT_FAILURE;
}
