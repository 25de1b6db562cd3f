#pragma once

#include <QFrame>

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

} // namespace forms
