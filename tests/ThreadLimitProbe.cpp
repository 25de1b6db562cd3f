// Started by thread-limit.sh under a limit on the threads the user may run
// or on the address space: the program's windows made as the program makes
// them, its main window shown and, once painted on the screen, every other
// window painted off the screen with its pictures (the paints that split a
// large fill over Qt's threads) where a thread for them could be had, then
// the main window closed; the exit
// status is the program's own. With --bare, a bare Qt window of the main
// window's size in its place, the measure of what the limit allows Qt
// itself.
//
// Just before it closes the main window it prints "closing <ns>", the time
// on CLOCK_BOOTTIME, the clock /proc/uptime reads: the script takes the
// time the process ended from there and so sees how long the program took
// to end once its last window was gone.
#include "app/Launch.h"
#include "app/Program.h"
#include "forms/Application.h"
#include "forms/FirstFrame.h"
#include "forms/Form.h"
#include "forms/Painting.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void sayClosing() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    std::printf("closing %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(640, 453);
        forms::onFirstFrame(&window, [&window] {
            sayClosing();
            window.close();
        });
        window.show();
        return QApplication::exec();
    }
    QApplication app = launch::makeApplication(argc, argv);
    forms::initialise(app);
    // Where no thread can be had for Qt's painting, Qt cannot paint a large
    // fill at all (nor can any Qt program): the windows that have one are
    // left unpainted, and the program must still come up and end.
    const bool painting = forms::givePaintingItsThread();
    Program program;
    forms::onFirstFrame(program.Form1, [&program, painting] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (painting && window != program.Form1 && qobject_cast<forms::Form *>(window))
                (void)window->grab();
        }
        if (!painting)
            std::printf("no thread for painting: windows left unpainted\n");
        sayClosing();
        program.Form1->close();
    });
    return program.run();
}
