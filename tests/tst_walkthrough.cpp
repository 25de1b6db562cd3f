// The decoding walkthrough: the theory window, the code entry dialog, the
// polarity window, the value window with its chart and the quantization
// table window, made and linked as at start-up under the main window, and
// driven as the student drives them: clicks, typing, pasting, the close box
// and real modal loops.

#include "forms/Application.h"
#include "forms/Fonts.h"
#include "pictures/ChartAxes.h"
#include "pictures/ChartGeometry.h"
#include "pictures/Photo.h"
#include "pictures/QuantizationTable.h"
#include "support/Modal.h"
#include "support/ProgramWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

namespace colors = forms::colors;
using Action = std::function<void()>;

const QString Prompt = QStringLiteral("Введите кодовую комбинацию:");
const QString LengthMessage = QStringLiteral(" Кодовая комбинация должна содержать 8 символов !");
const QString SymbolMessage = QStringLiteral("Кодовая комбинация должна содержать только 0 и 1 !");
const QString Again = QStringLiteral(" Введите комбинацию снова");
const QString NotEntered = QStringLiteral("   Кодовая комбинация не введена.");
const QString Current = QStringLiteral("Ваша текущая комбинация: ");
const QString Positive = QStringLiteral("\"1\", то полярность ПОЛОЖИТЕЛЬНАЯ.");
const QString Negative = QStringLiteral("\"0\", то полярность ОТРИЦАТЕЛЬНАЯ.");

QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

QString accessibleName(const QWidget *w) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
    return a ? a->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

// ---- What the student does -------------------------------------------------

void click(QWidget *w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// Keys go where the student's keys go: to the control with the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

// One key press per character; a character beyond the Basic Multilingual
// Plane comes as one press carrying its surrogate pair, as an input method
// sends it.
void type(const QString &text) {
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    for (const uint point : text.toUcs4()) {
        const auto c = static_cast<char32_t>(point);
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

void paste(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_V, Qt::ControlModifier);
}

// What a keyboard can type: printable characters, no stray surrogates, and
// not more than anyone types by hand.
bool typeable(const QString &text) {
    if (text.size() > 100 || !text.isValidUtf16())
        return false;
    for (const uint p : text.toUcs4())
        if (!QChar::isPrint(static_cast<char32_t>(p)))
            return false;
    return true;
}

// The student's way to put a text into the edit box: click into it, select
// everything, delete it, then type the text, or paste it where no keyboard
// could type it.
void replaceText(QLineEdit *edit, const QString &text) {
    click(edit);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    if (typeable(text))
        type(text);
    else
        paste(text);
    QCOMPARE(edit->text(), text);
}

// Runs `inside` during the next modal showing of `window`, which `open`
// starts; `inside` ends the showing. A window left open is closed and the
// test fails; a window that never shows fails the test at once.
void during(forms::Form &window, const Action &open, const Action &inside) {
    bool ran = false;
    const QPointer<QTimer> watch = testing::onNextModal([&](QWidget *shown) {
        ran = true;
        QCOMPARE(shown, static_cast<QWidget *>(&window));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        inside();
        if (shown->isVisible()) {
            shown->close();
            if (!QTest::currentTestFailed())
                QFAIL(qPrintable(shown->windowTitle() + QStringLiteral(" was left open")));
        }
    });
    open();
    if (!ran && watch) {
        watch->stop();
        watch->deleteLater();
    }
    QVERIFY2(ran, qPrintable(window.windowTitle() + QStringLiteral(" was not shown")));
    QVERIFY(window.isHidden());
}

// ---- The windows -----------------------------------------------------------

// The walkthrough's windows as the start-up makes and links them, under the
// main window, from which the student opens the theory window.
struct Walkthrough : testing::ProgramWindows {
    forms::Form *form(const QString &name) const {
        const std::map<QString, forms::Form *> forms{{"Work", Work},     {"Inp", Inp},     {"Polar", Polar},
                                                     {"Value2", Value2}, {"Table", Table}, {"Form1", Form1}};
        return forms.at(name);
    }

    // "Теория" on the main window (unlocked by the credits line, the
    // teacher's way past the test). `inside` acts in the theory window; the
    // student then leaves it with "Выход".
    void inTheory(const Action &inside) {
        if (!Form1->isVisible()) {
            Form1->showAsMain();
            QVERIFY(QTest::qWaitForWindowExposed(Form1));
            click(Form1->Label2);
        }
        during(
            *Work, [this] { click(Form1->WorkButton); },
            [&] {
                inside();
                if (Work->isVisible() && !QTest::currentTestFailed())
                    click(Work->BitBtn1);
            });
    }

    // In the theory window: "Ввод комбинации", the text put into the edit
    // box, "Продолжить"; a rejected text is given up with "Отмена".
    void enter(const QString &text) {
        during(
            *Inp, [this] { click(Work->Button1); },
            [&] {
                replaceText(Inp->Edit1, text);
                click(Inp->Button1);
                if (Inp->isVisible())
                    click(Inp->Button2);
            });
    }

    // In the theory window: "Определение величины отсчета"; the student
    // leaves with "Выход" unless `inside` closed the window.
    void inValue(const Action &inside) {
        during(
            *Value2, [this] { click(Work->Button3); },
            [&] {
                inside();
                if (Value2->isVisible() && !QTest::currentTestFailed())
                    click(Value2->BitBtn5);
            });
    }
};

// Which page of the value window shows: 0 the introduction, 1 to 4 the
// stages; -1 unless exactly one shows.
int stageShown(const TValue2 &w) {
    const std::array<const QWidget *, 5> pages{w.Panel1, w.Panel3, w.Panel4, w.Panel5, w.Panel6};
    int shown = -1;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]->isVisible())
            continue;
        if (shown >= 0)
            return -1;
        shown = static_cast<int>(i);
    }
    return shown;
}

forms::Button *nextButton(const TValue2 &w, int stage) {
    const std::array<forms::Button *, 4> buttons{w.BitBtn1, w.BitBtn2, w.BitBtn3, w.BitBtn4};
    return buttons[static_cast<std::size_t>(stage)];
}

// On the value window's page `from`: "Дальше" until stage `last`, calling
// `atStage` on each page, `from` included.
void walk(const TValue2 &w, int from, int last, const std::function<void(int)> &atStage) {
    for (int stage = from;; ++stage) {
        QCOMPARE(stageShown(w), stage);
        atStage(stage);
        if (QTest::currentTestFailed() || stage == last)
            return;
        click(nextButton(w, stage));
    }
}

// ---- Worked combinations ---------------------------------------------------

struct Case {
    QString code;
    QStringList groups; // symbol 1; symbols 2 to 4; symbols 5 to 8
    QString number, base, upper, weightsText;
    QStringList weights;
    QString formula;
    QString value;
    int barHeight;
    QRect sum;      // the maroon bar at stage 4, on Panel2
    QPoint valueAt; // the sample value beside its top
    bool segment0() const { return number == QLatin1String("0"); }
    QString symbol(int n) const { return code.mid(n - 1, 1); }
};

// Every segment at least once, segment 0 and a bar of height 0 twice.
// clang-format off
const QList<Case> &cases() {
    static const QList<Case> list{
        {"11011000", {"1", "101", "1000"}, "5", " 256", " 512", "128,  64,  32,  16.", {"128", "64", "32", "16"},
         " 256 + 128⋅1 + 64⋅0 + 32⋅0 + 16⋅0 = 384", "384", 35, {88, 75, 41, 35}, {56, 70}},
        {"00001111", {"0", "000", "1111"}, "0", "   0", "  16", "8,  4,  2,  1.", {"8", "4", "2", "1"},
         "   0 + 8⋅1 + 4⋅1 + 2⋅1 + 1⋅1 = 15", "15", 65, {88, 115, 41, 65}, {56, 110}},
        {"11111111", {"1", "111", "1111"}, "7", "1024", "1984", "512,  256,  128,  64.", {"512", "256", "128", "64"},
         "1024 + 512⋅1 + 256⋅1 + 128⋅1 + 64⋅1 = 1984", "1984", 65, {88, 45, 41, 65}, {56, 40}},
        {"00000000", {"0", "000", "0000"}, "0", "   0", "  16", "8,  4,  2,  1.", {"8", "4", "2", "1"},
         "   0 + 8⋅0 + 4⋅0 + 2⋅0 + 1⋅0 = 0", "0", 0, {88, 180, 41, 0}, {56, 175}},
        {"10100001", {"1", "010", "0001"}, "2", "  32", "  64", "16,  8,  4,  2.", {"16", "8", "4", "2"},
         "  32 + 16⋅0 + 8⋅0 + 4⋅0 + 2⋅1 = 34", "34", 4, {88, 106, 41, 4}, {56, 101}},
        {"11000000", {"1", "100", "0000"}, "4", " 128", " 256", "64,  32,  16,  8.", {"64", "32", "16", "8"},
         " 128 + 64⋅0 + 32⋅0 + 16⋅0 + 8⋅0 = 128", "128", 0, {88, 110, 41, 0}, {56, 105}},
        {"01110101", {"0", "111", "0101"}, "7", "1024", "1984", "512,  256,  128,  64.", {"512", "256", "128", "64"},
         "1024 + 512⋅0 + 256⋅1 + 128⋅0 + 64⋅1 = 1344", "1344", 21, {88, 89, 41, 21}, {56, 84}},
        {"10010101", {"1", "001", "0101"}, "1", "  16", "  32", "8,  4,  2,  1.", {"8", "4", "2", "1"},
         "  16 + 8⋅0 + 4⋅1 + 2⋅0 + 1⋅1 = 21", "21", 21, {88, 89, 41, 21}, {56, 84}},
        {"00110110", {"0", "011", "0110"}, "3", "  64", " 128", "32,  16,  8,  4.", {"32", "16", "8", "4"},
         "  64 + 32⋅0 + 16⋅1 + 8⋅1 + 4⋅0 = 88", "88", 26, {88, 84, 41, 26}, {56, 79}},
        {"01101010", {"0", "110", "1010"}, "6", " 512", "1024", "256,  128,  64,  32.", {"256", "128", "64", "32"},
         " 512 + 256⋅1 + 128⋅0 + 64⋅1 + 32⋅0 = 832", "832", 43, {88, 67, 41, 43}, {56, 62}},
    };
    return list;
}
// clang-format on

const Case &caseOf(const QString &code) {
    for (const Case &c : cases())
        if (c.code == code)
            return c;
    qFatal("no worked case for %s", qPrintable(code));
}

void addCaseRows() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(qPrintable(cases()[i].code)) << i;
}

void shows(const QLabel *label, const QString &text) {
    QCOMPARE(label->text(), text);
    QCOMPARE(accessibleName(label), text.simplified());
    QVERIFY(label->isVisible());
}

