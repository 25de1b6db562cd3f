#include "app/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QList>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

QByteArray platformFor(const Session &session) {
    if (!session.qpaPlatform.isEmpty() || session.waylandDisplay.isEmpty() || session.display.isEmpty())
        return {};
    // Qt tries the listed platforms in order and takes the first one that
    // connects.
    return QByteArrayLiteral("xcb;wayland");
}

void shareOneHeap() {
    mallopt(M_ARENA_MAX, 1);
}

void preferPlaceableWindows() {
    const Session session{qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    const QByteArray chosen = platformFor(session);
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
    QGuiApplication::setDesktopFileName(QStringLiteral(IKM30_APP_ID));
}

QByteArray sessionBusFor(const QByteArray &runtimeDir, bool socketExists) {
    if (!runtimeDir.isEmpty() && socketExists)
        return "unix:path=" + runtimeDir + "/bus";
    return QByteArrayLiteral("disabled:");
}

QByteArray systemRuntimeDir() {
    return usableRuntimeDir("/run/user/" + QByteArray::number(::geteuid()));
}

QByteArray usableRuntimeDir(const QByteArray &dir) {
    struct stat info {};
    if (!dir.startsWith('/') || ::lstat(dir.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 0777) != 0700)
        return {};
    return dir;
}

void keepToTheSession() {
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        if (const QByteArray dir = systemRuntimeDir(); !dir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", dir);
    }
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        struct stat info {};
        const bool socket = !runtimeDir.isEmpty() && ::stat((runtimeDir + "/bus").constData(), &info) == 0 &&
                            S_ISSOCK(info.st_mode);
        qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBusFor(runtimeDir, socket));
    }
}

namespace {

QtMessageHandler handlerBeforeWithholding = nullptr;

void dropRuntimeFolderNotes(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) && text.contains(QLatin1String("QStandardPaths:")))
        return;
    handlerBeforeWithholding(type, context, text);
}

} // namespace

RuntimeFolderWithheld::RuntimeFolderWithheld() {
    m_savedRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (!usableRuntimeDir(m_savedRuntimeDir).isEmpty())
        return;
    m_active = true;
    m_savedTmpDir = qgetenv("TMPDIR");
    // Qt takes a runtime folder it is given only after trying to make it
    // (a missing one it makes, a relative one in the current folder), and
    // one it cannot use (a file, another user's, one open to others) sends
    // it to its stand-in. Named nowhere, it goes straight to the stand-in.
    qunsetenv("XDG_RUNTIME_DIR");
    // Qt's stand-in runtime folder is <temporary folder>/runtime-<user>. A
    // device is not a folder: making anything under it fails whoever runs
    // the program, root included. (A path that does not exist would not do:
    // Qt then takes the temporary folder to be "", and the stand-in would
    // be made at the top of the file system.)
    qputenv("TMPDIR", "/dev/null");
    handlerBeforeWithholding = qInstallMessageHandler(dropRuntimeFolderNotes);
}

RuntimeFolderWithheld::~RuntimeFolderWithheld() {
    if (!m_active)
        return;
    qInstallMessageHandler(handlerBeforeWithholding);
    handlerBeforeWithholding = nullptr;
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("TMPDIR", m_savedTmpDir);
    restore("XDG_RUNTIME_DIR", m_savedRuntimeDir);
}

bool desktopThemeWanted(const QByteArray &platformTheme) {
    return !platformTheme.isEmpty();
}

void leaveOutDesktopTheme() {
    if (!desktopThemeWanted(qgetenv("QT_QPA_PLATFORMTHEME")))
        QGuiApplication::setDesktopSettingsAware(false);
}

