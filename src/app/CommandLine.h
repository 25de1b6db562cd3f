#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's own command line, answered before anything of Qt's GUI is
// made, so that it works without a display: --help and --version print to
// standard output and end the program with status 0; an option neither the
// program nor Qt knows, a Qt option without its value, or an argument that
// is no option at all (the program opens no files) gets one line on
// standard error and status 2. Everything else is left to Qt: the options
// QGuiApplication, QApplication and the xcb platform take (-platform,
// -display, -style, -reverse, ...), with one dash or two, are let through.
namespace commandline {

enum class Action {
    Run,     // start the program
    Help,    // print `text` on standard output, end with status 0
    Version, // the same
    Refuse,  // print `text` on standard error, end with status 2
};

struct Outcome {
    Action action = Action::Run;
    QString text; // ends with a line end, unless empty
    int exitStatus = 0;
};

// The usage text is Russian when the language of messages is: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty starts with "ru"
// (as the C library chooses the messages' locale).
bool speaksRussian(const QString &lcAll, const QString &lcMessages, const QString &lang);

// What the arguments after the program's name ask for. `helpFile` is the
// configuration file the help window falls back on, which the usage names.
// Pure: reads no environment and touches no display.
Outcome parse(const QStringList &arguments, bool russian, const QString &helpFile);

// The help text, in the language asked for.
QString usage(bool russian, const QString &helpFile);

// parse() over main's arguments and the process's environment, with the
// configuration file of the running program's prefix (see
// configuredHelpFilePath()); prints what it says to. The exit status when
// the program is to end here, else nothing.
std::optional<int> answer(int argc, const char *const *argv);

} // namespace commandline