// The filled labels of the page on view.
void verifyPage(const TValue2 &w, const Case &c, int stage) {
    QCOMPARE(stageShown(w), stage);
    switch (stage) {
    case 1:
        shows(w.Label8, c.groups[0]);
        shows(w.Label9, c.groups[1]);
        shows(w.Label10, c.groups[2]);
        shows(w.Label12, c.number);
        shows(w.Label14, c.base);
        shows(w.Label15, c.upper);
        shows(w.Label16, c.base + QStringLiteral(" - основной эталонный сигнал."));
        break;
    case 2:
        shows(w.Label26, c.base);
        shows(w.Label27, c.weightsText);
        break;
    case 3: {
        const std::array<const QLabel *, 4> weights{w.Label34, w.Label35, w.Label36, w.Label37};
        const std::array<const QLabel *, 4> symbols{w.Label38, w.Label39, w.Label40, w.Label41};
        for (int i = 0; i < 4; ++i) {
            shows(weights[static_cast<std::size_t>(i)], c.weights[i]);
            shows(symbols[static_cast<std::size_t>(i)], c.symbol(5 + i));
        }
        break;
    }
    case 4:
        shows(w.Label51, c.formula);
        break;
    default:
        break;
    }
}

// The chart as the page on view leaves it.
void verifyChart(const TValue2 &w, const Case &c, int stage) {
    const bool based = stage >= 1 && !c.segment0();
    QCOMPARE(w.Shape1->geometry(), based ? QRect(88, 110, 41, 70) : QRect(88, 180, 41, 0));
    QCOMPARE(w.Shape2->geometry(), QRect(88, 40, 41, 71));
    QCOMPARE(w.Shape2->isVisible(), based && stage < 4);
    QCOMPARE(w.Label3->text(), based ? c.base : QString());
    QCOMPARE(w.Label53->text(), based && stage < 4 ? c.upper : QString());
    QCOMPARE(w.Label3->pos(), QPoint(16, 104));
    QCOMPARE(w.Label53->pos(), QPoint(16, 32));
    if (stage < 4) {
        QCOMPARE(w.Shape3->height(), 0);
        QCOMPARE(w.Label54->text(), QString());
        return;
    }
    QCOMPARE(w.Shape3->geometry(), c.sum);
    QCOMPARE(w.Label54->text(), c.value);
    QCOMPARE(accessibleName(w.Label54), c.value);
    QCOMPARE(w.Label54->pos(), c.valueAt);
}

struct ChartState {
    QRect base, sum;
    bool rangeShown;
    QString baseText, upperText, valueText;
    QPoint valueAt;
    bool operator==(const ChartState &) const = default;
};

ChartState chartOf(const TValue2 &w) {
    return {w.Shape1->geometry(), w.Shape3->geometry(), w.Shape2->isVisible(), w.Label3->text(),
            w.Label53->text(),    w.Label54->text(),    w.Label54->pos()};
}

// ---- Geometry of texts -----------------------------------------------------

struct Word {
    QString text;
    QRect ink;
};

// Every word of a label with its inked area, in the parent's coordinates.
QList<Word> wordsOf(const QLabel *label) {
    QList<Word> words;
    const QString t = label->text();
    const QFontMetrics fm(label->font());
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && t[j] != QLatin1Char(' '))
            ++j;
        const QString word = t.mid(i, j - i);
        QRect ink = fm.tightBoundingRect(word);
        ink.translate(label->x() + fm.horizontalAdvance(t.left(i)), label->y() + fm.ascent());
        words << Word{word, ink};
        i = j;
    }
    return words;
}

// Words of labels hidden by a control that lies above them: a label is
// opaque, and a button, an edit box or a panel hides what is under it.
QStringList coveredWords(const QWidget *parent) {
    QList<const QWidget *> stack;
    for (const QObject *o : parent->children())
        if (o->isWidgetType() && !static_cast<const QWidget *>(o)->isHidden())
            stack << static_cast<const QWidget *>(o);
    auto covers = [](const QWidget *w) {
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return l->autoFillBackground();
        return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
               qobject_cast<const forms::Panel *>(w);
    };
    auto nameOf = [](const QWidget *w) {
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return QStringLiteral("«%1»").arg(l->text());
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            return QStringLiteral("button «%1»").arg(b->text());
        return QString::fromLatin1(w->metaObject()->className());
    };
    QStringList covered;
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const auto *below = qobject_cast<const QLabel *>(stack[i]);
        if (!below)
            continue;
        for (const Word &word : wordsOf(below))
            for (qsizetype j = i + 1; j < stack.size(); ++j)
                if (covers(stack[j]) && stack[j]->geometry().intersects(word.ink))
                    covered << QStringLiteral("«%1» of %2 under %3")
                                   .arg(word.text, nameOf(below), nameOf(stack[j]));
    }
    return covered;
}

// The run of spaces that a sentence label leaves after `before` for a
// control to sit in, from the ink of the word before it to the ink of the
// word after it, in the parent's coordinates.
std::pair<int, int> gapAfter(const QLabel *sentence, const QString &before) {
    const QList<Word> words = wordsOf(sentence);
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == before)
            return {words[i].ink.right() + 1, words[i + 1].ink.left()};
    return {0, 0};
}

bool sitsIn(const QWidget *control, std::pair<int, int> gap) {
    return gap.first <= control->x() && control->x() + control->width() <= gap.second;
}

// The blank columns on each side of what `filler` shows, where it sits in
// a gap of `sentence`: read off the parent as painted, in the rows the two
// share. A button counts whole (its frame is what a reader sees); a label
// counts by its ink.
std::pair<int, int> blankBeside(const QWidget *filler, const QLabel *sentence) {
    QWidget *parent = sentence->parentWidget();
    const QImage image = parent->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = parent->palette().color(parent->backgroundRole()).rgb();
    const int top = std::max(filler->y(), sentence->y());
    const int bottom = std::min(filler->geometry().bottom(), sentence->geometry().bottom());
    auto inked = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (image.pixel(x, y) != background)
                return true;
        return false;
    };
    int left = filler->x();
    int right = filler->geometry().right();
    if (qobject_cast<const QLabel *>(filler)) {
        while (left < right && !inked(left))
            ++left;
        while (right > left && !inked(right))
            --right;
    }
    int before = 0;
    while (left - before - 1 >= 0 && !inked(left - before - 1))
        ++before;
    int after = 0;
    while (right + after + 1 < image.width() && !inked(right + after + 1))
        ++after;
    return {before, after};
}

// Inside the parent and clear of its one-pixel bevel.
bool insidePanel(const QWidget *control) {
    return control->parentWidget()->rect().adjusted(1, 1, -1, -1).contains(control->geometry());
}

// ---- Pixels ------------------------------------------------------------------

// The chart as it shows on screen: the frame Panel7, read in the
// coordinates of Panel2, which lies 8 to the left of it and 24 above.
struct ChartPicture {
    QImage image;
    explicit ChartPicture(const TValue2 &w)
        : image(w.Panel7->grab().toImage().convertToFormat(QImage::Format_RGB32)) {}
    QColor at(int x, int y) const { return image.pixelColor(x - 8, y - 24); }
    bool all(const QRect &area, const QColor &color) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (at(x, y) != color)
                    return false;
        return true;
    }
    int count(const QColor &color) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == color ? 1 : 0;
        return n;
    }
    // Every pixel of the axes (arrowheads and the letter included) still
    // shows, but where a bar stands on them or a number's opaque box lies
    // over them. Segment 0's value is placed on the time axis itself; the
    // other numbers stand clear of both axis lines.
    std::optional<QPoint> axesCovered(const TValue2 &w) const {
        const QImage axes = pictures::chartAxes().convertToFormat(QImage::Format_RGB32);
        for (int y = 24; y <= 216; ++y)
            for (int x = 8; x <= 232; ++x) {
                const QRgb drawn = axes.pixel(x - 8, y - 8);
                if (drawn == colors::Teal.rgb())
                    continue;
                bool underBar = false;
                for (const QWidget *s : {w.Shape1, w.Shape2, w.Shape3})
                    underBar = underBar || (s->isVisible() && s->geometry().contains(x, y));
                for (const forms::Label *l : {w.Label3, w.Label53, w.Label54})
                    underBar = underBar || (!l->text().isEmpty() && l->geometry().contains(x, y));
                if (!underBar && at(x, y).rgb() != drawn)
                    return QPoint(x, y);
            }
        return std::nullopt;
    }
    bool any(const QRect &area, const std::function<bool(QColor)> &test) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(at(x, y)))
                    return true;
        return false;
    }
};

// A bar stands on the time axis as the picture draws it: at every column
// the bar covers, its lowest row is the first row of the axis in the
// picture, where the window places the picture.
void standsOnTheAxis(const TValue2 &w, const QWidget *bar) {
    const QImage axes = pictures::chartAxes().convertToFormat(QImage::Format_RGB32);
    const QPoint place = w.Image3->pos();
    QVERIFY(bar->height() > 0);
    for (int x = bar->x(); x <= bar->geometry().right(); ++x) {
        int axisTop = 0;
        while (axisTop < axes.height() && axes.pixel(x - place.x(), axisTop) == colors::Teal.rgb())
            ++axisTop;
        QVERIFY2(axisTop < axes.height(), qPrintable(QStringLiteral("no axis under column %1").arg(x)));
        QCOMPARE(bar->geometry().bottom(), place.y() + axisTop);
    }
}

