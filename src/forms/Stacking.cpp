#include "forms/Stacking.h"

#include <QWidget>

namespace forms {

namespace {

// Marks a windowed control: a child of its own, found by its type. The
// mark is asked of every sibling each time a graphic control is placed; a
// dynamic property, looked up by name after all of Qt's own properties,
// made that a large part of building a window. A windowed control is
// marked as it is placed, before it holds any control of its own, so its
// mark is among its first children; a graphic control has few children or
// none.
class WindowedMark : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

WindowedMark *windowedMarkOf(const QObject *control) {
    return control->findChild<WindowedMark *>(QString(), Qt::FindDirectChildrenOnly);
}

bool isWindowed(const QObject *o) {
    return windowedMarkOf(o) != nullptr;
}

} // namespace

void placeInStack(QWidget *control, Layer layer) {
    if (layer == Layer::Windowed) {
        if (!isWindowed(control))
            new WindowedMark(control);
        control->raise();
        return;
    }
    delete windowedMarkOf(control);
    // A new graphic control goes above the other graphic controls and below
    // every windowed one.
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    for (QObject *sibling : parent->children()) {
        if (sibling != control && sibling->isWidgetType() && isWindowed(sibling)) {
            control->stackUnder(static_cast<QWidget *>(sibling));
            return;
        }
    }
    control->raise();
}

} // namespace forms

#include "Stacking.moc"
