#include "forms/Controls.h"

#include "forms/Anchoring.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Stacking.h"

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace forms {

namespace colors {
// The Active group is named outright, so the colour does not depend on whether a window has the
// focus.
QColor btnFace() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}
QColor infoBk() {
    return QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
}
QColor windowText() {
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}
} // namespace colors

namespace {

void setColorAllGroups(QPalette &pal, QPalette::ColorRole role, const QColor &color) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, role, color);
}

} // namespace

// Labels draw their text with WindowText, push buttons with ButtonText and edit boxes with Text,
// so setting the three makes one function serve them all. Starting from the control's own palette
// keeps its other roles.
void setTextColor(QWidget *control, const QColor &color) {
    QPalette pal = control->palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        setColorAllGroups(pal, role, color);
    control->setPalette(pal);
}

void setFontAndColor(QWidget *control, const QFont &font, const QColor &color) {
    control->setFont(font);
    setTextColor(control, color);
}

// Window is the role plain widgets and labels are filled with, Button the face of buttons. Base is
// left alone, so an edit box keeps its white field.
void setBackground(QWidget *control, const QColor &color) {
    QPalette pal = control->palette();
    for (auto role : {QPalette::Window, QPalette::Button})
        setColorAllGroups(pal, role, color);
    control->setPalette(pal);
    // Without this a child widget leaves its background to the parent, and the new Window colour
    // would not show.
    control->setAutoFillBackground(true);
}

// --- ClientArea -------------------------------------------------------------

ClientArea::ClientArea(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    replaceEarlyInterface(this);
}

// The size reaches from the origin to the furthest edges: controls at x 10, width 100 and at x 60,
// width 80 give a right edge of 140. With no control that counts it is 0 x 0. isHidden() is asked
// rather than isVisible(), which is false for every control while the window itself is not on
// screen.
QSize ClientArea::extent() const {
    int right = 0;
    int bottom = 0;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden() || isAnchoredRightOrBottom(w))
            continue;
        right = qMax(right, w->x() + w->width());
        bottom = qMax(bottom, w->y() + w->height());
    }
    return {right, bottom};
}

// A child is announced while its constructor is still running, before it has its final place. The
// filter installed here brings the later setGeometry() to eventFilter(), which works the size out
// again.
void ClientArea::childEvent(QChildEvent *event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    if (event->added() || event->removed())
        updateExtent();
}

bool ClientArea::eventFilter(QObject *watched, QEvent *event) {
    // The filter is not taken off a child that leaves, so a control that now has another parent
    // may still report here; the test ignores it.
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        // ShowToParent and HideToParent are sent when the child's own visibility changes, even
        // while the window is not shown, unlike Show and Hide.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            updateExtent();
            break;
        default:
            break;
        }
    }
    // The controls still have to handle these events themselves, so nothing is held back.
    return false;
}

void ClientArea::updateExtent() {
    // Raising the minimum above the current size enlarges the area at once; lowering it only
    // allows the area to shrink and does not resize it.
    setMinimumSize(extent());
}

// --- Label ----------------------------------------------------------------

Label::Label(QWidget *parent, int left, int top, const QString &text, bool autoSize)
    : QLabel(parent), m_autoSize(autoSize) {
    // Qt would otherwise guess the format, and a text with markup in it would be shown as rich
    // text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setWordWrap(false);
    setAutoFillBackground(true);
    move(left, top);
    setCaption(text);
    placeInStack(this, Layer::Graphic);
}

Label::Label(QWidget *parent, int left, int top, const QString &text, const QFont &font, const QColor &color)
    : Label(parent, left, top, {}, false) {
    // Sized only once text and font are both in place.
    setText(text);
    // The delegated constructor left auto-sizing off, so the font change this causes reaches
    // adjustToText() and returns without measuring. Turning auto-sizing on below then does the one
    // measurement.
    setFontAndColor(this, font, color);
    setAutoSize(true);
}

QSize Label::measure(const QString &text, const QFont &font) {
    const QFontMetrics fm(font);
    // An empty label keeps the size of one space, so it does not collapse.
    return {fm.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text), classicLineHeight(font)};
}

