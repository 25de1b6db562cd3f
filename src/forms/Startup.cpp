#include "forms/Startup.h"

#include "forms/Controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace forms {

namespace {

constexpr int kMaxPictureWorkers = 3;

// Tells the start-up once the main window has painted its first frame on
// the screen, then goes. The window's own widget may never be painted (its
// client area covers it), so every widget's paint is looked at, until then.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *window, Startup &startup)
        : QObject(window), m_window(window), m_startup(startup) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || m_seen || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        // Under X11 the frame that counts is the one painted once the window
        // is mapped and exposed.
        if (window != m_window || !window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        m_seen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The widgets of a window are painted in one pass: a queued call runs
        // once it is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_startup.mainWindowPainted();
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget *m_window;
    Startup &m_startup;
    bool m_seen = false;
};

} // namespace

Startup::Startup() {
    const int processors = QThread::idealThreadCount();
    m_whileMaking.setMaxThreadCount(1);
    // A worker's fonts are its thread's, and go only as it ends. All the
    // pictures are asked for before they start, so a picture worker ends
    // as soon as nothing is left for it; the labels trickle in as the
    // windows are made, so the other worker stays until labelsMeasured().
    m_onceUp.setExpiryTimeout(0);
    // Held back: while its one worker waits for the main window, the pool
    // queues what it is given, which the GUI thread can still take from the
    // queue and do itself. More workers join once the main window is up.
    m_onceUp.setMaxThreadCount(1);
    m_onceUp.start([this] { m_mainWindowUp.acquire(); });
    // On a single processor the workers take only the time the GUI thread
    // leaves (SCHED_IDLE on Linux): the windows are made as fast as without
    // them, and what the GUI thread needs before a worker has done it, it
    // does itself.
    if (processors <= 1) {
        m_whileMaking.setThreadPriority(QThread::IdlePriority);
        m_onceUp.setThreadPriority(QThread::IdlePriority);
    }
    // The workers load fonts through the font database and the platform
    // objects behind it, which are made on first use; have the GUI thread
    // make them first (already done once the application font has been used).
    QFontMetrics(QGuiApplication::font()).height();
}

Startup::~Startup() {
    // Work nobody has asked for by now is not wanted: a cancelled task that
    // has not started ends without running.
    for (QFuture<void> &work : m_handedOut)
        work.cancel();
    mainWindowPainted();
    m_onceUp.waitForDone();
    m_whileMaking.waitForDone();
}

void Startup::labelsMeasured() {
    m_measuringLabels = false;
    // The worker ends once it has measured what it was given: a worker
    // already waiting for more is woken by one last piece of work that does
    // nothing and, its wait now being over at once, ends.
    m_whileMaking.setExpiryTimeout(0);
    m_whileMaking.start([] {});
}

void Startup::startOnceShown(QWidget *window) {
    new FirstPaintWatch(window, *this);
}

void Startup::mainWindowPainted() {
    if (m_released)
        return;
    m_released = true;
    m_mainWindowUp.release();
    m_onceUp.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, kMaxPictureWorkers));
}

QFuture<QSize> Startup::measureLabel(const QString &text, const QFont &font) {
    // A font shares its engines with its copies, and the thread that
    // measures with it keeps them: the worker gets a copy of its own, made
    // here, with the same description. A setter parts a copy from the
    // font it was copied from only when it changes something, so one
    // setting is changed and set back.
    QFont own(font);
    own.setKerning(!font.kerning());
    own.setKerning(font.kerning());
    Q_ASSERT(own == font && !own.isCopyOf(font));
    return QtConcurrent::task([text, own]() mutable {
               const QSize size = Label::measure(text, own);
               // The font's engines are this thread's: let them go here.
               own = QFont();
               return size;
           })
        .onThreadPool(m_whileMaking)
        .spawn();
}

} // namespace forms