QList<QWidget *> tabChain(QWidget *start, const QWidget *within) {
    QList<QWidget *> chain;
    QWidget *w = start;
    do {
        if (within->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != start);
    return chain;
}

// The control that a click at the centre of `control` reaches among the
// controls of its parent.
QWidget *topmostAt(const QWidget *control) {
    QWidget *parent = control->parentWidget();
    QWidget *hit = parent->childAt(control->geometry().center());
    while (hit && hit->parentWidget() != parent)
        hit = hit->parentWidget();
    return hit;
}

#define CONTROL(window, control)                                                                             \
    { QStringLiteral(#window "." #control), f.window->control }

std::map<QString, QWidget *> controlsByName(const Walkthrough &f) {
    return {
        CONTROL(Work, Image1),    CONTROL(Work, Label1),    CONTROL(Work, Button1),
        CONTROL(Work, Button2),   CONTROL(Work, Button3),   CONTROL(Work, BitBtn1),
        CONTROL(Inp, Label1),     CONTROL(Inp, Label2),     CONTROL(Inp, Bevel1),
        CONTROL(Inp, Edit1),      CONTROL(Inp, Button2),    CONTROL(Inp, Button1),
        CONTROL(Polar, Panel1),   CONTROL(Polar, Label1),   CONTROL(Polar, Label2),
        CONTROL(Polar, Label3),   CONTROL(Polar, Label4),   CONTROL(Polar, Label5),
        CONTROL(Polar, Label6),   CONTROL(Polar, Label7),   CONTROL(Polar, BitBtn2),
        CONTROL(Table, Image1),   CONTROL(Table, Button1),  CONTROL(Value2, Panel3),
        CONTROL(Value2, Panel4),  CONTROL(Value2, Panel5),  CONTROL(Value2, Panel6),
        CONTROL(Value2, Panel1),  CONTROL(Value2, BitBtn5), CONTROL(Value2, Panel7),
        CONTROL(Value2, Label1),  CONTROL(Value2, Label2),  CONTROL(Value2, Label49),
        CONTROL(Value2, BitBtn1), CONTROL(Value2, Label6),  CONTROL(Value2, Label4),
        CONTROL(Value2, Label5),  CONTROL(Value2, Label7),  CONTROL(Value2, Label8),
        CONTROL(Value2, Label9),  CONTROL(Value2, Label10), CONTROL(Value2, Label11),
        CONTROL(Value2, Label12), CONTROL(Value2, Label13), CONTROL(Value2, Label14),
        CONTROL(Value2, Label15), CONTROL(Value2, Label16), CONTROL(Value2, Label17),
        CONTROL(Value2, Label30), CONTROL(Value2, BitBtn2), CONTROL(Value2, Label18),
        CONTROL(Value2, Label19), CONTROL(Value2, Label20), CONTROL(Value2, Label21),
        CONTROL(Value2, Label22), CONTROL(Value2, Label23), CONTROL(Value2, Label24),
        CONTROL(Value2, Label25), CONTROL(Value2, Label26), CONTROL(Value2, Label27),
        CONTROL(Value2, Label28), CONTROL(Value2, Label29), CONTROL(Value2, Label31),
        CONTROL(Value2, BitBtn3), CONTROL(Value2, Button5), CONTROL(Value2, Label32),
        CONTROL(Value2, Label33), CONTROL(Value2, Label34), CONTROL(Value2, Label35),
        CONTROL(Value2, Label36), CONTROL(Value2, Label37), CONTROL(Value2, Label38),
        CONTROL(Value2, Label39), CONTROL(Value2, Label40), CONTROL(Value2, Label41),
        CONTROL(Value2, Label42), CONTROL(Value2, Label43), CONTROL(Value2, Label44),
        CONTROL(Value2, Label45), CONTROL(Value2, Label46), CONTROL(Value2, Label47),
        CONTROL(Value2, Label48), CONTROL(Value2, Label52), CONTROL(Value2, BitBtn4),
        CONTROL(Value2, Label50), CONTROL(Value2, Label63), CONTROL(Value2, Label51),
        CONTROL(Value2, Label55), CONTROL(Value2, Label56), CONTROL(Value2, Label57),
        CONTROL(Value2, Panel2),  CONTROL(Value2, Image3),  CONTROL(Value2, Shape2),
        CONTROL(Value2, Label3),  CONTROL(Value2, Label53), CONTROL(Value2, Shape1),
        CONTROL(Value2, Shape3),  CONTROL(Value2, Label54),
    };
}

// How a control is sized: as designed, to its text, or to a text that the
// window fills in before it can be seen.
enum Sizing { Fixed, ToText, Filled };

} // namespace

class TestWalkthrough : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // ---- Looks ---------------------------------------------------------------
    void controls_data();
    void controls();
    void windows_data();
    void windows();
    void controlsLieAboveWhatTheyCover();
    void tabOrder();
    void placement_data();
    void placement();
    void picturesAsShown();
    void theoryPictureFollowsTheWindow();

    // ---- The theory window and the entry dialog -------------------------------
    void afterTheDialog_data();
    void afterTheDialog();
    void theoryReturnsToTheMainWindow_data();
    void theoryReturnsToTheMainWindow();
    void anyTextInTheEditBox_data();
    void anyTextInTheEditBox();
    void rejectedTextKeepsTheExplainedCombination();
    void dialogKeepsItsState();
    void enterAndEscPressNothing();

    // ---- The polarity window ---------------------------------------------------
    void polarity_data();
    void polarity();
    void polarityFollowsTheCurrentCombination();

    // ---- The value window and its chart ------------------------------------------
    void walkthroughShowsTheDerivation_data();
    void walkthroughShowsTheDerivation();
    void stageFocusGoesStraightOn();
    void chartIsDrawnAsPlaced_data();
    void chartIsDrawnAsPlaced();
    void everyCombinationFits();
    void numbersInGapsStandClear();
    void arrowheadStandsClearOfTheNumbers();
    void tableFromStageTwo_data();
    void tableFromStageTwo();
    void reopeningStartsAgain_data();
    void reopeningStartsAgain();

private:
    // The windows as start-up leaves them, for the checks that only look.
    std::unique_ptr<Walkthrough> m_made;
};

void TestWalkthrough::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
    m_made = std::make_unique<Walkthrough>();
}

void TestWalkthrough::cleanupTestCase() {
    m_made.reset();
}

// ---- Looks ---------------------------------------------------------------

