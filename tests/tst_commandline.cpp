// The program's command line: what parse() makes of argument lists (pure,
// no application object), and the real program answering --help, --version
// and an unknown option with no display at all.
#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using commandline::Action;

// Registers Action with Qt's meta-type system, through which the data table stores the action
// column and checks its type when QFETCH reads it back. The macro has to stand outside any
// namespace, hence its place above the unnamed one.
Q_DECLARE_METATYPE(commandline::Action)

namespace {

// The tests only hand this path to usage() and parse() and look for it in the text that comes
// back. None of them opens the file, so it need not exist where they run.
const QString kHelpFile = QStringLiteral("/etc/ikm30-decoder/data001.txt");

} // namespace

// QtTest pairs a slot with the slot of the same name plus _data and runs it once for each row made
// there. All but program() call the commandline functions within the test process; program() needs
// the built executable whose path is IKM30_DECODER.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void speaksRussian_data();
    void speaksRussian();
    void usageNamesTheHelpFile();
    void program_data();
    void program();
};

// Each row streams its values in the order of the columns below, and their types must match. The
// rows also fix how the rules combine: of two valid requests the first decides, yet "--help
// --bogus" is refused, so parse() may not settle on an answer before it has looked at the later
// arguments.
void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("status");
    // The text expected; for Help, the usage in the language of the row.
    QTest::addColumn<QString>("text");
    // The literals join at compile time, so IKM30_VERSION has to be a string literal itself. The
    // newline is part of what parse() must return, since the texts are compared whole.
    const QString version = QStringLiteral("ikm30-decoder " IKM30_VERSION "\n");
    // Builds the English refusal: unknown("-x") gives "ikm30-decoder: unknown option '-x' (see
    // ikm30-decoder --help)" and a newline. The Russian refusal and the other kinds of error are
    // spelled out in their rows.
    const auto unknown = [](const QString &argument) {
        return QStringLiteral("ikm30-decoder: unknown option '") + argument +
               QStringLiteral("' (see ikm30-decoder --help)\n");
    };
    // QTest::newRow returns a reference to a QTestData, which cannot be copied, and a lambda with
    // a deduced return type would drop the reference. So the address is returned and each row
    // dereferences it before streaming.
    const auto row = [](const char *name) {
        return &QTest::newRow(name);
    };

    *row("no arguments") << QStringList() << false << Action::Run << 0 << QString();
    *row("--help") << QStringList{"--help"} << false << Action::Help << 0 << QString();
    *row("-h") << QStringList{"-h"} << false << Action::Help << 0 << QString();
    *row("--help, Russian") << QStringList{"--help"} << true << Action::Help << 0 << QString();
    *row("--version") << QStringList{"--version"} << false << Action::Version << 0 << version;
    *row("--version, Russian") << QStringList{"--version"} << true << Action::Version << 0 << version;
    *row("the first request wins") << QStringList{"--version", "--help"} << false << Action::Version << 0
                                   << version;
    // Qt's own options, with their values, are Qt's: the program starts.
    *row("-platform offscreen") << QStringList{"-platform", "offscreen"} << false << Action::Run << 0
                                << QString();
    *row("--platform offscreen") << QStringList{"--platform", "offscreen"} << false << Action::Run << 0
                                 << QString();
    *row("-display :1") << QStringList{"-display", ":1"} << false << Action::Run << 0 << QString();
    *row("-style Fusion") << QStringList{"-style", "Fusion"} << false << Action::Run << 0 << QString();
    *row("-style=Fusion") << QStringList{"-style=Fusion"} << false << Action::Run << 0 << QString();
    *row("--style=Fusion") << QStringList{"--style=Fusion"} << false << Action::Run << 0 << QString();
    *row("-stylesheet file") << QStringList{"-stylesheet", "lab.qss"} << false << Action::Run << 0
                             << QString();
    *row("-reverse") << QStringList{"-reverse"} << false << Action::Run << 0 << QString();
    *row("-widgetcount") << QStringList{"-widgetcount"} << false << Action::Run << 0 << QString();
    *row("-qwindowgeometry") << QStringList{"-qwindowgeometry", "640x480+10+10"} << false << Action::Run << 0
                             << QString();
    *row("-qwindowtitle, -qwindowicon") << QStringList{"-qwindowtitle", "Lab", "-qwindowicon", "lab.png"}
                                        << false << Action::Run << 0 << QString();
    *row("-platformtheme, -platformpluginpath, -plugin")
        << QStringList{"-platformtheme", "gtk3", "-platformpluginpath", "/tmp", "-plugin", "evdevmouse"}
        << false << Action::Run << 0 << QString();
    *row("-session") << QStringList{"-session", "1234"} << false << Action::Run << 0 << QString();
    *row("X11's -geometry, -title, -name")
        << QStringList{"-geometry", "+0+0", "-title", "Lab", "-name", "lab"} << false << Action::Run << 0
        << QString();
    *row("-qmljsdebugger=") << QStringList{"-qmljsdebugger=port:1234"} << false << Action::Run << 0
                            << QString();
    // A value that looks like an option is still the option's value.
    *row("-qwindowtitle --help") << QStringList{"-qwindowtitle", "--help"} << false << Action::Run << 0
                                 << QString();
    *row("a Qt option, then --version")
        << QStringList{"-platform", "offscreen", "--version"} << false << Action::Version << 0 << version;
    *row("-- alone") << QStringList{"--"} << false << Action::Run << 0 << QString();
    // What neither the program nor Qt knows: one line, status 2.
    *row("--bogus") << QStringList{"--bogus"} << false << Action::Refuse << 2 << unknown("--bogus");
    *row("-x") << QStringList{"-x"} << false << Action::Refuse << 2 << unknown("-x");
    *row("--help=all") << QStringList{"--help=all"} << false << Action::Refuse << 2 << unknown("--help=all");
    *row("-platform=xcb, which Qt does not read")
        << QStringList{"-platform=xcb"} << false << Action::Refuse << 2 << unknown("-platform=xcb");
    *row("--bogus beside --help") << QStringList{"--help", "--bogus"} << false << Action::Refuse << 2
                                  << unknown("--bogus");
    *row("--bogus, Russian") << QStringList{"--bogus"} << true << Action::Refuse << 2
                             << QStringLiteral("ikm30-decoder: неизвестный параметр «--bogus» "
                                               "(см. ikm30-decoder --help)\n");
    *row("a Qt option without its value") << QStringList{"-platform"} << false << Action::Refuse << 2
                                          << QStringLiteral("ikm30-decoder: option '-platform' needs a value "
                                                            "(see ikm30-decoder --help)\n");
    *row("a file name") << QStringList{"data001.txt"} << false << Action::Refuse << 2
                        << QStringLiteral("ikm30-decoder: unexpected argument 'data001.txt' "
                                          "(see ikm30-decoder --help)\n");
    *row("-") << QStringList{"-"} << false << Action::Refuse << 2
              << QStringLiteral("ikm30-decoder: unexpected argument '-' (see ikm30-decoder --help)\n");
    *row("--help after --") << QStringList{"--", "--help"} << false << Action::Refuse << 2
                            << QStringLiteral("ikm30-decoder: unexpected argument '--help' "
                                              "(see ikm30-decoder --help)\n");
}

