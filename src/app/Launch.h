#pragma once

#include <QApplication>

namespace launch {

// The application object as the program makes it: first what Qt reads from
// the environment as the object is made (the window system, the session bus
// and runtime folder, no desktop theme) and the font configuration of the
// classic faces, before anything uses a font; then the object itself, under
// the guards of platform::makeApplication(). The program's main() and the
// probes that start the program as it starts share it.
QApplication makeApplication(int &argc, char **argv);

} // namespace launch
