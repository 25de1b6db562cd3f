#pragma once

class QWidget;

namespace forms {

// Among the controls of one parent a later one lies above an earlier one,
// and windowed controls (buttons, edits, panels, memos) always lie above
// graphic ones (labels, pictures, shapes, bevels). Every control of this
// library takes its place in that order when it is created.
enum class Layer { Graphic, Windowed };
void placeInStack(QWidget *control, Layer layer);

} // namespace forms
