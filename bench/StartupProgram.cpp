// The program as main.cpp starts it, all nine windows with their pictures
// created, ending at the first painted frame of the main window, or of an
// error box that comes before it.
#include "FirstPaint.h"

#include "app/Platform.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "forms/Application.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[]) {
    platform::preferPlaceableWindows();
    platform::keepToTheSession();
    std::optional<platform::RuntimeFolderWithheld> noRuntimeFolder(std::in_place);
    QApplication app(argc, argv);
    noRuntimeFolder.reset();
    forms::initialise(app);
    bench::exitAfterFirstMessageBox();
    Program program;
    bench::exitAfterFirstPaint(program.Form1.get());
    return program.run();
}
