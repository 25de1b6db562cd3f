#pragma once

#include <QApplication>

#include <functional>

namespace launch {

// The application object as the program makes it: first what Qt reads from
// the environment as the object is made (the window system, the session bus
// and runtime folder, no desktop theme) and the font configuration of the
// classic faces, before anything uses a font; then the object itself, under
// the guards of platform::makeApplication(). The program's main() and the
// probes that start the program as it starts share it.
QApplication makeApplication(int &argc, char **argv);

// Runs `start`, which makes the windows and runs the program, and returns
// its status. Memory that runs out before the windows are up (a limit on the
// address space) ends the start with one line and status 1, as any start
// that fails; what runs out in a handler is the handler's to say.
int startOrSayOutOfMemory(const char *programPath, const std::function<int()> &start);

} // namespace launch
