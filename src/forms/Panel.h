#pragma once

#include <QFrame>
#include <QProxyStyle>

namespace forms {

// A panel: a raised or lowered one-pixel bevel, optionally inside a single
// sunken border, a background colour and a centred caption. It serves as a
// page, a clipping frame and an input-blocking group: a disabled panel lets
// nothing on it take the mouse or the keyboard (Tab included), yet nothing
// on it is greyed.
class Panel : public QFrame {
    Q_OBJECT
public:
    enum class BevelStyle { None, Raised, Lowered };

    Panel(QWidget *parent, int left, int top, int width, int height);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setColor(const QColor &color);
    QColor color() const;
    void setBevel(BevelStyle bevel);
    void setSingleBorder(bool border);

    // A panel whose labels a sighted student reads as one text (a stage of
    // the walkthrough, a question over two lines): assistive technology is
    // told that text, in reading order with the numbers filled in, as the
    // panel's name, and not its labels one by one.
    void setReadAsOneText(bool one) { m_oneText = one; }
    bool readsAsOneText() const { return m_oneText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_caption;
    BevelStyle m_bevel = BevelStyle::Raised;
    bool m_border = false;
    bool m_oneText = false;
};

// Whether a widget is disabled only because a panel it lies on is disabled:
// such a widget is drawn as if it were enabled.
bool keepsEnabledLook(const QWidget *widget);

// The application style: draws the controls of a disabled panel with their
// enabled look, and the text of other disabled controls grey; everything
// else as the base style does.
class PanelAwareStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit PanelAwareStyle(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    // Text of a disabled control is grey whatever colour its font has, as on
    // the classic desktop; text on a disabled panel keeps its colour.
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    // Radio buttons and check boxes are laid out as on the classic desktop
    // (a 13-pixel indicator, the caption 3 pixels after it), so a caption
    // fits the width its control was designed with.
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    // A click anywhere in a radio button's or check box's box chooses it,
    // as on the classic desktop, not only on its circle and caption; the
    // box is also what assistive technology is told the control covers.
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
};

} // namespace forms