// For the row "-x" this expects Refuse, status 2 and the line from unknown("-x"). The arguments
// come without the program's name: an empty list means a plain start.
void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, russian);
    QFETCH(Action, action);
    QFETCH(int, status);
    QFETCH(QString, text);
    // Help rows leave the text column empty, so it is filled here, before the comparison. This
    // proves that parse() passes on the language and the file name; what the usage says is checked
    // in usageNamesTheHelpFile().
    if (action == Action::Help)
        text = commandline::usage(russian, kHelpFile);
    const commandline::Outcome outcome = commandline::parse(arguments, russian, kHelpFile);
    // A failed QCOMPARE leaves the function at once, so a wrong action is reported ahead of the
    // status and text that follow from it.
    QCOMPARE(outcome.action, action);
    QCOMPARE(outcome.exitStatus, status);
    QCOMPARE(outcome.text, text);
}

// The columns stand in order of precedence: the first value that is not empty decides, and an
// empty string counts as not set.
void TestCommandLine::speaksRussian_data() {
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("russian");
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << false;
    QTest::newRow("LANG=ru_RU.UTF-8") << ""
                                      << ""
                                      << "ru_RU.UTF-8" << true;
    // The language part decides, not the country: ru_UA is Russian just as ru_RU is.
    QTest::newRow("LANG=ru_UA.UTF-8") << ""
                                      << ""
                                      << "ru_UA.UTF-8" << true;
    QTest::newRow("LANG=en_GB.UTF-8") << ""
                                      << ""
                                      << "en_GB.UTF-8" << false;
    QTest::newRow("LANG=C.UTF-8") << ""
                                  << ""
                                  << "C.UTF-8" << false;
    QTest::newRow("LC_MESSAGES over LANG") << ""
                                           << "ru_RU.UTF-8"
                                           << "en_US.UTF-8" << true;
    // "C" is a value, not an absence: it ends the search, so the Russian LANG behind it is never
    // consulted.
    QTest::newRow("LC_MESSAGES=C over LANG=ru") << ""
                                                << "C"
                                                << "ru_RU.UTF-8" << false;
    QTest::newRow("LC_ALL over both") << "C.UTF-8"
                                      << "ru_RU.UTF-8"
                                      << "ru_RU.UTF-8" << false;
    QTest::newRow("LC_ALL=ru_RU.UTF-8") << "ru_RU.UTF-8"
                                        << ""
                                        << "en_US.UTF-8" << true;
}

