#pragma once

#include <QString>

class QLocale;

namespace forms {

// Qt's own texts (a text field's context menu, say) in the language of
// `locale`: loads Qt's catalogue qtbase_<language>.qm from `folder` (Qt's
// translations folder unless told otherwise) and installs it in place of
// the one installed before. Where there is no catalogue for the language,
// Qt's texts stay English; returns whether one was installed. The program's
// own texts are never translated: they are not marked for translation.
bool installQtTranslation(const QLocale &locale);
bool installQtTranslation(const QLocale &locale, const QString &folder);

} // namespace forms
