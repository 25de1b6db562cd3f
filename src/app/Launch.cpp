#include "app/Launch.h"

#include "app/Platform.h"
#include "forms/FontConfiguration.h"

namespace launch {

QApplication makeApplication(int &argc, char **argv) {
    platform::shareOneHeap();
    platform::preferPlaceableWindows();
    platform::keepToTheSession();
    platform::leaveOutDesktopTheme();
    // Where a font file is missing, fontconfig loads the system's own
    // configuration as it is first used, and the program runs as before.
    forms::useFontFiles(forms::classicFontFiles());
    return platform::makeApplication(argc, argv);
}

} // namespace launch
