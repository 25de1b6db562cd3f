#include "forms/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace forms {

namespace {

// The translator installQtTranslation() installed last, found again by name
// among the application object's children, which own it.
const QString QtTranslationName = QStringLiteral("forms.qtTranslation");

} // namespace

bool installQtTranslation(const QLocale &locale) {
    return installQtTranslation(locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installQtTranslation(const QLocale &locale, const QString &folder) {
    QCoreApplication *app = QCoreApplication::instance();
    for (QTranslator *old : app->findChildren<QTranslator *>(QtTranslationName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // Only qtbase: the program uses no other Qt module with texts of its
    // own. Debian ships the catalogues in qt6-translations-l10n, which the
    // package depends on; run from a build without it, Qt speaks English.
    auto translator = std::make_unique<QTranslator>(app);
    translator->setObjectName(QtTranslationName);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return false;
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace forms
