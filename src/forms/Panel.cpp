#include "forms/Panel.h"

#include "forms/Accessibility.h"
#include "forms/Controls.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace forms {

namespace {

const char *const PanelProperty = "forms_panel";

// Lends an option the enabled state and colours for the time of one draw
// call. The option belongs to the caller's stack frame and is given back
// unchanged.
class EnabledLook {
public:
    EnabledLook(const QStyleOption *option, const QWidget *widget)
        : m_option(const_cast<QStyleOption *>(option)), m_active(option && keepsEnabledLook(widget)) {
        if (!m_active)
            return;
        m_state = m_option->state;
        m_group = m_option->palette.currentColorGroup();
        m_option->state |= QStyle::State_Enabled;
        m_option->palette.setCurrentColorGroup(QPalette::Active);
    }
    ~EnabledLook() {
        if (!m_active)
            return;
        m_option->state = m_state;
        m_option->palette.setCurrentColorGroup(m_group);
    }
    EnabledLook(const EnabledLook &) = delete;
    EnabledLook &operator=(const EnabledLook &) = delete;

private:
    QStyleOption *m_option;
    bool m_active;
    QStyle::State m_state;
    QPalette::ColorGroup m_group = QPalette::Active;
};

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
    auto frame = [&p](QRect box, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(box.topRight(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.bottomRight());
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

PanelAwareStyle::PanelAwareStyle(QStyle *base) : QProxyStyle(base) {}

void PanelAwareStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const {
    const EnabledLook look(option, widget);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PanelAwareStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const {
    const EnabledLook look(option, widget);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PanelAwareStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const {
    const EnabledLook look(option, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int PanelAwareStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                 const QWidget *widget) const {
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 13;
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
        return 3;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect PanelAwareStyle::subElementRect(SubElement element, const QStyleOption *option,
                                      const QWidget *widget) const {
    switch (element) {
    case SE_RadioButtonClickRect:
    case SE_CheckBoxClickRect:
        return option->rect;
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

void PanelAwareStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal,
                                   bool enabled, const QString &text, QPalette::ColorRole textRole) const {
    if (enabled || textRole == QPalette::NoRole) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
        return;
    }
    // Labels draw their text without naming the widget; the painter's device
    // is the widget being drawn.
    const auto *widget = dynamic_cast<const QWidget *>(painter->device());
    QPalette look = pal;
    if (keepsEnabledLook(widget)) {
        look.setCurrentColorGroup(QPalette::Active);
        enabled = true;
    } else {
        // Text colours are set for every colour group (so that a disabled
        // panel keeps them); a control disabled by itself still greys.
        look.setBrush(QPalette::Disabled, textRole,
                      QApplication::palette().brush(QPalette::Disabled, textRole));
    }
    QProxyStyle::drawItemText(painter, rect, flags, look, enabled, text, textRole);
}

} // namespace forms