// Works the size out only when text, font or gap positions differ from those of the last call. The
// positions are read anew each time, since fillers move without the label's text changing; without
// fillers or text they are not needed and stay empty.
QSize Label::textSize() const {
    const QString t = text();
    const Inks inks = m_fillers.isEmpty() || t.isEmpty() ? Inks() : fillerInks();
    const QFont f = font();
    if (m_size && m_size->first.text == t && m_size->first.inks == inks && m_size->first.font == f)
        return m_size->second;
    QSize size;
    if (m_fillers.isEmpty() || t.isEmpty()) {
        size = measure(t, f);
    } else {
        // The label ends where its last piece, laid out as it is painted,
        // does.
        const QList<Piece> pieces = layOut(inks);
        size = QSize(pieces.last().x + QFontMetrics(f).horizontalAdvance(pieces.last().text),
                     classicLineHeight(f));
    }
    m_size.emplace(Measured{t, f, inks}, size);
    return size;
}

QSize Label::sizeHint() const {
    return m_autoSize ? textSize() : QLabel::sizeHint();
}

// Lets adjustToText() take a size it already has at once instead of deferring it. A size worked
// out around fillers does not count, since its width depends on where they stood.
bool Label::measuredAlready() const {
    return m_size && m_size->first.inks.isEmpty() && m_size->first.text == text() &&
           m_size->first.font == font();
}

// The filler may be placed, shown or hidden later: its events come to eventFilter() and the
// sentence is laid out again. A filler that is itself a Label also learns which sentence it
// belongs to. Because the list is no longer empty, adjustToText() measures at once here and does
// not defer.
void Label::keepClearOf(QWidget *filler) {
    m_fillers << filler;
    if (auto *label = qobject_cast<Label *>(filler))
        label->m_sentence = this;
    filler->installEventFilter(this);
    adjustToText();
    update();
}

QList<const QWidget *> Label::shownFillers() const {
    QList<const QWidget *> fillers;
    for (const QPointer<QWidget> &f : m_fillers)
        if (f && !f->isHidden() && f->parentWidget() == parentWidget())
            fillers << f.data();
    std::sort(fillers.begin(), fillers.end(),
              [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    return fillers;
}

// Positions are counted from the label's own x(), so they change when either the label or a filler
// moves. They are part of what the caches compare, so a move of the label alone makes the next
// layout a new one. A pair whose first exceeds its second marks a filler with nothing to show.
Label::Inks Label::fillerInks() const {
    Inks inks;
    for (const QWidget *filler : shownFillers())
        if (const auto ink = inkOf(filler, x()); ink.first <= ink.second)
            inks << ink;
    return inks;
}

QList<Label::Piece> Label::layOut() const {
    return layOut(fillerInks());
}

// textSize() hands in the positions it has already read, so the fillers are not gone through
// twice. The result serves both measuring and painting, and is kept until text, font or positions
// differ.
QList<Label::Piece> Label::layOut(const Inks &inks) const {
    const QString t = text();
    const QFont f = font();
    if (m_layout && m_layout->first.text == t && m_layout->first.inks == inks && m_layout->first.font == f)
        return m_layout->second;
    QList<Piece> pieces = layOutSentence(t, f, inks, ClearPixels);
    m_layout.emplace(Measured{t, f, inks}, pieces);
    return pieces;
}

// Takes every shown filler, including one with no ink, which layOut() leaves out. Surrounding and
// doubled spaces in a filler's text are dropped, so "  7 " reads as "7"; a filler that is neither
// a label nor a button contributes an empty text.
QString Label::filledText() const {
    if (m_fillers.isEmpty())
        return text();
    QList<GapFiller> fillers;
    for (const QWidget *filler : shownFillers()) {
        QString shown;
        if (const auto *label = qobject_cast<const QLabel *>(filler))
            shown = label->text().simplified();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(filler))
            shown = button->text().simplified();
        fillers << GapFiller{shown, inkOf(filler, x())};
    }
    return filledSentence(layOut(), font(), fillers);
}

void Label::paintEvent(QPaintEvent *event) {
    // QLabel draws the text in one run and knows nothing of the gaps, so it can only serve a label
    // without fillers.
    if (m_fillers.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // drawText() takes the baseline, not the top. With no margin and top alignment the ascent puts
    // the text where QLabel would draw it.
    const int baseline = QFontMetrics(font()).ascent();
    for (const Piece &piece : layOut())
        if (!piece.text.startsWith(QLatin1Char(' ')))
            painter.drawText(piece.x, baseline, piece.text);
}

bool Label::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The events are those of the fillers. A moved filler can shift the words without changing
        // the label's width, and then resize() does nothing, so the repaint is asked for
        // separately.
        adjustToText();
        update();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

void Label::adjustToText() {
    if (!m_autoSize)
        return;
    // Measuring a text loads its font and hints its glyphs: a label takes
    // its size as Qt polishes it, which it does before the label is first
    // shown or painted, so a window's labels are measured when the window
    // is first needed rather than all at start-up. A label that keeps clear
    // of other controls reads their places as they are now, so it measures
    // itself at once; so does one whose size is known already.
    if (m_fillers.isEmpty() && !testAttribute(Qt::WA_WState_Polished) && !measuredAlready())
        return;
    resize(textSize());
}

bool Label::event(QEvent *event) {
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish)
        adjustToText();
    return handled;
}

void Label::setCaption(const QString &text) {
    setText(text);
    adjustToText();
}

// Turning auto-sizing off leaves the size as it stands; turning it on fits the label to its text.
void Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    adjustToText();
}

