// Starts as the calculator does, with its window or with the bare window, and
// reports from inside the process when the first paint was done, the resident
// memory then, and what each key press cost from its arrival to the end of its
// handling (the repaint included). bench/first_paint.py runs it under Xvfb.
//
//   first_paint_probe calculator|bare [--keys N]
//
// Without --keys it exits at the first paint, so the process's wall time is
// its time to first paint. With --keys it prints the window id and stays
// until N key presses were timed.
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "BareWindow.h"
#include "app/ApplicationSetUp.h"
#include "app/GtkOpenGlOff.h"
#include "history/DefaultPath.h"
#include "window/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point Start = Clock::now();

double MillisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Milliseconds since the driver launched this process: it passes its
// CLOCK_MONOTONIC reading in nanoseconds as FIRST_PAINT_LAUNCH_NS, so the time
// before main (loading the libraries) counts too; -1 without it.
double MillisecondsSinceLaunch() {
    const char* launch = std::getenv("FIRST_PAINT_LAUNCH_NS");
    if (launch == nullptr) return -1;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    return (nowNs - std::strtod(launch, nullptr)) / 1e6;
}

// The CPU time the process has used since exec, dynamic loading included;
// steadier than wall time on a busy machine.
double ProcessCpuMilliseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// VmRSS and VmHWM from /proc/self/status, in kB.
QByteArray Memory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return "rss_kb=? hwm_kb=?";
    QByteArray rss = "?", hwm = "?";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').first();
        if (line.startsWith("VmHWM:")) hwm = line.mid(6).trimmed().split(' ').first();
    }
    return "rss_kb=" + rss + " hwm_kb=" + hwm;
}

// Stamps the arrival of each X key press, before Qt (or its input context)
// has looked at it.
class KeyArrival : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        constexpr unsigned kXcbKeyPress = 2;
        if (type == "xcb_generic_event_t" &&
            (*static_cast<const unsigned char*>(message) & 0x7f) == kXcbKeyPress) {
            arrived = Clock::now();
            pending = true;
        }
        return false;
    }
    Clock::time_point arrived;
    bool pending = false;
};

// Milliseconds from main to each step of the start-up.
struct {
    double application = 0, window = 0, shown = 0;
} Marks;

class Probe : public QObject {
public:
    Probe(QWidget& probed, int keys) : window(probed), keysLeft(keys) {
        // The window itself may be covered whole by its children, so a
        // paint of any of its widgets counts.
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(&arrival);
        // The event loop goes idle once everything an event caused is done,
        // the repaint and the flush to the X server included.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { Idle(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window) {
            painting = true;
        }
        return false;
    }

private:
    void Idle() {
        if (painting && !painted) {
            painted = true;
            std::printf(
                "launch_ms=%.2f cpu_ms=%.2f paint_ms=%.2f application_ms=%.2f window_ms=%.2f "
                "shown_ms=%.2f %s",
                MillisecondsSinceLaunch(), ProcessCpuMilliseconds(), MillisecondsSince(Start),
                Marks.application, Marks.window, Marks.shown, Memory().constData());
            if (keysLeft == 0) {
                std::printf("\n");
                std::fflush(stdout);
                std::_Exit(0);
            }
            std::printf(" window=%llu\n", static_cast<unsigned long long>(window.winId()));
            std::fflush(stdout);
        }
        if (!arrival.pending) return;
        arrival.pending = false;
        std::printf(
            "key_us=%.0f\n",
            std::chrono::duration<double, std::micro>(Clock::now() - arrival.arrived).count());
        std::fflush(stdout);
        if (--keysLeft == 0) std::_Exit(0);
    }

    QWidget& window;
    int keysLeft;
    KeyArrival arrival;
    bool painting = false;
    bool painted = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const int keys = argc > 3 && std::strcmp(argv[2], "--keys") == 0 ? std::atoi(argv[3]) : 0;
    if (!bare) TurnGtkOpenGlOffForStartUp();
    QApplication application(argc, argv);
    if (!bare) RestoreGtkOpenGlSetting();
    Marks.application = MillisecondsSince(Start);
    std::unique_ptr<QWidget> window;
    if (bare) {
        window = BareWindow();
    } else {
        // The calculator's own steps, its history file included.
        SetUpApplication(application);
        window = std::make_unique<TForm1>(nullptr, history::DefaultPath());
    }
    Marks.window = MillisecondsSince(Start);
    Probe probe(*window, keys);
    window->show();
    if (!bare) StartIdleWork(*window);
    Marks.shown = MillisecondsSince(Start);
    return QApplication::exec();
}
