#include "forms/AutoDrag.h"

#include "forms/Form.h"

#include <QApplication>
#include <QMouseEvent>

namespace forms {

namespace {

// The drag of automatic drag mode: nothing accepts a drop, so all the user
// sees is the no-drop pointer while the button is held.
class AutoDrag : public QObject {
public:
    explicit AutoDrag(QWidget *widget) : QObject(widget), m_widget(widget) { qApp->installEventFilter(this); }
    ~AutoDrag() override { endDrag(); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress && !m_dragging) {
            auto *target = qobject_cast<QWidget *>(watched);
            auto *me = static_cast<QMouseEvent *>(event);
            if (target && me->button() == Qt::LeftButton && isFirstReceiver(target, me) &&
                startsDrag(target)) {
                m_dragging = true;
                QApplication::setOverrideCursor(Qt::ForbiddenCursor);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                endDrag();
                return true;
            }
        }
        return false;
    }

private:
    // A press that a control ignores travels on to its parents; it is still
    // a press on that control (a label, a picture), not on the background.
    static bool isFirstReceiver(QWidget *target, const QMouseEvent *event) {
        QWidget *window = target->window();
        QWidget *under = window->childAt(window->mapFromGlobal(event->globalPosition().toPoint()));
        return target == (under ? under : window);
    }
    // The press falls on the widget's bare background (a form's client
    // area), or anywhere on it while it is disabled (its controls then take
    // no press themselves).
    bool startsDrag(QWidget *target) const {
        if (target == m_widget)
            return true;
        if (const auto *form = qobject_cast<const Form *>(m_widget); form && target == form->client())
            return true;
        return !m_widget->isEnabled() && m_widget->isAncestorOf(target);
    }
    void endDrag() {
        if (m_dragging) {
            m_dragging = false;
            QApplication::restoreOverrideCursor();
        }
    }

    QWidget *m_widget;
    bool m_dragging = false;
};

} // namespace

void setAutoDrag(QWidget *widget) {
    new AutoDrag(widget);
}

} // namespace forms
