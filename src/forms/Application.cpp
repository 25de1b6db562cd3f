#include "forms/Application.h"

#include "forms/Accessibility.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/QtTranslation.h"
#include "forms/Style.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QSemaphore>
#include <QStyleFactory>
#include <QThreadPool>

#include <pthread.h>

#include <memory>

namespace forms {

void initialise(QApplication &app) {
    installFontSubstitutions();
    // Fusion draws the same on every desktop; the proxy keeps the look of
    // controls on a disabled panel.
    QApplication::setStyle(new PanelAwareStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(classicFont(families::MsSansSerif, 11));
    // Windows are hidden, never closed, and the main form's close ends the
    // program explicitly.
    app.setQuitOnLastWindowClosed(false);
    // The user's language, as the environment gives it (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG), unless the default locale was set.
    installQtTranslation(QLocale());
    // Our interfaces for the windows, panels, pictures and memos; Qt's own
    // serve the rest.
    installAccessibility();
}

namespace {

// A fill's parts need little stack; a small one is had where a limit on the
// address space refuses the usual 8 MiB.
constexpr uint PaintingStackBytes = 512 * 1024;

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
    if (!threadCanBeHad())
        return false;
    const auto came = std::make_shared<QSemaphore>();
    pool->start([came] { came->release(); });
    // It comes at once; only another program taking the last thread the
    // user may have, in between, keeps it away.
    return came->tryAcquire(1, 5000);
}

int run(Form &mainForm) {
    QObject::connect(&mainForm, &Form::mainFormClosed, qApp, [] { QCoreApplication::exit(0); });
    mainForm.showAsMain();
    return QApplication::exec();
}

} // namespace forms
