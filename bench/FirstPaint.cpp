#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// How long past the settle period a probe that nobody tells to end waits
// before it ends by itself (run by hand, or its launcher gone).
constexpr int SettleGraceMs = 5000;

// The settle period asked for in IKM30_BENCH_SETTLE_MS, or 0.
int settleMs() {
    const char *value = std::getenv("IKM30_BENCH_SETTLE_MS");
    return value == nullptr ? 0 : std::max(0, std::atoi(value));
}

// Lets the program go on as it would, idle once its own work is done,
// until its standard input is written to or closed (the launcher's word once
// it has read the process's memory and processor time) or, failing that,
// until the settle period and a grace are over. No teardown either way.
void stayUntilTold(int settle) {
    auto *told = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(told, &QSocketNotifier::activated, [] { _exit(0); });
    QTimer::singleShot(settle + SettleGraceMs, qApp, [] { _exit(0); });
}

// Watches every paint event of the application: a window whose client area
// is covered by opaque children (a form's scroll area) gets no paint event of
// its own, only its children do.
// Without a window it watches for message boxes alone.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QWidget *window)
        : QObject(window ? static_cast<QObject *>(window) : qApp), m_window(window) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || m_seen || !watched->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (m_window ? window != m_window : !qobject_cast<QMessageBox *>(window))
            return false;
        // Under X11 the first frame that counts is the one painted once the
        // window is mapped and exposed; offscreen, a shown window is exposed
        // at once.
        if (window->windowHandle() == nullptr || !window->windowHandle()->isExposed())
            return false;
        m_seen = true;
        // Widgets of one window are painted in one pass and flushed at its
        // end; an event posted now is handled once that pass is over. Posted
        // at a high priority, it comes before whatever the program itself
        // queued for after its first frame (the start-up's drawing of
        // pictures for later windows): the figure ends at the frame, and
        // neither its time nor its peak memory depends on how far that work
        // got before the report.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        return false;
    }

protected:
    void customEvent(QEvent *event) override {
        if (event->type() != QEvent::User)
            return;
        report();
        // Still here: settling. Nothing more to watch, so the events of the
        // settling are not filtered.
        qApp->removeEventFilter(this);
    }

private:
    static void report() {
        const long long painted = monotonicNs();
        // The peak resident memory so far, in KiB: what the launcher would
        // read from the process ended here, whether or not it goes on.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("first-paint %lld\npeak-rss %ld\n", painted, usage.ru_maxrss);
        std::fflush(stdout);
        const int settle = settleMs();
        if (settle > 0) {
            stayUntilTold(settle);
            return;
        }
        // The measurement ends here: no teardown, which the launcher would
        // otherwise count.
        _exit(0);
    }

    QPointer<QWidget> m_window;
    bool m_seen = false;
};

class WindowStages : public QObject {
public:
    WindowStages() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::WindowTitleChange || !watched->isWidgetType() ||
            !static_cast<QWidget *>(watched)->isWindow() || m_seen.contains(watched))
            return false;
        m_seen.append(watched);
        finish();
        m_current = watched->metaObject()->className();
        return false;
    }

    void finish() {
        if (m_current.isEmpty())
            stage("windows begun");
        else
            stage(("made " + m_current).constData());
        m_current.clear();
    }

private:
    QList<QObject *> m_seen;
    QByteArray m_current;
};

WindowStages *windowStages = nullptr;

} // namespace

void stage(const char *name) {
    std::printf("stage %s %lld\n", name, monotonicNs());
}

void watchWindowStages() {
    windowStages = new WindowStages;
}

void finishWindowStages() {
    if (windowStages != nullptr)
        windowStages->finish();
}

void exitAfterFirstPaint(QWidget *window) {
    new FirstPaintProbe(window);
}

void exitAfterFirstMessageBox() {
    new FirstPaintProbe(nullptr);
}

} // namespace bench
