#pragma once

#include "forms/Accessibility.h"
#include "forms/Look.h"
#include "forms/Picture.h"
#include "forms/SentenceLayout.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <utility>

namespace forms {

// The desktop's own colours, from the application's palette (so on the GUI
// thread only); the classic colours are constants, in Look.h.
namespace colors {
QColor btnFace();
QColor infoBk();
QColor windowText();
} // namespace colors

// Sets the font and its colour for a control (all colour groups, so a
// control on a disabled panel keeps its colours).
void setFontAndColor(QWidget *control, const QFont &font, const QColor &color);
void setTextColor(QWidget *control, const QColor &color);
// Sets the background colour of a control.
void setBackground(QWidget *control, const QColor &color);

// --- Controls -------------------------------------------------------------

// The scrollable client area of a form: it grows to hold every visible
// control, so the form shows scroll bars when controls reach past it.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget *parent = nullptr);
    // Right and bottom edge of the controls that set the scroll range.
    QSize extent() const;

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateExtent();
};

// A label: sized to its text unless told otherwise, painted opaque in its
// parent's colour (or a colour of its own) unless transparent. The text is
// shown exactly as given, leading, trailing and doubled spaces included.
// setCaption() is the label's text as the windows set it: it also sizes an
// auto-sized label. QLabel::setText() stays Qt's own and changes the text
// only.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget *parent, int left, int top, const QString &text = {}, bool autoSize = true);
    // An auto-sized label in a font and text colour of its own (as
    // setFontAndColor() gives them): measured once, in that font, where
    // setting them after the text would measure it in the parent's font
    // first.
    Label(QWidget *parent, int left, int top, const QString &text, const QFont &font, const QColor &color);

    // Sets the text and, for an auto-sized label, the size.
    void setCaption(const QString &text);
    void setTransparent(bool transparent);
    void setColor(const QColor &color);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    // The size an auto-sized label takes for its text and font.
    QSize textSize() const;
    // An auto-sized label's is the size it takes, which Qt gives it if it
    // is shown before it has taken it.
    QSize sizeHint() const override;
    // The size of a label showing `text` in `font` with no other control in
    // its gaps.
    static QSize measure(const QString &text, const QFont &font);

    // A sentence with a run of spaces left for another control of the same
    // parent to sit in (a number filled in, a button). The classic face put
    // the words beside the run just clear of the control; a stand-in's
    // glyphs are a little wider or narrower, so the words could touch it.
    // The label then keeps them ClearPixels away: the words before the
    // control close up their spaces (by at most a pixel each), the words
    // after it move along. The text itself stays as it is.
    void keepClearOf(QWidget *filler);
    static constexpr int ClearPixels = 3;

    // Where each piece of the text (words and runs of spaces, in order)
    // is drawn, from the label's left edge.
    using Piece = SentencePiece;
    QList<Piece> layOut() const;

    // The sentence as it reads: the text with what each control in its gaps
    // shows (a number filled in, a button's caption) in the gap it sits in.
    QString filledText() const;
    // The label whose gap this label fills, if any: its text is read as a
    // part of that sentence.
    const Label *sentence() const { return m_sentence; }

    // Decoration (a stage's large number, an exclamation mark) says nothing
    // to assistive technology.
    void setDecorative(bool decorative) { m_decorative = decorative; }
    bool isDecorative() const { return m_decorative; }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the controls filling the text's gaps show something, from the
    // label's left edge, left to right; a control that shows nothing is
    // left out.
    using Inks = QList<std::pair<int, int>>;
    Inks fillerInks() const;
    // The fillers that are there to show something, left to right.
    QList<const QWidget *> shownFillers() const;
    // Whether the size last worked out is that of the text and font as they
    // are now, with no control in the gaps.
    bool measuredAlready() const;
    QList<Piece> layOut(const Inks &inks) const;
    void adjustToText();
    bool m_autoSize = true;
    bool m_pressed = false;
    bool m_decorative = false;
    QList<QPointer<QWidget>> m_fillers;
    QPointer<const Label> m_sentence;
    // The last layout and the last size worked out, with what they were
    // worked out from: the fillers report every move and resize, and the
    // font is set again with the same value, far more often than anything
    // the text's place depends on changes. Each measurement shapes the
    // text, and a layout shapes every prefix of it.
    struct Measured {
        QString text;
        QFont font;
        Inks inks;
    };
    mutable std::optional<std::pair<Measured, QList<Piece>>> m_layout;
    mutable std::optional<std::pair<Measured, QSize>> m_size;
};

// A static text: a windowed label of fixed size.
class StaticText : public Label {
    Q_OBJECT
public:
    StaticText(QWidget *parent, int left, int top, int width, int height, const QString &text);
};