void TestWalkthrough::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("sizing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("px");
    QTest::addColumn<uint>("style");
    QTest::addColumn<QColor>("color");
    struct Font {
        const char *family;
        int px;
        unsigned style;
        QColor color;
    };
    const QColor text = colors::windowText();
    const Font none{"", 0, 0, {}};
    const Font sans{"MS Sans Serif", 11, forms::Regular, text};
    auto row = [](const char *name, const char *parent, QRect geometry, Sizing sizing, const QString &caption,
                  const Font &font) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << static_cast<int>(sizing) << caption << QString::fromLatin1(font.family)
                            << font.px << font.style << font.color;
    };
    const auto B = forms::Bold;
    const auto I = forms::Italic;
    const auto U = forms::Underline;

    row("Work.Image1", "Work", {64, 33, 516, 357}, Fixed, "", none);
    row("Work.Label1", "Work", {72, 192, 302, 20}, ToText, NotEntered,
        {"MS Sans Serif", 16, B, colors::Black});
    row("Work.Button1", "Work", {328, 64, 217, 25}, Fixed, "Ввод комбинации", sans);
    row("Work.Button2", "Work", {328, 112, 217, 25}, Fixed, "Определение полярности отсчета",
        {"MS Sans Serif", 11, B, text});
    row("Work.Button3", "Work", {328, 152, 217, 25}, Fixed, "Определение величины отсчета",
        {"MS Sans Serif", 11, B, text});
    row("Work.BitBtn1", "Work", {96, 328, 209, 25}, Fixed, "Выход", sans);

    const Font black{"MS Sans Serif", 11, forms::Regular, colors::Black};
    row("Inp.Label1", "Inp", {11, 136, 38, 13}, Filled, "", black);
    row("Inp.Label2", "Inp", {67, 16, 189, 15}, ToText, Prompt, {"Courier New", 12, 0, colors::Red});
    row("Inp.Bevel1", "Inp", {8, 8, 313, 113}, Fixed, "", none);
    row("Inp.Edit1", "Inp", {76, 40, 173, 30}, Fixed, "", {"Courier New", 19, B, colors::Maroon});
    row("Inp.Button2", "Inp", {175, 80, 75, 25}, Fixed, "Отмена", black);
    row("Inp.Button1", "Inp", {75, 80, 75, 25}, Fixed, "Продолжить", black);

    const Font sans13{"MS Sans Serif", 13, forms::Regular, colors::Navy};
    row("Polar.Panel1", "Polar", {16, 8, 457, 201}, Fixed, "", none);
    row("Polar.Label1", "Polar.Panel1", {24, 152, 95, 16}, Filled, "", {"MS Sans Serif", 13, B, text});
    row("Polar.Label2", "Polar.Panel1", {24, 8, 337, 13}, ToText,
        "Полярность отсчета (его знак) определяется по первому символу", black);
    row("Polar.Label3", "Polar.Panel1", {24, 32, 220, 13}, ToText,
        "кодовой комбинации следующим образом:", black);
    row("Polar.Label4", "Polar.Panel1", {48, 56, 383, 16}, ToText,
        "если первый символ \"0\", то полярность ОТРИЦАТЕЛЬНАЯ,", sans13);
    row("Polar.Label5", "Polar.Panel1", {48, 80, 389, 16}, ToText,
        "если первый символ \"1\", то полярность ПОЛОЖИТЕЛЬНАЯ.", sans13);
    row("Polar.Label6", "Polar.Panel1", {24, 128, 298, 16}, ToText, "Т.к первый символ в Вашей комбинации",
        {"MS Sans Serif", 13, B, text});
    row("Polar.Label7", "Polar.Panel1", {24, 104, 67, 16}, Filled, "",
        {"MS Sans Serif", 13, 0, colors::Maroon});
    row("Polar.BitBtn2", "Polar.Panel1", {360, 168, 83, 25}, Fixed, "Продолжить", sans);

    row("Table.Image1", "Table", {8, 8, 521, 185}, Fixed, "", none);
    row("Table.Button1", "Table", {221, 208, 75, 25}, Fixed, "OK", sans);

    const Font next{"MS Sans Serif", 13, forms::Regular, colors::Navy};
    const Font title{"Arial", 16, B | I, colors::Red};
    const Font stage{"MS Sans Serif", 19, forms::Regular, colors::Gray};
    const Font big{"MS Sans Serif", 19, forms::Regular, text};
    const Font value{"MS Sans Serif", 13, B, colors::Red};
    const Font maroon{"MS Sans Serif", 11, forms::Regular, colors::Maroon};
    const Font underlined{"MS Sans Serif", 11, U, colors::Maroon};
    const Font chart{"MS Sans Serif", 11, B, colors::Navy};
    for (const char *panel :
         {"Value2.Panel3", "Value2.Panel4", "Value2.Panel5", "Value2.Panel6", "Value2.Panel1"})
        row(panel, "Value2", {0, 0, 537, 177}, Fixed, "", none);
    row("Value2.BitBtn5", "Value2", {376, 208, 89, 25}, Fixed, "Выход", next);
    row("Value2.Panel7", "Value2", {72, 184, 225, 193}, Fixed, "", none);

    row("Value2.Label1", "Value2.Panel1", {71, 40, 425, 18}, ToText,
        "Величина отсчета кодируется и, соответственно,", {"Arial", 16, B | I, colors::Maroon});
    row("Value2.Label2", "Value2.Panel1", {72, 64, 219, 18}, ToText, "декодируется в два этапа.",
        {"Arial", 16, B | I, colors::Maroon});
    row("Value2.Label49", "Value2.Panel1", {72, 120, 283, 13}, ToText,
        "(рекомендуется записывать дальнейшие рассуждения)", {"MS Sans Serif", 11, 0, colors::Navy});
    row("Value2.BitBtn1", "Value2.Panel1", {424, 144, 89, 25}, Fixed, "Дальше", next);

    row("Value2.Label6", "Value2.Panel3", {16, 144, 10, 24}, ToText, "1", stage);
    row("Value2.Label4", "Value2.Panel3", {64, 40, 313, 13}, ToText,
        "Сначала определяется сегмент, в котором находится отсчет.", sans);
    row("Value2.Label5", "Value2.Panel3", {63, 56, 443, 13}, ToText,
        "Каждый сегмент имеет свой номер (от 0 до 7). Этот номер в двоичном представлении ", sans);
    row("Value2.Label7", "Value2.Panel3", {64, 88, 213, 13}, ToText,
        "Это второй, третий и четвертый символы:", sans);
    row("Value2.Label8", "Value2.Panel3", {280, 80, 12, 24}, Filled, "", {"MS Sans Serif", 19, B, text});
    row("Value2.Label9", "Value2.Panel3", {296, 80, 34, 24}, Filled, "",
        {"MS Sans Serif", 19, B, colors::Red});
    row("Value2.Label10", "Value2.Panel3", {336, 80, 45, 24}, Filled, "", {"MS Sans Serif", 19, B, text});
    row("Value2.Label11", "Value2.Panel3", {384, 88, 112, 13}, ToText, "т.е. номер сегмента - ", sans);
    row("Value2.Label12", "Value2.Panel3", {496, 80, 10, 24}, Filled, "",
        {"MS Sans Serif", 19, 0, colors::Red});
    row("Value2.Label13", "Value2.Panel3", {64, 112, 447, 13}, ToText,
        "Это  означает, что величина сигнала находится между" + spaces(16) + "и" + spaces(16) + ", т.е." +
            spaces(15),
        sans);
    row("Value2.Label14", "Value2.Panel3", {344, 104, 40, 24}, Filled, "", big);
    row("Value2.Label15", "Value2.Panel3", {400, 104, 40, 24}, Filled, "", big);
    row("Value2.Label16", "Value2.Panel3", {64, 136, 268, 20}, Filled, "",
        {"MS Sans Serif", 16, 0, colors::Maroon});
    row("Value2.Label17", "Value2.Panel3", {64, 72, 199, 13}, ToText, "заключен внутри кодовой комбинации.",
        sans);
    row("Value2.Label30", "Value2.Panel3", {200, 8, 63, 18}, ToText, "Первое:", title);
    row("Value2.BitBtn2", "Value2.Panel3", {424, 144, 89, 25}, Fixed, "Дальше", next);

    row("Value2.Label18", "Value2.Panel4", {16, 144, 10, 24}, ToText, "2", stage);
    row("Value2.Label19", "Value2.Panel4", {24, 32, 488, 13}, ToText,
        "Необходимо определить, сколько нужно прибавить к ОСНОВНОМУ ЭТАЛОННОМУ СИГНАЛУ, ", sans);
    row("Value2.Label20", "Value2.Panel4", {24, 64, 476, 13}, ToText,
        "эталонные сигналы, но и по четыре ДОПОЛНИТЕЛЬНЫХ ЭТАЛОННЫХ СИГНАЛА. (для каж-", sans);
    row("Value2.Label21", "Value2.Panel4", {24, 80, 453, 13}, ToText,
        "дого сегмента они разные), комбинируя которые можно восстановить исходный отсчет.", sans);
    row("Value2.Label22", "Value2.Panel4", {24, 96, 475, 13}, ToText,
        "О том какие дополнительные эталонные сигналы соответствуют разным сегментам можно ", sans);
    row("Value2.Label23", "Value2.Panel4", {24, 112, 435, 13}, ToText,
        "узнать из таблицы, нажав кнопку :" + spaces(17) + ".  Для Вашей комбинации ЭТАЛОННЫЕ ", sans);
    row("Value2.Label24", "Value2.Panel4", {168, 134, 53, 13}, ToText, "Основной:", maroon);
    row("Value2.Label25", "Value2.Panel4", {168, 150, 91, 13}, ToText, "Дополнительные:", maroon);
    row("Value2.Label26", "Value2.Panel4", {272, 134, 49, 16}, Filled, "", value);
    row("Value2.Label27", "Value2.Panel4", {272, 150, 49, 16}, Filled, "", value);
    row("Value2.Label28", "Value2.Panel4", {24, 48, 479, 13}, ToText,
        "чтобы восстановить отсчет. Для этого каждому сегменту соответствуют не только основные", sans);
    row("Value2.Label29", "Value2.Panel4", {24, 128, 118, 13}, ToText, "СИГНАЛЫ следующие:", sans);
    row("Value2.Label31", "Value2.Panel4", {200, 8, 68, 18}, ToText, "Второе:", title);
    row("Value2.BitBtn3", "Value2.Panel4", {424, 144, 89, 25}, Fixed, "Дальше", next);
    row("Value2.Button5", "Value2.Panel4", {208, 110, 41, 17}, Fixed, ">>", sans);

    row("Value2.Label32", "Value2.Panel5", {16, 144, 10, 24}, ToText, "3", stage);
    row("Value2.Label33", "Value2.Panel5", {16, 32, 439, 13}, ToText,
        "Сопоставим дополнительные эталоные сигналы с последними четырьмя символами ", black);
    row("Value2.Label34", "Value2.Panel5", {224, 72, 17, 16}, Filled, "", value);
    row("Value2.Label35", "Value2.Panel5", {272, 72, 17, 16}, Filled, "", value);
    row("Value2.Label36", "Value2.Panel5", {320, 72, 17, 16}, Filled, "", value);
    row("Value2.Label37", "Value2.Panel5", {368, 72, 17, 16}, Filled, "", value);
    row("Value2.Label38", "Value2.Panel5", {224, 96, 17, 16}, Filled, "", value);
    row("Value2.Label39", "Value2.Panel5", {272, 96, 17, 16}, Filled, "", value);
    row("Value2.Label40", "Value2.Panel5", {320, 96, 17, 16}, Filled, "", value);
    row("Value2.Label41", "Value2.Panel5", {368, 96, 17, 16}, Filled, "", value);
    row("Value2.Label42", "Value2.Panel5", {16, 72, 195, 13}, ToText,
        "Дополнительные эталонные сигналы:", sans);
    row("Value2.Label43", "Value2.Panel5", {16, 96, 173, 13}, ToText, "Последние символы комбинации:", sans);
    row("Value2.Label44", "Value2.Panel5", {16, 48, 167, 13}, ToText, "введенной кодовой комбинации:", black);
    row("Value2.Label45", "Value2.Panel5", {200, 8, 54, 18}, ToText, "Далее:", title);
    row("Value2.Label46", "Value2.Panel5", {80, 120, 347, 13}, ToText,
        "если дополнительному эталонному сигналу соответствует единица,", underlined);
    row("Value2.Label47", "Value2.Panel5", {80, 152, 97, 13}, ToText, " если ноль, то - нет", underlined);
    row("Value2.Label48", "Value2.Panel5", {48, 112, 17, 57}, ToText, "!", {"Peterburg", 48, B, colors::Red});
    row("Value2.Label52", "Value2.Panel5", {80, 136, 270, 13}, ToText,
        "то он добавляется к основному эталонному сигналу,", underlined);
    row("Value2.BitBtn4", "Value2.Panel5", {424, 144, 89, 25}, Fixed, "Дальше", next);

    row("Value2.Label50", "Value2.Panel6", {16, 144, 10, 24}, ToText, "4", stage);
    row("Value2.Label63", "Value2.Panel6", {200, 16, 58, 23}, ToText, "Итак,",
        {"Arial", 19, B | I, colors::Red});
    row("Value2.Label51", "Value2.Panel6", {48, 56, 60, 26}, Filled, "",
        {"Symbol", 21, B | I, colors::Green});
    row("Value2.Label55", "Value2.Panel6", {24, 104, 135, 13}, ToText,
        "На рисунке показаны:", {"MS Sans Serif", 11, B, text});
    row("Value2.Label56", "Value2.Panel6", {168, 104, 226, 13}, ToText,
        "Синим цветом - основной эталонный сигнал", {"MS Sans Serif", 11, 0, colors::Navy});
    row("Value2.Label57", "Value2.Panel6", {168, 128, 323, 13}, ToText,
        "Красным цветом - сумма дополнительных эталонных сигналов", maroon);

    row("Value2.Panel2", "Value2.Panel7", {-8, -24, 265, 217}, Fixed, "", none);
    row("Value2.Image3", "Value2.Panel2", {8, 8, 233, 209}, Fixed, "", none);
    row("Value2.Shape2", "Value2.Panel2", {88, 40, 41, 71}, Fixed, "", none);
    row("Value2.Label3", "Value2.Panel2", {16, 104, 0, 0}, Filled, "", chart);
    row("Value2.Label53", "Value2.Panel2", {16, 32, 0, 0}, Filled, "", chart);
    row("Value2.Shape1", "Value2.Panel2", {88, 180, 41, 0}, Fixed, "", none);
    row("Value2.Shape3", "Value2.Panel2", {88, 44, 41, 0}, Fixed, "", none);
    row("Value2.Label54", "Value2.Panel2", {56, 56, 0, 0}, Filled, "",
        {"MS Sans Serif", 11, B, colors::White});
}

