/*
 * Sorts the command line into a normal start, a printed answer or a refusal. answer() gathers what
 * depends on the process, namely the arguments, three locale variables and the help file's path,
 * and passes it to parse(), which matches each argument against the option names listed here and
 * returns an Outcome. answer() then prints the text and returns the exit status, or returns
 * nothing so that the start goes on. The name tables act as a gate: an option missing from them is
 * refused before Qt could read it.
 */
#include "app/CommandLine.h"

#include "app/Readme.h"

#include <QByteArray>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace commandline {

namespace {

// Qt's own options, as Qt 6.4 reads them (QGuiApplication, QApplication,
// QCoreApplication and the xcb platform plugin), without their leading
// dash; Qt takes each with one dash or two. Those that take a value take it
// as the next argument; the ones in kValuesJoined also as -name=value.
constexpr std::array<const char *, 6> kFlags{
    "reverse", "widgetcount", "testability", "sync", "nograb", "dograb",
};
// parse() skips the argument after one of these, so a plain flag wrongly listed here would swallow
// the option that follows it.
constexpr std::array<const char *, 17> kWithValue{
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "display",
    "geometry",
    "title",
    "icon",
    "name",
    "visual",
    "style",
    "stylesheet",
    "qmljsdebugger",
};
// These names stand in kWithValue too, so "-style fusion" and "-style=fusion" both pass, while
// "-platform=xcb" is refused as unknown.
constexpr std::array<const char *, 4> kValuesJoined{"style", "stylesheet", "qmljsdebugger", "session"};

template <std::size_t N> bool among(const std::array<const char *, N> &names, const QString &name) {
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

const QString kProgram = QStringLiteral("ikm30-decoder");

Outcome refuse(const QString &line) {
    return {Action::Refuse, kProgram + QStringLiteral(": ") + line + QLatin1Char('\n'), 2};
}

QString quoted(const QString &argument, bool russian) {
    return russian ? QStringLiteral("«") + argument + QStringLiteral("»")
                   : QLatin1Char('\'') + argument + QLatin1Char('\'');
}

QString seeHelp(bool russian) {
    return russian ? QStringLiteral(" (см. ikm30-decoder --help)")
                   : QStringLiteral(" (see ikm30-decoder --help)");
}

} // namespace

bool speaksRussian(const QString &lcAll, const QString &lcMessages, const QString &lang) {
    // The first value that isn't empty decides alone: with LC_ALL=C and LANG=ru_RU.UTF-8 the
    // result is false, as LANG is never reached.
    for (const QString *value : {&lcAll, &lcMessages, &lang})
        if (!value->isEmpty())
            return value->startsWith(QStringLiteral("ru"));
    return false;
}

QString usage(bool russian, const QString &helpFile) {
    if (russian)
        return QStringLiteral("Использование: ikm30-decoder [ПАРАМЕТР]...\n"
                              "Лабораторный тренажер по декодеру системы передачи ИКМ-30.\n"
                              "\n"
                              "  -h, --help     показать эту справку и выйти\n"
                              "      --version  показать версию программы и выйти\n"
                              "\n"
                              "Принимаются и параметры Qt: -platform, -display, -style, -reverse и другие.\n"
                              "Окно справки показывает data001.txt из текущей папки, а если его там нет,\n"
                              "то текст лабораторной работы ") +
               helpFile + QStringLiteral(".\nПодробнее: man ikm30-decoder\n");
    return QStringLiteral("Usage: ikm30-decoder [OPTION]...\n"
                          "Laboratory trainer for the decoder of the IKM-30 PCM transmission system.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  show the program's version and exit\n"
                          "\n"
                          "Qt's options are accepted too: -platform, -display, -style, -reverse and others.\n"
                          "The help window shows data001.txt from the current folder or, where there is\n"
                          "none, the lab's text in ") +
           helpFile + QStringLiteral(".\nMore: man ikm30-decoder\n");
}

Outcome parse(const QStringList &arguments, bool russian, const QString &helpFile) {
    // The first request wins, but everything is checked first: a mistyped
    // option is reported even beside --help.
    std::optional<Action> asked;
    // After "--" every argument is an operand, which the program takes none of.
    bool operands = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only these exact spellings count: "-help" falls through to the Qt names and is refused
        // as unknown.
        if (!operands && (argument == u"--help" || argument == u"-h")) {
            if (!asked)
                asked = Action::Help;
            continue;
        }
        if (!operands && argument == u"--version") {
            if (!asked)
                asked = Action::Version;
            continue;
        }
        // Only the first "--" is a separator; a second one finds operands set and is refused as an
        // operand.
        if (argument == u"--" && !operands) {
            operands = true;
            continue;
        }
        // An empty argument has no leading dash, so it is refused here too.
        if (operands || !argument.startsWith(QLatin1Char('-')) || argument == u"-") {
            return refuse(
                (russian ? QStringLiteral("лишний аргумент ") : QStringLiteral("unexpected argument ")) +
                quoted(argument, russian) + seeHelp(russian));
        }
        // "-style" and "--style" both give "style"; a third dash would stay in the name and match
        // nothing.
        QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (among(kFlags, name))
            continue;
        if (among(kWithValue, name)) {
            if (i + 1 >= arguments.size()) {
                return refuse((russian ? QStringLiteral("параметру ") + quoted(argument, russian) +
                                             QStringLiteral(" нужно значение")
                                       : QStringLiteral("option ") + quoted(argument, russian) +
                                             QStringLiteral(" needs a value")) +
                              seeHelp(russian));
            }
            // Steps over the value unread, so in "-title --help" the second word is a title and
            // not a request for help.
            ++i;
            continue;
        }
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // For "-style=fusion" the sign is at index 5 and the name before it is "style". An empty
        // value passes too, but a sign at index 0 leaves no name and is refused.
        if (equals > 0 && among(kValuesJoined, name.left(equals)))
            continue;
        return refuse(
            (russian ? QStringLiteral("неизвестный параметр ") : QStringLiteral("unknown option ")) +
            quoted(argument, russian) + seeHelp(russian));
    }
    // An empty optional equals neither action, so without a request both tests fail.
    if (asked == Action::Help)
        return {Action::Help, usage(russian, helpFile), 0};
    if (asked == Action::Version)
        return {Action::Version, kProgram + QStringLiteral(" " IKM30_VERSION "\n"), 0};
    // The default Outcome is Action::Run with no text, which answer() turns into nullopt.
    return {};
}

std::optional<int> answer(int argc, const char *const *argv) {
    // No application object yet to say where the program lies: the
    // kernel's link to the running program does, as Qt reads it too.
    const QString helpFile =
        configuredHelpFilePath(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path());
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto variable = [](const char *name) {
        // getenv gives null for an unset variable, which becomes an empty string here, so
        // speaksRussian() passes over unset and empty variables alike.
        return QString::fromLocal8Bit(std::getenv(name));
    };
    const Outcome outcome = parse(
        arguments, speaksRussian(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")), helpFile);
    if (outcome.action == Action::Run)
        return std::nullopt;
    // Converted before writing because fwrite needs the length in bytes, not in characters.
    const QByteArray text = outcome.text.toLocal8Bit();
    std::FILE *stream = outcome.action == Action::Refuse ? stderr : stdout;
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stream);
    // A full or closed standard output is a failure too, as for any
    // command whose output is what it is for.
    if (std::fflush(stream) != 0 && outcome.exitStatus == 0)
        return 1;
    // A refusal whose text could not be written still ends with 2, since the test above replaces
    // only status 0.
    return outcome.exitStatus;
}

} // namespace commandline
