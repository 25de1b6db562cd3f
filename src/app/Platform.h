#pragma once

#include <QByteArray>
#include <QByteArrayList>

class QApplication;

// The choice of window system, made before the application object exists.
namespace platform {

// The parts of the process environment that decide the window system.
struct Session {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray display;        // DISPLAY
};

// The value QT_QPA_PLATFORM should be given for this session, or an empty
// array to leave Qt's own choice alone.
//
// Every window of the program is placed at a fixed screen position or
// centred on the screen, and later showings keep the position a window had.
// A Wayland client cannot place its windows, so in a Wayland session that
// also offers an X server (XWayland) the program asks for X11 first and
// falls back to Wayland only when X11 cannot be reached. A platform the
// user or a test chose is always kept.
QByteArray platformFor(const Session &session);

// Reads the session from the environment and sets QT_QPA_PLATFORM as
// platformFor says; also names the program's desktop entry, so the desktop
// can match the running windows to it. Call before QApplication is created.
void preferPlaceableWindows();

// Every thread allocates from the one heap: glibc would reserve 64 MiB of
// address space for a heap of each thread's own, which a limit on the
// address space counts in full, and the program's few threads (Qt's, and
// Qt's painting thread) never contend for it. Call before any thread is
// made.
void shareOneHeap();

// Where the program's session bus is, from XDG_RUNTIME_DIR and what lies
// there: the user's bus socket ("unix:path=<dir>/bus") when there is one,
// else "disabled:", so that nothing launches a bus daemon of its own (which
// would write ~/.dbus and outlive the program). `socketExists` tells whether
// <dir>/bus is a socket.
QByteArray sessionBusFor(const QByteArray &runtimeDir, bool socketExists);

// The user's runtime folder that the system made for the session
// (/run/user/<uid>), if there is one that is the user's own with mode 0700;
// else an empty array.
QByteArray systemRuntimeDir();
// `dir` where it can be the user's runtime folder: an absolute path to a
// folder (not a link to one) that is the user's own with mode 0700, as the
// XDG base directory rules ask and Qt checks; else an empty array. systemRuntimeDir() asks
// this of /run/user/<uid>.
QByteArray usableRuntimeDir(const QByteArray &dir);

// Where DBUS_SESSION_BUS_ADDRESS is not set, sets it as sessionBusFor()
// says, and where XDG_RUNTIME_DIR is not set, sets it to systemRuntimeDir()
// when there is one, so that Qt has no runtime folder of its own to make.
// Call before QApplication is created.
void keepToTheSession();

// While one exists, and only where the session has no usable runtime
// folder (XDG_RUNTIME_DIR unset once keepToTheSession() has run, or naming
// what usableRuntimeDir() refuses: a file, a relative path, a folder that is
// missing, another user's or open to others), Qt cannot make one of its own.
// As the application object is made Qt looks there for a sandbox marker;
// it makes a missing folder it is given (a relative one in the current
// folder), and where the session names none, or one it cannot use, it
// makes one, /tmp/runtime-<user>, which then outlives the program. The
// guard hides XDG_RUNTIME_DIR, points the temporary folder at a place where
// nothing can be made for as long as it exists, and keeps back Qt's notes
// about the runtime folder, which would only say so. Made just before
// QApplication, dropped as soon as it exists; the environment is then as it
// was.
class RuntimeFolderWithheld {
public:
    RuntimeFolderWithheld();
    ~RuntimeFolderWithheld();
    RuntimeFolderWithheld(const RuntimeFolderWithheld &) = delete;
    RuntimeFolderWithheld &operator=(const RuntimeFolderWithheld &) = delete;

private:
    bool m_active = false;
    QByteArray m_savedRuntimeDir; // null where XDG_RUNTIME_DIR was not set
    QByteArray m_savedTmpDir;     // null where TMPDIR was not set
};

// Whether Qt should look for the desktop's platform theme: only where the
// user names one (QT_QPA_PLATFORMTHEME, given here). The program sets its
// own style, palette and fonts over whatever a theme gives, and on a GNOME
// desktop Qt would otherwise load its GTK 3 theme as the application object
// is made (about 70 ms and 13 MiB) only for all of it to be replaced.
bool desktopThemeWanted(const QByteArray &platformTheme);

// Where desktopThemeWanted() says no, tells Qt not to take its settings
// from the desktop, so that it makes its own plain theme instead of loading
// the desktop's (a theme named with -platformtheme is still loaded). Call
// before QApplication is created.
void leaveOutDesktopTheme();

// What the start asked Qt for beyond the session, and what came back.
struct StartAttempt {
    QByteArray platformOption; // -platform's value, where given
    QByteArray displayOption;  // -display's value, where given
    // Null where the X display could not be reached; else it was reached but
    // turned the program away, and this is what it said (the first line the
    // X library wrote), perhaps nothing.
    QByteArray refusal;
    // Qt has no plugin of the window system asked for.
    bool pluginMissing = false;
};

// The line the program writes, after its name, when the window system
// cannot be started in this session: what was asked for (the window system
// and display named by -platform and -display, else by the environment)
// and what failed (no such window system or no plugin of it, no display
// named, a display that
// cannot be reached or that refused the connection).
QByteArray noWindowSystemMessage(const Session &session, const StartAttempt &attempt = {});

// The values of Qt's -platform and -display options among `arguments`
// (argv without the program's name), which Qt also takes with two dashes;
// the last one given counts, as it does for Qt.
StartAttempt startOptions(const QByteArrayList &arguments);

// Whether Qt has a platform plugin for `platform` ("xcb", "wayland"): a
// plugin file whose name holds it, where Qt looks for platform plugins.
bool platformPluginInstalled(const QByteArray &platform);

// Whether an X server takes connections at `display`, for a local display
// (":N", ":N.S", "unix:N"; its socket, abstract or in /tmp/.X11-unix);
// false for any other.
bool xServerAnswers(const QByteArray &display);

// While one exists, Qt's messages are held back, and so is what the
// libraries Qt loads write on standard error themselves (the X library
// says so when a display refuses the connection). Should Qt give up on the
// window system as the application object is made (no display, one that
// cannot be reached or refuses, no such window system), the program writes
// one line on standard error saying what was asked for and what failed and
// exits with status 1, rather than Qt's several lines and an abort; so it
// does, with shallowScreenMessage(), where the application object exists
// as the guard goes and its screen has fewer than LeastScreenDepth bits a
// pixel. Made
// before QApplication, dropped once it exists; what was held back then
// goes out as usual, the libraries' own output first.
class WindowSystemGuard {
public:
    // `programPath` is argv[0]: the line starts with the program's name;
    // `arguments` are the rest of the command line.
    explicit WindowSystemGuard(const char *programPath, const QByteArrayList &arguments = {});
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard &) = delete;
    WindowSystemGuard &operator=(const WindowSystemGuard &) = delete;
};

