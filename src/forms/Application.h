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

// Shows the main form and runs the event loop until the main form closes.
// Returns the program's exit code.
int run(Form &mainForm);

} // namespace forms
