#include "app/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstddef>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcPlatformTest, "ikm30.test.platform")

// The script that runs a command where no X display is served: which
// numbers other servers use cannot be known from here (a server in another
// chroot has an abstract socket and no file in ours), so whatever connects
// to a display that must not be there runs through it.
QString noXServer() {
    return QStringLiteral(IKM30_SOURCE_DIR "/tests/no-x-server.sh");
}
// Set in the environment of this test run again there.
constexpr char whereNoXServer[] = "IKM30_TEST_WHERE_NO_X_SERVER";

// Whether no-x-server.sh can make its place here: it needs root or user
// namespaces.
bool noXServerPossible() {
    static const bool possible = [] {
        QProcess probe;
        probe.start(noXServer(), {QStringLiteral("true")});
        return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }();
    return possible;
}

// The messages a handler of the test's own was given: type, category, text.
QStringList *caughtMessages = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    caughtMessages->append(QStringLiteral("%1 %2 %3").arg(type).arg(QLatin1String(context.category), text));
}

} // namespace

// The window-system choice made before the application object exists: X11
// through XWayland where a Wayland session offers it, so windows can be
// placed; the user's own choice untouched.
class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void platformFor_data();
    void platformFor();
    void preferPlaceableWindowsSetsTheEnvironment();
    void sessionBus_data();
    void sessionBus();
    void desktopTheme_data();
    void desktopTheme();
    void keepToTheSessionLeavesWhatIsSet();
    void sessionBusInTheRuntimeFolder_data();
    void sessionBusInTheRuntimeFolder();
    void usableRuntimeDir_data();
    void usableRuntimeDir();
    void runtimeFolderWithheld_data();
    void runtimeFolderWithheld();
    void windowSystemGuardPassesMessagesOn();
    void withoutAWindowSystem_data();
    void withoutAWindowSystem();
    void platformPlugins();
    void startOptions_data();
    void startOptions();
    void xServerAnswers_data();
    void xServerAnswers();
    void scaleFactors_data();
    void scaleFactors();
    void dropUnusableScaleFactors();
    void shallowScreen();
};

void TestPlatform::platformFor_data() {
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("wayland with xwayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("wayland without xwayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
    QTest::newRow("x11 session") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
    QTest::newRow("no display") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("user chose wayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
    QTest::newRow("headless run") << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":0")
                                  << QByteArray();
}

void TestPlatform::platformFor() {
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, expected);
    QCOMPARE(platform::platformFor({qpaPlatform, waylandDisplay, display}), expected);
}

