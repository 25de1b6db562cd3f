#include "app/Platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QByteArray platformFor(const Session &session) {
    if (!session.qpaPlatform.isEmpty() || session.waylandDisplay.isEmpty() || session.display.isEmpty())
        return {};
    // Qt tries the listed platforms in order and takes the first one that
    // connects.
    return QByteArrayLiteral("xcb;wayland");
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
    if (!dir.startsWith('/') || ::lstat(dir.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 0777) != 0700)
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

QByteArray noWindowSystemMessage(const Session &session) {
    const QByteArray &chosen = session.qpaPlatform;
    if (!chosen.isEmpty() && !chosen.contains("xcb") && !chosen.contains("wayland"))
        return "cannot start: the window system \"" + chosen + "\" is not available";
    if (session.display.isEmpty() && session.waylandDisplay.isEmpty())
        return QByteArrayLiteral("cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (!session.display.isEmpty())
        return "cannot start: the display " + session.display + " cannot be reached";
    return "cannot start: the Wayland display " + session.waylandDisplay + " cannot be reached";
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

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        const Session session{qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
        std::fprintf(stderr, "%s: %s\n", programName.constData(), noWindowSystemMessage(session).constData());
        // Nothing has been made yet that needs tearing down: no abort, no
        // core dump, just the status that says the program did not run.
        ::_exit(1);
    }
    heldMessages->append({type, text, context.file, context.line, context.function, context.category});
}

} // namespace

WindowSystemGuard::WindowSystemGuard(const char *programPath) {
    programName = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdMessage);
}

WindowSystemGuard::~WindowSystemGuard() {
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

QApplication makeApplication(int &argc, char **argv) {
    // Each guard puts a message handler of its own over the one it finds
    // and gives that one back as it goes: the runtime folder's, on top,
    // drops Qt's notes about the folder and passes the rest on to the
    // window system's, which holds them. So they go in the reverse of the
    // order they came, as locals do: the runtime folder's first, while
    // Qt's messages are still held, then the window system's, which lets
    // the held ones out. The other way round, the runtime folder's guard
    // would give back the handler of a guard that is gone.
    const WindowSystemGuard windowSystem(argv[0]);
    const RuntimeFolderWithheld noRuntimeFolder;
    // Made in the caller's place (a returned temporary is neither copied
    // nor moved), so it exists before the guards go.
    return QApplication(argc, argv);
}

} // namespace platform
