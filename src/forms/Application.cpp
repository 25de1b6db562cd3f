#include "forms/Application.h"

#include "forms/Accessibility.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/QtTranslation.h"
#include "forms/Style.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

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

int run(Form &mainForm) {
    QObject::connect(&mainForm, &Form::mainFormClosed, qApp, [] { QCoreApplication::exit(0); });
    mainForm.showAsMain();
    return QApplication::exec();
}

} // namespace forms
