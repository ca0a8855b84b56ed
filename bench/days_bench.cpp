// Days per second of the real main window with the digital display wholly
// hidden: the window is driven offscreen through its own menus and timers,
// and a probe timer measures how long the event loop was kept from other
// work (menu clicks, painting).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "digi_menu.h"
#include "form_digi.h"
#include "zenteis.h"

namespace {

// Notes the longest single event the window handled, and what it was.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const bool done = QApplication::notify(receiver, event);
        const qint64 ns = t.nsecsElapsed();
        if (ns > longest) {
            longest = ns;
            longestType = type;
            longestReceiver = receiver->objectName().toStdString();
        }
        return done;
    }
    qint64 longest = 0;
    int longestType = 0;
    std::string longestReceiver;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TimedApplication app(argc, argv);
    zelbo::installFontSubstitutions();
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 5.0;

    zelbo::Zentei zentei;
    zelbo::HistoryStore store;
    zelbo::FormDigi form(zentei, store);
    form.simulation().seed(20240601);
    form.show();
    form.menu()->action("b4(0)")->trigger();
    form.menu()->action("a3")->trigger();

    const auto& s = form.simulation().state();
    const double startDay = s.dayNo;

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

    // The first showing of the window is not part of the steady run.
    QTimer::singleShot(300, [&] {
        worstGap = 0;
        app.longest = 0;
    });

    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QCoreApplication::quit);
    QApplication::exec();
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double days = s.dayNo - startDay;

    std::printf("display hidden: %.1f simulated days in %.2f s = %.1f days/s\n", days, elapsed,
                days / elapsed);
    std::printf("event loop: %ld probe ticks, longest gap after the first 0.3 s %.1f ms\n", probes,
                static_cast<double>(worstGap) / 1e6);
    std::printf("longest event: %.1f ms (event type %d for \"%s\")\n",
                static_cast<double>(app.longest) / 1e6, app.longestType,
                app.longestReceiver.c_str());
    form.menu()->action("a4")->trigger();
    return days / elapsed >= 100 ? EXIT_SUCCESS : EXIT_FAILURE;
}
