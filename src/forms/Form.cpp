#include "forms/Form.h"

#include "forms/Accessibility.h"
#include "forms/Controls.h"
#include "forms/ErrorDisplay.h"
#include "forms/Fonts.h"
#include "forms/Painting.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace forms {

// Input that is already queued when a modal form closes is delivered before
// the form's loop returns to the code that showed it. Such input would reach
// the caller's windows while the caller is still in the middle of its
// handler, so it is dropped until every closing loop has returned; a classic
// modal loop likewise ends before the next message is dispatched. Each
// closing form filters the application's input from its close until its own
// loop has returned.
class Form::ReturnGate : public QObject {
public:
    explicit ReturnGate(QObject *parent) : QObject(parent) {}
    void close() { QCoreApplication::instance()->installEventFilter(this); }
    void open() { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

namespace {

// The order the process makes its forms and runs their creation handlers
// in: a form and its handler each take the next number.
int nextInSequence() {
    static int next = 0;
    return next++;
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window), m_creationSerial(nextInSequence()) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The outer size is the designer's, however small: the scroll area's
    // minimum size must not enlarge the window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_client = new ClientArea(this);
    m_scroll->setWidget(m_client);
    layout->addWidget(m_scroll);
    setAutoFillBackground(true);
    setDefaultFont(classicFont(families::MsSansSerif, 11), colors::windowText());
    replaceEarlyInterface(this);

    m_notice = new Notice(this);
    m_returnGate = new ReturnGate(this);
}

Form::~Form() = default;

QWidget *Form::client() const {
    return m_client;
}

void Form::setOuterSize(int width, int height) {
    m_designClient = QSize(width - FrameWidth, height - FrameHeight);
    resize(m_designClient);
    m_client->resize(m_designClient);
}

QSize Form::outerSize() const {
    return size() + QSize(FrameWidth, FrameHeight);
}

void Form::setFixedPosition(int left, int top) {
    m_placement = Placement::Fixed;
    m_fixedPos = QPoint(left, top);
    move(m_fixedPos);
}

void Form::setCentred(Placement centre) {
    m_placement = centre;
}

void Form::setColor(const QColor &color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

QColor Form::color() const {
    return palette().color(QPalette::Window);
}

void Form::setDefaultFont(const QFont &font, const QColor &color) {
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    setPalette(pal);
}

void Form::describe(const Description &description) {
    setWindowTitle(description.caption);
    setOuterSize(description.outerSize.width(), description.outerSize.height());
    if (description.placement == Placement::Fixed)
        setFixedPosition(description.position.x(), description.position.y());
    else
        setCentred(description.placement);
    setColor(description.color);
    setWindowIcon(description.icon);
}

void Form::announce(const QString &text) {
    if (isVisible() && !text.isEmpty())
        m_notice->say(text);
}

bool Form::isInView(const QWidget *control) const {
    const QWidget *viewport = m_scroll->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    return shown.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
}

void Form::bringFocusIntoView(QWidget *control, Qt::FocusReason reason) {
    auto *form = qobject_cast<Form *>(control->window());
    if (!form || !form->m_client->isAncestorOf(control) || reason == Qt::PopupFocusReason)
        return;
    if (reason != Qt::ActiveWindowFocusReason) {
        form->m_scroll->ensureWidgetVisible(control, 0, 0);
        return;
    }
    // Focus given back as the window is activated keeps the page where the
    // student left it; if the page was scrolled away from the control (by
    // the scroll bar or the wheel), the keyboard goes on from the first
    // control in view instead, so the next key acts on something in sight.
    if (form->isInView(control))
        return;
    for (QWidget *w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            form->m_client->isAncestorOf(w) && form->isInView(w)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

void Form::runCreation() {
    if (m_creationHandlerSerial >= 0)
        return;
    m_creationHandlerSerial = nextInSequence();
    runGuarded([this] { onCreation(); });
}

void Form::prepare() {
    // Each control on its own, hidden ones too: Qt polishes a widget's
    // children with it only if they were there when it was polished, and
    // the scroll area polishes the client area as it takes it, empty.
    ensurePolished();
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (const QWidget *control : controls)
        control->ensurePolished();
    // Drawing a picture is a large fill, which waits for ever where Qt's
    // painting has no thread: it is then left until the window opens.
    if (paintingHasItsThread())
        for (const Image *image : findChildren<Image *>())
            (void)image->picture();
    // Qt makes these as the form first shows, but only for a screen reader.
    if (QAccessible::isActive()) {
        QAccessible::queryAccessibleInterface(this);
        for (QWidget *control : controls)
            QAccessible::queryAccessibleInterface(control);
    }
}

void Form::placeOnFirstShowing() {
    if (m_placed)
        return;
    m_placed = true;
    if (m_placement == Placement::Fixed) {
        move(m_fixedPos);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area =
        m_placement == Placement::DesktopCentre ? screen->virtualGeometry() : screen->geometry();
    const QSize outer = outerSize();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void Form::showModal() {
    if (m_loop)
        return;
    placeOnFirstShowing();
    setWindowModality(Qt::ApplicationModal);
    // The window that called us gets the keyboard back when we close, as a
    // window manager gives it back to a dialog's owner.
    const QPointer<QWidget> caller = QApplication::activeWindow();
    QEventLoop loop;
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    ++m_activations;
    onActivation();
    // The activation may already have closed the form.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    if (m_returning) {
        m_returning = false;
        m_returnGate->open();
    }
    if (caller && caller != this && caller->isVisible())
        caller->activateWindow();
}

void Form::showAsMain() {
    m_main = true;
    placeOnFirstShowing();
    show();
}

void Form::closeEvent(QCloseEvent *event) {
    if (m_main) {
        event->accept();
        emit mainFormClosed();
        return;
    }
    event->ignore();
    hide();
}

void Form::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // What was said stays unsaid the next time the form shows.
    if (!event->spontaneous())
        m_notice->hide();
    // Minimising sends a spontaneous hide: the form is still showing.
    if (!event->spontaneous() && m_loop && !m_returning) {
        m_returning = true;
        m_returnGate->close();
        m_loop->quit();
    }
}

} // namespace forms
