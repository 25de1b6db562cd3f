#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

namespace {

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
        m_seen = true;
        // Widgets of one window are painted in one pass and flushed at its
        // end; a queued call runs once that pass is over.
        QMetaObject::invokeMethod(this, &FirstPaintProbe::report, Qt::QueuedConnection);
        return false;
    }

private:
    static void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        // The measurement ends here: no teardown, which the launcher would
        // otherwise count.
        _exit(0);
    }

    QPointer<QWidget> m_window;
    bool m_seen = false;
};

} // namespace

void exitAfterFirstPaint(QWidget *window) {
    new FirstPaintProbe(window);
}

void exitAfterFirstMessageBox() {
    new FirstPaintProbe(nullptr);
}

} // namespace bench
