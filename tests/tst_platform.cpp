#include "app/Platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcPlatformTest, "ikm30.test.platform")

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
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("invalid.ikm30.decoder"));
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
        const QByteArray relative = QFile::encodeName(QDir::current().relativeFilePath(QFile::decodeName(folder)));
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
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("no display")
        << QByteArray() << QByteArray() << QByteArray()
        << QByteArray("cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    QTest::newRow("a display that is not there")
        << QByteArray() << QByteArray() << QByteArray(":97")
        << QByteArray("cannot start: the display :97 cannot be reached");
    QTest::newRow("no such window system")
        << QByteArray("nonesuch") << QByteArray() << QByteArray()
        << QByteArray("cannot start: the window system \"nonesuch\" is not available");
    QTest::newRow("a Wayland display that is not there")
        << QByteArray("wayland") << QByteArray("wayland-97") << QByteArray()
        << QByteArray("cannot start: the Wayland display wayland-97 cannot be reached");
    // X11 is tried first, and is what was missed.
    QTest::newRow("neither display there") << QByteArray() << QByteArray("wayland-97") << QByteArray(":97")
                                           << QByteArray("cannot start: the display :97 cannot be reached");
}

// The program itself, started where it has nothing to show its windows on:
// one line that says what is missing, and status 1, not an abort.
void TestPlatform::withoutAWindowSystem() {
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, line);
    QCOMPARE(platform::noWindowSystemMessage({qpaPlatform, waylandDisplay, display}), line);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    if (!qpaPlatform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(qpaPlatform));
    if (!waylandDisplay.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(waylandDisplay));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(IKM30_DECODER), {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(), "ikm30-decoder: " + line + "\n");
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