// Every control of the five windows as the windows first show them (a
// window takes its labels' sizes as it is first needed): parent, place,
// size, text, face and colour. Labels sized to their text are
// within 5 % of their design width (2 pixels for one to three
// characters); texts are exact and are what a screen reader reads.
// Labels are opaque in their parent's colour, the chart's in teal; the
// theory window's label lies transparent over the photograph.
void TestWalkthrough::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(int, sizing);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, px);
    QFETCH(uint, style);
    QFETCH(QColor, color);
    const Walkthrough &f = *m_made;
    const auto controls = controlsByName(f);
    QWidget *w = controls.at(name);
    f.form(name.section(QLatin1Char('.'), 0, 0))->prepare();
    QWidget *expectedParent =
        parent.contains(QLatin1Char('.')) ? controls.at(parent) : f.form(parent)->client();
    QCOMPARE(w->parentWidget(), expectedParent);
    QCOMPARE(w->pos(), geometry.topLeft());
    if (sizing == Fixed) {
        QCOMPARE(w->size(), geometry.size());
    } else if (sizing == ToText) {
        const double tolerance = text.size() <= 3 ? 2.0 : geometry.width() * 0.05;
        QVERIFY2(std::abs(w->width() - geometry.width()) <= tolerance,
                 qPrintable(QStringLiteral("%1 px against %2").arg(w->width()).arg(geometry.width())));
    }
    QVERIFY(!w->isHidden() || name == QLatin1String("Value2.Shape2"));

    QString shown;
    QAccessible::Role role = QAccessible::NoRole;
    if (const auto *l = qobject_cast<QLabel *>(w)) {
        shown = l->text();
        role = QAccessible::StaticText;
        if (name == QLatin1String("Work.Label1")) {
            QVERIFY(!l->autoFillBackground());
        } else {
            QVERIFY(l->autoFillBackground());
            const QColor background = parent == QLatin1String("Value2.Panel2")
                                          ? colors::Teal
                                          : expectedParent->palette().color(QPalette::Window);
            QCOMPARE(l->palette().color(QPalette::Window), background);
        }
    } else if (const auto *b = qobject_cast<QPushButton *>(w)) {
        shown = b->text();
        role = QAccessible::Button;
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
    } else if (const auto *e = qobject_cast<QLineEdit *>(w)) {
        shown = e->text();
        role = QAccessible::EditableText;
    } else if (const auto *p = qobject_cast<forms::Panel *>(w)) {
        shown = p->caption();
    }
    QCOMPARE(shown, text);
    if (role != QAccessible::NoRole) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->role(), role);
        // A reader hears the words, not the spaces that place them, and
        // the ">>" button in the gap of its sentence.
        const QString spoken = QLatin1String(QTest::currentDataTag()) == QLatin1String("Value2.Label23")
                                   ? QStringLiteral("узнать из таблицы, нажав кнопку : >> . Для Вашей "
                                                    "комбинации ЭТАЛОННЫЕ")
                                   : text.simplified();
        if (role != QAccessible::EditableText)
            QCOMPARE(a->text(QAccessible::Name), spoken);
    }

    if (family.isEmpty())
        return;
    const QFont font = w->font();
    QCOMPARE(QFontInfo(font).family(), QFontInfo(forms::classicFont(family, px, style)).family());
    QCOMPARE(font.pixelSize(), px);
    QCOMPARE(font.bold(), (style & forms::Bold) != 0);
    QCOMPARE(font.italic(), (style & forms::Italic) != 0);
    QCOMPARE(font.underline(), (style & forms::Underline) != 0);
    const QPalette::ColorRole textRole = qobject_cast<QLabel *>(w)      ? QPalette::WindowText
                                         : qobject_cast<QLineEdit *>(w) ? QPalette::Text
                                                                        : QPalette::ButtonText;
    QCOMPARE(w->palette().color(textRole), color);
}

void TestWalkthrough::windows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("fontColor");
    QTest::newRow("Work") << "Work" << colors::Silver << colors::windowText();
    QTest::newRow("Inp") << "Inp" << colors::Silver << colors::Black;
    QTest::newRow("Polar") << "Polar" << colors::Silver << colors::windowText();
    QTest::newRow("Value2") << "Value2" << colors::Silver << colors::windowText();
    QTest::newRow("Table") << "Table" << colors::Gray << colors::windowText();
}

// Background and window font of each window; the stage panels in their
// colours and, like the polarity window's panel, with a raised bevel.
void TestWalkthrough::windows() {
    QFETCH(QString, window);
    QFETCH(QColor, color);
    QFETCH(QColor, fontColor);
    const Walkthrough &f = *m_made;
    const forms::Form *w = f.form(window);
    QCOMPARE(w->color(), color);
    QCOMPARE(QFontInfo(w->font()).family(), forms::resolvedFamily(QStringLiteral("MS Sans Serif")));
    QCOMPARE(w->font().pixelSize(), 11);
    QVERIFY(!w->font().bold());
    QCOMPARE(w->palette().color(QPalette::WindowText), fontColor);
    QVERIFY(!w->windowIcon().isNull());

    QList<std::pair<forms::Panel *, QColor>> panels;
    if (window == QLatin1String("Value2"))
        panels = {{f.Value2->Panel1, colors::btnFace()},
                  {f.Value2->Panel3, colors::btnFace()},
                  {f.Value2->Panel4, colors::Silver},
                  {f.Value2->Panel5, colors::btnFace()},
                  {f.Value2->Panel6, colors::Silver}};
    if (window == QLatin1String("Polar"))
        panels = {{f.Polar->Panel1, colors::Silver}};
    for (const auto &[panel, panelColor] : panels) {
        QCOMPARE(panel->color(), panelColor);
        const QImage look = panel->grab().toImage();
        const QPalette &pal = panel->palette();
        QCOMPARE(look.pixel(0, 0), pal.color(QPalette::Active, QPalette::Light).rgb());
        QCOMPARE(look.pixel(look.width() - 1, look.height() - 1),
                 pal.color(QPalette::Active, QPalette::Dark).rgb());
        QCOMPARE(look.pixel(look.width() / 2, 1), panelColor.rgb());
    }
}

// Later controls lie over earlier ones, and buttons over labels and
// pictures: the numbers over their sentence, ">>" over its sentence,
// the theory window's label and buttons over the photograph.
void TestWalkthrough::controlsLieAboveWhatTheyCover() {
    Walkthrough f;
    f.state.codeCombination = "11111111";
    f.Value2->Form();
    for (QWidget *w : std::initializer_list<QWidget *>{f.Work->Label1, f.Work->Button1, f.Work->Button2,
                                                       f.Work->Button3, f.Work->BitBtn1, f.Value2->Label14,
                                                       f.Value2->Label15, f.Value2->Button5, f.Inp->Edit1})
        QCOMPARE(topmostAt(w), w);
    QVERIFY(f.Work->Image1->geometry().contains(f.Work->Label1->geometry()));
    QVERIFY(f.Value2->Label13->geometry().intersects(f.Value2->Label14->geometry()));
    QVERIFY(f.Value2->Label23->geometry().intersects(f.Value2->Button5->geometry()));
}

// Tab order: the edit box, "Отмена", "Продолжить"; the theory window's
// buttons top to bottom, then "Выход"; on stage 2 "Дальше", then ">>".
void TestWalkthrough::tabOrder() {
    const Walkthrough &f = *m_made;
    using List = QList<QWidget *>;
    QCOMPARE(tabChain(f.Inp->Edit1, f.Inp->client()), (List{f.Inp->Edit1, f.Inp->Button2, f.Inp->Button1}));
    QCOMPARE(tabChain(f.Work->Button1, f.Work->client()),
             (List{f.Work->Button1, f.Work->Button2, f.Work->Button3, f.Work->BitBtn1}));
    QCOMPARE(tabChain(f.Value2->BitBtn3, f.Value2->Panel4), (List{f.Value2->BitBtn3, f.Value2->Button5}));
}

void TestWalkthrough::placement_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("fixedAt");
    QTest::newRow("Work") << "Work" << QPoint(-2, -2);
    QTest::newRow("Inp") << "Inp" << QPoint();
    QTest::newRow("Polar") << "Polar" << QPoint();
    QTest::newRow("Value2") << "Value2" << QPoint();
    QTest::newRow("Table") << "Table" << QPoint();
}

// The first showing puts the window where it belongs (centred on the
// desktop, the theory window at -2, -2); a later one where it was left.
void TestWalkthrough::placement() {
    QFETCH(QString, window);
    QFETCH(QPoint, fixedAt);
    Walkthrough f;
    f.Form1->showAsMain();
    QVERIFY(QTest::qWaitForWindowExposed(f.Form1));
    forms::Form *w = f.form(window);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint first = !fixedAt.isNull()
                             ? fixedAt
                             : QPoint(desktop.x() + (desktop.width() - w->outerSize().width()) / 2,
                                      desktop.y() + (desktop.height() - w->outerSize().height()) / 2);
    during(
        *w, [w] { w->showModal(); },
        [&] {
            QCOMPARE(w->pos(), first);
            w->move(first + QPoint(30, 40));
            w->close();
        });
    during(
        *w, [w] { w->showModal(); },
        [&] {
            QCOMPARE(w->pos(), first + QPoint(30, 40));
            w->close();
        });
}

// The photograph is centred in its control, 8 pixels of background on
// either side, 8 rows lost at the top and 9 at the bottom; the label
// shows it through its background. The table is drawn from its
// top-left corner and loses its bottom row.
void TestWalkthrough::picturesAsShown() {
    Walkthrough f;
    const QImage photo = pictures::theoryPhoto().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(photo.size(), QSize(500, 374));
    QCOMPARE(f.Work->Image1->pictureOrigin(), QPoint(8, -8));
    const QImage shownPhoto = f.Work->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shownPhoto.copy(8, 0, 500, 357), photo.copy(0, 8, 500, 357));
    for (int y : {0, 178, 356})
        for (int x : {0, 7, 508, 515})
            QCOMPARE(shownPhoto.pixelColor(x, y), colors::Silver);
    const QImage client = f.Work->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The label's text begins with spaces: its top-left corner is photograph.
    QCOMPARE(client.pixelColor(73, 193), photo.pixelColor(73 - 64 - 8, 193 - 33 + 8));

    const QImage table = pictures::quantizationTable().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(table.size(), QSize(515, 186));
    QCOMPARE(f.Table->Image1->pictureOrigin(), QPoint(0, 0));
    const QImage shownTable = f.Table->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shownTable.size(), QSize(521, 185));
    QCOMPARE(shownTable.copy(0, 0, 515, 185), table.copy(0, 0, 515, 185));
    for (int y : {0, 184})
        QCOMPARE(shownTable.pixelColor(518, y), colors::Gray);
}

// Enlarging the theory window enlarges the picture area; the photograph
// keeps its size and stays centred, the label and buttons stay put.
void TestWalkthrough::theoryPictureFollowsTheWindow() {
    Walkthrough f;
    TWork &w = *f.Work;
    f.inTheory([&] {
        const QList<QWidget *> fixed{w.Label1, w.Button1, w.Button2, w.Button3, w.BitBtn1};
        QList<QRect> before;
        for (QWidget *c : fixed)
            before << c->geometry();
        QCOMPARE(w.Image1->geometry(), QRect(64, 33, 516, 357));
        w.resize(w.designClientSize() + QSize(100, 60));
        QTRY_COMPARE(w.Image1->geometry(), QRect(64, 33, 616, 417));
        QCOMPARE(w.Image1->pictureOrigin(), QPoint(58, 21));
        for (qsizetype i = 0; i < fixed.size(); ++i)
            QCOMPARE(fixed[i]->geometry(), before[i]);
        w.resize(w.designClientSize());
        QTRY_COMPARE(w.Image1->geometry(), QRect(64, 33, 516, 357));
    });
}

// ---- The theory window and the entry dialog -------------------------------

