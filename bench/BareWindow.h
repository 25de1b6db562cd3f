#pragma once

class QWidget;

namespace bench {

// The baselines' main window: the program's main window's client area (its
// outer size, 640 x 453, less the 8 x 27 pixels of frame and title bar that
// the window system adds) and caption, with, where asked, one line of text
// and five push buttons below it, as many as the main window's.
void makeBareMainWindow(QWidget &window, bool withLabel, bool withButtons);

} // namespace bench
