#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QApplication;
class QLocale;

namespace forms {

class Form;

// An error raised by the platform layer, such as a file that cannot be
// opened. Its message is what the error display shows.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Sets up the application object the way every window expects: the style
// that keeps disabled panels' contents readable, the classic palette, the
// font substitutions, the default window font and Qt's own translation for
// the default locale (see installQtTranslation). Call once, before any
// window is created.
void initialise(QApplication &app);

// Qt's own texts (a text field's context menu, say) in the language of
// `locale`: loads Qt's catalogue qtbase_<language>.qm from `folder` (Qt's
// translations folder unless told otherwise) and installs it in place of
// the one installed before. Where there is no catalogue for the language,
// Qt's texts stay English; returns whether one was installed. The program's
// own texts are never translated: they are not marked for translation.
bool installQtTranslation(const QLocale &locale);
bool installQtTranslation(const QLocale &locale, const QString &folder);

// The program file's name without folder and extension, every letter after
// the first in lower case.
QString applicationTitle();
QString applicationTitle(const QString &programPath);

// The error display: a modal message box with an error icon, one button
// reading "OK" in every language, the application title as caption and the
// message followed by a full stop.
void showError(const QString &message);
// The text the error display shows for a message.
QString errorText(const QString &message);

// Runs a handler; an Error it raises goes to the error display with its
// message, running out of memory as "Out of memory", any other exception
// with its own text (or "Unknown error"). Nothing it raises goes further.
void runGuarded(const std::function<void()> &handler);

// Reads a whole file by the name given (a bare name is taken from the
// current directory). Only a regular file is read: a directory, a FIFO, a
// device or a socket counts as a file that cannot be opened, and the open
// never waits for a writer. Raises Error "Cannot open file <name>" when the
// file cannot be opened for reading or fails while it is read, and Error
// "File <name> is too large (over <n> KiB)" when it holds more than
// `maxBytes` bytes, without reading it.
QByteArray readFile(const QString &name, qint64 maxBytes);

// Shows the main form and runs the event loop until the main form closes.
// Returns the program's exit code.
int run(Form &mainForm);

} // namespace forms
