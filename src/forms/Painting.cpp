#include "forms/Painting.h"

#include <QAccessible>
#include <QSemaphore>
#include <QThreadPool>

#include <pthread.h>

#include <memory>

namespace forms {

namespace {

// A fill's parts need little stack; a small one is had where a limit on the
// address space refuses the usual 8 MiB.
constexpr uint PaintingStackBytes = 512 * 1024;

bool hasItsThread = true;

// Whether a thread with that stack can be made now, tried with one that
// ends at once: a failed try costs nothing, where a pool thread that cannot
// be made would hold the pool's one place for good.
bool threadCanBeHad() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, PaintingStackBytes);
    pthread_t thread;
    const bool made = pthread_create(
                          &thread, &attributes, [](void *) -> void * { return nullptr; }, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (made)
        pthread_join(thread, nullptr);
    return made;
}

} // namespace

bool givePaintingItsThread() {
    // Qt's accessibility bridge connects to the session bus on a thread of
    // its own the first time it is asked whether it is active, and waits
    // for that thread: asked here, Qt's own threads come first.
    QAccessible::isActive();
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->setStackSize(PaintingStackBytes);
    bool came = false;
    if (threadCanBeHad()) {
        const auto started = std::make_shared<QSemaphore>();
        pool->start([started] { started->release(); });
        // It comes at once; only another program taking the last thread
        // the user may have, in between, keeps it away.
        came = started->tryAcquire(1, 5000);
    }
    hasItsThread = came;
    return came;
}

bool paintingHasItsThread() {
    return hasItsThread;
}

} // namespace forms