void Label::setTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
}

void Label::setColor(const QColor &color) {
    setBackground(this, color);
}

void Label::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    // This also arrives when the label inherits a new font from its parent. Setting an equal font
    // again finds the cached size.
    if (event->type() == QEvent::FontChange)
        adjustToText();
}

void Label::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

// A click needs a left press and a left release, both on the label. The release of any button ends
// the press, so right-clicking while the left button is held cancels the click. The signal comes
// last, once the label's own state is settled.
void Label::mouseReleaseEvent(QMouseEvent *event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

StaticText::StaticText(QWidget *parent, int left, int top, int width, int height, const QString &text)
    : Label(parent, left, top, text, false) {
    // Auto-sizing is off, so this size stays whatever caption or font is set later.
    resize(width, height);
    // Label's constructor has already placed it in the Graphic layer; this second call moves it to
    // the Windowed one.
    placeInStack(this, Layer::Windowed);
}

// --- Buttons --------------------------------------------------------------

Button::Button(QWidget *parent, int left, int top, int width, int height, const QString &caption)
    : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    setGeometry(left, top, width, height);
    placeInStack(this, Layer::Windowed);
}

// QPushButton clicks on Enter by itself only when it is a default or auto-default button, which
// the constructor rules out. Enter with Shift, Ctrl or Alt goes on to Qt. Returning without the
// base call keeps the key from the window.
void Button::keyPressEvent(QKeyEvent *event) {
    // The Enter key of the keypad comes with the keypad modifier.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// The mouse's press lasts from the button's going down to the handlers of
// its release; every other press (a key, assistive technology, the program)
// finds it false.
void Button::mousePressEvent(QMouseEvent *event) {
    m_byMouse = event->button() == Qt::LeftButton;
    QPushButton::mousePressEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent *event) {
    // Qt emits clicked() inside this call, and the handlers read pressedByMouse(), so the flag is
    // cleared afterwards. As the button is written to after its handlers, a handler that disposes
    // of it has to use deleteLater().
    QPushButton::mouseReleaseEvent(event);
    m_byMouse = false;
}

void Button::focusInEvent(QFocusEvent *event) {
    QPushButton::focusInEvent(event);
    Form::bringFocusIntoView(this, event->reason());
}

RadioButton::RadioButton(QWidget *parent, int left, int top, int width, int height, const QString &caption)
    : QRadioButton(caption, parent) {
    setAutoExclusive(true);
    setGeometry(left, top, width, height);
    placeInStack(this, Layer::Windowed);
}

void RadioButton::uncheck() {
    if (!isChecked())
        return;
    // An exclusive button refuses to uncheck itself: lift the exclusion.
    setAutoExclusive(false);
    setChecked(false);
    // With the exclusion back, the next choice again unchecks its siblings. Until then the group
    // has no chosen option.
    setAutoExclusive(true);
}

void RadioButton::keyPressEvent(QKeyEvent *event) {
    // Qt moves the focus first; the code below then looks at where it went.
    QRadioButton::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return;
    }
    // Qt moves the choice along only from a chosen option.
    auto *next = qobject_cast<RadioButton *>(QApplication::focusWidget());
    // With no option chosen, Down on the first moves only the focus to the second, and the click
    // chooses it. Had the first been chosen, Qt would have chosen the second already, and the
    // isChecked() test prevents a second click. The parent test keeps the choice within one group.
    if (next && next != this && next->parentWidget() == parentWidget() && !next->isChecked())
        next->click();
}

