// The pacing of the scheme window's 100 ms timer in real time.
//
//   ikm30-bench-timer [--ticks N]             the scheme's Timer1, window shown, receive motion running
//   ikm30-bench-timer [--ticks N] --baseline  a bare precise 100 ms QTimer in an otherwise idle program
//
// The interval is taken between two successive ticks as the event loop
// delivers them (each time at the end of the tick). The receive motion lasts
// 461 ticks, so a few hundred ticks are all spent moving and repainting
// labels.
#include "Stats.h"

#include "forms/Application.h"
#include "forms/Timer.h"
#include "pictures/Diagram.h"
#include "pictures/Icons.h"
#include "scheme/Shema.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double NominalMs = 100.0;
constexpr double ToleranceMs = 1.0;

class Pacing {
public:
    explicit Pacing(int ticks) : m_ticks(ticks) {}

    // Records one tick; true once enough ticks are in.
    bool tick() {
        m_times.push_back(Clock::now());
        return static_cast<int>(m_times.size()) > m_ticks;
    }

    void report(const char *label) const {
        std::vector<double> intervals;
        for (std::size_t i = 1; i < m_times.size(); ++i)
            intervals.push_back(
                std::chrono::duration<double, std::milli>(m_times[i] - m_times[i - 1]).count());
        const double median = bench::median(intervals);
        std::printf("  %-30s %5zu intervals  median %8.3f ms  p95 %8.3f ms  min %8.3f ms  max %8.3f ms",
                    label, intervals.size(), median, bench::percentile(intervals, 0.95),
                    bench::percentile(intervals, 0.0), bench::percentile(intervals, 1.0));
        std::printf("  (target |median - %.0f| <= %.0f ms: %s)\n", NominalMs, ToleranceMs,
                    std::fabs(median - NominalMs) <= ToleranceMs ? "met" : "MISSED");
    }

private:
    int m_ticks;
    std::vector<Clock::time_point> m_times;
};

int runBaseline(int argc, char *argv[], int ticks) {
    QApplication app(argc, argv);
    Pacing pacing(ticks);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        if (pacing.tick())
            QCoreApplication::quit();
    });
    timer.start();
    QApplication::exec();
    pacing.report("bare precise QTimer (baseline)");
    return 0;
}

int runScheme(int argc, char *argv[], int ticks) {
    QApplication app(argc, argv);
    forms::initialise(app);
    TShem shem(pictures::windowIcon(pictures::IconKind::CircuitBoard), pictures::decoderDiagram());
    shem.runCreation();
    Pacing pacing(ticks);
    bool moving = true;
    QObject::connect(shem.Timer1, &forms::Timer::ticked, &shem, [&] {
        moving = moving && shem.runState().receiving && shem.runState().nextStage == 1;
        if (pacing.tick())
            shem.close();
    });
    QTimer::singleShot(0, &shem, [&] {
        shem.Button3->click();
        shem.Button1->click();
        if (!shem.runState().receiving) {
            std::fprintf(stderr, "ikm30-bench-timer: the run did not start the receive motion\n");
            std::exit(1);
        }
    });
    shem.showModal();
    pacing.report("scheme Timer1 (receive motion)");
    if (!moving) {
        std::fprintf(stderr, "ikm30-bench-timer: the receive motion ended before the measurement did\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    int ticks = 300;
    bool baseline = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc)
            ticks = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--baseline") == 0)
            baseline = true;
        else {
            std::fprintf(stderr, "usage: ikm30-bench-timer [--ticks N] [--baseline]\n");
            return 1;
        }
    }
    if (ticks < 2) {
        std::fprintf(stderr, "ikm30-bench-timer: --ticks must be at least 2\n");
        return 1;
    }
    return baseline ? runBaseline(argc, argv, ticks) : runScheme(argc, argv, ticks);
}