// A push button; also stands for the classic glyph button used without a
// glyph for its coloured caption. Enter or Space on a focused button presses
// it, as on the classic desktop; no button is a dialog's default.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget *parent, int left, int top, int width, int height, const QString &caption);

    // Whether the press being handled is the mouse's rather than that of
    // the keyboard, assistive technology or the program: a handler that
    // moves the focus on leaves a mouse user's page where it is, and
    // scrolls it for anyone else.
    bool pressedByMouse() const { return m_byMouse; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_byMouse = false;
};

// A radio button; the radio buttons of one parent exclude each other.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(QWidget *parent, int left, int top, int width, int height, const QString &caption);
    // Leaves the button unchosen even when it is the chosen one of its
    // group, which Qt's setChecked(false) refuses for exclusive buttons.
    void uncheck();

protected:
    // The arrow keys move to the next option of the group and choose it,
    // whether or not an option was chosen before.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

// A lowered or raised box drawn around a group of controls.
class Bevel : public QWidget {
    Q_OBJECT
public:
    enum class Style { Lowered, Raised };
    Bevel(QWidget *parent, int left, int top, int width, int height, Style style = Style::Lowered);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};

// A single-line edit box with a sunken border, white background and no
// length limit.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    Edit(QWidget *parent, int left, int top, int width, int height);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// A read-only, word-wrapping memo with a vertical scroll bar; text is added
// one line at a time.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    Memo(QWidget *parent, int left, int top, int width, int height);
    // Appends one line; the first line of an empty memo may itself be empty.
    void addLine(const QString &line);
    void clearLines();
    // Replaces the text; CR, LF and CR LF end lines, and so do the
    // characters the text document breaks lines at (U+2028, U+2029, U+FDD0,
    // U+FDD1).
    void setLines(const QString &text);
    QStringList lines() const;
    int lineCount() const { return m_lines; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_lines = 0;
};

// A rectangle shape: fill colour and a solid or dotted one-pixel outline
// inside its bounds; a shape of height or width 0 draws nothing.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(QWidget *parent, int left, int top, int width, int height);
    void setFill(const QColor &color);
    void setOutline(const QColor &color, Qt::PenStyle style = Qt::SolidLine);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_outline = Qt::black;
    Qt::PenStyle m_outlineStyle = Qt::SolidLine;
};

// What a screen reader is to say at once of what the student's last action
// brought about (a verdict, a rejection, a new commentary): a notification
// that shows as it is given its text, as a screen reader hears one, and
// draws nothing. Qt 6.4's bridge passes no alert event on, and a text that
// changes where the focus is not is not read out. Each window has one
// (Form::announce()).
class Notice : public QWidget {
    Q_OBJECT
public:
    explicit Notice(QWidget *parent);
    // Shows the notice anew with `text`, also when the text is the same.
    void say(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A picture drawn unscaled, from the top-left corner or centred, clipped to
// the control.
class Image : public QWidget {
    Q_OBJECT
public:
    Image(QWidget *parent, int left, int top, int width, int height);
    void setPicture(Picture picture);
    QImage picture() const { return m_picture.image(); }
    void setCentred(bool centred);
    // Where the picture's top-left corner lies in the control.
    QPoint pictureOrigin() const;

    // A picture that shows a table is exposed to assistive technology as
    // that table, cell by cell (areas in the picture's coordinates). So
    // that a screen reader's user can move into it, it then takes the
    // focus by Tab, and the keys move a current cell among the cells of
    // data, stopping at the edges: the arrows by one, Home and End to the
    // row's first and last, Ctrl+Home and Ctrl+End to the table's first and
    // last, PageUp and PageDown to the first and last row. Assistive
    // technology is told the current cell has the focus, and a dotted
    // rectangle marks it while the picture has the focus. A click does not
    // focus the picture: what a mouse user sees stays as it was.
    void setTable(const TableContents &table);
    const TableContents &table() const { return m_table; }
    // The current cell, among the rows of data, and its index in
    // table().cells (-1 without a table). It stays where it was left.
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    int currentCell() const { return m_table.dataCellAt(m_currentRow, m_currentColumn); }
    // A decorative picture says nothing: screen readers pass over it.
    void setDecorative(bool decorative) { m_decorative = decorative; }
    bool isDecorative() const { return m_decorative; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // Whether `key` moves the current cell (and then moves it).
    bool moveByKey(int key, bool control);
    // Moves the current cell by whole cells, as far as the table goes.
    void moveCurrent(int rows, int columns);
    void setCurrent(int row, int column);
    void reportCurrentFocused();

    Picture m_picture;
    bool m_centred = false;
    TableContents m_table;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    bool m_decorative = false;
};

} // namespace forms