// The environment the program starts in is what gets changed, and the
// desktop entry is named for the windows.
void TestPlatform::preferPlaceableWindowsSetsTheEnvironment() {
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-1");
    qputenv("DISPLAY", ":7");

    platform::preferPlaceableWindows();
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");

    const char *names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }

    QCOMPARE(chosen, QByteArray("xcb;wayland"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.ikm30.decoder"));
}

void TestPlatform::desktopTheme_data() {
    QTest::addColumn<QByteArray>("platformTheme");
    QTest::addColumn<bool>("desktopSettings");
    QTest::newRow("none named") << QByteArray() << false;
    QTest::newRow("named empty") << QByteArray("") << false;
    QTest::newRow("gtk3 named") << QByteArray("gtk3") << true;
}

// Qt takes the desktop's theme (GTK 3 on GNOME) only from the desktop's
// settings: the program leaves them out unless the user names a theme.
void TestPlatform::desktopTheme() {
    QFETCH(QByteArray, platformTheme);
    QFETCH(bool, desktopSettings);
    const QByteArray saved = qgetenv("QT_QPA_PLATFORMTHEME");
    if (platformTheme.isNull())
        qunsetenv("QT_QPA_PLATFORMTHEME");
    else
        qputenv("QT_QPA_PLATFORMTHEME", platformTheme);
    QGuiApplication::setDesktopSettingsAware(true);

    platform::leaveOutDesktopTheme();
    const bool aware = QGuiApplication::desktopSettingsAware();

    QGuiApplication::setDesktopSettingsAware(true);
    if (saved.isNull())
        qunsetenv("QT_QPA_PLATFORMTHEME");
    else
        qputenv("QT_QPA_PLATFORMTHEME", saved);
    QCOMPARE(platform::desktopThemeWanted(platformTheme), desktopSettings);
    QCOMPARE(aware, desktopSettings);
}

void TestPlatform::sessionBus_data() {
    QTest::addColumn<QByteArray>("runtimeDir");
    QTest::addColumn<bool>("socket");
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("the user's bus") << QByteArray("/run/user/1000") << true
                                    << QByteArray("unix:path=/run/user/1000/bus");
    QTest::newRow("no bus there") << QByteArray("/run/user/1000") << false << QByteArray("disabled:");
    QTest::newRow("no runtime folder") << QByteArray() << false << QByteArray("disabled:");
}

// Without a session bus in the environment the program takes the user's
// own, or none: a bus daemon launched for it would outlive it.
void TestPlatform::sessionBus() {
    QFETCH(QByteArray, runtimeDir);
    QFETCH(bool, socket);
    QFETCH(QByteArray, address);
    QCOMPARE(platform::sessionBusFor(runtimeDir, socket), address);
}

// What the session already says is kept; what it leaves out is filled in.
void TestPlatform::keepToTheSessionLeavesWhatIsSet() {
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/somewhere/bus");
    qputenv("XDG_RUNTIME_DIR", "/somewhere");
    platform::keepToTheSession();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/somewhere/bus"));
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/somewhere"));

    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    platform::keepToTheSession();
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("DBUS_SESSION_BUS_ADDRESS", savedBus);
    restore("XDG_RUNTIME_DIR", savedRuntime);
    QCOMPARE(runtime, platform::systemRuntimeDir());
    QVERIFY2(bus == "disabled:" || bus == "unix:path=" + runtime + "/bus", bus.constData());
}

void TestPlatform::sessionBusInTheRuntimeFolder_data() {
    QTest::addColumn<QString>("bus"); // what stands at <runtime folder>/bus
    QTest::addColumn<bool>("taken");
    QTest::newRow("a socket") << "socket" << true;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("nothing") << "nothing" << false;
}

// Only a socket named bus in the session's runtime folder is taken for the
// user's bus.
void TestPlatform::sessionBusInTheRuntimeFolder() {
    QFETCH(QString, bus);
    QFETCH(bool, taken);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray dir = QFile::encodeName(runtime.path());
    const QByteArray path = dir + "/bus";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    if (bus == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
        std::copy(path.begin(), path.end(), address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    } else if (bus == QLatin1String("file")) {
        QFile file(QFile::decodeName(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", dir);
    platform::keepToTheSession();
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("DBUS_SESSION_BUS_ADDRESS", savedBus);
    restore("XDG_RUNTIME_DIR", savedRuntime);
    QCOMPARE(address, taken ? "unix:path=" + path : QByteArray("disabled:"));
}

void TestPlatform::usableRuntimeDir_data() {
    QTest::addColumn<QString>("kind"); // what stands where the folder is looked for
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("used");
    QTest::newRow("the user's own, 0700") << "folder" << 0700 << true;
    QTest::newRow("open to the group") << "folder" << 0750 << false;
    QTest::newRow("open to all") << "folder" << 0755 << false;
    QTest::newRow("others may pass through") << "folder" << 0701 << false;
    QTest::newRow("not writable") << "folder" << 0500 << false;
    QTest::newRow("another user's") << "another user's" << 0700 << false;
    QTest::newRow("a link to a usable folder") << "link" << 0700 << false;
    QTest::newRow("a relative path to a usable folder") << "relative" << 0700 << false;
    QTest::newRow("a file") << "file" << 0700 << false;
    QTest::newRow("nothing") << "nothing" << 0700 << false;
}

// The system's runtime folder is taken only where it is the user's own and
// open to no one else, as Qt would take it: one that others can reach, or
// another user's, is not filled in.
void TestPlatform::usableRuntimeDir() {
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(bool, used);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray folder = QFile::encodeName(scratch.filePath(QStringLiteral("folder")));
    const QByteArray candidate = QFile::encodeName(scratch.filePath(QStringLiteral("candidate")));
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QCOMPARE(::chmod(folder.constData(), mode_t(mode)), 0);
    if (kind == QLatin1String("folder") || kind == QLatin1String("another user's"))
        QCOMPARE(::rename(folder.constData(), candidate.constData()), 0);
    if (kind == QLatin1String("another user's")) {
        if (::geteuid() != 0)
            QSKIP("only root can hand a folder to another user");
        QCOMPARE(::chown(candidate.constData(), 65534, 65534), 0);
    }
    if (kind == QLatin1String("link"))
        QCOMPARE(::symlink(folder.constData(), candidate.constData()), 0);
    if (kind == QLatin1String("relative")) {
        const QByteArray relative =
            QFile::encodeName(QDir::current().relativeFilePath(QFile::decodeName(folder)));
        QVERIFY(!relative.startsWith('/'));
        QVERIFY(QFileInfo(QFile::decodeName(relative)).isDir());
        QCOMPARE(platform::usableRuntimeDir(relative), QByteArray());
        return;
    }
    if (kind == QLatin1String("file")) {
        QFile file(QFile::decodeName(candidate));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(::chmod(candidate.constData(), mode_t(mode)), 0);
    }
    QCOMPARE(platform::usableRuntimeDir(candidate), used ? candidate : QByteArray());
}

void TestPlatform::runtimeFolderWithheld_data() {
    QTest::addColumn<QString>("kind"); // what XDG_RUNTIME_DIR names
    QTest::addColumn<bool>("withheld");
    QTest::newRow("not set") << "unset" << true;
    QTest::newRow("set empty") << "empty" << true;
    QTest::newRow("a file") << "file" << true;
    QTest::newRow("a relative path") << "relative" << true;
    QTest::newRow("a folder that is missing") << "missing" << true;
    QTest::newRow("a folder open to all") << "open" << true;
    QTest::newRow("another user's folder") << "another user's" << true;
    QTest::newRow("the user's own, 0700") << "usable" << false;
}

// Where the session names no runtime folder Qt can use, Qt finds none while
// the guard exists, makes none (not the missing one named, not one in the
// current folder, not its stand-in), and says nothing about it (what it says
// about anything else still goes out); afterwards the environment is as it
// was. Where the session names a usable one, the guard stays out of the way.
void TestPlatform::runtimeFolderWithheld() {
    QFETCH(QString, kind);
    QFETCH(bool, withheld);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString savedCurrent = QDir::currentPath();
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    const auto restoreAll = qScopeGuard([&] {
        restore("XDG_RUNTIME_DIR", savedRuntime);
        restore("TMPDIR", savedTmp);
        QDir::setCurrent(savedCurrent);
    });
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // The temporary folder, where Qt's stand-in would go, and the current
    // folder, where a relative one would, both start empty.
    QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("tmp")));
    QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("current")));
    QVERIFY(QDir::setCurrent(scratch.filePath(QStringLiteral("current"))));
    const QByteArray tmp = QFile::encodeName(scratch.filePath(QStringLiteral("tmp")));
    qputenv("TMPDIR", tmp);

    QByteArray named = QFile::encodeName(scratch.filePath(QStringLiteral("runtime")));
    if (kind == QLatin1String("unset")) {
        named = QByteArray();
    } else if (kind == QLatin1String("empty")) {
        named = QByteArray("");
    } else if (kind == QLatin1String("relative")) {
        named = QByteArray("runtime");
    } else if (kind == QLatin1String("file")) {
        QFile file(QFile::decodeName(named));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind != QLatin1String("missing")) {
        QCOMPARE(::mkdir(named.constData(), 0700), 0);
        if (kind == QLatin1String("open"))
            QCOMPARE(::chmod(named.constData(), 0777), 0);
        if (kind == QLatin1String("another user's")) {
            if (::geteuid() != 0)
                QSKIP("only root can hand a folder to another user");
            QCOMPARE(::chown(named.constData(), 65534, 65534), 0);
        }
    }
    restore("XDG_RUNTIME_DIR", named);
    const auto entries = [&scratch] {
        QStringList all;
        QDirIterator it(scratch.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all.append(QDir(scratch.path()).relativeFilePath(it.next()));
        all.sort();
        return all;
    };
    const QStringList before = entries();

    QString found;
    QByteArray tmpWhileHeld;
    {
        const platform::RuntimeFolderWithheld guard;
        tmpWhileHeld = qgetenv("TMPDIR");
        if (withheld)
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        found = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // Only Qt's notes about the runtime folder are kept back.
        QTest::ignoreMessage(QtWarningMsg, "a warning about something else");
        qWarning("a warning about something else");
    }
    const QByteArray runtimeAfter = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpAfter = qgetenv("TMPDIR");
    const bool runtimeSetAfter = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");

    QCOMPARE(entries(), before);
    QCOMPARE(found, withheld ? QString() : QFile::decodeName(named));
    QCOMPARE(tmpWhileHeld, withheld ? QByteArray("/dev/null") : tmp);
    QCOMPARE(runtimeSetAfter, !named.isNull());
    QCOMPARE(runtimeAfter, named);
    QCOMPARE(tmpAfter, tmp);
}

// What Qt says while the application object is made is held back, not
// lost: once the guard goes, each message goes on, as Qt gave it, to the
// handler there was before (Qt's own, which writes it on standard error),
// and later ones go straight there again.
void TestPlatform::windowSystemGuardPassesMessagesOn() {
    QStringList messages;
    caughtMessages = &messages;
    const QtMessageHandler testsHandler = qInstallMessageHandler(catchMessage);
    QStringList whileHeld;
    {
        const platform::WindowSystemGuard guard("ikm30-decoder");
        qCWarning(lcPlatformTest, "a warning while connecting");
        qInfo("a note while connecting");
        whileHeld = messages;
    }
    qWarning("a warning afterwards");
    qInstallMessageHandler(testsHandler);
    caughtMessages = nullptr;
    QCOMPARE(whileHeld, QStringList());
    QCOMPARE(
        messages,
        QStringList({QStringLiteral("%1 ikm30.test.platform a warning while connecting").arg(QtWarningMsg),
                     QStringLiteral("%1 default a note while connecting").arg(QtInfoMsg),
                     QStringLiteral("%1 default a warning afterwards").arg(QtWarningMsg)}));
}

void TestPlatform::withoutAWindowSystem_data() {
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArrayList>("arguments");
    // Null where the display cannot be reached; else what it said as it
    // refused (those rows need a display that refuses, and are only read).
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QByteArray>("line");
    const QByteArrayList none;
    const QByteArray reached;
    QTest::newRow("no display")
        << QByteArray() << QByteArray() << QByteArray() << none << reached
        << QByteArray("cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    QTest::newRow("a display that is not there")
        << QByteArray() << QByteArray() << QByteArray(":97") << none << reached
        << QByteArray("cannot start: the display :97 cannot be reached");
    QTest::newRow("no such window system")
        << QByteArray("nonesuch") << QByteArray() << QByteArray() << none << reached
        << QByteArray("cannot start: the window system \"nonesuch\" is not available");
    QTest::newRow("a Wayland display that is not there")
        << QByteArray("wayland") << QByteArray("wayland-97") << QByteArray() << none << reached
        << QByteArray("cannot start: the Wayland display wayland-97 cannot be reached");
    // X11 is tried first, and is what was missed.
    QTest::newRow("neither display there")
        << QByteArray() << QByteArray("wayland-97") << QByteArray(":97") << none << reached
        << QByteArray("cannot start: the display :97 cannot be reached");
    // What the command line asks for is what failed, whatever the session
    // names.
    QTest::newRow("-platform names no window system")
        << QByteArray() << QByteArray() << QByteArray(":97") << QByteArrayList{"-platform", "garbage"}
        << reached << QByteArray("cannot start: the window system \"garbage\" is not available");
    QTest::newRow("--platform over QT_QPA_PLATFORM")
        << QByteArray("xcb") << QByteArray() << QByteArray(":97") << QByteArrayList{"--platform", "garbage"}
        << reached << QByteArray("cannot start: the window system \"garbage\" is not available");
    QTest::newRow("-display over DISPLAY")
        << QByteArray() << QByteArray() << QByteArray(":97") << QByteArrayList{"-display", ":96"} << reached
        << QByteArray("cannot start: the display :96 cannot be reached");
    QTest::newRow("Wayland asked for, none named, DISPLAY named")
        << QByteArray("wayland") << QByteArray() << QByteArray(":97") << none << reached
        << QByteArray("cannot start: the Wayland display wayland-0 cannot be reached");
    QTest::newRow("Wayland asked for, Qt without its plugin")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":97") << none << reached
        << QByteArray("cannot start: the window system \"wayland\" is not available");
    QTest::newRow("a display that refuses")
        << QByteArray() << QByteArray() << QByteArray(":97") << none
        << QByteArray("Authorization required, but no authorization protocol specified")
        << QByteArray("cannot start: the display :97 refused the connection: Authorization required, but no "
                      "authorization protocol specified");
    QTest::newRow("a display that refuses, saying nothing")
        << QByteArray() << QByteArray() << QByteArray(":97") << none << QByteArray("")
        << QByteArray("cannot start: the display :97 refused the connection");
}

// The program itself, started where it has nothing to show its windows on:
// one line that says what was asked for and what failed, and status 1, not
// an abort.
void TestPlatform::withoutAWindowSystem() {
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, line);
    platform::StartAttempt attempt = platform::startOptions(arguments);
    attempt.refusal = refusal;
    // Only the row that says so is read as if Qt had no plugin for it.
    attempt.pluginMissing = QByteArray(QTest::currentDataTag()).contains("without its plugin");
    QCOMPARE(platform::noWindowSystemMessage({qpaPlatform, waylandDisplay, display}, attempt), line);
    if (!refusal.isNull())
        return;
    // The program itself meets the plugins this installation has: the
    // Wayland one is a package of its own, and without it the window
    // system is what is missing.
    const bool waylandPlugin = platform::platformPluginInstalled("wayland");
    if (qpaPlatform == "wayland" && waylandPlugin == attempt.pluginMissing)
        return;
    if (qpaPlatform == "wayland" && !waylandPlugin)
        line = QByteArrayLiteral("cannot start: the window system \"wayland\" is not available");

    // A row that names an X display runs where none is served; a Wayland
    // display is looked for in the runtime folder, which is the test's own
    // and empty.
    const bool namesXDisplay =
        !display.isEmpty() || arguments.contains("-display") || arguments.contains("--display");
    if (namesXDisplay && !noXServerPossible())
        QSKIP("no place without X servers can be made here (needs root or user namespaces)");
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!qpaPlatform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(qpaPlatform));
    if (!waylandDisplay.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(waylandDisplay));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    QStringList programArguments;
    for (const QByteArray &argument : arguments)
        programArguments.append(QString::fromLocal8Bit(argument));
    QProcess program;
    program.setProcessEnvironment(env);
    if (namesXDisplay)
        program.start(noXServer(), QStringList{QStringLiteral(IKM30_DECODER)} + programArguments);
    else
        program.start(QStringLiteral(IKM30_DECODER), programArguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(), "ikm30-decoder: " + line + "\n");
}

