#pragma once

#include <QProxyStyle>

namespace forms {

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
