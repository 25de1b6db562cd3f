#pragma once

#include <QColor>
#include <QEventLoop>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace forms {

class ClientArea;
class Notice;

// A top-level window that behaves like a classic designer form: fixed outer
// size and placement, a client area that scrolls by itself when controls
// reach past it, a creation handler, modal showing with exactly one
// activation per showing, and closing that only hides (the main form's close
// ends the program instead).
class Form : public QWidget {
    Q_OBJECT

public:
    enum class Placement { Fixed, ScreenCentre, DesktopCentre };

    // Frame and title bar of a classic sizeable window: the client area is
    // 8 pixels narrower and 27 pixels lower than the outer size.
    static constexpr int FrameWidth = 8;
    static constexpr int FrameHeight = 27;

    // What every window is given at its start: caption, outer size,
    // placement (a fixed screen position, or centred on the screen or the
    // desktop at its first showing), background colour and icon.
    struct Description {
        QString caption;
        QSize outerSize;
        Placement placement = Placement::ScreenCentre;
        // The outer top-left corner, for a fixed placement.
        QPoint position = {};
        QColor color;
        QIcon icon;
    };

    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Gives the window its caption, size, placement, colour and icon.
    void describe(const Description &description);

    void setOuterSize(int width, int height);
    QSize outerSize() const;
    QSize designClientSize() const { return m_designClient; }
    void setFixedPosition(int left, int top);
    void setCentred(Placement centre);
    Placement placement() const { return m_placement; }
    void setColor(const QColor &color);
    QColor color() const;
    // The font of every control that does not set its own, and its colour.
    void setDefaultFont(const QFont &font, const QColor &color);

    // Parent of the form's controls: the scrollable client area.
    QWidget *client() const;
    QScrollArea *scrollArea() const { return m_scroll; }

    // Runs the creation handler once; an error it raises goes to the error
    // display and the program goes on.
    void runCreation();

    // Where the form's construction and its creation handler fall among
    // those of every form the process makes (0 for the first form made);
    // the handler's is -1 until runCreation() has run it.
    int creationSerial() const { return m_creationSerial; }
    int creationHandlerSerial() const { return m_creationHandlerSerial; }

    // Does ahead, while the student has not yet asked for the form, what its
    // first showing would otherwise do while they wait: Qt polishes it (its
    // labels take their sizes), its pictures are drawn and, where assistive
    // technology listens, the interfaces it reads the controls through are
    // made. The form stays hidden. Its native window is left to its first
    // showing: made ahead, it cost time and memory and made no opening
    // measurably quicker.
    void prepare();

    // Shows the form modally and returns when it has been closed. The
    // activation handler runs right after the form becomes visible, before
    // any input reaches it. A form already showing modally is left alone.
    void showModal();
    bool isShowingModally() const { return m_loop != nullptr; }
    int activationCount() const { return m_activations; }

    // Tells a screen reader, at once, what the student's last action brought
    // about where the focus is not: `text` is read out as a notification.
    // Nothing is drawn; a form that is not showing says nothing.
    void announce(const QString &text);
    // The notification announce() shows: hidden until the first, and again
    // whenever the form hides.
    const Notice *notice() const { return m_notice; }

    // Brings a control of the form that has just taken the keyboard focus
    // into the visible part of the page, as a scrolling form does: every
    // focusable control of the library calls it as it takes the focus. Focus
    // given back to the form as it is activated (shown again, or clicked
    // from another window) leaves the page where the student left it, and
    // moves on to the first control in view if the page was scrolled away
    // from it.
    static void bringFocusIntoView(QWidget *control, Qt::FocusReason reason);
    // Whether a control of the form lies wholly in the visible part of the page.
    bool isInView(const QWidget *control) const;

    // The main form's close ends the program; every other form's close hides it.
    void setMainForm(bool main) { m_main = main; }
    bool isMainForm() const { return m_main; }
    // Shows the main form, placed as described, without a modal loop.
    void showAsMain();

signals:
    // Emitted when the main form has been closed: the program ends.
    void mainFormClosed();

protected:
    // The creation handler, run once at start-up by runCreation(), and the
    // activation handler, run once per modal showing right after the form
    // becomes visible and before any input. A window overrides those it has.
    virtual void onCreation() {}
    virtual void onActivation() {}

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeOnFirstShowing();

    QScrollArea *m_scroll = nullptr;
    ClientArea *m_client = nullptr;
    Notice *m_notice = nullptr;
    QSize m_designClient;
    Placement m_placement = Placement::ScreenCentre;
    QPoint m_fixedPos;
    bool m_placed = false;
    bool m_main = false;
    int m_activations = 0;
    int m_creationSerial = -1;
    int m_creationHandlerSerial = -1;
    QPointer<QEventLoop> m_loop;
    // Closed, but its modal loop has not yet returned to the caller: input
    // is held back by the gate until it has.
    bool m_returning = false;
    class ReturnGate;
    ReturnGate *m_returnGate = nullptr;
};

} // namespace forms
