#include "forms/Controls.h"

#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/MeasuringAhead.h"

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

// Marks a windowed control: a child of its own, found by its type. The
// mark is asked of every sibling each time a graphic control is placed; a
// dynamic property, looked up by name after all of Qt's own properties,
// made that a large part of building a window. A windowed control is
// marked as it is placed, before it holds any control of its own, so its
// mark is among its first children; a graphic control has few children or
// none.
class WindowedMark : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

WindowedMark *windowedMarkOf(const QObject *control) {
    return control->findChild<WindowedMark *>(QString(), Qt::FindDirectChildrenOnly);
}

bool isWindowed(const QObject *o) {
    return windowedMarkOf(o) != nullptr;
}

void setColorAllGroups(QPalette &pal, QPalette::ColorRole role, const QColor &color) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, role, color);
}

// Keeps the design distances of an anchored control to its parent's sides.
// It is the control's child: a control is anchored when it has one.
class AnchorKeeper : public QObject {
    Q_OBJECT
public:
    AnchorKeeper(QWidget *control, QMargins margins)
        : QObject(control), m_control(control), m_margins(margins) {
        control->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_control->parentWidget() && event->type() == QEvent::Resize) {
            const QSize parent = m_control->parentWidget()->size();
            m_control->setGeometry(m_margins.left(), m_margins.top(),
                                   qMax(0, parent.width() - m_margins.left() - m_margins.right()),
                                   qMax(0, parent.height() - m_margins.top() - m_margins.bottom()));
        }
        return false;
    }

private:
    QWidget *m_control;
    QMargins m_margins;
};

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

void placeInStack(QWidget *control, Layer layer) {
    if (layer == Layer::Windowed) {
        if (!isWindowed(control))
            new WindowedMark(control);
        control->raise();
        return;
    }
    delete windowedMarkOf(control);
    // A new graphic control goes above the other graphic controls and below
    // every windowed one.
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    for (QObject *sibling : parent->children()) {
        if (sibling != control && sibling->isWidgetType() && isWindowed(sibling)) {
            control->stackUnder(static_cast<QWidget *>(sibling));
            return;
        }
    }
    control->raise();
}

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

void setBackground(QWidget *control, const QColor &color) {
    QPalette pal = control->palette();
    for (auto role : {QPalette::Window, QPalette::Button})
        setColorAllGroups(pal, role, color);
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}

void anchorToAllSides(QWidget *control) {
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    const QRect g = control->geometry();
    const QSize p = parent->size();
    const QMargins margins(g.left(), g.top(), p.width() - g.right() - 1, p.height() - g.bottom() - 1);
    new AnchorKeeper(control, margins);
}

bool isAnchoredRightOrBottom(const QWidget *control) {
    return control->findChild<AnchorKeeper *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void setAutoDrag(QWidget *widget) {
    new AutoDrag(widget);
}

// --- ClientArea -------------------------------------------------------------

ClientArea::ClientArea(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    replaceEarlyInterface(this);
}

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

void ClientArea::childEvent(QChildEvent *event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    if (event->added() || event->removed())
        updateExtent();
}

bool ClientArea::eventFilter(QObject *watched, QEvent *event) {
    if (watched->parent() == this) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            updateExtent();
            break;
        default:
            break;
        }
    }
    return false;
}

void ClientArea::updateExtent() {
    setMinimumSize(extent());
}

// --- Label ----------------------------------------------------------------

Label::Label(QWidget *parent, int left, int top, const QString &text, bool autoSize)
    : QLabel(parent), m_autoSize(autoSize) {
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
    setFontAndColor(this, font, color);
    setAutoSize(true);
}

QSize Label::measure(const QString &text, const QFont &font) {
    const QFontMetrics fm(font);
    // An empty label keeps the size of one space, so it does not collapse.
    return {fm.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text), classicLineHeight(font)};
}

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

bool Label::measuredAlready() const {
    return m_size && m_size->first.inks.isEmpty() && m_size->first.text == text() &&
           m_size->first.font == font();
}

void Label::takeMeasured(quint64 request, const QString &text, const QFont &font, QSize size) {
    if (request != m_pendingRequest)
        return;
    m_pendingRequest = 0;
    m_size.emplace(Measured{text, font, {}}, size);
    resize(size);
}

