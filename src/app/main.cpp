#include "app/Platform.h"
#include "app/Startup.h"
#include "forms/Application.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[]) {
    platform::preferPlaceableWindows();
    platform::keepToTheSession();
    std::optional<platform::WindowSystemGuard> guard(std::in_place, argv[0]);
    std::optional<platform::RuntimeFolderWithheld> noRuntimeFolder(std::in_place);
    QApplication app(argc, argv);
    noRuntimeFolder.reset();
    guard.reset();
    forms::initialise(app);
    Program program;
    return program.run();
}
