// The baseline of the start-up figure: the least a Qt Widgets program does to
// show a window of the main window's size. With --label the window also
// shows one line of text, which costs the font set-up that an empty window
// does not need; that variant is for telling the two costs apart.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[]) {
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window;
    // The main window's client area: its outer size, 640 x 453, less the
    // 8 x 27 pixels of frame and title bar that the window system adds.
    window.resize(632, 426);
    window.setWindowTitle(QStringLiteral("Декодер"));
    if (withLabel)
        new QLabel(QStringLiteral("ИКМ-30"), &window);
    window.show();
    bench::exitAfterFirstPaint(&window);
    return QApplication::exec();
}
