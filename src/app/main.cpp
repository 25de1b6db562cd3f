#include "app/Platform.h"
#include "app/Startup.h"
#include "forms/Application.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    platform::preferPlaceableWindows();
    QApplication app(argc, argv);
    forms::initialise(app);
    Program program;
    return program.run();
}