void TestWalkthrough::afterTheDialog_data() {
    QTest::addColumn<QString>("before"); // accepted before, or empty
    QTest::addColumn<QString>("typed");  // typed and "Продолжить", or null
    QTest::addColumn<QString>("ending"); // "Отмена", the close box, or none: accepted
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("combination");
    const QString cancel = QStringLiteral("Отмена");
    const QString closeBox = QStringLiteral("close box");
    const QString code = QStringLiteral("11011000");
    QTest::newRow("accepted") << "" << code << "" << true << code;
    QTest::newRow("Отмена at once") << "" << QString() << cancel << false << "";
    QTest::newRow("close box at once") << "" << QString() << closeBox << false << "";
    QTest::newRow("accepted, then Отмена at once") << code << QString() << cancel << true << code;
    QTest::newRow("accepted, then close box at once") << code << QString() << closeBox << true << code;
    QTest::newRow("accepted, then rejected, Отмена") << code << "1101" << cancel << false << code;
    QTest::newRow("accepted, then rejected, close box") << code << "1101" << closeBox << false << code;
    QTest::newRow("accepted, then another") << code << "00001111"
                                            << "" << true << "00001111";
    QTest::newRow("rejected, then Отмена") << ""
                                           << "0000111a" << cancel << false << "";
}

// What the theory window shows when the dialog returns: it reads
// `codeValid` and names `codeCombination`; the explanation buttons,
// once enabled, stay enabled; a disabled one opens nothing.
void TestWalkthrough::afterTheDialog() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    QFETCH(bool, valid);
    QFETCH(QString, combination);
    Walkthrough f;
    TWork &w = *f.Work;
    f.inTheory([&] {
        if (!before.isEmpty())
            f.enter(before);
        during(
            *f.Inp, [&] { click(w.Button1); },
            [&] {
                if (!typed.isNull()) {
                    replaceText(f.Inp->Edit1, typed);
                    click(f.Inp->Button1);
                }
                QCOMPARE(f.Inp->isVisible(), !ending.isEmpty());
                if (ending == QLatin1String("Отмена"))
                    click(f.Inp->Button2);
                else if (!ending.isEmpty())
                    f.Inp->close();
            });
        // Back in the theory window, which goes on.
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&w));
        QTRY_VERIFY(w.isActiveWindow());
        QCOMPARE(f.state.codeValid, valid);
        QCOMPARE(QString::fromStdString(f.state.codeCombination), combination);
        const bool named = !combination.isEmpty();
        QCOMPARE(w.Label1->text(), named ? Current + combination : NotEntered);
        QCOMPARE(accessibleName(w.Label1), w.Label1->text().simplified());
        QCOMPARE(w.Button2->isEnabled(), named);
        QCOMPARE(w.Button3->isEnabled(), named);
        QCOMPARE(QAccessible::queryAccessibleInterface(w.Button3)->state().disabled, !named);
        if (!named) {
            click(w.Button2);
            click(w.Button3);
            QCOMPARE(f.Polar->activationCount(), 0);
            QCOMPARE(f.Value2->activationCount(), 0);
        }
    });
}

// The theory window returns to the main window by "Выход" and by its
// close box; the main window's buttons come back, and the next showing
// still names the combination with its buttons enabled.
void TestWalkthrough::theoryReturnsToTheMainWindow_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Выход") << false;
    QTest::newRow("close box") << true;
}

void TestWalkthrough::theoryReturnsToTheMainWindow() {
    QFETCH(bool, closeBox);
    Walkthrough f;
    f.inTheory([&] {
        QVERIFY(f.Form1->WorkButton->isHidden());
        f.enter(QStringLiteral("10100001"));
        if (closeBox)
            f.Work->close();
        else
            click(f.Work->BitBtn1);
    });
    QVERIFY(f.Form1->WorkButton->isVisible());
    QVERIFY(f.Form1->StaticText1->isHidden());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTRY_VERIFY(f.Form1->isActiveWindow());
    f.inTheory([&] {
        QCOMPARE(f.Work->Label1->text(), Current + QStringLiteral("10100001"));
        QVERIFY(f.Work->Button2->isEnabled());
        QVERIFY(f.Work->Button3->isEnabled());
    });
}

void TestWalkthrough::anyTextInTheEditBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accepted"); // what it becomes, or empty: rejected
    QTest::addColumn<QString>("message");  // the first line of the rejection
    auto accepted = [](const char *name, const QString &text, const char *code) {
        QTest::newRow(name) << text << QString::fromLatin1(code) << QString();
    };
    auto rejected = [](const char *name, const QString &text, const QString &message) {
        QTest::newRow(name) << text << QString() << message;
    };
    QString controls;
    for (char16_t c = 1; c <= 32; ++c)
        controls += QChar(c);
    accepted("eight symbols", "11011000", "11011000");
    accepted("spaces around", "  11011000 ", "11011000");
    accepted("tabs around", "\t00001111\t", "00001111");
    accepted("line breaks around", "\r\n11111111\n", "11111111");
    accepted("every control character around", controls + "10100001" + controls, "10100001");
    accepted("NUL around", QString(QChar(0)) + "11000000" + QChar(0), "11000000");
    accepted("past the classic length limit", "00000000" + spaces(40000), "00000000");
    rejected("empty", "", LengthMessage);
    rejected("spaces only", spaces(8), LengthMessage);
    rejected("seven", "1101100", LengthMessage);
    rejected("nine", "110110001", LengthMessage);
    rejected("both faults: length wins", "abc", LengthMessage);
    rejected("a letter", "1101100a", SymbolMessage);
    rejected("inner space", "1101 100", SymbolMessage);
    rejected("inner space, nine long", "1101 1000", LengthMessage);
    rejected("inner tab", "1101\t100", SymbolMessage);
    rejected("inner line break", "1101\n100", SymbolMessage);
    rejected("inner NUL", QStringLiteral("1101") + QChar(0) + "100", SymbolMessage);
    rejected("DEL is no space", "11011000\x7f", LengthMessage);
    rejected("no-break space is no space", QStringLiteral("\u00a011011000"), LengthMessage);
    rejected("Cyrillic, two bytes each", "1101100ж", SymbolMessage);
    rejected("Cyrillic word", "комбинац", SymbolMessage);
    rejected("Arabic-Indic digits", "١١٠١١٠٠٠", SymbolMessage);
    rejected("fullwidth digits", "１１０１１０００", SymbolMessage);
    rejected("CJK", "一二三四五六七八", SymbolMessage);
    rejected("Hebrew, right to left", "שמונה", LengthMessage);
    rejected("combining accent makes nine", QStringLiteral("11011000\u0301"), LengthMessage);
    rejected("beyond the BMP inside", "1101100😀", SymbolMessage);
    rejected("four characters beyond the BMP", "😀😀😀😀", LengthMessage);
    rejected("eight characters beyond the BMP", "😀😀😀😀😀😀😀😀", SymbolMessage);
    rejected("mathematical digits", "𝟏𝟏𝟎𝟏𝟏𝟎𝟎𝟎", SymbolMessage);
    rejected("a stray surrogate", QString(QChar(0xD83D)) + "1101100", SymbolMessage);
    rejected("very long", QString(100000, QLatin1Char('1')), LengthMessage);
    rejected("very long, of every kind", QStringLiteral("ж😀\t1 ").repeated(20000), LengthMessage);
}

// Whatever the edit box holds, "Продолжить" gives the outcome of the
// check: an accepted text becomes the combination without what
// surrounds it; a rejected one shows its two lines, in full inside the
// dialog, and leaves the current combination and the theory window as
// they were. The box keeps the text as it was put in.
void TestWalkthrough::anyTextInTheEditBox() {
    QFETCH(QString, text);
    QFETCH(QString, accepted);
    QFETCH(QString, message);
    Walkthrough f;
    TInp &d = *f.Inp;
    const QString earlier = QStringLiteral("01110101");
    f.inTheory([&] {
        f.enter(earlier);
        during(
            d, [&] { click(f.Work->Button1); },
            [&] {
                replaceText(d.Edit1, text);
                click(d.Button1);
                if (!accepted.isEmpty())
                    return;
                QVERIFY(d.isVisible());
                QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&d));
                QCOMPARE(d.Label1->text(), message);
                QCOMPARE(d.Label2->text(), Again);
                QCOMPARE(accessibleName(d.Label1), message.simplified());
                QCOMPARE(accessibleName(d.Label2), Again.simplified());
                for (const QLabel *l : {d.Label1, d.Label2})
                    QVERIFY(d.client()->rect().contains(l->geometry()));
                QVERIFY2(coveredWords(d.client()).isEmpty(), qPrintable(coveredWords(d.client()).join(", ")));
                QVERIFY(!f.state.codeValid);
                QCOMPARE(QString::fromStdString(f.state.codeCombination), earlier);
                click(d.Button2);
            });
        const QString current = accepted.isEmpty() ? earlier : accepted;
        QCOMPARE(f.state.codeValid, !accepted.isEmpty());
        QCOMPARE(QString::fromStdString(f.state.codeCombination), current);
        QCOMPARE(f.Work->Label1->text(), Current + current);
        QVERIFY(f.Work->Button2->isEnabled());
        QVERIFY(f.Work->Button3->isEnabled());
        QCOMPARE(d.Edit1->text(), text);
        if (accepted.isEmpty())
            return;
        QCOMPARE(d.Label1->text(), QString());
        QCOMPARE(d.Label2->text(), Prompt);
    });
}

// A rejected text after an accepted one: the polarity and value windows
// still explain the accepted one.
void TestWalkthrough::rejectedTextKeepsTheExplainedCombination() {
    Walkthrough f;
    f.inTheory([&] {
        f.enter(QStringLiteral("11011000"));
        f.enter(QStringLiteral("0000111a"));
        QVERIFY(f.Work->Button2->isEnabled());
        QVERIFY(f.Work->Button3->isEnabled());
        during(
            *f.Polar, [&] { click(f.Work->Button2); },
            [&] {
                shows(f.Polar->Label7, QStringLiteral("Ваша комбинация: 11011000"));
                click(f.Polar->BitBtn2);
            });
        f.inValue([&] {
            click(f.Value2->BitBtn1);
            verifyPage(*f.Value2, caseOf(QStringLiteral("11011000")), 1);
        });
    });
}