// The three values are passed as arguments rather than read from the environment, so the result
// does not depend on the locale the tests run under.
void TestCommandLine::speaksRussian() {
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(bool, russian);
    QCOMPARE(commandline::speaksRussian(lcAll, lcMessages, lang), russian);
}

// Both usages name both options and the file the help window falls back on,
// as the manual pages do.
void TestCommandLine::usageNamesTheHelpFile() {
    for (bool russian : {false, true}) {
        const QString usage = commandline::usage(russian, kHelpFile);
        QVERIFY2(usage.contains(kHelpFile), qPrintable(usage));
        QVERIFY(usage.contains(QStringLiteral("--help")));
        QVERIFY(usage.contains(QStringLiteral("--version")));
        QVERIFY(usage.contains(QStringLiteral("-platform")));
        QVERIFY(usage.endsWith(QLatin1Char('\n')));
        // Comparing with the flag checks both directions: the usage must open with the heading of
        // its own language and must not open with the other's.
        QCOMPARE(usage.startsWith(QStringLiteral("Использование: ikm30-decoder")), russian);
        QCOMPARE(usage.startsWith(QStringLiteral("Usage: ikm30-decoder")), !russian);
    }
}

void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("status");
    // What standard output starts with; standard error's one line, if any.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString version = QStringLiteral("ikm30-decoder " IKM30_VERSION "\n");
    QTest::newRow("--help") << QStringList{"--help"} << "C.UTF-8" << 0 << "Usage: ikm30-decoder"
                            << "";
    // Only LANG selects the language here, because program() removes the variables that would
    // outrank it.
    QTest::newRow("--help, Russian") << QStringList{"--help"} << "ru_RU.UTF-8" << 0
                                     << "Использование: ikm30-decoder"
                                     << "";
    QTest::newRow("--version") << QStringList{"--version"} << "C.UTF-8" << 0 << version << "";
    QTest::newRow("a Qt option and --version")
        << QStringList{"-platform", "xcb", "--version"} << "C.UTF-8" << 0 << version << "";
    // A refusal goes to standard error alone; the empty out column demands that standard output
    // stay silent.
    QTest::newRow("--bogus") << QStringList{"--bogus"} << "C.UTF-8" << 2 << ""
                             << "ikm30-decoder: unknown option '--bogus' (see ikm30-decoder --help)\n";
}

// No display, no Wayland and the X11 platform asked for: had the program
// made its application object, it would have ended with status 1 and
// "cannot start".
void TestCommandLine::program() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The child starts from the full environment of the test, so settings such as library paths
    // survive; only what bears on display and language is changed below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL or LC_MESSAGES inherited from the caller would override the LANG of the row and make
    // the outcome depend on the machine.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LANG"), lang);
    QProcess program;
    // The environment must be set before start(), and it affects the child only.
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(IKM30_DECODER), arguments);
    // False if the program could not be started or is still running after 30 seconds, so a hang
    // fails the row instead of blocking the run.
    QVERIFY(program.waitForFinished(30000));
    // Checked ahead of the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), status);
    // Standard error is compared whole, so even a stray warning from a library fails the row.
    QCOMPARE(stdErr, err);
    // Every string starts with the empty one, so startsWith() would let any output pass; an empty
    // expectation therefore needs an exact comparison.
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
}

// The guiless main creates a QCoreApplication, so the test itself runs without a display too. The
// moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