QByteArray noWindowSystemMessage(const Session &session, const StartAttempt &attempt) {
    const QByteArray &chosen = attempt.platformOption.isNull() ? session.qpaPlatform : attempt.platformOption;
    if (attempt.pluginMissing ||
        (!chosen.isEmpty() && !chosen.contains("xcb") && !chosen.contains("wayland")))
        return "cannot start: the window system \"" + chosen + "\" is not available";
    if (chosen.contains("wayland") && !chosen.contains("xcb")) {
        // Qt's Wayland client connects to wayland-0 where none is named.
        const QByteArray name =
            session.waylandDisplay.isEmpty() ? QByteArrayLiteral("wayland-0") : session.waylandDisplay;
        return "cannot start: the Wayland display " + name + " cannot be reached";
    }
    const QByteArray &display = attempt.displayOption.isNull() ? session.display : attempt.displayOption;
    if (display.isEmpty() && session.waylandDisplay.isEmpty())
        return QByteArrayLiteral("cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (display.isEmpty())
        return "cannot start: the Wayland display " + session.waylandDisplay + " cannot be reached";
    if (attempt.refusal.isNull())
        return "cannot start: the display " + display + " cannot be reached";
    if (attempt.refusal.isEmpty())
        return "cannot start: the display " + display + " refused the connection";
    return "cannot start: the display " + display + " refused the connection: " + attempt.refusal;
}

StartAttempt startOptions(const QByteArrayList &arguments) {
    StartAttempt options;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        QByteArray name = arguments[i];
        if (name.startsWith("--"))
            name.remove(0, 1);
        if (name == "-platform")
            options.platformOption = arguments[++i];
        else if (name == "-display")
            options.displayOption = arguments[++i];
    }
    return options;
}

bool xServerAnswers(const QByteArray &display) {
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    if ((!host.isEmpty() && host != "unix") || number.isEmpty() ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    // The abstract socket first, as the X library tries it, then the file.
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto offset = std::size_t(abstract ? 1 : 0);
        if (offset + std::size_t(path.size()) >= sizeof address.sun_path)
            return false;
        std::copy(path.begin(), path.end(), address.sun_path + offset);
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(path.size()) +
                                      (abstract ? 0 : 1));
        // Without waiting: a server whose queue of connections is full is
        // there all the same.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 || errno == EAGAIN;
        ::close(fd);
        if (connected)
            return true;
    }
    return false;
}

bool platformPluginInstalled(const QByteArray &platform) {
    // Where Qt looks for them: the folders named for platform plugins
    // alone, the platforms folders of the plugin folders named, its own.
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders.append(folder + QStringLiteral("/platforms"));
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    const QString name = QString::fromLocal8Bit(platform).toLower();
    return std::any_of(folders.cbegin(), folders.cend(), [&name](const QString &folder) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.so")}, QDir::Files);
        return std::any_of(files.cbegin(), files.cend(),
                           [&name](const QString &file) { return file.toLower().contains(name); });
    });
}

namespace {

// A message Qt gave while the guard held them back, kept with its context.
struct HeldMessage {
    QtMsgType type;
    QString text;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> *heldMessages = nullptr;
QByteArray programName;
StartAttempt startAttempt;
// Standard error as it was, and the memory file that stands in for it
// while the guard exists (-1 where it could not be made: the libraries'
// output then goes out as it comes).
int savedStandardError = -1;
int heldStandardError = -1;

// What the libraries wrote on standard error while it was held.
QByteArray heldOutput() {
    std::fflush(stderr);
    QByteArray bytes;
    struct stat info {};
    if (heldStandardError < 0 || ::fstat(heldStandardError, &info) != 0 || info.st_size <= 0)
        return bytes;
    bytes.resize(qsizetype(info.st_size));
    const ssize_t got = ::pread(heldStandardError, bytes.data(), std::size_t(bytes.size()), 0);
    bytes.resize(got > 0 ? qsizetype(got) : 0);
    return bytes;
}

// Standard error back where it was; what it held is handed back.
QByteArray releaseStandardError() {
    QByteArray held = heldOutput();
    if (savedStandardError >= 0) {
        ::dup2(savedStandardError, STDERR_FILENO);
        ::close(savedStandardError);
        savedStandardError = -1;
    }
    if (heldStandardError >= 0) {
        ::close(heldStandardError);
        heldStandardError = -1;
    }
    return held;
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        const Session session{qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
        StartAttempt attempt = startAttempt;
        const QByteArray said = releaseStandardError().trimmed();
        const QByteArray &display = attempt.displayOption.isNull() ? session.display : attempt.displayOption;
        if (!said.isEmpty() || xServerAnswers(display))
            attempt.refusal = QByteArray("", 0) + said.split('\n').constFirst().trimmed();
        // Qt's Wayland plugin is a package of its own.
        const QByteArray &chosen =
            attempt.platformOption.isNull() ? session.qpaPlatform : attempt.platformOption;
        attempt.pluginMissing =
            !chosen.isEmpty() && !chosen.contains(';') && !platformPluginInstalled(chosen);
        std::fprintf(stderr, "%s: %s\n", programName.constData(),
                     noWindowSystemMessage(session, attempt).constData());
        // Nothing has been made yet that needs tearing down: no abort, no
        // core dump, just the status that says the program did not run.
        ::_exit(1);
    }
    heldMessages->append({type, text, context.file, context.line, context.function, context.category});
}

} // namespace

WindowSystemGuard::WindowSystemGuard(const char *programPath, const QByteArrayList &arguments) {
    programName = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    startAttempt = startOptions(arguments);
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdMessage);
    // A memory file, not a pipe: it never fills up and blocks the writer,
    // and it is nowhere in the file system.
    std::fflush(stderr);
    heldStandardError = ::memfd_create("ikm30-start-up-output", MFD_CLOEXEC);
    if (heldStandardError >= 0) {
        savedStandardError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (savedStandardError < 0 || ::dup2(heldStandardError, STDERR_FILENO) < 0)
            releaseStandardError();
    }
}