// Whether `value` is a scale factor Qt can use (QT_SCALE_FACTOR): a positive
// finite number. Qt takes any number, and with zero, a negative or an
// infinite one it lays the windows out to sizes that crash its painting.
bool usableScaleFactor(const QByteArray &value);
// Whether every entry of a QT_SCREEN_SCALE_FACTORS list ("2;1.5" for the
// screens in order, or "HDMI-1=2;DP-1=1") holds a usable scale factor;
// empty entries are passed over, as Qt passes them over.
bool usableScreenScaleFactors(const QByteArray &value);
// Where QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS holds what the two above
// refuse, removes it from the environment, so that Qt starts at scale 1,
// and writes one line for each on standard error, after the program's
// name, saying so. Call before QApplication is created; makeApplication()
// does.
void dropUnusableScaleFactors(const char *programPath);

// The line the program writes, after its name, when the screen has too few
// colours for the windows (`depth` bits a pixel; Qt draws an 8-bit screen's
// windows black, and the help window's text edit crashes as it paints).
QByteArray shallowScreenMessage(int depth);
// The least number of bits a pixel the screen must have.
inline constexpr int LeastScreenDepth = 15;

// The application object, made under both guards above: Qt's messages
// held back, and no runtime folder made where the session has none. Both
// are dropped, in the order they must be, as soon as it exists. Call once,
// after the calls above that set what Qt reads from the environment as the
// object is made; `argc` is main()'s own, which the object keeps a
// reference to.
QApplication makeApplication(int &argc, char **argv);

} // namespace platform
