/*
 * Records a control's distances to its parent's four sides once, then recomputes the control's
 * geometry from them at every resize of the parent, so rounding or shrinking never accumulates.
 * The parent needs its design size before anchoring.
 */
#include "forms/Anchoring.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>

namespace forms {

namespace {

// Keeps the design distances of an anchored control to its parent's sides.
// It is the control's child: a control is anchored when it has one.
class AnchorKeeper : public QObject {
    Q_OBJECT
public:
    AnchorKeeper(QWidget *control, QMargins margins)
        : QObject(control), m_control(control), m_margins(margins) {
        control->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_control->parentWidget() && event->type() == QEvent::Resize) {
            const QSize parent = m_control->parentWidget()->size();
            // A parent smaller than the margins gives size 0, not a negative one; the stored
            // margins bring the control back when it grows.
            m_control->setGeometry(m_margins.left(), m_margins.top(),
                                   qMax(0, parent.width() - m_margins.left() - m_margins.right()),
                                   qMax(0, parent.height() - m_margins.top() - m_margins.bottom()));
        }
        // The parent still handles its own resize.
        return false;
    }

private:
    QWidget *m_control;
    QMargins m_margins;
};

} // namespace

void anchorToAllSides(QWidget *control) {
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    const QRect g = control->geometry();
    const QSize p = parent->size();
    // QRect::right() is left + width - 1, hence the extra 1: left 10, width 50 in a parent 200
    // wide gives 200 - 59 - 1 = 140.
    const QMargins margins(g.left(), g.top(), p.width() - g.right() - 1, p.height() - g.bottom() - 1);
    new AnchorKeeper(control, margins);
}

bool isAnchoredRightOrBottom(const QWidget *control) {
    // Direct children only, so an anchored control nested inside this one doesn't count.
    return control->findChild<AnchorKeeper *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace forms

#include "Anchoring.moc"
