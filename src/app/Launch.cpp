#include "app/Launch.h"

#include "app/Platform.h"
#include "forms/FontConfiguration.h"

#include <cstdio>
#include <cstring>
#include <new>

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

int startOrSayOutOfMemory(const char *programPath, const std::function<int()> &start) {
    try {
        return start();
    } catch (const std::bad_alloc &) {
        const char *slash = std::strrchr(programPath, '/');
        std::fprintf(stderr, "%s: cannot start: out of memory\n", slash ? slash + 1 : programPath);
        return 1;
    }
}

} // namespace launch
