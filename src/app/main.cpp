#include "app/Platform.h"
#include "app/Program.h"
#include "forms/Application.h"
#include "forms/FontConfiguration.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[]) {
    platform::preferPlaceableWindows();
    platform::keepToTheSession();
    platform::leaveOutDesktopTheme();
    // Where a font file is missing, fontconfig loads the system's own
    // configuration as it is first used, and the program runs as before.
    forms::useFontFiles(forms::classicFontFiles());
    std::optional<platform::WindowSystemGuard> guard(std::in_place, argv[0]);
    std::optional<platform::RuntimeFolderWithheld> noRuntimeFolder(std::in_place);
    QApplication app(argc, argv);
    noRuntimeFolder.reset();
    guard.reset();
    forms::initialise(app);
    Program program;
    return program.run();
}
