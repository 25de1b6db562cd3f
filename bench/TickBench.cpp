// The cost of one tick of the scheme window's timer (TShem::Timer1Timer,
// reached through Timer1->fire() exactly as the timer reaches it) during
// each motion of the guided run and with no motion running.
//
//   ikm30-bench-tick [--runs N]              wall-clock figures
//   ikm30-bench-tick --callgrind [--only M]  the same ticks, counted by callgrind
//
// The window is shown modally on the platform of the session (offscreen in
// bench/run.sh), so the moving labels are visible and every move invalidates
// screen area. Its own timer is stopped: the ticks are fired by hand, each
// followed by processing the events it caused (the repaint), as the event
// loop would between two ticks. Runs alternate the two polarities, which
// take different paths in the form motion.
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no
// --collect-atstart=no) only the fired ticks are collected, and a dump named
// after the motion follows each motion's ticks. Without callgrind's client
// header, every measured tick of the motion given with --only goes through
// measuredTick(), for valgrind's --toggle-collect=measuredTick*.
#include "Stats.h"

#include "forms/Application.h"
#include "forms/Timer.h"
#include "pictures/Diagram.h"
#include "pictures/Icons.h"
#include "scheme/Shema.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>) && !defined(IKM30_BENCH_NO_CALLGRIND_H)
#include <valgrind/callgrind.h>
#define IKM30_BENCH_CALLGRIND 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr double MotionTargetUs = 100.0;
constexpr double IdleTargetUs = 5.0;
// The longest motion, receiving, takes 461 ticks; anything far beyond that
// means the run does not advance.
constexpr int TickLimit = 2000;
constexpr int IdleTicksPerRun = 500;

struct Samples {
    std::vector<double> handlerNs;
    std::vector<double> frameNs;
    long paints = 0;
};

// Counts the paint events of one window's widgets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window)
            ++count;
        return false;
    }
    long count = 0;

private:
    QWidget *m_window;
};

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "ikm30-bench-tick: %s\n", what);
    std::exit(1);
}

} // namespace

// Kept out of line, under a plain name, so that valgrind can collect exactly
// the measured ticks.
extern "C" void measuredTick(forms::Timer *timer);
extern "C" __attribute__((noinline)) void measuredTick(forms::Timer *timer) {
    timer->fire();
    asm volatile("" ::: "memory");
}

namespace {

class TickBench {
public:
    TickBench(TShem &shem, bool callgrind, std::string only)
        : m_shem(shem), m_callgrind(callgrind), m_only(std::move(only)), m_paints(&shem) {}

    void run(int runs) {
#ifdef IKM30_BENCH_CALLGRIND
        if (m_callgrind)
            CALLGRIND_START_INSTRUMENTATION;
#endif
        settle();
        if (!m_shem.isVisible())
            fail("the scheme window is not shown");
        measureBaseline();
        m_shem.Button3->click();
        if (!m_shem.Panel2->isVisible())
            fail("\"Работа схемы\" did not show the run panel");
        for (int r = 0; r < runs; ++r) {
            (r % 2 == 0 ? m_shem.Positive : m_shem.Negative)->setChecked(true);
            runMotion("receiving", 1, &SchemeRunState::receiving);
            runMotion("expanding", 2, &SchemeRunState::expanding);
            runMotion("forming", 3, &SchemeRunState::forming);
            runMotion("outputting", 4, &SchemeRunState::outputting);
            // The fifth press resets the window to mode choice: no motion.
            m_shem.Button1->click();
            settle();
            const SchemeRunState &s = m_shem.runState();
            if (s.receiving || s.expanding || s.forming || s.outputting || s.nextStage != 1)
                fail("the fifth press did not reset the run");
            for (int i = 0; i < IdleTicksPerRun; ++i)
                tick("none", m_shem.Timer1);
            dump("none");
            m_shem.Button3->click();
            settle();
        }
    }

