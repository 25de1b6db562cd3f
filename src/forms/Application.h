#pragma once

class QApplication;

namespace forms {

class Form;

// Sets up the application object the way every window expects: the style
// that keeps disabled panels' contents readable, the classic palette, the
// font substitutions, the default window font and Qt's own translation for
// the default locale (see installQtTranslation). Call once, before any
// window is created.
void initialise(QApplication &app);

// Qt 6.4's raster engine splits a large fill (a gradient, a long line, a
// scaled or converted image) into parts, hands them to Qt's global thread
// pool and waits for every one; a part handed to a pool thread that could
// not be made (a limit on the user's threads) is lost, and the paint waits
// for ever. Call once the application object is up, after Qt's own threads
// and before anything is painted: where a thread can be had, the pool is
// given the one it keeps for good, on which every later fill's parts run
// one after the other, so that none asks for a thread that may not come.
// Returns whether that thread came.
bool givePaintingItsThread();

// Shows the main form and runs the event loop until the main form closes.
// Returns the program's exit code.
int run(Form &mainForm);

} // namespace forms
