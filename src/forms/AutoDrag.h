#pragma once

class QWidget;

namespace forms {

// Automatic drag mode: a left press on the widget (or anywhere on it while
// it is disabled) starts a drag that no control accepts. The pointer shows
// that nothing can be dropped until the button is released.
void setAutoDrag(QWidget *widget);

} // namespace forms
