/*
 * Draws through the base style, but a widget for which keepsEnabledLook() holds has its option
 * switched to the enabled state and active colours around the base call. The three draw overrides
 * share the EnabledLook guard for this. Text reaches drawItemText() with a palette and no option,
 * so there a copy of the palette is adjusted instead. The metrics and click areas handled here
 * bypass the base style.
 */
#include "forms/Style.h"

#include "forms/Panel.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace forms {

namespace {

// Lends an option the enabled state and colours for the time of one draw
// call. The option belongs to the caller's stack frame and is given back
// unchanged.
class EnabledLook {
public:
    // The caller's own option is changed, not a copy: a copy as plain QStyleOption would lose the
    // fields of the derived option the base style casts to. With a null option the guard stays
    // inactive.
    EnabledLook(const QStyleOption *option, const QWidget *widget)
        : m_option(const_cast<QStyleOption *>(option)), m_active(option && keepsEnabledLook(widget)) {
        if (!m_active)
            return;
        m_state = m_option->state;
        m_group = m_option->palette.currentColorGroup();
        // Or-ed in, so flags such as hover or pressed survive.
        m_option->state |= QStyle::State_Enabled;
        // This changes which group colours are looked up in, not the brushes, so setting the group
        // back is enough to restore the palette.
        m_option->palette.setCurrentColorGroup(QPalette::Active);
    }
    ~EnabledLook() {
        // An inactive guard has saved nothing, and its option may be null.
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

PanelAwareStyle::PanelAwareStyle(QStyle *base) : QProxyStyle(base) {}

void PanelAwareStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const {
    // The guard needs a name: an unnamed temporary would be destroyed, and the option restored,
    // before the base style draws.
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
        // The whole rectangle comes from the option, so these two elements need a non-null one.
        return option->rect;
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

void PanelAwareStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal,
                                   bool enabled, const QString &text, QPalette::ColorRole textRole) const {
    // Without a role the base style draws in the painter's current pen, so no palette colour would
    // take effect.
    if (enabled || textRole == QPalette::NoRole) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
        return;
    }
    // Labels draw their text without naming the widget; the painter's device
    // is the widget being drawn.
    const auto *widget = dynamic_cast<const QWidget *>(painter->device());
    // The widget is null when the painter draws on something else, such as an image.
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