// The plugins Qt has are found where Qt looks for them; a window system
// that does not exist has none.
void TestPlatform::platformPlugins() {
    QVERIFY(platform::platformPluginInstalled("offscreen"));
    QVERIFY(platform::platformPluginInstalled("xcb"));
    QVERIFY(!platform::platformPluginInstalled("nonesuch"));
    QCOMPARE(platform::platformPluginInstalled("wayland"),
             QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               QStringLiteral("/platforms/libqwayland-generic.so")));
}

void TestPlatform::startOptions_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("none") << QByteArrayList{} << QByteArray() << QByteArray();
    QTest::newRow("both") << QByteArrayList{"-platform", "xcb", "-display", ":3"} << QByteArray("xcb")
                          << QByteArray(":3");
    QTest::newRow("two dashes") << QByteArrayList{"--display", ":4"} << QByteArray() << QByteArray(":4");
    QTest::newRow("the last counts") << QByteArrayList{"-display", ":4", "-display", ":5"} << QByteArray()
                                     << QByteArray(":5");
    QTest::newRow("a value that looks like an option")
        << QByteArrayList{"-platform", "-display", ":6"} << QByteArray("-display") << QByteArray();
    QTest::newRow("no value") << QByteArrayList{"-platform"} << QByteArray() << QByteArray();
}

