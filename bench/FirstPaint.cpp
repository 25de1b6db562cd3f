#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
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
        if (event->type() == QEvent::User)
            report();
    }

private:
    static void report() {
        std::printf("first-paint %lld\n", monotonicNs());
        std::fflush(stdout);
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