void Label::keepClearOf(QWidget *filler) {
    m_fillers << filler;
    if (auto *label = qobject_cast<Label *>(filler))
        label->m_sentence = this;
    filler->installEventFilter(this);
    adjustToText();
    update();
}

namespace {

// The columns a control shows something in, from `origin` (its parent's
// coordinates): a label's text, any other control whole. Empty (first >
// second) for a label that shows no text.
std::pair<int, int> inkOf(const QWidget *control, int origin) {
    const int left = control->x() - origin;
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const QString text = label->text();
        qsizetype first = 0;
        while (first < text.size() && text[first] == QLatin1Char(' '))
            ++first;
        const QString shown = text.mid(first).trimmed();
        if (shown.isEmpty())
            return {1, 0};
        const QFontMetrics fm(label->font());
        const int start = left + fm.horizontalAdvance(text.left(first));
        const QRect ink = fm.tightBoundingRect(shown);
        return {start + ink.left(), start + ink.right()};
    }
    return {left, left + control->width() - 1};
}

// The run of spaces, at `from` or after it, that a control showing
// something in columns `ink` sits over; -1 where it sits over none.
qsizetype gapUnder(const QList<Label::Piece> &pieces, const QList<int> &advances, qsizetype from,
                   std::pair<int, int> ink) {
    for (qsizetype k = from; k < pieces.size(); ++k)
        if (pieces[k].text.startsWith(QLatin1Char(' ')) && pieces[k].x < ink.second &&
            ink.first < pieces[k].x + advances[k])
            return k;
    return -1;
}

} // namespace