// "Дальше" pressed by keys moves the focus in one step onto the next stage's
// "Дальше" (the last stage itself on stage 4): the focus never passes through
// another control on its way, which a screen reader would speak, as it
// would if the page that held it hid first.
void TestWalkthrough::stageFocusGoesStraightOn() {
    Walkthrough f;
    TValue2 &w = *f.Value2;
    f.inTheory([&] {
        f.enter(QStringLiteral("11011000"));
        f.inValue([&] {
            QList<QPair<QWidget *, QWidget *>> moves;
            const QMetaObject::Connection watch =
                connect(qApp, &QApplication::focusChanged, qApp,
                        [&moves](QWidget *old, QWidget *now) { moves.append(qMakePair(old, now)); });
            const std::array<QWidget *, 5> onStage{w.BitBtn1, w.BitBtn2, w.BitBtn3, w.BitBtn4, w.Panel6};
            for (std::size_t stage = 0; stage < 4; ++stage) {
                QCOMPARE(QApplication::focusWidget(), onStage[stage]);
                moves.clear();
                QTest::keyClick(onStage[stage], Qt::Key_Space);
                QCOMPARE(stageShown(w), static_cast<int>(stage) + 1);
                const QList<QPair<QWidget *, QWidget *>> straight{{onStage[stage], onStage[stage + 1]}};
                QCOMPARE(moves, straight);
            }
            disconnect(watch);
        });
    });
}

// The dialog has no handler of its own on showing: each showing starts
// with the text, the messages and the focus the last one left, and the
// prompt does not come back once a text has been rejected. The edit box
// keeps the spaces of an accepted text; Tab goes round its controls.
void TestWalkthrough::dialogKeepsItsState() {
    Walkthrough f;
    TInp &d = *f.Inp;
    auto open = [&] {
        click(f.Work->Button1);
    };
    f.inTheory([&] {
        during(d, open, [&] {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Edit1));
            QCOMPARE(d.Label1->text(), QString());
            QCOMPARE(d.Label2->text(), Prompt);
            type(QStringLiteral("1101100"));
            click(d.Button1);
            QCOMPARE(d.Label1->text(), LengthMessage);
            QCOMPARE(d.Label2->text(), Again);
            replaceText(d.Edit1, QStringLiteral("  11011000 "));
            click(d.Button1);
        });
        QCOMPARE(QString::fromStdString(f.state.codeCombination), QStringLiteral("11011000"));
        QCOMPARE(f.Work->Label1->text(), Current + QStringLiteral("11011000"));
        during(d, open, [&] {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Button1));
            QCOMPARE(d.Edit1->text(), QStringLiteral("  11011000 "));
            QCOMPARE(QAccessible::queryAccessibleInterface(d.Edit1)->text(QAccessible::Value),
                     QStringLiteral("  11011000 "));
            QCOMPARE(d.Label1->text(), LengthMessage);
            QCOMPARE(d.Label2->text(), Again);
            click(d.Button2);
        });
        QVERIFY(f.state.codeValid);
        during(d, open, [&] {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Button2));
            click(d.Edit1);
            d.close();
        });
        during(d, open, [&] {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Edit1));
            QCOMPARE(d.Label1->text(), LengthMessage);
            QCOMPARE(d.Label2->text(), Again);
            for (QWidget *expected : std::initializer_list<QWidget *>{d.Button2, d.Button1, d.Edit1}) {
                press(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), expected);
            }
            click(d.Button2);
        });
        QCOMPARE(d.activationCount(), 4);
    });
}

// Neither button is a default or cancel button: Enter, the keypad's
// Enter and Esc in the edit box press nothing and close nothing.
void TestWalkthrough::enterAndEscPressNothing() {
    Walkthrough f;
    TInp &d = *f.Inp;
    f.inTheory([&] {
        during(
            d, [&] { click(f.Work->Button1); },
            [&] {
                type(QStringLiteral("11011000"));
                QSignalSpy proceed(d.Button1, &QPushButton::clicked);
                QSignalSpy cancel(d.Button2, &QPushButton::clicked);
                press(Qt::Key_Return);
                press(Qt::Key_Enter, Qt::KeypadModifier);
                press(Qt::Key_Escape);
                QCOMPARE(proceed.count(), 0);
                QCOMPARE(cancel.count(), 0);
                QVERIFY(d.isVisible());
                QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&d));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Edit1));
                QCOMPARE(d.Edit1->text(), QStringLiteral("11011000"));
                QCOMPARE(d.Label2->text(), Prompt);
                QVERIFY(!f.state.codeValid);
                QVERIFY(f.state.codeCombination.empty());
                click(d.Button2);
            });
        QCOMPARE(f.Work->Label1->text(), NotEntered);
        QVERIFY(!f.Work->Button2->isEnabled());
    });
}

// ---- The polarity window ---------------------------------------------------

void TestWalkthrough::polarity_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("conclusion");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("11011000") << "11011000" << Positive << false;
    QTest::newRow("01111111") << "01111111" << Negative << true;
    QTest::newRow("00001111") << "00001111" << Negative << false;
    QTest::newRow("11111111") << "11111111" << Positive << true;
    QTest::newRow("00000000") << "00000000" << Negative << true;
    QTest::newRow("10100001") << "10100001" << Positive << false;
    QTest::newRow("11000000") << "11000000" << Positive << true;
}

// The window names the combination and concludes from its first symbol;
// "Продолжить" and the close box return to the theory window.
void TestWalkthrough::polarity() {
    QFETCH(QString, code);
    QFETCH(QString, conclusion);
    QFETCH(bool, closeBox);
    Walkthrough f;
    TPolar &p = *f.Polar;
    f.inTheory([&] {
        f.enter(code);
        during(
            p, [&] { click(f.Work->Button2); },
            [&] {
                shows(p.Label7, QStringLiteral("Ваша комбинация: ") + code);
                shows(p.Label1, conclusion);
                shows(p.Label6, QStringLiteral("Т.к первый символ в Вашей комбинации"));
                QVERIFY(insidePanel(p.Label7));
                QVERIFY(insidePanel(p.Label1));
                QVERIFY2(coveredWords(p.Panel1).isEmpty(), qPrintable(coveredWords(p.Panel1).join(", ")));
                if (closeBox)
                    p.close();
                else
                    click(p.BitBtn2);
            });
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(f.Work));
        QTRY_VERIFY(f.Work->isActiveWindow());
        QCOMPARE(f.Work->Label1->text(), Current + code);
    });
}

// Each showing reflects the combination current at that moment.
void TestWalkthrough::polarityFollowsTheCurrentCombination() {
    Walkthrough f;
    TPolar &p = *f.Polar;
    f.inTheory([&] {
        for (const auto &shown : {std::pair{QStringLiteral("10000000"), Positive},
                                  std::pair{QStringLiteral("00000000"), Negative}}) {
            f.enter(shown.first);
            during(
                p, [&] { click(f.Work->Button2); },
                [&] {
                    shows(p.Label7, QStringLiteral("Ваша комбинация: ") + shown.first);
                    shows(p.Label1, shown.second);
                    click(p.BitBtn2);
                });
        }
    });
    QCOMPARE(p.activationCount(), 2);
}

// ---- The value window and its chart ------------------------------------------

void TestWalkthrough::walkthroughShowsTheDerivation_data() {
    addCaseRows();
}

// From the introduction through the four stages by "Дальше": each page
// alone on view with the numbers of the combination, the chart growing
// on entering stage 1 and stage 4 only.
void TestWalkthrough::walkthroughShowsTheDerivation() {
    QFETCH(int, index);
    const Case &c = cases()[index];
    Walkthrough f;
    TValue2 &w = *f.Value2;
    f.inTheory([&] {
        f.enter(c.code);
        f.inValue([&] {
            QCOMPARE(w.activationCount(), 1);
            walk(w, 0, 4, [&](int stage) {
                verifyPage(w, c, stage);
                verifyChart(w, c, stage);
            });
        });
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(f.Work));
    });
}

void TestWalkthrough::chartIsDrawnAsPlaced_data() {
    addCaseRows();
}

// What the frame shows: the navy base bar on the axis, the dotted
// outline of the segment's range above it, the maroon bar of exactly
// its height and nothing maroon else, the numbers beside them. Segment 0
// shows nothing before stage 4, and then its maroon bar on the axis. A
// bar on the axis stands on the first row the picture draws it on.
void TestWalkthrough::chartIsDrawnAsPlaced() {
    QFETCH(int, index);
    const Case &c = cases()[index];
    Walkthrough f;
    TValue2 &w = *f.Value2;
    const QColor navy = colors::Navy;
    const QColor teal = colors::Teal;
    const QColor maroon = colors::Maroon;
    auto notTeal = [&](QColor px) {
        return px != teal;
    };
    f.inTheory([&] {
        f.enter(c.code);
        f.inValue([&] {
            // Only the picture shows in the frame, from its column 0 and row 16.
            const ChartPicture intro(w);
            QCOMPARE(intro.image,
                     pictures::chartAxes().convertToFormat(QImage::Format_RGB32).copy(0, 16, 225, 193));
            QCOMPARE(intro.count(maroon), 0);
            QVERIFY(!intro.any(QRect(88, 40, 41, 140), [&](QColor px) { return px == navy; }));
            walk(w, 0, 4, [&](int stage) {
                if (stage != 1 && stage != 4)
                    return;
                const ChartPicture chart(w);
                if (stage == 1 && c.segment0()) {
                    QCOMPARE(chart.image, intro.image);
                    return;
                }
                if (!c.segment0()) {
                    QVERIFY(chart.all(QRect(88, 110, 41, 70), navy));
                    standsOnTheAxis(w, w.Shape1);
                }
                QVERIFY(chart.any(QRect(16, 104, 26, 13), notTeal) == !c.segment0());
                const std::optional<QPoint> covered = chart.axesCovered(w);
                QVERIFY2(!covered, qPrintable(QStringLiteral("stage %1: axes covered at %2, %3")
                                                  .arg(stage)
                                                  .arg(covered.value_or(QPoint()).x())
                                                  .arg(covered.value_or(QPoint()).y())));
                // The vertical axis on columns 48 to 50, the time axis on rows 179 to 181.
                for (const forms::Label *l : {w.Label3, w.Label53, w.Label54})
                    if (!l->text().isEmpty() && !(l == w.Label54 && c.segment0())) {
                        QVERIFY2(l->geometry().right() < 48 || l->x() > 50, qPrintable(l->objectName()));
                        QVERIFY2(l->geometry().bottom() < 179, qPrintable(l->objectName()));
                    }
                if (stage == 1) {
                    QVERIFY(chart.all(QRect(89, 41, 39, 69), teal));
                    QVERIFY(chart.any(QRect(88, 41, 1, 69), [&](QColor px) { return px == navy; }));
                    QVERIFY(chart.any(QRect(88, 41, 1, 69), [&](QColor px) { return px == teal; }));
                    QVERIFY(chart.any(QRect(16, 32, 26, 13), notTeal));
                    QCOMPARE(chart.count(maroon), 0);
                    return;
                }
                QCOMPARE(chart.count(maroon), 41 * c.barHeight);
                if (c.barHeight > 0)
                    QVERIFY(chart.all(c.sum, maroon));
                if (c.segment0() && c.barHeight > 0)
                    standsOnTheAxis(w, w.Shape3);
                const int outlineEnd = std::min(c.sum.top(), 110);
                QVERIFY(chart.all(QRect(88, 40, 41, outlineEnd - 40), teal));
                QVERIFY(!chart.any(QRect(16, 32, 26, 13), notTeal));
                QVERIFY(chart.any(QRect(w.Label54->geometry()), [](QColor px) { return px.red() > 0x40; }));
            });
        });
    });
}