void RadioButton::focusInEvent(QFocusEvent *event) {
    QRadioButton::focusInEvent(event);
    Form::bringFocusIntoView(this, event->reason());
}

// --- Bevel ----------------------------------------------------------------

Bevel::Bevel(QWidget *parent, int left, int top, int width, int height, Style style)
    : QWidget(parent), m_style(style) {
    setGeometry(left, top, width, height);
    // Clicks pass through to what lies beneath, so the box does not block the area it surrounds.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    placeInStack(this, Layer::Graphic);
}

void Bevel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Active, QPalette::Dark);
    const QColor light = palette().color(QPalette::Active, QPalette::Light);
    const QColor topLeft = m_style == Style::Lowered ? shadow : light;
    const QColor bottomRight = m_style == Style::Lowered ? light : shadow;
    // Pixels run from 0, so a box 100 x 50 has its last column at 99 and its last row at 49. The
    // right and bottom lines are drawn second and own the two corners they share with the others.
    const int r = width() - 1;
    const int b = height() - 1;
    p.setPen(topLeft);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(bottomRight);
    p.drawLine(r, 0, r, b);
    p.drawLine(0, b, r, b);
}

// --- Edit -----------------------------------------------------------------

Edit::Edit(QWidget *parent, int left, int top, int width, int height) : QLineEdit(parent) {
    setGeometry(left, top, width, height);
    // The classic edit box has no length limit; Qt's default is 32767.
    setMaxLength(std::numeric_limits<int>::max());
    QPalette pal = palette();
    // Filling the groups alike keeps the box white when it is disabled, where Qt would use another
    // base colour.
    setColorAllGroups(pal, QPalette::Base, Qt::white);
    setPalette(pal);
    placeInStack(this, Layer::Windowed);
}

void Edit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    Form::bringFocusIntoView(this, event->reason());
}

// --- Memo -----------------------------------------------------------------

Memo::Memo(QWidget *parent, int left, int top, int width, int height) : QPlainTextEdit(parent) {
    setGeometry(left, top, width, height);
    setReadOnly(true);
    // This has to follow setReadOnly(), which resets the interaction flags and would drop
    // selection by keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines break between words, but a word wider than the box is broken too: there is no
    // horizontal scroll bar to reach its end.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
    placeInStack(this, Layer::Windowed);
    replaceEarlyInterface(this);
}

void Memo::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    Form::bringFocusIntoView(this, event->reason());
}

// `line` must hold no line end of its own: the count goes up by one whatever the text contains.
// Adding "" and then "a" takes the first branch and then the second, and leaves two lines.
void Memo::addLine(const QString &line) {
    // appendPlainText() on an empty document fills its single empty block,
    // so an empty first line would vanish: count lines ourselves.
    if (m_lines == 0) {
        setPlainText(line);
    } else if (document()->isEmpty()) {
        // Only empty lines so far: the document still counts as empty, and
        // appendPlainText() would write into the last of them.
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(line);
    } else {
        appendPlainText(line);
    }
    ++m_lines;
}

void Memo::clearLines() {
    clear();
    // A cleared document still has one empty block, so only this count tells that there are no
    // lines.
    m_lines = 0;
}

