// The baseline of the start-up figure: the least a Qt Widgets program does to
// show a window of the main window's size. With --label the window also
// shows one line of text, which costs the font set-up that an empty window
// does not need; that variant is for telling the two costs apart. With
// --buttons it shows one label and five push buttons: the bare window with
// text that the start-up under X11 is measured against.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[]) {
    const bool withButtons = argc > 1 && std::strcmp(argv[1], "--buttons") == 0;
    const bool withLabel = withButtons || (argc > 1 && std::strcmp(argv[1], "--label") == 0);
    QApplication app(argc, argv);
    QWidget window;
    // The main window's client area: its outer size, 640 x 453, less the
    // 8 x 27 pixels of frame and title bar that the window system adds.
    window.resize(632, 426);
    window.setWindowTitle(QStringLiteral("Декодер"));
    if (withLabel)
        new QLabel(QStringLiteral("ИКМ-30"), &window);
    if (withButtons) {
        const char *captions[] = {"Тест", "Теория", "Схема", "Помощь", "Выход"};
        int y = 40;
        for (const char *caption : captions) {
            auto *button = new QPushButton(QString::fromUtf8(caption), &window);
            button->setGeometry(20, y, 120, 30);
            y += 40;
        }
    }
    window.show();
    bench::exitAfterFirstPaint(&window);
    return QApplication::exec();
}