void TestPlatform::startOptions() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    const platform::StartAttempt attempt = platform::startOptions(arguments);
    QCOMPARE(attempt.platformOption, platform);
    QCOMPARE(attempt.platformOption.isNull(), platform.isNull());
    QCOMPARE(attempt.displayOption, display);
    QCOMPARE(attempt.displayOption.isNull(), display.isNull());
}

void TestPlatform::xServerAnswers_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("answers");
    // What stands where the checks run: on display 1 a listening abstract
    // socket, on 2 a listening socket file, on 3 an abstract socket and on
    // 4 a socket file that nobody listens on; nothing else.
    QTest::newRow("an abstract socket, listening") << QByteArray(":1") << true;
    QTest::newRow("a screen of it") << QByteArray(":1.0") << true;
    QTest::newRow("named as local") << QByteArray("unix:1") << true;
    QTest::newRow("a socket file, listening") << QByteArray(":2") << true;
    QTest::newRow("an abstract socket nobody listens on") << QByteArray(":3") << false;
    QTest::newRow("a socket file nobody listens on") << QByteArray(":4") << false;
    QTest::newRow("nothing there") << QByteArray(":0") << false;
    QTest::newRow("nothing there, the last number") << QByteArray(":65535") << false;
    QTest::newRow("another host") << QByteArray("remote.invalid:1") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("no display number") << QByteArray("nonsense") << false;
    QTest::newRow("a number that is not one") << QByteArray(":x") << false;
}

