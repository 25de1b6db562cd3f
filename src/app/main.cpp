#include "app/CommandLine.h"
#include "app/Platform.h"
#include "app/Program.h"
#include "forms/Application.h"
#include "forms/FontConfiguration.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    // --help, --version and options nobody knows are answered on the
    // terminal before anything of Qt's GUI is made: they need no display.
    if (const std::optional<int> status = commandline::answer(argc, argv))
        return *status;
    // What Qt reads from the environment as the application object is
    // made: the window system, the session bus and runtime folder, no
    // desktop theme.
    platform::preferPlaceableWindows();
    platform::keepToTheSession();
    platform::leaveOutDesktopTheme();
    // The faces the windows are drawn with, before anything uses a font.
    // Where a font file is missing, fontconfig loads the system's own
    // configuration as it is first used, and the program runs as before.
    forms::useFontFiles(forms::classicFontFiles());
    QApplication app = platform::makeApplication(argc, argv);
    // The form library's style, palette, fonts and translation, before any
    // window is made.
    forms::initialise(app);
    // The nine windows, made in their fixed order; then the main one is
    // shown until it closes.
    Program program;
    return program.run();
}
