#pragma once

#include <functional>

class QWidget;

namespace forms {

// Calls `then` once `window` has painted its first frame on the screen (a
// paint of any of its widgets while the window is exposed: under X11, once
// it is mapped), after that whole pass of painting and what came with it.
// The window's own widget may never be painted itself (its children can
// cover it), so every widget's paint is looked at, until then. Nothing is
// called if the window goes first.
void onFirstFrame(QWidget *window, std::function<void()> then);

} // namespace forms