// Every combination, from the font metrics of the faces in use: the
// numbers sit in the gaps their sentences leave (the base and upper
// bound in Label13's, ">>" in Label23's) and cover no word of any
// label; the filled texts, the formula included, stay inside their
// panels; the chart's numbers stay beside the axis and the bars.
void TestWalkthrough::everyCombinationFits() {
    Walkthrough f;
    TValue2 &w = *f.Value2;
    const std::array<forms::Panel *, 4> stages{w.Panel3, w.Panel4, w.Panel5, w.Panel6};
    const QList<const QWidget *> filled{w.Label8,  w.Label9,  w.Label10, w.Label12, w.Label14, w.Label15,
                                        w.Label16, w.Label26, w.Label27, w.Label34, w.Label35, w.Label36,
                                        w.Label37, w.Label38, w.Label39, w.Label40, w.Label41, w.Label51};
    // The activation handler is run here without the showing that comes
    // before it, so the window is prepared as that would prepare it.
    w.prepare();
    QVERIFY(sitsIn(w.Button5, gapAfter(w.Label23, QStringLiteral(":"))));
    int widestFormula = 0;
    for (int n = 0; n < 256; ++n) {
        const QString code = QString::number(n, 2).rightJustified(8, QLatin1Char('0'));
        f.state.codeCombination = code.toStdString();
        w.Form();
        for (const forms::Panel *p : stages) {
            const QStringList covered = coveredWords(p);
            QVERIFY2(covered.isEmpty(), qPrintable(code + QStringLiteral(": ") + covered.join(", ")));
        }
        QVERIFY2(sitsIn(w.Label14, gapAfter(w.Label13, QStringLiteral("между"))), qPrintable(code));
        QVERIFY2(sitsIn(w.Label15, gapAfter(w.Label13, QStringLiteral("и"))), qPrintable(code));
        for (const QWidget *l : filled)
            QVERIFY2(insidePanel(l),
                     qPrintable(code + QStringLiteral(": ") + qobject_cast<const QLabel *>(l)->text()));
        widestFormula = std::max(widestFormula, w.Label51->width());
        // The panel's text below the formula starts at row 104.
        QVERIFY(w.Label51->y() + w.Label51->height() <= w.Label55->y());

        w.showBase();
        // The vertical axis lies on Panel2's columns 48 to 50.
        if (w.derivation().segment.segmentCode != "000") {
            QVERIFY2(w.Label3->x() + w.Label3->width() <= 48, qPrintable(code));
            QVERIFY2(w.Label53->x() + w.Label53->width() <= 48, qPrintable(code));
        }
        w.showSum();
        QVERIFY2(w.Label54->x() >= 51 && w.Label54->x() + w.Label54->width() <= 88, qPrintable(code));
    }
    QVERIFY(widestFormula > 300);
}

// A number that fills a gap in a sentence, and the ">>" button, stand
// clear of the words on each side, whatever the combination: at least 3
// blank pixels, so that «между» and «1024» never run together.
void TestWalkthrough::numbersInGapsStandClear() {
    Walkthrough f;
    TValue2 &w = *f.Value2;
    f.state.codeCombination = "11011000";
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Form();
    w.Panel1->hide();
    w.Panel4->show();
    QStringList tooClose;
    const auto [beforeButton, afterButton] = blankBeside(w.Button5, w.Label23);
    if (beforeButton < 3 || afterButton < 3)
        tooClose << QStringLiteral(">>: %1 and %2").arg(beforeButton).arg(afterButton);
    for (int n = 0; n < 256; ++n) {
        const QString code = QString::number(n, 2).rightJustified(8, QLatin1Char('0'));
        f.state.codeCombination = code.toStdString();
        w.Form();
        w.Panel1->hide();
        w.Panel3->show();
        for (const forms::Label *number : {w.Label14, w.Label15}) {
            const auto [before, after] = blankBeside(number, w.Label13);
            if (before < 3 || after < 3)
                tooClose
                    << QStringLiteral("%1 «%2»: %3 and %4").arg(code, number->text()).arg(before).arg(after);
        }
    }
    w.close();
    QVERIFY2(tooClose.isEmpty(), qPrintable(tooClose.join(QStringLiteral("; "))));
}

// The value axis's arrowhead shows whole in every combination and at every
// stage: no number the chart places over the picture (opaque, in the
// ground's teal) covers any of its pixels, and each shows in the axis's
// colour in the frame, inside what the frame shows of the picture.
void TestWalkthrough::arrowheadStandsClearOfTheNumbers() {
    const QImage axes = pictures::chartAxes().convertToFormat(QImage::Format_RGB32);
    const QRgb axisColour = qRgb(0x00, 0x40, 0x40);
    // The value axis with its arrowhead: what the picture draws in the
    // axis's colour above the time axis and left of the time axis's own
    // arrowhead; in Panel2's coordinates.
    QList<QPoint> arrowhead;
    const QRect &time = pictures::chart::TimeAxis;
    for (int y = 0; y < time.top(); ++y)
        for (int x = 0; x < time.center().x(); ++x)
            if (axes.pixel(x, y) == axisColour)
                arrowhead << pictures::chart::AxesPlace + QPoint(x, y);
    // The axis alone is three columns of some 150 rows.
    QVERIFY(arrowhead.size() > qsizetype(450));

    Walkthrough f;
    TValue2 &w = *f.Value2;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList covered;
    for (int n = 0; n < 256 && covered.size() < 20; ++n) {
        const QString code = QString::number(n, 2).rightJustified(8, QLatin1Char('0'));
        f.state.codeCombination = code.toStdString();
        w.Form();
        const std::array<std::function<void()>, 5> toStage{
            [] {}, [&] { w.BitBtn1Click(); }, [&] { w.BitBtn2Click(); }, [&] { w.BitBtn3Click(); },
            [&] {
                w.BitBtn4Click();
            }};
        for (int stage = 0; stage <= 4; ++stage) {
            toStage[static_cast<std::size_t>(stage)]();
            QCOMPARE(stageShown(w), stage);
            const ChartPicture chart(w);
            for (const QPoint &px : arrowhead) {
                QString under;
                for (const forms::Label *l : {w.Label3, w.Label53, w.Label54})
                    if (l->isVisible() && !l->text().isEmpty() && l->geometry().contains(px))
                        under = QStringLiteral(" under «%1»").arg(l->text());
                const QRect shown = w.Panel7->rect().translated(-w.Panel2->pos());
                if (!under.isEmpty() || !shown.contains(px) || chart.at(px.x(), px.y()).rgb() != axisColour) {
                    covered << QStringLiteral("%1 stage %2: (%3, %4)%5")
                                   .arg(code)
                                   .arg(stage)
                                   .arg(px.x())
                                   .arg(px.y())
                                   .arg(under);
                    break;
                }
            }
        }
    }
    w.close();
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
}

void TestWalkthrough::tableFromStageTwo_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("OK") << false;
    QTest::newRow("close box") << true;
}

// ">>" shows the table over stage 2, which takes no input meanwhile;
// "OK" or the close box returns to stage 2 exactly as it was, without
// a new activation, and the walkthrough goes on from there. A second
// showing opens where the first was left.
void TestWalkthrough::tableFromStageTwo() {
    QFETCH(bool, closeBox);
    const Case &c = caseOf(QStringLiteral("11011000"));
    Walkthrough f;
    TValue2 &w = *f.Value2;
    TTable &t = *f.Table;
    f.inTheory([&] {
        f.enter(c.code);
        f.inValue([&] {
            walk(w, 0, 2, [](int) {});
            const ChartState chart = chartOf(w);
            QPoint movedTo;
            during(
                t, [&] { click(w.Button5); },
                [&] {
                    QCOMPARE(stageShown(w), 2);
                    click(w.BitBtn3);
                    QCOMPARE(stageShown(w), 2);
                    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&t));
                    movedTo = t.pos() + QPoint(-20, 15);
                    t.move(movedTo);
                    if (closeBox)
                        t.close();
                    else
                        click(t.Button1);
                });
            QCOMPARE(w.activationCount(), 1);
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&w));
            QTRY_VERIFY(w.isActiveWindow());
            verifyPage(w, c, 2);
            verifyChart(w, c, 2);
            QVERIFY(chartOf(w) == chart);
            during(
                t, [&] { click(w.Button5); },
                [&] {
                    QCOMPARE(t.pos(), movedTo);
                    click(t.Button1);
                });
            walk(w, 2, 4, [&](int stage) { verifyPage(w, c, stage); });
        });
    });
    QCOMPARE(t.activationCount(), 2);
}

void TestWalkthrough::reopeningStartsAgain_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("next");
    QTest::newRow("introduction, close box") << 0 << true << "11011000";
    QTest::newRow("stage 1, Выход, segment 0 next") << 1 << false << "00001111";
    QTest::newRow("stage 2, close box, same") << 2 << true << "11011000";
    QTest::newRow("stage 2, Выход, segment 0 next") << 2 << false << "00000000";
    QTest::newRow("stage 3, close box, segment 0 next") << 3 << true << "00001111";
    QTest::newRow("stage 4, Выход, another") << 4 << false << "11111111";
    QTest::newRow("stage 4, close box, bar of 0") << 4 << true << "11000000";
}

// "Выход" and the close box end the showing at any stage; the next one
// starts at the introduction with an empty chart and the numbers of the
// combination then current, everywhere.
void TestWalkthrough::reopeningStartsAgain() {
    QFETCH(int, stage);
    QFETCH(bool, closeBox);
    QFETCH(QString, next);
    const Case &first = caseOf(QStringLiteral("11011000"));
    const Case &second = caseOf(next);
    Walkthrough f;
    TValue2 &w = *f.Value2;
    f.inTheory([&] {
        f.enter(first.code);
        f.inValue([&] {
            walk(w, 0, stage, [](int) {});
            if (closeBox)
                w.close();
            else
                click(w.BitBtn5);
        });
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(f.Work));
        if (next != first.code)
            f.enter(next);
        f.inValue([&] {
            QCOMPARE(w.activationCount(), 2);
            walk(w, 0, 4, [&](int s) {
                verifyPage(w, second, s);
                verifyChart(w, second, s);
            });
        });
    });
}

QTEST_MAIN(TestWalkthrough)
#include "tst_walkthrough.moc"