void Memo::setLines(const QString &text) {
    QString normalised = text;
    // The pair is replaced before the single characters below; otherwise its CR would become a
    // line end of its own and each CR LF would give two.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The text document breaks lines at four more characters: the line
    // separator U+2028 within its paragraph, and the paragraph separator
    // U+2029 and U+FDD0 and U+FDD1 (its marks for frames) by ending the
    // paragraph. They end lines here as CR does, so that the lines counted
    // are the lines shown and a final one adds no empty line.
    for (QChar &c : normalised) {
        switch (c.unicode()) {
        case u'\r':
        case 0x2028:
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    // A final line end closes the last line; it adds no empty line.
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    setPlainText(normalised);
    // The text as given decides, not the normalised one: a lone line end is one empty line,
    // although it leaves the document as empty as no text does.
    m_lines = text.isEmpty() ? 0 : document()->blockCount();
}

QStringList Memo::lines() const {
    QStringList result;
    // The document's single empty block would otherwise be returned as one empty line.
    if (m_lines == 0)
        return result;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        result << b.text();
    return result;
}

// --- Shape ----------------------------------------------------------------

Shape::Shape(QWidget *parent, int left, int top, int width, int height) : QWidget(parent) {
    setGeometry(left, top, width, height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    placeInStack(this, Layer::Graphic);
}

void Shape::setFill(const QColor &color) {
    m_fill = color;
    update();
}

void Shape::setOutline(const QColor &color, Qt::PenStyle style) {
    m_outline = color;
    m_outlineStyle = style;
    update();
}

void Shape::paintEvent(QPaintEvent *) {
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    // The fill covers the whole bounds and the outline is drawn over it, so the gaps of a dotted
    // outline show the fill colour.
    p.fillRect(rect(), m_fill);
    QPen pen(m_outline, 0, m_outlineStyle);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen covers (w + 1) x (h + 1): keep the outline inside.
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

// --- Notice ---------------------------------------------------------------

Notice::Notice(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // It takes no room and stays hidden until say() first shows it.
    setGeometry(0, 0, 0, 0);
    hide();
    replaceEarlyInterface(this);
}

void Notice::say(const QString &text) {
    m_text = text;
    // A screen reader reads a notification out as it shows.
    hide();
    show();
}

// --- Image ----------------------------------------------------------------

Image::Image(QWidget *parent, int left, int top, int width, int height) : QWidget(parent) {
    setGeometry(left, top, width, height);
    placeInStack(this, Layer::Graphic);
    replaceEarlyInterface(this);
}

void Image::setPicture(Picture picture) {
    m_picture = std::move(picture);
    update();
}

void Image::setCentred(bool centred) {
    m_centred = centred;
    update();
}

QPoint Image::pictureOrigin() const {
    if (!m_centred || picture().isNull())
        return {0, 0};
    // The size is in logical pixels, like width() and height(). A picture of 200 pixels at a
    // device pixel ratio of 2 is 100 wide, so in a control 300 wide it starts at 100. A picture
    // larger than the control gets a negative origin and is cut on both sides.
    const QSize logical = picture().deviceIndependentSize().toSize();
    return {(width() - logical.width()) / 2, (height() - logical.height()) / 2};
}

void Image::setTable(const TableContents &table) {
    m_table = table;
    setFocusPolicy(m_table.cells.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // A new table keeps the reader's place if that position still holds a cell; otherwise the
    // current cell goes back to the first.
    if (m_table.dataCellAt(m_currentRow, m_currentColumn) < 0)
        m_currentRow = m_currentColumn = 0;
    update();
}

void Image::paintEvent(QPaintEvent *) {
    if (picture().isNull())
        return;
    QPainter p(this);
    p.drawImage(pictureOrigin(), picture());
    // Cell areas are in the picture's coordinates, so the rectangle below is moved by the same
    // origin as the picture and stays on its cell when the picture is centred.
    const int current = currentCell();
    if (!hasFocus() || current < 0)
        return;
    // The classic focus rectangle: every other pixel, just inside the cell.
    QPen pen(palette().color(QPalette::WindowText), 0);
    pen.setCosmetic(true);
    pen.setDashPattern({1.0, 1.0});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen covers (w + 1) x (h + 1).
    p.drawRect(m_table.cells[current].area.translated(pictureOrigin()).adjusted(0, 0, -1, -1));
}

void Image::keyPressEvent(QKeyEvent *event) {
    // Keys of the keypad, and the arrow keys on macOS, carry the keypad modifier, which must not
    // make them count as modified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool moved = currentCell() >= 0 &&
                       (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) &&
                       moveByKey(event->key(), modifiers == Qt::ControlModifier);
    // Keys not used here go to QWidget, which leaves them for the parent, so Tab and the form's
    // own keys still work.
    if (!moved)
        QWidget::keyPressEvent(event);
}

// Returns true for a key it knows, even when the cell is already at the edge: Down in the last row
// moves nothing, yet the key is used up and does not reach the parent. Needs a current cell, which
// keyPressEvent() has checked.
bool Image::moveByKey(int key, bool control) {
    const int lastRow = m_table.dataRows() - 1;
    const int lastColumn = m_table.columns - 1;
    if (control) {
        if (key == Qt::Key_Home)
            setCurrent(0, 0);
        else if (key == Qt::Key_End)
            setCurrent(lastRow, lastColumn);
        else
            return false;
        return true;
    }
    switch (key) {
    case Qt::Key_Up:
        moveCurrent(-1, 0);
        break;
    case Qt::Key_Down:
        moveCurrent(1, 0);
        break;
    case Qt::Key_Left:
        moveCurrent(0, -1);
        break;
    case Qt::Key_Right:
        moveCurrent(0, 1);
        break;
    case Qt::Key_Home:
        setCurrent(m_currentRow, 0);
        break;
    case Qt::Key_End:
        setCurrent(m_currentRow, lastColumn);
        break;
    case Qt::Key_PageUp:
        setCurrent(0, m_currentColumn);
        break;
    case Qt::Key_PageDown:
        setCurrent(lastRow, m_currentColumn);
        break;
    default:
        return false;
    }
    return true;
}

// From a cell spanning columns 1 and 2, Right at column 1 steps over 2, still the same cell, and
// stops at 3. Past the edge the lookup differs from `from`, which ends the loop, and nothing
// moves. A current cell must exist: with `from` at -1 the positions outside the table would match
// it and the loop would not end. The other coordinate is kept, so moving down through a wide cell
// continues in the same column.
void Image::moveCurrent(int rows, int columns) {
    const int from = currentCell();
    int row = m_currentRow;
    int column = m_currentColumn;
    // A cell that spans several rows or columns is left in one move.
    do {
        row += rows;
        column += columns;
    } while (m_table.dataCellAt(row, column) == from);
    if (m_table.dataCellAt(row, column) >= 0)
        setCurrent(row, column);
}

void Image::setCurrent(int row, int column) {
    const int cell = m_table.dataCellAt(row, column);
    // A move within the cell already current changes nothing, so it is not announced again.
    if (cell < 0 || cell == currentCell())
        return;
    m_currentRow = row;
    m_currentColumn = column;
    update();
    // The report reads the position back through currentCell(), so both coordinates have to be
    // stored first.
    reportCurrentFocused();
}

void Image::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    Form::bringFocusIntoView(this, event->reason());
    // Qt tells assistive technology that the picture has the focus only
    // once the picture has had this event; told now, the current cell
    // would be followed by the picture, the last focused object a screen
    // reader hears of.
    QMetaObject::invokeMethod(
        this, [this] { reportCurrentFocused(); }, Qt::QueuedConnection);
}

// Assistive technology follows the focus into the table's current cell.
void Image::reportCurrentFocused() {
    const int current = currentCell();
    // The call queued by focusInEvent() may run after the focus has gone elsewhere, so it is
    // tested again here.
    if (!hasFocus() || current < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The child number is the cell's position in childOrder(), which is not to be confused with
    // its index in the table's cells.
    focus.setChild(static_cast<int>(m_table.childOrder().indexOf(current)));
    QAccessible::updateAccessibility(&focus);
}

} // namespace forms
