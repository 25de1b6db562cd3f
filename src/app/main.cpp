#include "app/CommandLine.h"
#include "app/Launch.h"
#include "app/Program.h"
#include "forms/Application.h"
#include "forms/Painting.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    // --help, --version and options nobody knows are answered on the
    // terminal before anything of Qt's GUI is made: they need no display.
    if (const std::optional<int> status = commandline::answer(argc, argv))
        return *status;
    // The environment Qt reads, the fonts, and the application object.
    QApplication app = launch::makeApplication(argc, argv);
    // The form library's style, palette, fonts and translation, before any
    // window is made.
    forms::initialise(app);
    // Qt's painting, which splits a large fill over a thread of its own.
    forms::givePaintingItsThread();
    // The nine windows, made in their fixed order; then the main one is
    // shown until it closes.
    Program program;
    return program.run();
}
