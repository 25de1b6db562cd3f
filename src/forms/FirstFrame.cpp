/*
 * A filter on the application object, owned by the window, looks for the first paint that counts,
 * then hands the callback to the event loop and deletes itself.
 */
#include "forms/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace forms {

namespace {

class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget *window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        // Rendering a widget into a pixmap sends paint events too, so a paint counts only once the
        // native window exists and is exposed.
        if (window != m_window || !window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        m_seen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The widgets of a window are painted in one pass: a queued call runs
        // once it is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Deletion waits for the event loop, so m_then outlives its own call; scheduled
                // first, it happens even if m_then throws.
                deleteLater();
                m_then();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget *m_window;
    std::function<void()> m_then;
    bool m_seen = false;
};

} // namespace

void onFirstFrame(QWidget *window, std::function<void()> then) {
    // Destroying the window deletes this child, which also drops a call still queued.
    new FirstFrameWatch(window, std::move(then));
}

} // namespace forms