WindowSystemGuard::~WindowSystemGuard() {
    // The application object exists by now (it is made before the guard
    // goes), and with it the screen.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen != nullptr && screen->depth() < LeastScreenDepth) {
            releaseStandardError();
            std::fprintf(stderr, "%s: %s\n", programName.constData(),
                         shallowScreenMessage(screen->depth()).constData());
            std::fflush(stderr);
            ::_exit(1);
        }
    }
    const QByteArray said = releaseStandardError();
    if (!said.isEmpty()) {
        [[maybe_unused]] const auto written =
            ::write(STDERR_FILENO, said.constData(), std::size_t(said.size()));
    }
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> held = std::move(*heldMessages);
    delete heldMessages;
    heldMessages = nullptr;
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

bool usableScaleFactor(const QByteArray &value) {
    bool ok = false;
    const double factor = value.trimmed().toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0;
}

bool usableScreenScaleFactors(const QByteArray &value) {
    const QList<QByteArray> entries = value.split(';');
    return std::all_of(entries.begin(), entries.end(), [](const QByteArray &entry) {
        const QByteArray factor = entry.mid(entry.lastIndexOf('=') + 1);
        return entry.trimmed().isEmpty() || usableScaleFactor(factor);
    });
}

void dropUnusableScaleFactors(const char *programPath) {
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    const auto drop = [&name](const char *variable, bool (*usable)(const QByteArray &), const char *what) {
        const QByteArray value = qgetenv(variable);
        if (value.isEmpty() || usable(value))
            return;
        std::fprintf(stderr, "%s: %s=\"%s\" %s not a positive number; ignored, the scale is 1\n",
                     name.constData(), variable, value.constData(), what);
        qunsetenv(variable);
    };
    drop("QT_SCALE_FACTOR", usableScaleFactor, "is");
    drop("QT_SCREEN_SCALE_FACTORS", usableScreenScaleFactors, "holds a factor that is");
}

QByteArray shallowScreenMessage(int depth) {
    return "cannot start: the screen has " + QByteArray::number(depth) + "-bit colour; the windows need " +
           QByteArray::number(LeastScreenDepth) + "-bit colour or more";
}

QApplication makeApplication(int &argc, char **argv) {
    dropUnusableScaleFactors(argv[0]);
    // Each guard puts a message handler of its own over the one it finds
    // and gives that one back as it goes: the runtime folder's, on top,
    // drops Qt's notes about the folder and passes the rest on to the
    // window system's, which holds them. So they go in the reverse of the
    // order they came, as locals do: the runtime folder's first, while
    // Qt's messages are still held, then the window system's, which lets
    // the held ones out. The other way round, the runtime folder's guard
    // would give back the handler of a guard that is gone.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argv[i]);
    const WindowSystemGuard windowSystem(argv[0], arguments);
    const RuntimeFolderWithheld noRuntimeFolder;
    // Made in the caller's place (a returned temporary is neither copied
    // nor moved), so it exists before the guards go.
    return QApplication(argc, argv);
}

} // namespace platform
