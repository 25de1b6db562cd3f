// The program as main.cpp starts it, all nine windows with their pictures
// created, ending at the first painted frame of the main window, or of an
// error box that comes before it. On the way it prints the stages of the
// start-up (see FirstPaint.h) for the launcher's breakdown.
#include "FirstPaint.h"

#include "app/Platform.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "forms/Application.h"
#include "forms/FontConfiguration.h"
#include "forms/Painting.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    bench::stage("main");
    platform::preferPlaceableWindows();
    platform::keepToTheSession();
    platform::leaveOutDesktopTheme();
    forms::useFontFiles(forms::classicFontFiles());
    bench::stage("font configuration");
    QApplication app = platform::makeApplication(argc, argv);
    bench::stage("QApplication");
    forms::initialise(app);
    bench::stage("forms::initialise (fonts, style)");
    forms::givePaintingItsThread();
    bench::stage("the painting thread");
    bench::exitAfterFirstMessageBox();
    bench::watchWindowStages();
    Program program;
    bench::finishWindowStages();
    bench::exitAfterFirstPaint(program.Form1);
    return program.run();
}
