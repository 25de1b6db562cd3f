#pragma once

class QWidget;

namespace forms {

// Keeps a control's distances to all four sides of its parent as they are
// in the design, so it grows and shrinks with the parent.
void anchorToAllSides(QWidget *control);
bool isAnchoredRightOrBottom(const QWidget *control);

} // namespace forms