QList<const QWidget *> Label::shownFillers() const {
    QList<const QWidget *> fillers;
    for (const QPointer<QWidget> &f : m_fillers)
        if (f && !f->isHidden() && f->parentWidget() == parentWidget())
            fillers << f.data();
    std::sort(fillers.begin(), fillers.end(),
              [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    return fillers;
}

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

QList<Label::Piece> Label::layOut(const Inks &inks) const {
    const QString t = text();
    const QFont f = font();
    if (m_layout && m_layout->first.text == t && m_layout->first.inks == inks && m_layout->first.font == f)
        return m_layout->second;
    const QFontMetrics fm(f);
    // Words and runs of spaces, each at the place the text would put it:
    // the advance of the text before it, rounded as QFontMetrics rounds
    // it. A word's glyphs do not depend on the words around it, so that
    // advance is the sum of the pieces' exact advances (in Qt's fixed-point
    // 64ths, which a double sums without loss), and each piece is shaped
    // once rather than every text before it again.
    const QFontMetricsF exact(f);
    QList<Piece> pieces;
    QList<int> advances;
    qreal before = 0;
    for (qsizetype i = 0; i < t.size();) {
        const bool space = t[i] == QLatin1Char(' ');
        qsizetype j = i;
        while (j < t.size() && (t[j] == QLatin1Char(' ')) == space)
            ++j;
        const QString piece = t.mid(i, j - i);
        const qreal advance = exact.horizontalAdvance(piece);
        pieces << Piece{piece, qRound(before)};
        advances << qRound(advance);
        before += advance;
        i = j;
    }
    auto isSpace = [](const Piece &p) {
        return p.text.startsWith(QLatin1Char(' '));
    };
    auto moveFrom = [&pieces](qsizetype from, int by) {
        for (qsizetype k = from; k < pieces.size(); ++k)
            pieces[k].x += by;
    };

    qsizetype settled = 0; // pieces before this one stay where they are
    for (const auto &[inkLeft, inkRight] : inks) {
        const qsizetype gap = gapUnder(pieces, advances, settled, {inkLeft, inkRight});
        if (gap < 0)
            continue;
        // The word before it ends ClearPixels before the control: the
        // spaces since the previous control close up, a pixel each at
        // most, the last ones first.
        if (gap > settled && !isSpace(pieces[gap - 1])) {
            const Piece &word = pieces[gap - 1];
            int over = word.x + fm.tightBoundingRect(word.text).right() - (inkLeft - ClearPixels - 1);
            for (qsizetype k = gap - 1; over > 0 && k >= settled; --k) {
                // A leading run of spaces is the text's indent: kept.
                if (!isSpace(pieces[k]) || k == 0)
                    continue;
                const int by = std::min<int>(over, static_cast<int>(pieces[k].text.size()));
                moveFrom(k + 1, -by);
                over -= by;
            }
        }
        // The word after it starts ClearPixels after the control.
        if (gap + 1 < pieces.size()) {
            const Piece &word = pieces[gap + 1];
            const int shortBy =
                inkRight + ClearPixels + 1 - (word.x + fm.tightBoundingRect(word.text).left());
            if (shortBy > 0)
                moveFrom(gap + 1, shortBy);
        }
        settled = gap + 1;
    }
    m_layout.emplace(Measured{t, f, inks}, pieces);
    return pieces;
}

QString Label::filledText() const {
    if (m_fillers.isEmpty())
        return text();
    // Each filler's text goes into the run of spaces it sits over, as the
    // layout places the pieces.
    const QList<Piece> pieces = layOut();
    const QFontMetrics fm(font());
    QList<int> advances;
    for (const Piece &piece : pieces)
        advances << fm.horizontalAdvance(piece.text);
    QList<QStringList> filled(pieces.size());
    qsizetype from = 0;
    for (const QWidget *filler : shownFillers()) {
        QString shown;
        if (const auto *label = qobject_cast<const QLabel *>(filler))
            shown = label->text().simplified();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(filler))
            shown = button->text().simplified();
        const auto ink = inkOf(filler, x());
        if (shown.isEmpty() || ink.first > ink.second)
            continue;
        if (const qsizetype gap = gapUnder(pieces, advances, from, ink); gap >= 0) {
            filled[gap] << shown;
            from = gap;
        }
    }
    QString result;
    for (qsizetype k = 0; k < pieces.size(); ++k)
        result += filled[k].isEmpty()
                      ? pieces[k].text
                      : QLatin1Char(' ') + filled[k].join(QLatin1Char(' ')) + QLatin1Char(' ');
    return result;
}

void Label::paintEvent(QPaintEvent *event) {
    if (m_fillers.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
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
        adjustToText();
        update();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

void Label::adjustToText() {
    // Whatever was asked of MeasuringAhead before is out of date.
    m_pendingRequest = 0;
    if (!m_autoSize)
        return;
    if (MeasuringAhead *ahead = MeasuringAhead::current();
        ahead && m_fillers.isEmpty() && !measuredAlready()) {
        m_pendingRequest = ahead->measure(this);
        return;
    }
    resize(textSize());
}

void Label::setCaption(const QString &text) {
    setText(text);
    adjustToText();
}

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
    if (event->type() == QEvent::FontChange)
        adjustToText();
}

void Label::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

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
    resize(width, height);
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
    setAutoExclusive(true);
}

void RadioButton::keyPressEvent(QKeyEvent *event) {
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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    placeInStack(this, Layer::Graphic);
}

void Bevel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Active, QPalette::Dark);
    const QColor light = palette().color(QPalette::Active, QPalette::Light);
    const QColor topLeft = m_style == Style::Lowered ? shadow : light;
    const QColor bottomRight = m_style == Style::Lowered ? light : shadow;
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
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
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
    m_lines = 0;
}

void Memo::setLines(const QString &text) {
    QString normalised = text;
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
    m_lines = text.isEmpty() ? 0 : document()->blockCount();
}

QStringList Memo::lines() const {
    QStringList result;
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
    const QSize logical = picture().deviceIndependentSize().toSize();
    return {(width() - logical.width()) / 2, (height() - logical.height()) / 2};
}

void Image::setTable(const TableContents &table) {
    m_table = table;
    setFocusPolicy(m_table.cells.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    if (m_table.dataCellAt(m_currentRow, m_currentColumn) < 0)
        m_currentRow = m_currentColumn = 0;
    update();
}

void Image::paintEvent(QPaintEvent *) {
    if (picture().isNull())
        return;
    QPainter p(this);
    p.drawImage(pictureOrigin(), picture());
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
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool moved = currentCell() >= 0 &&
                       (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) &&
                       moveByKey(event->key(), modifiers == Qt::ControlModifier);
    if (!moved)
        QWidget::keyPressEvent(event);
}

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
    if (cell < 0 || cell == currentCell())
        return;
    m_currentRow = row;
    m_currentColumn = column;
    update();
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
    if (!hasFocus() || current < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(static_cast<int>(m_table.childOrder().indexOf(current)));
    QAccessible::updateAccessibility(&focus);
}

} // namespace forms

#include "Controls.moc"