    void report() const {
        if (m_callgrind) {
            for (const auto &[name, samples] : m_samples)
                std::printf("callgrind-ticks %s %zu\n", name.c_str(), samples.handlerNs.size());
            return;
        }
        std::printf("  %-11s %6s %14s %12s %18s %12s\n", "motion", "ticks", "handler median", "p95",
                    "handler + repaint", "paints/tick");
        for (const char *name : {"receiving", "expanding", "forming", "outputting", "none", "baseline"}) {
            const auto it = m_samples.find(name);
            if (it == m_samples.end())
                continue;
            const Samples &s = it->second;
            const double median = bench::median(s.handlerNs);
            std::printf("  %-11s %6zu %11.2f us %9.2f us %15.2f us %12.2f", name, s.handlerNs.size(),
                        median / 1000, bench::percentile(s.handlerNs, 0.95) / 1000,
                        bench::median(s.frameNs) / 1000,
                        static_cast<double>(s.paints) / static_cast<double>(s.handlerNs.size()));
            const std::string key = name;
            if (key == "baseline")
                std::printf("   (an empty timer handler)\n");
            else if (key == "none")
                std::printf("   (target < %.0f us: %s)\n", IdleTargetUs,
                            median / 1000 < IdleTargetUs ? "met" : "MISSED");
            else
                std::printf("   (target < %.0f us: %s)\n", MotionTargetUs,
                            median / 1000 < MotionTargetUs ? "met" : "MISSED");
        }
    }

private:
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // One press of the run button, then ticks until the motion has advanced
    // the stage.
    void runMotion(const char *name, int stage, bool SchemeRunState::*flag) {
        if (m_shem.runState().nextStage != stage)
            fail("the run is not at the expected stage");
        m_shem.Button1->click();
        settle();
        if (!(m_shem.runState().*flag))
            fail("the press of the run button did not start the motion");
        int ticks = 0;
        while (m_shem.runState().nextStage == stage) {
            if (++ticks > TickLimit)
                fail("the motion did not complete");
            tick(name, m_shem.Timer1);
        }
        dump(name);
    }

    // One tick of `timer`, timed on its own and with the repaint it causes.
    void tick(const char *name, forms::Timer *timer) {
        Samples &s = m_samples[name];
        const long paintsBefore = m_paints.count;
        const bool viaWrapper = !m_only.empty() && m_only == name;
        const Clock::time_point start = Clock::now();
#ifdef IKM30_BENCH_CALLGRIND
        if (m_callgrind)
            CALLGRIND_TOGGLE_COLLECT;
#endif
        if (viaWrapper)
            measuredTick(timer);
        else
            timer->fire();
#ifdef IKM30_BENCH_CALLGRIND
        if (m_callgrind)
            CALLGRIND_TOGGLE_COLLECT;
#endif
        const Clock::time_point handled = Clock::now();
        // What the event loop does before the next tick: the repaint.
        QCoreApplication::processEvents();
        const Clock::time_point painted = Clock::now();
        s.handlerNs.push_back(static_cast<double>((handled - start).count()));
        s.frameNs.push_back(static_cast<double>((painted - start).count()));
        s.paints += m_paints.count - paintsBefore;
    }

    // The same call path with nothing behind it: a timer whose handler is
    // empty. What a scheme tick costs beyond this is the scheme's own work.
    void measureBaseline() {
        forms::Timer empty(nullptr, 100, false);
        QObject::connect(&empty, &forms::Timer::ticked, [] {});
        for (int i = 0; i < 2000; ++i)
            tick("baseline", &empty);
        dump("baseline");
    }

    void dump(const char *name) const {
#ifdef IKM30_BENCH_CALLGRIND
        if (m_callgrind)
            CALLGRIND_DUMP_STATS_AT(name);
#else
        (void)name;
#endif
    }

    TShem &m_shem;
    bool m_callgrind;
    std::string m_only;
    PaintCounter m_paints;
    std::map<std::string, Samples> m_samples;
};

} // namespace

int main(int argc, char *argv[]) {
    int runs = 20;
    bool callgrind = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--callgrind") == 0)
            callgrind = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--has-client-requests") == 0) {
#ifdef IKM30_BENCH_CALLGRIND
            return 0;
#else
            return 1;
#endif
        } else
            fail("usage: ikm30-bench-tick [--runs N] [--callgrind [--only MOTION]]");
    }
    if (runs < 1)
        fail("--runs must be at least 1");

    QApplication app(argc, argv);
    forms::initialise(app);
    TShem shem(pictures::windowIcon(pictures::IconKind::CircuitBoard), pictures::decoderDiagram());
    // As at start-up: the creation handler resets the scheme.
    shem.runCreation();
    shem.Timer1->setEnabled(false);

    TickBench bench(shem, callgrind, only);
    // The window is shown as the main window shows it, modally; the
    // measurement runs inside its modal loop.
    QTimer::singleShot(0, &shem, [&] {
        bench.run(runs);
        shem.close();
    });
    shem.showModal();
    bench.report();
    return 0;
}
