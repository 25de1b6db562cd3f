// The baseline of the start-up figure: the least a Qt Widgets program does to
// show a window of the main window's size. With --label the window also
// shows one line of text, which costs the font set-up that an empty window
// does not need; that variant is for telling the two costs apart. With
// --buttons it shows one label and five push buttons: the bare window with
// text that the start-up under X11 is measured against.
#include "BareWindow.h"
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[]) {
    const bool withButtons = argc > 1 && std::strcmp(argv[1], "--buttons") == 0;
    const bool withLabel = withButtons || (argc > 1 && std::strcmp(argv[1], "--label") == 0);
    QApplication app(argc, argv);
    QWidget window;
    bench::makeBareMainWindow(window, withLabel, withButtons);
    window.show();
    bench::exitAfterFirstPaint(&window);
    return QApplication::exec();
}
