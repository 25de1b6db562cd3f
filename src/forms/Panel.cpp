#include "forms/Panel.h"

#include "forms/Accessibility.h"
#include "forms/Controls.h"
#include "forms/Stacking.h"

#include <QAccessible>
#include <QPainter>

namespace forms {

namespace {

const char *const PanelProperty = "forms_panel";

} // namespace

bool keepsEnabledLook(const QWidget *widget) {
    if (!widget || widget->isEnabled())
        return false;
    // Disabled by itself: greyed as usual. Disabled through an ancestor:
    // keep the look if the nearest explicitly disabled ancestor is a panel.
    if (widget->testAttribute(Qt::WA_ForceDisabled) && !widget->property(PanelProperty).toBool())
        return false;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return w->property(PanelProperty).toBool();
    }
    return false;
}

Panel::Panel(QWidget *parent, int left, int top, int width, int height) : QFrame(parent) {
    setProperty(PanelProperty, true);
    setGeometry(left, top, width, height);
    setAutoFillBackground(false);
    placeInStack(this, Layer::Windowed);
    replaceEarlyInterface(this);
}

void Panel::setCaption(const QString &caption) {
    const bool changed = caption != m_caption;
    m_caption = caption;
    update();
    // Screen readers read the caption as the panel's name (see
    // Accessibility.cpp) and hear when it changes.
    if (changed) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void Panel::setColor(const QColor &color) {
    setBackground(this, color);
}

QColor Panel::color() const {
    return palette().color(QPalette::Active, QPalette::Window);
}

void Panel::setBevel(BevelStyle bevel) {
    m_bevel = bevel;
    update();
}

void Panel::setSingleBorder(bool border) {
    m_border = border;
    update();
}

void Panel::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    // A disabled panel is not greyed: its disabled colours are its active ones.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        QPalette pal = palette();
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            pal.setBrush(QPalette::Disabled, role, pal.brush(QPalette::Active, role));
        }
        setPalette(pal);
    }
}

void Panel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Active, QPalette::Window));
    QRect r = rect();
    const QColor shadow = pal.color(QPalette::Active, QPalette::Dark);
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    // Each edge is a one-pixel line, the bottom and right drawn over the
    // corners they share with the top and left. Filled as rectangles, not
    // stroked: the raster engine strokes a vertical line pixel by pixel,
    // which made the edges a quarter of a window's first paint.
    auto frame = [&p](QRect box, const QColor &topLeft, const QColor &bottomRight) {
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
        p.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    };
    if (m_border) {
        // A single border on a 3D desktop is a sunken two-pixel edge.
        frame(r, shadow, light);
        r.adjust(1, 1, -1, -1);
        frame(r, pal.color(QPalette::Active, QPalette::Shadow),
              pal.color(QPalette::Active, QPalette::Midlight));
        r.adjust(1, 1, -1, -1);
    }
    if (m_bevel == BevelStyle::Raised)
        frame(r, light, shadow);
    else if (m_bevel == BevelStyle::Lowered)
        frame(r, shadow, light);
    if (!m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(pal.color(QPalette::Active, QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

} // namespace forms
