#include "forms/Startup.h"

#include "forms/FirstFrame.h"
#include "forms/Form.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace forms {

namespace {

// How long the preparing ahead waits for a window the student opened to be
// closed before it looks again.
constexpr int kPreparePause = 250;

// Qt's raster engine splits a large fill (a gradient, a scaled or
// converted image) into parts, hands them to Qt's global thread pool and
// waits for every one. A part handed to a pool thread that could not be
// made is lost (Qt 6.4 does not check that the thread started), and the
// painting thread waits for it for ever: where a user may have few threads,
// the first tall scroll bar painted would hang the program. So the pool is
// held to one thread, made here, after Qt's own threads and before the
// workers, and kept for good: a fill's parts run one after another on it,
// and no later fill asks for a thread that may not come. How a fill is
// split does not depend on the threads that run it, so neither do its
// pixels. The thread is made as the empty piece of work is handed over.
void keepOnePaintingThread() {
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
}

} // namespace

// A pool of one thread, which its first piece of work, given as the pool is
// made, brings into being. A thread that cannot be made (a limit on the
// user's processes) loses Qt's pool that first piece, and only that one:
// the pool then counts the thread as busy for good and queues everything
// else, which the GUI thread takes from the queue and does as it needs it.
// Its one thread never ends before the pool is done with (a thread made
// later could not be had), except that it may be told to end once it has
// nothing left to do (endWhenIdle()).
class Startup::Worker {
public:
    // `first` runs first on the worker's thread, once it is there.
    Worker(QThread::Priority priority, std::function<void()> first) {
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
        m_pool.setThreadPriority(priority);
        m_pool.start([this, first = std::move(first)] {
            m_threadCame.release();
            first();
        });
    }

    QThreadPool &pool() { return m_pool; }

    // The thread ends as soon as it has nothing to do: one last piece of
    // work wakes it if it is already waiting for more, and its wait is
    // then over at once.
    void endWhenIdle() {
        m_pool.setExpiryTimeout(0);
        m_pool.start([] {});
    }

    // Whether the thread came, waiting for it a while if it has not run its
    // first piece of work yet (it normally has, long since).
    bool threadCame() { return m_threadCame.tryAcquire(1, 5000); }

private:
    QThreadPool m_pool;
    QSemaphore m_threadCame;
};

Startup::Startup() {
    // On a single processor the workers take only the time the GUI thread
    // leaves (SCHED_IDLE on Linux): the windows are made as fast as without
    // them, and what the GUI thread needs before a worker has done it, it
    // does itself.
    const QThread::Priority priority =
        QThread::idealThreadCount() <= 1 ? QThread::IdlePriority : QThread::InheritPriority;
    // The workers load fonts through the font database and the platform
    // objects behind it, which are made on first use; have the GUI thread
    // make them first (already done once the application font has been used).
    QFontMetrics(QGuiApplication::font()).height();
    // Qt's accessibility bridge connects to the session bus on a thread of
    // its own the first time it is asked whether it is active, and waits
    // for that thread. Asked here, Qt's thread is made before the workers':
    // where the threads a user may have are few, Qt's own come first, and a
    // worker that cannot be had only leaves its work to the GUI thread.
    QAccessible::isActive();
    keepOnePaintingThread();
    m_whileMaking = std::make_unique<Worker>(priority, [] {});
    m_onceUp = std::make_unique<Worker>(priority, [this] { m_mainWindowUp.acquire(); });
}

Startup::~Startup() {
    // Work nobody has asked for by now is not wanted: a cancelled task that
    // has not started ends without running.
    for (QFuture<void> &work : m_handedOut)
        work.cancel();
    mainWindowPainted();
    // A pool whose thread never came would wait for it for ever, in its
    // destructor too: it is left to the end of the process, its queue of
    // cancelled work with it.
    for (std::unique_ptr<Worker> *worker : {&m_onceUp, &m_whileMaking}) {
        if ((*worker)->threadCame())
            worker->reset();
        else
            (void)worker->release();
    }
}

QThreadPool &Startup::poolFor(Wanted wanted) {
    // Once the labels are measured the first worker has ended; what comes
    // for it later goes to the other.
    return wanted == Wanted::AsTheWindowsAreMade && m_whileMakingWanted ? m_whileMaking->pool()
                                                                        : m_onceUp->pool();
}

void Startup::windowsMade() {
    m_deferringLabelSizes = false;
    m_whileMakingWanted = false;
    m_whileMaking->endWhenIdle();
}

void Startup::startOnceShown(QWidget *window) {
    onFirstFrame(window, [this] { mainWindowPainted(); });
}

void Startup::mainWindowPainted() {
    if (m_released)
        return;
    m_released = true;
    m_mainWindowUp.release();
    if (!m_toPrepare.isEmpty())
        QTimer::singleShot(0, &m_preparing, [this] { prepareOneAhead(); });
}

void Startup::prepareAheadOnceUp(const QList<QWidget *> &windows) {
    for (QWidget *window : windows)
        m_toPrepare.append(window);
}

void Startup::prepareOneAhead() {
    // While a window the student opened is up, the painting waits: its
    // own first paint comes first.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kPreparePause, &m_preparing, [this] { prepareOneAhead(); });
        return;
    }
    while (!m_toPrepare.isEmpty()) {
        QWidget *window = m_toPrepare.takeFirst();
        if (!window || window->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        prepareAhead(window);
        break;
    }
    if (!m_toPrepare.isEmpty())
        QTimer::singleShot(0, &m_preparing, [this] { prepareOneAhead(); });
}

namespace {

// Paints `widget` as the screen will show it; what is painted is thrown away.
void paintOffScreen(QWidget *widget) {
    QImage offScreen(widget->size() * widget->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    offScreen.setDevicePixelRatio(widget->devicePixelRatioF());
    widget->render(&offScreen);
}

} // namespace

void Startup::prepareAhead(QWidget *window) {
    if (auto *form = qobject_cast<Form *>(window))
        form->takeLabelSizes();
    paintOffScreen(window);
    // Qt makes the window's native window and the interfaces assistive
    // technology reads its controls through as it first shows it; made
    // now, the first showing has them.
    (void)window->winId();
    QAccessible::queryAccessibleInterface(window);
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // What the window shows later (a stage of a lesson, a part of a
        // motion) is hidden now; painted on its own, its fonts are ready too.
        if (child->isHidden() && child->parentWidget() && !child->parentWidget()->isHidden())
            paintOffScreen(child);
        QAccessible::queryAccessibleInterface(child);
    }
}

} // namespace forms
