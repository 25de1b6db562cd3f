// Started by thread-limit.sh under a limit on the threads the user may run:
// the program's windows made as the program makes them, its main window
// shown and, once painted on the screen, closed; the exit status is the
// program's own. With --bare, a bare Qt window in its place, the measure of
// what the limit allows Qt itself.
#include "app/Launch.h"
#include "app/Program.h"
#include "forms/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {

// Closes the window once it has painted a frame while exposed.
class CloseOncePainted : public QObject {
public:
    explicit CloseOncePainted(QWidget *window) : QObject(window), m_window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window && m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, m_window, &QWidget::close);
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(640, 453);
        new CloseOncePainted(&window);
        window.show();
        return QApplication::exec();
    }
    QApplication app = launch::makeApplication(argc, argv);
    forms::initialise(app);
    Program program;
    new CloseOncePainted(program.Form1.get());
    return program.run();
}