namespace {

// A socket of the test's own for display `number`, abstract or a file in
// the socket folder, that listens or not; -1 where it cannot be made.
int displaySocket(int number, bool abstract, bool listening) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto offset = std::size_t(abstract ? 1 : 0);
    std::copy(name.begin(), name.end(), address.sun_path + offset);
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 ||
        (listening && ::listen(fd, 1) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// A local X display is there when its socket takes a connection: the
// abstract socket or the socket file of a listening server; nothing, or a
// socket nobody listens on, is not; nor is a display that is not local, or
// a name that is no display. Checked where no X server is served, as the
// test run again there (no-x-server.sh): every display number is free
// there, and the sockets are the test's own.
void TestPlatform::xServerAnswers() {
    QFETCH(QByteArray, display);
    QFETCH(bool, answers);
    if (!qEnvironmentVariableIsSet(whereNoXServer)) {
        if (!noXServerPossible())
            QSKIP("no place without X servers can be made here (needs root or user namespaces)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(whereNoXServer), QStringLiteral("1"));
        QProcess again;
        again.setProcessEnvironment(env);
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(noXServer(),
                    {QCoreApplication::applicationFilePath(),
                     QStringLiteral("xServerAnswers:") + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(again.waitForFinished(60000));
        const QByteArray said = again.readAll();
        QVERIFY2(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0, said.constData());
        return;
    }
    const int sockets[] = {displaySocket(1, true, true), displaySocket(2, false, true),
                           displaySocket(3, true, false), displaySocket(4, false, false)};
    const auto closeSockets = qScopeGuard([&sockets] {
        for (const int fd : sockets) {
            if (fd >= 0)
                ::close(fd);
        }
    });
    for (const int fd : sockets)
        QVERIFY(fd >= 0);
    QCOMPARE(platform::xServerAnswers(display), answers);
}

void TestPlatform::scaleFactors_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("screens"); // a QT_SCREEN_SCALE_FACTORS list
    QTest::addColumn<bool>("usable");
    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("1.75") << QByteArray("1.75") << false << true;
    QTest::newRow("0.5") << QByteArray("0.5") << false << true;
    QTest::newRow("zero") << QByteArray("0") << false << false;
    QTest::newRow("negative") << QByteArray("-1") << false << false;
    QTest::newRow("not a number") << QByteArray("big") << false << false;
    QTest::newRow("nan") << QByteArray("nan") << false << false;
    QTest::newRow("infinite") << QByteArray("inf") << false << false;
    QTest::newRow("past a double") << QByteArray("1e400") << false << false;
    QTest::newRow("a number and more") << QByteArray("2x") << false << false;
    QTest::newRow("screens in order") << QByteArray("2;1.5") << true << true;
    QTest::newRow("screens by name") << QByteArray("HDMI-1=2;DP-1=1") << true << true;
    QTest::newRow("screens, a trailing separator") << QByteArray("2;") << true << true;
    QTest::newRow("screens, one negative") << QByteArray("2;-1") << true << false;
    QTest::newRow("screens by name, one zero") << QByteArray("HDMI-1=2;DP-1=0") << true << false;
    QTest::newRow("screens by name, no number") << QByteArray("HDMI-1=") << true << false;
}

// Only a positive finite number is a scale factor: Qt takes any number, and
// the windows it lays out with a negative one crash its painting.
void TestPlatform::scaleFactors() {
    QFETCH(QByteArray, value);
    QFETCH(bool, screens);
    QFETCH(bool, usable);
    QCOMPARE(screens ? platform::usableScreenScaleFactors(value) : platform::usableScaleFactor(value),
             usable);
}

// A factor that cannot be used goes from the environment, with one line
// each; one that can stays.
void TestPlatform::dropUnusableScaleFactors() {
    const QByteArray saved[] = {qgetenv("QT_SCALE_FACTOR"), qgetenv("QT_SCREEN_SCALE_FACTORS")};
    const auto restore = qScopeGuard([&saved] {
        const char *names[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"};
        for (int i = 0; i < 2; ++i) {
            if (saved[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
    });
    qputenv("QT_SCALE_FACTOR", "-1");
    qputenv("QT_SCREEN_SCALE_FACTORS", "2;1");
    platform::dropUnusableScaleFactors("ikm30-decoder");
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    QCOMPARE(qgetenv("QT_SCREEN_SCALE_FACTORS"), QByteArray("2;1"));
    qputenv("QT_SCALE_FACTOR", "1.5");
    qputenv("QT_SCREEN_SCALE_FACTORS", "0");
    platform::dropUnusableScaleFactors("ikm30-decoder");
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
}

void TestPlatform::shallowScreen() {
    QCOMPARE(platform::shallowScreenMessage(8),
             QByteArray("cannot start: the screen has 8-bit colour; the windows need 15-bit colour or more"));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
