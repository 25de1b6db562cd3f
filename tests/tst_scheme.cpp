// The scheme window: its controls and diagram, the block texts, the scheme
// reset, and the guided run followed tick by tick. The window is opened as
// the main window opens it, the student clicks the real buttons, and the
// animation timer's ticks are fired on purpose (the timer itself is stopped
// in these tests, except in the one real-time check).

#include "forms/Application.h"
#include "forms/Fonts.h"
#include "pictures/Diagram.h"
#include "pictures/Icons.h"
#include "scheme/Shema.h"
#include "support/Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// Copies each view into an owning QString, so a list does not depend on the lifetime of the
// literals it was built from. An empty literal becomes an empty entry, which stands for a blank
// line in the memo.
QStringList texts(std::initializer_list<QStringView> lines) {
    QStringList result;
    for (QStringView line : lines)
        result << line.toString();
    return result;
}

// --- The texts, exactly as the student reads them --------------------------

const QString separator = QStringLiteral("                                 ***");
// The nine leading blanks and the double blanks between the letters are part of the text. With
// eleven letters and the colon that makes 43 characters, the length memoLinesFitItsWidth checks.
const QString heading = QStringLiteral("         К  О  М  М  Е  Н  Т  А  Р  И  Й  :");

// Each entry is one line of the memo, broken by hand. The comparisons are literal, so a line
// break, a hyphen, a trailing blank or a spelling changed in the window has to be changed here as
// well.
const QStringList converterText = texts({
    u"Назначение преобразователя последо-",
    u"вательного кода в параллельный - рас-",
    u"пределение импульсов, поступающих",
    u"на вход декодера с соответствии с их",
    u"номерами по соответствующим выхо-",
    u"дам преобразователя:",
    u"  первый импульс - на первый выход,",
    u"  второй импульс - на второй выход,",
    u"  третий импульс - на третий выход",
    u"и так далее - все 8 импульсов в кодо-",
    u"вой комбинации",
});
const QStringList registerText = texts({
    u"Назначение регистра памяти - удер-",
    u"живать всю комбинацию на своих вы-",
    u"ходах в течение всего времени обра-",
    u"ботки комбинации. Это время равно",
    u"                      Тобр = 6Т, ",
    u"что примеро равно 3мкс.",
    u"Именно столько требуется для получе-",
    u"ния требуемой длительности отсчетов",
    u"выходного АИМ сигнала.",
});
// The empty entry in the middle is a real blank line before the table of segments, so the text
// counts twenty lines. The columns of the table are lined up with blanks alone, and these are
// compared too.
const QStringList expanderText = texts({
    u"Экспандер имеет 12 выходов, 11 из",
    u"которых соответствуют каждому из",
    u"эталонных сигналов:",
    u"               1, 2, 4, 8,   ...   1024.",
    u"12-й выход управляет дополнительным",
    u"корректирующим эталонным сигналом,",
    u"уменьшающимм методическую погреш-",
    u"ность квантования:",
    u"",
    u"   Номер сегмента  Сигнал коррекции ",
    u"               7                             32",
    u"               6                             16",
    u"               5                              8",
    u"               4                              4",
    u"               3                              2",
    u"               2                              1",
    u"               1                             0.5",
    u"               0                             0.5",
    u"Потенциалы этих 12ти выходов управ-",
    u"ляют разрядами ФЭС.",
});
const QStringList selectionLogicText = texts({
    u"Сигналы с выхода экспандера, управ-",
    u"ляющие разрядами ФЭС проходят че-",
    u"рез схему выбора, которая по первому ",
    u"разряду кодовой комбинации опреде-",
    u"ляет на какой из ФЭС эти сигналы",
    u"должны поступить",
});
// One text serves both ФЭС buttons, which also share one pending flag. Whichever of the two is
// clicked first writes it, and the other then adds nothing.
const QStringList formersText = texts({
    u"ФЭС - формирователь эталонных сиг-",
    u"налов, схемы ФЭС 1 и ФЭС 2 идентич-",
    u"ны. Если первый символ кодовой ком-",
    u"бинации равен 1, то задействован",
    u"ФЭС 1; если 0, то - ФЭС 2.",
    u"Полярности выходных сигналов с ФЭС",
    u"одинаковы.",
});
const QStringList amplifierText = texts({
    u"Усилитель имеет 2 входа:",
    u"   прямой - сигнал с ФЭС передается ",
    u"   без изменения полярности,",
    u"   инверсный - сигнал \"переворачи-",
    u"   вается\".",
    u"Таким образом на выходе усилителя",
    u"получается биполярный АИМ-2 сигнал,",
    u"Отсчет выходного сигнала подается",
    u"затем на ФНЧ соответствующего ка-",
    u"нального приемника в течение дли-",
    u"тельности импульса, управляющего",
    u"селектором N-го канала.",
});

// The four stage texts are compared through withOpening, which puts the heading in front. They do
// not carry it themselves.
const QStringList stage1Commentary = texts({
    u"Сейчас происходит прием кодовой ком-",
    u"бинации. Преобразователь последова-",
    u"тельного кода в параллельный рас-",
    u"пределяет приходящие импульсы по",
    u"соответствующим выходам. Эти им-",
    u"пульсы приходят в регистр памяти и",
    u"запоминаются  (принцип работы триг-",
    u"гера).",
});
// The symbols named here are written with the Cyrillic а (U+0430).
const QStringList stage2Commentary = texts({
    u"Пришедшие импульсы \u04302 ... \u04308 пос-", // \u takes exactly four digits
    u"тупают в экспандер, где формируются ",
    u"сигналы для управления ФЭС, \u0430 им-",
    u"пульс \u04301 управляет схемой выбора,",
    u"которая направляет их на ФЭС 1",
    u"или ФЭС 2. В зависимости от этого",
    u"на выходе усилителя будет соответс-",
    u"твующая полярность выходного сиг-",
    u"нала.",
});
const QStringList stage3Commentary = texts({
    u"В блоке ФЭС происходит формиро-",
    u"вание АИМ-2 сигнала, который за-",
    u"тем поступает на соответствующий",
    u"вход усилителя.",
    u"",
    u"В Н И М А Н И Е!",
    u"На выходе ФЭС формируется",
    u"ОДНОПОЛЯРНЫЙ сигнал!",
});
// The two variants for stage 4 differ in the ФЭС number, in the input and in the resulting
// polarity. The third line, index 2, is the one that names the ФЭС.
const QStringList stage4Positive = texts({
    u"Усилитель имеет 2 входа - инвер-",
    u"тирующий и неинвертирующий.",
    u"В данном случае сигнал с ФЭС-1",
    u"поступает на инвертирующий вход,",
    u"т.к. он в схеме ФЭС формируется с",
    u"обратной полярностью, поэтому на ",
    u"выходе получаем сигнал с положитель-",
    u"ной полярностью.",
});
// The negative sample leaves ФЭС 2, so this variant names ФЭС-2.
const QStringList stage4Negative = texts({
    u"Усилитель имеет 2 входа - инвер-",
    u"тирующий и неинвертирующий.",
    u"В данном случае сигнал с ФЭС-2",
    u"поступает на неинвертирующий вход,",
    u"т.к. он в схеме ФЭС формируется с",
    u"обратной полярностью, поэтому на ",
    u"выходе получаем сигнал с отрицатель-",
    u"ной полярностью.",
});

// The memo after a press in run mode: a blank line, the heading, a blank line and the stage's
// text. It is compared with the whole memo, so a press that appended to the previous commentary
// instead of replacing it would fail.
QStringList withOpening(const QStringList &lines) {
    return QStringList{QString(), heading, QString()} + lines;
}

// What one block click adds to the memo: a blank line, the separator and the text, the first click
// included. Block texts accumulate, so tests join several of these lists in click order.
QStringList afterSeparator(const QStringList &lines) {
    return QStringList{QString(), separator} + lines;
}

// The three prompts are the texts of Label1 in its three modes. The reset brings back the first,
// Button2 sets the second and Button3 the third.
const QString modeChoicePrompt = QStringLiteral("Нажмите на кнопку и получите информацию");
const QString blockInfoPrompt = QStringLiteral("Чтобы узнать о любом блоке схемы, нажмите на него");
const QString runPrompt = QStringLiteral("Следите за работой и читайте комментарий");

// --- Looking at the window -------------------------------------------------

// Where a label stands, and whether it is hidden.
QString at(const QWidget *label) {
    // Uses isHidden(), the label's own flag, rather than isVisible(), which is false for every
    // child of a closed window. That lets closingMidMotion read positions between two showings.
    // Code symbol a1 after the creation reset gives "45,346 hidden".
    return QStringLiteral("%1,%2%3")
        .arg(label->x())
        .arg(label->y())
        .arg(label->isHidden() ? QStringLiteral(" hidden") : QString());
}

// In numeric order, so index 0 is a1. Tests of the expand motion remove that first entry to get
// the group a2 to a8, which rises together while a1 waits.
QList<forms::Label *> codeSymbols(const TShem &w) {
    return {w.a1, w.a2, w.a3, w.a4, w.a5, w.a6, w.a7, w.a8};
}
QList<forms::Label *> expanderOutputs(const TShem &w) {
    // Numeric order, for reading positions. It is not the stacking order, which
    // stackingHidesTheLabelsAtFirst spells out on its own.
    return {w.b1, w.b2, w.b3, w.b4, w.b5, w.b6, w.b7, w.b8, w.b9, w.b10, w.b11, w.b12};
}
// The labels are returned as plain widgets, because the tests need only their place and their
// hidden flag. The order fixes the order of the entries in scene().
QList<QWidget *> movingLabels(const TShem &w) {
    QList<QWidget *> all;
    for (forms::Label *l : codeSymbols(w))
        all << l;
    for (forms::Label *l : expanderOutputs(w))
        all << l;
    all << w.Direction << w.Sygnal << w.Output;
    return all;
}
// The order matters: blockText derives a button's name from its index plus 2, and the stacking and
// tab order tests expect exactly this sequence.
QList<forms::Button *> blockButtons(const TShem &w) {
    return {w.BitBtn2, w.BitBtn3, w.BitBtn4, w.BitBtn5, w.BitBtn6, w.BitBtn7, w.BitBtn8};
}

// The common top of a group of labels, or "mixed".
QString topOf(const QList<forms::Label *> &group) {
    // Compares each label with the first one of the group, which must not be empty. A group that
    // fell out of step yields "mixed", a word no expected line contains, so the tick at which it
    // happened shows up in the film.
    for (forms::Label *l : group)
        if (l->y() != group.first()->y())
            return QStringLiteral("mixed");
    return QString::number(group.first()->y());
}

// Turns the whole run state into one line of text, so that a failed comparison prints every field
// at once and the state can take part in scene().
QString describe(const SchemeRunState &s) {
    QString pending;
    for (bool p : s.infoPending)
        pending += p ? u'1' : u'0';
    // arg() fills the lowest numbered marker still left, so the calls must stay in the order of
    // the numbers. The four motions are printed side by side: "1000" means that just the receive
    // motion is on.
    return QStringLiteral("pending %1 motions %2%3%4%5 bit %6,%7 bRow %8 direction %9 signal %10,%11 "
                          "bitIndex %12 output %13 nextStage %14 shift %15,%16")
        .arg(pending)
        .arg(int(s.receiving))
        .arg(int(s.expanding))
        .arg(int(s.forming))
        .arg(int(s.outputting))
        .arg(s.bitX)
        .arg(s.bitY)
        .arg(s.bRowY)
        .arg(s.directionY)
        .arg(s.signalX)
        .arg(s.signalY)
        .arg(s.bitIndex)
        .arg(s.outputX)
        .arg(s.nextStage)
        .arg(s.shiftX)
        .arg(s.shiftY);
}

// Everything of the window that a tick or a press could change.
QString scene(const TShem &w) {
    // Joins positions, captions, memo, panel states and run state into one string. Tests take it
    // before and after an action that should have no effect and compare the two.
    QStringList parts;
    for (QWidget *l : movingLabels(w))
        parts << at(l);
    // The memo's lines are joined with a bar, so a line break that moved changes the string even
    // when the words stay the same.
    parts << w.Button1->text() << w.Label1->text() << w.mmOutput->lines().join(u'|')
          << QStringLiteral("blocks %1 run %2 modes %3")
                 .arg(int(w.Panel1->isEnabled()))
                 .arg(int(!w.Panel2->isHidden()))
                 .arg(int(!w.Panel3->isHidden()))
          << describe(w.runState());
    return parts.join(QStringLiteral("; "));
}

// The interface belongs to Qt's accessibility cache, so callers keep the pointer for a while but
// do not delete it.
QAccessibleInterface *accessible(QWidget *w) {
    return QAccessible::queryAccessibleInterface(w);
}

// The diagram at ratio 1, read in the diagram panel's coordinates.
QRgb diagramPixel(const QImage &diagram, int x, int y) {
    // Adds the shown region's corner, 150 and 128, to the panel coordinates: panel point 90,350 is
    // picture point 240,478. The mask drops the alpha byte, so the result can be compared with the
    // plain colours below.
    const QPoint origin = pictures::DecoderDiagramShownRegion.topLeft();
    return diagram.pixel(x + origin.x(), y + origin.y()) & 0xffffff;
}

// The three colours carry no alpha byte, matching what diagramPixel returns. A pixel read straight
// from an image has to be masked before it is compared with them.
constexpr QRgb teal = 0x008080;
constexpr QRgb gray = 0x808080;
constexpr QRgb navy = 0x000080;

// Ticks each motion takes until the next stage is armed, for a run in which
// nothing else is pressed: receive, expand, form (positive, negative), output.
constexpr int receiveTicks = 461;
// 14 ticks for the group a2 to a8, 21 more for the b-row, 34 for a1, 16 for Direction and one that
// arms the next stage: 86.
constexpr int expandTicks = 86;
// Positive takes 20 steps up, 59 to the right and one tick that arms the next stage. Negative has
// a lower target and a column nearer the amplifier: 14 up, 14 right and one more, 29 in all.
constexpr int formTicksPositive = 80;
constexpr int formTicksNegative = 29;
// 17 steps of 3 pixels take Output from 438 to 489, and one more tick arms the fifth stage.
constexpr int outputTicks = 18;

// The scheme window with its icon and diagram, made and reset as at start-up.
std::unique_ptr<TShem> makeScheme() {
    // runCreation() has to follow the constructor before the window is used: it performs the first
    // reset, which puts "Начать" on Button1 and empties the memo. The animation timer is running
    // when this returns.
    auto w = std::make_unique<TShem>(pictures::windowIcon(pictures::IconKind::CircuitBoard),
                                     pictures::decoderDiagram());
    w->runCreation();
    return w;
}

} // namespace

// Qt Test calls the private slots in order and runs init() and cleanup() around each test
// function, and around each row of a data table, so no test sees the labels or flags another one
// left. A test passes its actions to open(), works the window through click(), press() and
// choose(), and moves the animation with tick(). Positions are mostly recorded tick by tick in a
// list called film and compared with a list computed beside it.
class TestScheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The window and its picture
    void windowSettings();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row and reads the columns with QFETCH. The column names and types in the two must agree.
    void controls_data();
    void controls();
    void stackingHidesTheLabelsAtFirst();
    void tabOrder();
    void diagramProbes_data();
    void diagramProbes();
    void diagramLines_data();
    void diagramLines();
    void diagramEmptyUnderPanelsAndOutside();
    void diagramBlocksCoveredByTheirButtons();
    void diagramShownInThePanel();
    void diagramAtDoubleRatio();

    // Modes, block texts and the reset
    void firstOpening();
    void blockText_data();
    void blockText();
    void blockTextsInClickOrderOncePerReset();
    void runModeEmptiesTheMemo();
    void resetScheme_data();
    void resetScheme();
    void dragOnTheDiagram();

    // The guided run
    void receiveMotion_data();
    void receiveMotion();
    void expandMotion_data();
    void expandMotion();
    void formMotion_data();
    void formMotion();
    void outputMotionAndFifthPress();
    void commentary_data();
    void commentary();
    void codeSymbolNames();
    void tickWithoutMotionChangesNothing_data();
    void tickWithoutMotionChangesNothing();
    void repeatedPressWhileReceiving();
    void repeatedPressWhileExpanding_data();
    void repeatedPressWhileExpanding();
    void repeatedPressWhileForming_data();
    void repeatedPressWhileForming();
    void repeatedPressWhileOutputting();
    void switchingPolarityMovesDirection();
    void polarityChosenAnywhereInItsBox();
    void switchingPolarityWhileSygnalMoves_data();
    void switchingPolarityWhileSygnalMoves();
    void secondRunInTheSameOpening();
    void closingMidMotion_data();
    void closingMidMotion();

    // Memo, screen readers, the real timer
    void memoLinesFitItsWidth();
    void accessibility();
    void timerTicksWhileHiddenAndUnderAnotherModal();

private:
    // Valid between init() and cleanup(), which create and destroy the window for each test row.
    TShem &w() { return *m_w; }
    // Shows the window modally, as "Схема" does, and lets the student act
    // inside that showing; "Выход" ends it unless the student closed it.
    void open(const std::function<void()> &student);
    void click(QWidget *control);
    // Gives ticks one after another without waiting. The tests read positions right after it
    // returns, so each tick's effect has to be complete by then.
    void tick(int count = 1);
    void press() { click(m_w->Button1); }
    // Selects a polarity on the run panel, which must be in view.
    void choose(bool negative);
    // From run mode: each press with its motion run to completion, for the
    // given number of stages.
    void runStages(int stages);
    // Owns the window. It stays alive while hidden between two open() calls of one test, which is
    // what the tests of reopening rely on.
    std::unique_ptr<TShem> m_w;
};

// Runs once, ahead of the first init(), so the forms layer is set up before a window is created.
// The cast yields an application because QTEST_MAIN creates a QApplication for a widgets test.
void TestScheme::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
}

void TestScheme::init() {
    // Created and reset as at start-up; the ticks are ours to give.
    m_w = makeScheme();
    // With the timer left running, real ticks would slip in between the counted ones whenever the
    // event loop runs, and no position could be predicted.
    m_w->Timer1->setEnabled(false);
}

void TestScheme::cleanup() {
    m_w.reset();
    // Override cursors form a stack that belongs to the application, not to the window. A test
    // that fails between the press and the release of a drag would otherwise hand its cursor to
    // the next test.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The showing blocks inside showModal(), so the student's actions are registered beforehand and
// run from within it. After it returns the window is hidden but not destroyed, and a test may open
// it again.
void TestScheme::open(const std::function<void()> &student) {
    bool ran = false;
    // A failing check in this function object leaves just the function object, not open() or the
    // test. The captured references stay valid because showModal() returns only after the showing
    // has ended.
    testing::onNextModal([&](QWidget *shown) {
        ran = true;
        QCOMPARE(shown, m_w.get());
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        student();
        // Some tests click "Выход" themselves, to close in the middle of a motion or to end one of
        // several showings. The window is then no longer visible and must not be clicked again.
        if (shown->isVisible())
            click(m_w->Button4);
    });
    m_w->showModal();
    // Without this check a showing that never called the student's actions would pass with nothing
    // tested.
    QVERIFY(ran);
    QVERIFY(m_w->isHidden());
}

void TestScheme::click(QWidget *control) {
    // A radio button is clicked over its indicator, at 7,8 for the options 17 pixels high; other
    // controls are clicked in their middle. That a click elsewhere in an option's box works too
    // has a test of its own.
    const QPoint point =
        qobject_cast<QRadioButton *>(control) ? QPoint(7, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, point);
}

void TestScheme::choose(bool negative) {
    forms::RadioButton *option = negative ? m_w->Negative : m_w->Positive;
    click(option);
    // Checks the choice at once. If the option took no click, because the run panel was out of
    // view for instance, the test would otherwise go on with the wrong polarity and fail much
    // later.
    QVERIFY(option->isChecked());
}

// Fires the stopped timer by hand. The count is exact, and 461 ticks take no 46 seconds of
// waiting.
void TestScheme::tick(int count) {
    for (int i = 0; i < count; ++i)
        m_w->Timer1->fire();
}

void TestScheme::runStages(int stages) {
    // The tick count of the third stage depends on the polarity, which is read once here. The
    // selection therefore has to be made before the call and stay as it is until it returns.
    const int form = m_w->Negative->isChecked() ? formTicksNegative : formTicksPositive;
    // Four entries, so at most four stages may be asked for; the fifth press is the reset and has
    // no motion. The list begins with the receive motion, so the call must start from stage 1.
    // runStages(2) presses and gives 461 ticks, then presses and gives 86, and leaves stage 3
    // armed. Zero does nothing.
    const int ticks[] = {receiveTicks, expandTicks, form, outputTicks};
    for (int stage = 0; stage < stages; ++stage) {
        press();
        tick(ticks[stage]);
    }
}

// --- The window and its picture ----------------------------------------------

void TestScheme::windowSettings() {
    QCOMPARE(w().windowTitle(), QStringLiteral("Структурная схема декодера ИКМ-30"));
    // The outer size includes the window frame. The client size checked further down, 644 by 432,
    // is 8 pixels narrower and 27 lower.
    QCOMPARE(w().outerSize(), QSize(652, 459));
    QCOMPARE(w().placement(), forms::Form::Placement::Fixed);
    QCOMPARE(w().color(), forms::colors::Teal);
    QCOMPARE(w().font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w().font().pixelSize(), 11);
    // Both images must have the same pixel format to compare equal, hence the conversion of what
    // the icon hands out.
    const QImage icon =
        w().windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(icon, pictures::iconImage(pictures::IconKind::CircuitBoard));
    // The controls reach x 637 and y 416: no scroll bars in the client area.
    QCOMPARE(w().designClientSize(), QSize(644, 432));
    // Goes through all descendants, helper widgets inside the controls included: none of them may
    // show a tool tip.
    for (QWidget *child : w().findChildren<QWidget *>())
        QVERIFY2(child->toolTip().isEmpty(), qPrintable(child->metaObject()->className()));
    open([&] {
        // Position and scroll bars are read during a showing. Before it, isVisible() would be
        // false for the scroll bars whatever the layout.
        QCOMPARE(w().pos(), QPoint(-5, -4));
        QVERIFY(!w().scrollArea()->horizontalScrollBar()->isVisible());
        QVERIFY(!w().scrollArea()->verticalScrollBar()->isVisible());
    });
}

void TestScheme::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("background");
    using namespace forms::colors;
    const QString ms = QStringLiteral("MS Sans Serif");
    // An invalid colour marks a row whose background is not checked; controls() tests for it with
    // isValid().
    const QColor none;
    // Labels sized to their text have an empty size here.
    QTest::newRow("Label1") << "Label1"
                            << "window" << QRect(208, 16, 0, 0) << modeChoicePrompt << "Courier New" << 12
                            << false << Yellow << Teal;
    QTest::newRow("Panel1") << "Panel1"
                            << "window" << QRect(128, 32, 510, 385) << "" << ms << 11 << false << windowText()
                            << none;
    // The negative offset shifts the picture so that its point 150,128 falls on the panel's
    // corner. The height fits exactly, 513 - 128 = 385, and the width reaches past the panel's 510
    // pixels and is clipped there.
    QTest::newRow("Image1") << "Image1"
                            << "Panel1" << QRect(-150, -128, 681, 513) << "" << ms << 11 << false
                            << windowText() << none;
    QTest::newRow("a1") << "a1"
                        << "Panel1" << QRect(45, 346, 20, 24) << "a1" << ms << 19 << false << Black << Yellow;
    // The code symbols stand 24 pixels apart in their starting row: 45 + 7 * 24 = 213 for a8.
    // receiveMotion uses the same rule for symbols that have not shown up yet.
    QTest::newRow("a8") << "a8"
                        << "Panel1" << QRect(213, 346, 20, 24) << "a8" << ms << 19 << false << Black
                        << Yellow;
    // The expander outputs are 24 pixels apart as well: 151 + 8 * 24 = 343 for b9 and 151 + 11 *
    // 24 = 415 for b12. From b10 on the labels are wider, 22 pixels instead of 15, for the second
    // digit.
    QTest::newRow("b1") << "b1"
                        << "Panel1" << QRect(151, 201, 15, 13) << "b1" << ms << 11 << true << Black << Lime;
    QTest::newRow("b9") << "b9"
                        << "Panel1" << QRect(343, 201, 15, 13) << "b9" << ms << 11 << true << Black << Lime;
    QTest::newRow("b10") << "b10"
                         << "Panel1" << QRect(367, 201, 22, 13) << "b10" << ms << 11 << true << Black << Lime;
    QTest::newRow("b12") << "b12"
                         << "Panel1" << QRect(415, 201, 22, 13) << "b12" << ms << 11 << true << Black << Lime;
    // The blanks before and after the caption belong to it and are compared.
    QTest::newRow("Direction") << "Direction"
                               << "Panel1" << QRect(183, 161, 100, 13)
                               << QStringLiteral("      b1 ... b12     ") << ms << 11 << true << Black
                               << Lime;
    QTest::newRow("Sygnal") << "Sygnal"
                            << "Panel1" << QRect(207, 81, 13, 20) << "X" << ms << 16 << true << Black << Red;
    QTest::newRow("Output") << "Output"
                            << "Panel1" << QRect(438, 30, 13, 20) << "X" << ms << 16 << true << Black << Blue;
    QTest::newRow("BitBtn2") << "BitBtn2"
                             << "Panel1" << QRect(159, 77, 113, 35) << "ФЭС 1" << ms << 11 << false
                             << windowText() << none;
    QTest::newRow("BitBtn3") << "BitBtn3"
                             << "Panel1" << QRect(295, 77, 113, 35) << "ФЭС 2" << ms << 11 << false
                             << windowText() << none;
    QTest::newRow("BitBtn4") << "BitBtn4"
                             << "Panel1" << QRect(88, 141, 352, 35) << "Логика выбора ФЭС" << ms << 11
                             << false << windowText() << none;
    QTest::newRow("BitBtn5") << "BitBtn5"
                             << "Panel1" << QRect(128, 197, 312, 35) << "Цифровой экспандер" << ms << 11
                             << false << windowText() << none;
    QTest::newRow("BitBtn6") << "BitBtn6"
                             << "Panel1" << QRect(80, 269, 361, 35) << "Регистр памяти" << ms << 11 << false
                             << windowText() << none;
    QTest::newRow("BitBtn7") << "BitBtn7"
                             << "Panel1" << QRect(79, 341, 362, 35)
                             << "Преобразователь последовательного кода в параллельный" << ms << 11 << false
                             << windowText() << none;
    QTest::newRow("BitBtn8") << "BitBtn8"
                             << "Panel1" << QRect(383, 5, 70, 65) << "Усилитель" << ms << 11 << false
                             << windowText() << none;
    QTest::newRow("Panel2") << "Panel2"
                            << "window" << QRect(8, 8, 185, 121) << "" << ms << 11 << false << windowText()
                            << Teal;
    QTest::newRow("Label2") << "Label2"
                            << "Panel2" << QRect(32, 8, 0, 0) << "Какая будет полярность?" << ms << 11
                            << false << White << Teal;
    QTest::newRow("Positive") << "Positive"
                              << "Panel2" << QRect(40, 32, 129, 17) << "Положительная" << ms << 11 << false
                              << Yellow << none;
    QTest::newRow("Negative") << "Negative"
                              << "Panel2" << QRect(40, 56, 129, 17) << "Отрицательная" << ms << 11 << false
                              << Yellow << none;
    QTest::newRow("Button1") << "Button1"
                             << "Panel2" << QRect(46, 80, 99, 25) << "Начать" << ms << 11 << false
                             << windowText() << none;
    // Panel3 takes exactly the rectangle of Panel2. The mode buttons and the run controls replace
    // each other there, and the window shows one or the other.
    QTest::newRow("Panel3") << "Panel3"
                            << "window" << QRect(8, 8, 185, 121) << "" << ms << 11 << false << windowText()
                            << Teal;
    QTest::newRow("Button2") << "Button2"
                             << "Panel3" << QRect(24, 24, 145, 25) << "Об элементах декодера" << ms << 11
                             << false << windowText() << none;
    QTest::newRow("Button3") << "Button3"
                             << "Panel3" << QRect(24, 64, 145, 25) << "Работа схемы" << ms << 11 << false
                             << windowText() << none;
    QTest::newRow("Button4") << "Button4"
                             << "window" << QRect(16, 384, 89, 25) << "Выход" << ms << 11 << false
                             << windowText() << none;
    // The text column has no effect for the memo, which is neither a label nor a button; its
    // contents are checked in the tests of the texts.
    QTest::newRow("mmOutput") << "mmOutput"
                              << "window" << QRect(8, 136, 193, 225) << ""
                              << "Small Fonts" << 9 << false << windowText() << infoBk();
}

void TestScheme::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, ink);
    QFETCH(QColor, background);
    // The rows are checked without a showing; prepare() is called first so that geometry, fonts
    // and palettes can be read from a window that was not opened.
    w().prepare();
    // Maps the names in the table to the live widgets. "window" stands for client(), the widget
    // the top-level controls have as their parent. A name that is missing here yields a null
    // pointer, which the check after the lookup reports.
    const QHash<QString, QWidget *> byName{{"window", w().client()},
                                           {"Label1", w().Label1},
                                           {"Panel1", w().Panel1},
                                           {"Image1", w().Image1},
                                           {"a1", w().a1},
                                           {"a8", w().a8},
                                           {"b1", w().b1},
                                           {"b9", w().b9},
                                           {"b10", w().b10},
                                           {"b12", w().b12},
                                           {"Direction", w().Direction},
                                           {"Sygnal", w().Sygnal},
                                           {"Output", w().Output},
                                           {"BitBtn2", w().BitBtn2},
                                           {"BitBtn3", w().BitBtn3},
                                           {"BitBtn4", w().BitBtn4},
                                           {"BitBtn5", w().BitBtn5},
                                           {"BitBtn6", w().BitBtn6},
                                           {"BitBtn7", w().BitBtn7},
                                           {"BitBtn8", w().BitBtn8},
                                           {"Panel2", w().Panel2},
                                           {"Label2", w().Label2},
                                           {"Positive", w().Positive},
                                           {"Negative", w().Negative},
                                           {"Button1", w().Button1},
                                           {"Panel3", w().Panel3},
                                           {"Button2", w().Button2},
                                           {"Button3", w().Button3},
                                           {"Button4", w().Button4},
                                           {"mmOutput", w().mmOutput}};
    QWidget *control = byName.value(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), byName.value(parent));
    // A zero size in the table marks a label that sizes itself. Its corner is still fixed, but the
    // size is compared with the label's own measurement, so the row does not depend on the metrics
    // of the font in use.
    if (geometry.isEmpty()) {
        auto *label = qobject_cast<forms::Label *>(control);
        QVERIFY(label && label->autoSize());
        QCOMPARE(control->geometry(), QRect(geometry.topLeft(), label->textSize()));
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    // Captions are compared for labels and buttons. For other kinds of control the table's text is
    // ignored.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), text);
    // The classic family, after the face chosen for its size where there
    // is one.
    QCOMPARE(control->font().families().last(), family);
    QCOMPARE(control->font().pixelSize(), pixels);
    QCOMPARE(control->font().bold(), bold);
    // Asks for the role the control really paints its text with, as a button and a label use
    // different ones.
    QCOMPARE(control->palette().color(QPalette::Active, control->foregroundRole()), ink);
    if (background.isValid()) {
        // A text edit paints its background with the Base colour, other controls with Window.
        const QPalette::ColorRole role =
            qobject_cast<QPlainTextEdit *>(control) ? QPalette::Base : QPalette::Window;
        QCOMPARE(control->palette().color(QPalette::Active, role), background);
        // A palette colour alone shows nothing: unless a control fills its own background, the
        // parent shines through. The memo is exempt because its viewport paints it.
        QVERIFY(control->autoFillBackground() || qobject_cast<QPlainTextEdit *>(control));
    }
}

// Inside the diagram panel the picture lies lowest, the labels above it in
// creation order and the block buttons above every label, so at the first
// showing every moving label is out of sight.
void TestScheme::stackingHidesTheLabelsAtFirst() {
    QList<QWidget *> order{w().Image1};
    for (forms::Label *a : codeSymbols(w()))
        order << a;
    // The b labels were not created in numeric order: b6, b5, b4, then b8, b7, then b11, b10, b9.
    // Where labels overlap, the later one lies on top.
    order << w().b1 << w().b2 << w().b3 << w().b6 << w().b5 << w().b4 << w().b8 << w().b7 << w().b11
          << w().b10 << w().b9 << w().b12 << w().Direction << w().Sygnal << w().Output;
    for (forms::Button *b : blockButtons(w()))
        order << b;
    // The children of a widget are listed from the bottom of the stack to the top, so the list can
    // be compared with the expected order directly. Other children of the panel are left out.
    QList<QWidget *> stack;
    for (QObject *child : w().Panel1->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && order.contains(widget))
            stack << widget;
    QCOMPARE(stack, order);
    // On the window the small panels, "Выход" and the memo lie above the diagram.
    const QObjectList top = w().client()->children();
    // The casts give the braces one common element type, since the four controls belong to
    // different classes.
    for (QWidget *above : {static_cast<QWidget *>(w().Panel2), static_cast<QWidget *>(w().Panel3),
                           static_cast<QWidget *>(w().Button4), static_cast<QWidget *>(w().mmOutput)})
        QVERIFY(top.indexOf(above) > top.indexOf(w().Panel1));
    QVERIFY(top.indexOf(w().Panel3) > top.indexOf(w().Panel2));

    open([&] {
        for (forms::Label *a : codeSymbols(w()))
            QVERIFY(!a->isVisible());
        for (QWidget *label : movingLabels(w())) {
            if (label->isHidden())
                continue;
            // childAt() returns the topmost visible child at a point, so getting a button means
            // that the label's centre is covered. Sygnal's centre, 213,90, lies under BitBtn2,
            // which spans 159 to 271 and 77 to 111.
            QWidget *seen = w().Panel1->childAt(label->geometry().center());
            QVERIFY2(qobject_cast<forms::Button *>(seen), qPrintable(label->objectName() + at(label)));
        }
    });
}

void TestScheme::tabOrder() {
    QList<QWidget *> expected;
    for (forms::Button *b : blockButtons(w()))
        expected << b;
    expected << w().Positive << w().Negative << w().Button1 << w().Button2 << w().Button3 << w().Button4
             << w().mmOutput;
    // The focus chain is a ring that also passes through panels, labels and internal widgets. The
    // walk starts at the first expected control, collects the expected ones as they come and stops
    // when it is back at the start.
    QList<QWidget *> chain;
    QWidget *next = expected.first();
    do {
        if (expected.contains(next))
            chain << next;
        next = next->nextInFocusChain();
    } while (next != expected.first());
    QCOMPARE(chain, expected);
}

void TestScheme::diagramProbes_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("converter") << 90 << 350 << gray;
    QTest::newRow("register") << 90 << 280 << gray;
    QTest::newRow("expander") << 140 << 225 << gray;
    // This probe and the next lie in one row, 11 pixels apart, one on a tooth and one beside it,
    // so together they prove that the upper edge of the expander is a comb and not a solid edge.
    QTest::newRow("expander's comb tooth") << 155 << 203 << gray;
    QTest::newRow("gap in the comb") << 166 << 203 << teal;
    QTest::newRow("selection logic") << 95 << 150 << gray;
    QTest::newRow("ФЭС 1") << 175 << 85 << gray;
    QTest::newRow("ФЭС 2") << 305 << 85 << gray;
    QTest::newRow("amplifier") << 400 << 40 << gray;
    // The circle is hollow: its middle has the ground colour, although it touches the grey
    // amplifier.
    QTest::newRow("inversion circle") << 391 << 48 << teal;
    QTest::newRow("input line") << 40 << 360 << navy;
    QTest::newRow("input arrowhead, back") << 75 << 360 << navy;
    // The tip is pinned from both sides, navy at 80 and ground at 81. A shift of the arrowhead by
    // one pixel fails one of the two rows.
    QTest::newRow("input arrowhead, tip") << 80 << 360 << navy;
    QTest::newRow("before the converter") << 81 << 360 << teal;
    QTest::newRow("arrowhead tip under the register") << 115 << 305 << navy;
    QTest::newRow("arrowhead base, left") << 112 << 310 << navy;
    QTest::newRow("arrowhead base, right") << 118 << 310 << navy;
    QTest::newRow("beside the arrowhead") << 111 << 310 << teal;
    QTest::newRow("first symbol's line") << 114 << 200 << navy;
    QTest::newRow("twelfth output's foot") << 415 << 217 << navy;
    QTest::newRow("output line") << 460 << 40 << navy;
    QTest::newRow("output arrowhead") << 494 << 40 << navy;
    QTest::newRow("past the output") << 500 << 40 << teal;
    QTest::newRow("ground left of the register") << 40 << 290 << teal;
    QTest::newRow("ground between the formers") << 280 << 95 << teal;
    QTest::newRow("ground right") << 480 << 200 << teal;
}

void TestScheme::diagramProbes() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRgb, colour);
    // Drawn once and kept for the following rows, since the function is called again for each row.
    static const QImage diagram = pictures::decoderDiagram();
    // Compared as hexadecimal text, so that a failure names the colours in a readable form rather
    // than as decimal numbers.
    QCOMPARE(QString::number(diagramPixel(diagram, x, y), 16), QString::number(colour, 16));
}

// Scans one row or column of the shown region for navy pixels: the lines
// cross it at exactly these places, one pixel wide each.
void TestScheme::diagramLines_data() {
    // With row set, "at" is a y and the scan runs over x; otherwise "at" is an x and the scan runs
    // over y. Both ends of the range are included, in panel coordinates.
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("converter to register")
        << true << 325 << 0 << 509 << QList<int>{115, 162, 202, 242, 282, 322, 362, 402};
    QTest::newRow("register upwards")
        << true << 250 << 0 << 509 << QList<int>{114, 154, 194, 234, 274, 314, 352, 394};
    // Thirteen lines: the one at 114 is the first symbol's, which passes the expander on its left,
    // and the other twelve are the expander's outputs.
    QTest::newRow("expander to selection logic")
        << true << 190 << 0 << 509
        << QList<int>{114, 155, 178, 202, 226, 250, 275, 298, 322, 346, 370, 394, 419};
    QList<int> toFormers;
    for (int i = 0; i < 12; ++i)
        toFormers << 170 + 8 * i;
    for (int i = 0; i < 12; ++i)
        toFormers << 306 + 8 * i;
    QTest::newRow("selection logic to the formers") << true << 130 << 0 << 509 << toFormers;
    QTest::newRow("formers upwards") << true << 60 << 0 << 390 << QList<int>{210, 346};
    QTest::newRow("input") << false << 60 << 300 << 384 << QList<int>{360};
    // The scan ends at 79, one pixel above the block of ФЭС 2, which starts at 80. Its grey would
    // fail the check that allows nothing but navy and the ground colour.
    QTest::newRow("ФЭС 1 output, across") << false << 300 << 0 << 79 << QList<int>{32};
    QTest::newRow("both outputs, across") << false << 370 << 0 << 79 << QList<int>{32, 48};
    QTest::newRow("output") << false << 480 << 0 << 54 << QList<int>{40};
}

void TestScheme::diagramLines() {
    QFETCH(bool, row);
    QFETCH(int, at);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, lines);
    static const QImage diagram = pictures::decoderDiagram();
    QList<int> found;
    for (int i = from; i <= to; ++i) {
        const QRgb c = row ? diagramPixel(diagram, i, at) : diagramPixel(diagram, at, i);
        // A third colour on the scan means that a block reaches into it or that a line was drawn
        // with soft edges. Both are rejected, since a line has to be exactly one clean pixel wide.
        QVERIFY2(c == navy || c == teal, qPrintable(QStringLiteral("%1: %2").arg(i).arg(c, 6, 16)));
        if (c == navy)
            found << i;
    }
    QCOMPARE(found, lines);
}

void TestScheme::diagramEmptyUnderPanelsAndOutside() {
    const QImage diagram = pictures::decoderDiagram();
    QCOMPARE(diagram.size(), QSize(959, 719));
    const QRect shown = pictures::DecoderDiagramShownRegion;
    // The two small panels and the memo cover these parts of the diagram.
    const QRect underPanels = QRect(0, 0, 65, 97).translated(shown.topLeft());
    // Both rectangles are the controls' window geometry minus the diagram panel's corner at
    // 128,32. The memo ends at x 201 and starts at y 136, which gives 73 wide from 104 down; the
    // small panels end at 193 and 129, which gives 65 by 97.
    const QRect underMemo = QRect(0, 104, 73, 225).translated(shown.topLeft());
    // Counts what is drawn in the part that remains. An empty picture would satisfy every other
    // check in this loop, so a minimum is required at the end.
    int drawn = 0;
    for (int y = 0; y < diagram.height(); ++y)
        for (int x = 0; x < diagram.width(); ++x) {
            const bool ground = (diagram.pixel(x, y) & 0xffffff) == teal;
            if (!shown.contains(x, y) || underPanels.contains(x, y) || underMemo.contains(x, y))
                QVERIFY2(ground, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            else if (!ground)
                ++drawn;
        }
    QVERIFY(drawn > 10000);
}

void TestScheme::diagramBlocksCoveredByTheirButtons() {
    // The area a block occupies in the diagram, in panel coordinates, with the button that has to
    // cover it.
    struct Block {
        QRect shape;
        forms::Button *button;
    };
    // The rectangles are given by two corner points, both inside the shape: 82,344 to 425,375 is
    // 344 pixels wide and 32 high. BitBtn7 covers 79 to 440 and 341 to 375, so at the bottom there
    // is no pixel to spare.
    const QList<Block> blocks{{QRect(QPoint(82, 344), QPoint(425, 375)), w().BitBtn7},
                              {QRect(QPoint(82, 272), QPoint(425, 303)), w().BitBtn6},
                              {QRect(QPoint(131, 200), QPoint(409, 231)), w().BitBtn5},
                              {QRect(QPoint(90, 144), QPoint(409, 175)), w().BitBtn4},
                              {QRect(QPoint(170, 80), QPoint(264, 110)), w().BitBtn2},
                              {QRect(QPoint(299, 80), QPoint(393, 110)), w().BitBtn3},
                              {QRect(QPoint(388, 16), QPoint(441, 63)), w().BitBtn8}};
    for (const Block &b : blocks)
        QVERIFY2(b.button->geometry().contains(b.shape), qPrintable(b.button->text()));
    // Every grey pixel belongs to a block, and each block lies under its button.
    const QImage diagram = pictures::decoderDiagram();
    // One counter per block, in the order of the list above.
    QList<int> greyInBlock(blocks.size(), 0);
    for (int y = 0; y < 385; ++y)
        for (int x = 0; x < 510; ++x) {
            if (diagramPixel(diagram, x, y) != gray)
                continue;
            // Stays -1 when no block contains the pixel. Such grey would be visible next to the
            // buttons, so its place is reported.
            qsizetype owner = -1;
            for (qsizetype i = 0; i < blocks.size(); ++i)
                if (blocks[i].shape.contains(x, y))
                    owner = i;
            QVERIFY2(owner >= 0, qPrintable(QStringLiteral("grey at %1,%2").arg(x).arg(y)));
            ++greyInBlock[owner];
        }
    // Without a minimum a block that was not drawn at all would pass, as it has no stray pixels
    // either.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        QVERIFY2(greyInBlock[i] > 500, qPrintable(blocks[i].button->text()));
}

// The panel shows the picture's region from x 150 and y 128, unscaled.
void TestScheme::diagramShownInThePanel() {
    // The window asks for the picture at its own device pixel ratio, so the expected one is made
    // for that ratio too.
    QCOMPARE(w().Image1->picture(), pictures::decoderDiagram(w().devicePixelRatioF()));
    QCOMPARE(w().Image1->pictureOrigin(), QPoint(0, 0));
    open([&] {
        const QRect region = pictures::DecoderDiagramShownRegion;
        // Both sides are converted to RGB32, so that the comparison is about colours alone and not
        // about the format that grab() happens to return.
        const QImage shown = w().Image1->grab(region).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, pictures::decoderDiagram().copy(region).convertToFormat(QImage::Format_RGB32));
        // The region's corner in the picture lands on the panel's corner, which is what
        // diagramPixel and the probe tables take for granted.
        QCOMPARE(w().Image1->mapTo(w().Panel1, region.topLeft()), QPoint(0, 0));
        QCOMPARE(region.size(), w().Panel1->size());
    });
}

void TestScheme::diagramAtDoubleRatio() {
    const QImage sharp = pictures::decoderDiagram(2.0);
    // 959 by 719 doubled. The size is in device pixels; the ratio stored in the image keeps its
    // size on screen the same.
    QCOMPARE(sharp.size(), QSize(1918, 1438));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    const QImage plain = pictures::decoderDiagram();
    for (QPoint p : {QPoint(90, 350), QPoint(40, 360), QPoint(115, 325), QPoint(480, 200), QPoint(400, 40)}) {
        const QPoint at = p + pictures::DecoderDiagramShownRegion.topLeft();
        // One pixel at ratio 1 becomes a square of four at ratio 2. Two opposite corners of it are
        // read: for panel point 90,350 these are 480,956 and 481,957.
        QCOMPARE(sharp.pixel(2 * at) & 0xffffff, plain.pixel(at) & 0xffffff);
        QCOMPARE(sharp.pixel(2 * at + QPoint(1, 1)) & 0xffffff, plain.pixel(at) & 0xffffff);
    }
    // A ratio of zero gives a null image instead of a picture of some default size.
    QVERIFY(pictures::decoderDiagram(0).isNull());
}

// --- Modes, block texts and the reset ----------------------------------------

void TestScheme::firstOpening() {
    // The creation's reset already replaced the design texts.
    QCOMPARE(w().Button1->text(), QStringLiteral("Начать"));
    // Both forms are checked: an empty memo has no lines at all, not one empty line, and its text
    // is empty as well.
    QCOMPARE(w().mmOutput->lines(), QStringList());
    QCOMPARE(w().mmOutput->toPlainText(), QString());
    open([&] {
        QCOMPARE(w().activationCount(), 1);
        QCOMPARE(w().Label1->text(), modeChoicePrompt);
        QCOMPARE(w().mmOutput->toPlainText(), QString());
        QVERIFY(!w().Panel2->isVisible());
        QVERIFY(w().Button2->isVisible());
        QVERIFY(w().Button3->isVisible());
        QVERIFY(!w().Panel1->isEnabled());
        for (forms::Label *a : codeSymbols(w()))
            QVERIFY(!a->isVisible());
        // The blocks take no click, yet look as they do in block information mode.
        for (forms::Button *b : blockButtons(w()))
            click(b);
        QCOMPARE(w().mmOutput->toPlainText(), QString());
        // The array stands in extra parentheses because the preprocessor would split the macro's
        // arguments at the commas between the braces.
        QCOMPARE(w().runState().infoPending, (std::array<bool, 6>{true, true, true, true, true, true}));
        const QImage locked = w().BitBtn7->grab().toImage();
        click(w().Button2);
        // The first picture was taken with the diagram panel disabled, the second with it enabled.
        // Equal pixels prove that the disabled buttons are not greyed out.
        QCOMPARE(w().BitBtn7->grab().toImage(), locked);
    });
}

void TestScheme::blockText_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("converter") << "BitBtn7" << 0 << converterText;
    QTest::newRow("memory register") << "BitBtn6" << 1 << registerText;
    QTest::newRow("expander") << "BitBtn5" << 2 << expanderText;
    QTest::newRow("selection logic") << "BitBtn4" << 3 << selectionLogicText;
    // Seven buttons share six flags: both ФЭС rows carry flag 4 and the same text.
    QTest::newRow("ФЭС 1") << "BitBtn2" << 4 << formersText;
    QTest::newRow("ФЭС 2") << "BitBtn3" << 4 << formersText;
    QTest::newRow("amplifier") << "BitBtn8" << 5 << amplifierText;
}

void TestScheme::blockText() {
    QFETCH(QString, button);
    QFETCH(int, flag);
    QFETCH(QStringList, lines);
    QWidget *block = nullptr;
    // Finds the button by the name its position implies: index 5 in the list is "BitBtn7". A name
    // outside BitBtn2 to BitBtn8 leaves the pointer null.
    for (forms::Button *b : blockButtons(w()))
        if (QStringLiteral("BitBtn%1").arg(blockButtons(w()).indexOf(b) + 2) == button)
            block = b;
    QVERIFY(block);
    open([&] {
        click(w().Button2);
        QCOMPARE(w().Label1->text(), blockInfoPrompt);
        QVERIFY(w().Panel1->isEnabled());
        click(block);
        QCOMPARE(w().mmOutput->lines(), afterSeparator(lines));
        // Exactly one flag may change. Comparing the whole array also catches a click that uses up
        // another block's text.
        std::array<bool, 6> pending{true, true, true, true, true, true};
        pending.at(static_cast<std::size_t>(flag)) = false;
        QCOMPARE(w().runState().infoPending, pending);
        // The flag is now spent, so a second click must leave the memo exactly as it was.
        click(block);
        QCOMPARE(w().mmOutput->lines(), afterSeparator(lines));
    });
}

void TestScheme::blockTextsInClickOrderOncePerReset() {
    open([&] {
        click(w().Button2);
        click(w().BitBtn8);
        click(w().BitBtn3);
        click(w().BitBtn2); // shares the flag of ФЭС 2
        click(w().BitBtn8);
        const QStringList three = afterSeparator(amplifierText) + afterSeparator(formersText);
        QCOMPARE(w().mmOutput->lines(), three);
        // The document itself begins with the empty line.
        QCOMPARE(w().mmOutput->document()->blockCount(), int(three.size()));
        QVERIFY(w().mmOutput->toPlainText().startsWith(u'\n' + separator + u'\n'));
        // A second "Об элементах декодера" changes nothing.
        const QString before = scene(w());
        click(w().Button2);
        QCOMPARE(scene(w()), before);
        // The amplifier and both ФЭС buttons have had their turn, so this round adds just four
        // texts, in the order of the buttons: BitBtn4, BitBtn5, BitBtn6 and BitBtn7. That is the
        // order in which they are expected below.
        for (forms::Button *b : blockButtons(w()))
            click(b);
        const QStringList all = three + afterSeparator(selectionLogicText) + afterSeparator(expanderText) +
                                afterSeparator(registerText) + afterSeparator(converterText);
        QCOMPARE(w().mmOutput->lines(), all);
        for (forms::Button *b : blockButtons(w()))
            click(b);
        QCOMPARE(w().mmOutput->lines(), all);
    });
    // The next opening's reset makes every text available again.
    open([&] {
        // The window is the same object as in the first showing, so the empty memo is the work of
        // the reset at opening.
        QCOMPARE(w().mmOutput->lines(), QStringList());
        click(w().Button2);
        click(w().BitBtn6);
        QCOMPARE(w().mmOutput->lines(), afterSeparator(registerText));
    });
}

void TestScheme::runModeEmptiesTheMemo() {
    open([&] {
        click(w().Button2);
        click(w().BitBtn7);
        click(w().Button3);
        QCOMPARE(w().mmOutput->lines(), QStringList());
        QCOMPARE(w().Label1->text(), runPrompt);
        QVERIFY(!w().Panel1->isEnabled());
        QVERIFY(w().Panel2->isVisible());
        QVERIFY(!w().Panel3->isVisible());
        QCOMPARE(w().Button1->text(), QStringLiteral("Начать"));
        // The blocks take no click in run mode, and the flags stay as they were.
        for (forms::Button *b : blockButtons(w()))
            click(b);
        QCOMPARE(w().mmOutput->lines(), QStringList());
        // Only the converter's flag is spent, from the click made before the change of mode.
        // Entering run mode empties the memo but does not make the text available again.
        QCOMPARE(w().runState().infoPending, (std::array<bool, 6>{false, true, true, true, true, true}));
    });
}

// The reset runs at every opening and at the fifth press; it gives the run
// its starting values and leaves the polarity, the labels it does not place,
// signalX, outputX and the timer as they are.
void TestScheme::resetScheme_data() {
    QTest::addColumn<bool>("byReopening");
    QTest::newRow("reopening mid-output") << true;
    QTest::newRow("fifth press") << false;
}

void TestScheme::resetScheme() {
    QFETCH(bool, byReopening);
    QString kept;
    int signalX = 0;
    int outputX = 0;
    // The reset sets the top and the hidden flag of the code symbols but not their left edge. The
    // edges are noted before it and expected unchanged after it.
    QStringList lefts;
    // Collects what the reset must not touch: the b-row, Direction and Sygnal in full, and of
    // Output just the top, because its left edge does go back to 438. The code symbols are checked
    // separately.
    const auto keptLabels = [&] {
        QStringList all;
        for (QWidget *l : movingLabels(w()))
            if (!codeSymbols(w()).contains(static_cast<forms::Label *>(l)) && l != w().Output)
                all << at(l);
        return all.join(u' ') + QStringLiteral(" output top %1").arg(w().Output->y());
    };
    const auto check = [&] {
        // The starting values lie one step before the first position shown: bitX 9 puts a1 at 12
        // on the first tick, bRowY 204 leads to 202, directionY 146 to 143 and signalY 82 to 79.
        // signalX and outputX are taken over from before the reset.
        const SchemeRunState expected{.infoPending = {true, true, true, true, true, true},
                                      .receiving = false,
                                      .expanding = false,
                                      .forming = false,
                                      .outputting = false,
                                      .bitX = 9,
                                      .bitY = 346,
                                      .bRowY = 204,
                                      .directionY = 146,
                                      .signalY = 82,
                                      .signalX = signalX,
                                      .bitIndex = 1,
                                      .outputX = outputX,
                                      .nextStage = 1,
                                      .shiftX = 17,
                                      .shiftY = 15};
        // Compared as text, so a failure shows the complete state on both sides.
        QCOMPARE(describe(w().runState()), describe(expected));
        QCOMPARE(w().Label1->text(), modeChoicePrompt);
        QVERIFY(!w().Panel1->isEnabled());
        QVERIFY(w().Panel2->isHidden());
        QVERIFY(w().Panel3->isEnabled());
        QVERIFY(!w().Panel3->isHidden());
        QCOMPARE(w().mmOutput->lines(), QStringList());
        QStringList symbols;
        for (forms::Label *a : codeSymbols(w()))
            symbols << at(a);
        QStringList expectedSymbols;
        for (const QString &left : lefts)
            expectedSymbols << left + QStringLiteral(",346 hidden");
        QCOMPARE(symbols, expectedSymbols);
        QCOMPARE(w().Button1->text(), QStringLiteral("Начать"));
        QCOMPARE(w().Output->x(), 438);
        QCOMPARE(keptLabels(), kept);
        // Negative was chosen on purpose: the window starts with Positive selected, so a reset
        // that restored the first selection would show here.
        QVERIFY(w().Negative->isChecked());
        QVERIFY(!w().Positive->isChecked());
    };
    open([&] {
        // Spends two flags and fills the memo before the run, so that the reset has something to
        // restore in both.
        click(w().Button2);
        click(w().BitBtn7);
        click(w().BitBtn8);
        click(w().Button3);
        choose(true);
        runStages(byReopening ? 3 : 4);
        // Reopening is tested from the middle of the output motion, 10 ticks after the fourth
        // press, with a motion still on. The other row completes all four stages and stops just
        // before the press that resets.
        if (byReopening) {
            press();
            tick(10);
        }
        // Noted at the last moment before the reset, since the run itself changes these values up
        // to here.
        signalX = w().runState().signalX;
        outputX = w().runState().outputX;
        for (forms::Label *a : codeSymbols(w()))
            lefts << QString::number(a->x());
        kept = keptLabels();
        if (!byReopening) {
            press();
            check();
        }
    });
    // The same checks run inside the second showing, after the reset at opening and before
    // anything is clicked.
    if (byReopening)
        open(check);
}

void TestScheme::dragOnTheDiagram() {
    open([&] {
        // Mode choice: the diagram panel is disabled, a press anywhere on it
        // starts a drag that nothing accepts, and nothing else happens.
        QTest::mousePress(w().BitBtn5, Qt::LeftButton, {}, w().BitBtn5->rect().center());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QTest::mouseRelease(w().BitBtn5, Qt::LeftButton, {}, w().BitBtn5->rect().center());
        QVERIFY(!QApplication::overrideCursor());
        // The press and release on the block must not count as a click, so no text has appeared.
        QCOMPARE(w().mmOutput->lines(), QStringList());
        // In block information mode a press on a block is a click.
        click(w().Button2);
        QTest::mousePress(w().BitBtn5, Qt::LeftButton, {}, w().BitBtn5->rect().center());
        QVERIFY(!QApplication::overrideCursor());
        QTest::mouseRelease(w().BitBtn5, Qt::LeftButton, {}, w().BitBtn5->rect().center());
        QCOMPARE(w().mmOutput->lines(), afterSeparator(expanderText));
        // The window's bare background drags in any mode.
        const QPoint background(400, 8);
        // Makes sure that the point really is bare. It lies above the diagram panel, which starts
        // at 32, and above the prompt, which starts at 16.
        QCOMPARE(w().client()->childAt(background), nullptr);
        QTest::mousePress(w().client(), Qt::LeftButton, {}, background);
        QVERIFY(QApplication::overrideCursor());
        QTest::mouseRelease(w().client(), Qt::LeftButton, {}, background);
        QVERIFY(!QApplication::overrideCursor());
    });
}

// --- The guided run ----------------------------------------------------------

void TestScheme::receiveMotion_data() {
    QTest::addColumn<int>("n");
    // The tick at which the symbol first becomes visible. The other tick columns also count from
    // the press of stage 1, not from this moment.
    QTest::addColumn<int>("showsUp");
    QTest::addColumn<int>("startLeft");
    QTest::addColumn<int>("entryTick");
    QTest::addColumn<int>("entryLeft");
    QTest::addColumn<int>("registerTick");
    QTest::addColumn<int>("registerLeft");
    QTest::addColumn<int>("arrives");
    // a1 has no register column: it stays in its entry column.
    QTest::newRow("a1") << 1 << 1 << 12 << 25 << 108 << 0 << 108 << 56;
    // Traced for a2: it shows up at 5 in tick 56, is at 5 + 25 * 3 = 80 in tick 81 and enters
    // column 156 at top 343 in tick 82. In tick 105 it is at 343 - 23 * 3 = 274 and takes column
    // 148, and in tick 113 it is at 343 - 31 * 3 = 250. Each later symbol does the same 58 ticks
    // after the one before it, 40 pixels further right.
    QTest::newRow("a2") << 2 << 56 << 5 << 82 << 156 << 105 << 148 << 113;
    QTest::newRow("a3") << 3 << 114 << 5 << 140 << 196 << 163 << 188 << 171;
    QTest::newRow("a4") << 4 << 172 << 5 << 198 << 236 << 221 << 228 << 229;
    QTest::newRow("a5") << 5 << 230 << 5 << 256 << 276 << 279 << 268 << 287;
    QTest::newRow("a6") << 6 << 288 << 5 << 314 << 316 << 337 << 308 << 345;
    QTest::newRow("a7") << 7 << 346 << 5 << 372 << 356 << 395 << 348 << 403;
    QTest::newRow("a8") << 8 << 404 << 5 << 430 << 396 << 453 << 388 << 461;
}

// Each symbol shows up at the left end of the input line at top 346, moves
// right 3 pixels a tick, jumps to its entry column one step up (343), rises
// 3 pixels a tick, takes its register column at 274 and stops at 250. The
// stage advances in the tick in which a8 arrives.
void TestScheme::receiveMotion() {
    QFETCH(int, n);
    QFETCH(int, showsUp);
    QFETCH(int, startLeft);
    QFETCH(int, entryTick);
    QFETCH(int, entryLeft);
    QFETCH(int, registerTick);
    QFETCH(int, registerLeft);
    QFETCH(int, arrives);
    forms::Label *symbol = w().codeSymbol(n);
    QCOMPARE(symbol->text(), QStringLiteral("a%1").arg(n));
    // Until it shows up, a symbol keeps the left edge it was created with, 45 for a1 and 24 more
    // for each following one.
    const int formLeft = 45 + 24 * (n - 1);
    open([&] {
        click(w().Button3);
        press();
        // film holds what was seen and expected what the formula gives, one line per tick.
        // Comparing the lists as a whole makes the first wrong tick visible with its number.
        QStringList film;
        QStringList expected;
        // Ten ticks more than the motion needs, to prove that it has ended: the symbol stays in
        // place and the stage does not advance again.
        for (int t = 1; t <= receiveTicks + 10; ++t) {
            tick();
            film << QStringLiteral("%1: %2 stage %3 %4")
                        .arg(t)
                        .arg(at(symbol))
                        .arg(w().runState().nextStage)
                        .arg(w().Button1->text());
            QString where;
            // The phases in order: still hidden, moving right along the input line, rising, at
            // rest. The rising part covers both columns, and a registerTick of 0 means that the
            // symbol never changes column.
            if (t < showsUp)
                where = QStringLiteral("%1,346 hidden").arg(formLeft);
            else if (t < entryTick)
                where = QStringLiteral("%1,346").arg(startLeft + 3 * (t - showsUp));
            else if (t < arrives)
                where = QStringLiteral("%1,%2")
                            .arg(registerTick > 0 && t >= registerTick ? registerLeft : entryLeft)
                            .arg(343 - 3 * (t - entryTick));
            else
                where = QStringLiteral("%1,250").arg(registerLeft);
            // The stage and the caption change in the same tick for every row, since both depend
            // on the arrival of a8 and not on the symbol being watched.
            expected << QStringLiteral("%1: %2 stage").arg(t).arg(where) +
                            (t < receiveTicks ? QStringLiteral(" 1 Начать")
                                              : QStringLiteral(" 2 Продолжить"));
        }
        QCOMPARE(film, expected);
    });
}

void TestScheme::expandMotion_data() {
    QTest::addColumn<bool>("negative");
    // The left edge Direction takes for this polarity. Its form position, 183, belongs to neither
    // column, so the first tick of its phase always shows a jump.
    QTest::addColumn<int>("column");
    QTest::newRow("positive: into ФЭС 1") << false << 166;
    QTest::newRow("negative: into ФЭС 2") << true << 302;
}

// a2 to a8 rise together to 208 (ticks 1-14); the b-row rises from its form
// position, first to 202, then 2 pixels a tick to 160 (ticks 14-35); a1
// rises to 148 (ticks 36-69); Direction rises in the column of the polarity
// to 98 (ticks 70-85); tick 86 arms the third stage.
void TestScheme::expandMotion() {
    QFETCH(bool, negative);
    QFETCH(int, column);
    QList<forms::Label *> group = codeSymbols(w());
    group.removeFirst();
    open([&] {
        click(w().Button3);
        choose(negative);
        runStages(1);
        QStringList columns;
        for (forms::Label *a : group)
            columns << QString::number(a->x());
        // These are the register columns in which the receive motion left a2 to a8, so the second
        // stage starts from the positions of the first.
        QCOMPARE(columns.join(u' '), QStringLiteral("148 188 228 268 308 348 388"));
        QStringList bLefts;
        for (forms::Label *b : expanderOutputs(w()))
            bLefts << QString::number(b->x());
        press();
        QStringList film;
        QStringList expected;
        for (int t = 1; t <= expandTicks + 4; ++t) {
            tick();
            film << QStringLiteral("%1: group %2 b %3 a1 %4 direction %5 stage %6 %7")
                        .arg(t)
                        .arg(topOf(group))
                        .arg(topOf(expanderOutputs(w())))
                        .arg(at(w().a1))
                        .arg(at(w().Direction))
                        .arg(w().runState().nextStage)
                        .arg(w().Button1->text());
            // 14 steps of 3 pixels: 250 - 42 = 208.
            const int groupTop = t <= 14 ? 250 - 3 * t : 208;
            // The b-row stays at its form top, 201, for 13 ticks. In tick 14, the same in which
            // the group arrives, it is set to 202, one pixel lower, and then needs 21 steps of 2
            // to reach 160.
            const int bTop = t < 14 ? 201 : t <= 35 ? 202 - 2 * (t - 14) : 160;
            // a1 waits until the b-row is up and then makes 34 steps: 250 - 102 = 148 in tick 69.
            const int a1Top = t < 36 ? 250 : t <= 69 ? 250 - 3 * (t - 35) : 148;
            // Direction is placed in its column by its first step, at 146 - 3 = 143 in tick 70.
            // After 16 steps it is at 98, and from then on nothing moves.
            const QString direction = t < 70    ? QStringLiteral("183,161")
                                      : t <= 85 ? QStringLiteral("%1,%2").arg(column).arg(146 - 3 * (t - 69))
                                                : QStringLiteral("%1,98").arg(column);
            expected << QStringLiteral("%1: group %2 b %3 a1 108,%4 direction %5 stage %6 Продолжить")
                            .arg(t)
                            .arg(groupTop)
                            .arg(bTop)
                            .arg(a1Top)
                            .arg(direction)
                            .arg(t < expandTicks ? 2 : 3);
        }
        QCOMPARE(film, expected);
        // The motion moved only tops; every label kept its column.
        for (forms::Label *a : group)
            QCOMPARE(QString::number(a->x()), columns.at(group.indexOf(a)));
        for (forms::Label *b : expanderOutputs(w()))
            QCOMPARE(QString::number(b->x()), bLefts.at(expanderOutputs(w()).indexOf(b)));
    });
}

void TestScheme::formMotion_data() {
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("risen");    // the tick of the last step up
    QTest::addColumn<int>("height");   // the top reached then
    QTest::addColumn<int>("arrived");  // the tick of the last step right
    QTest::addColumn<int>("end");      // the left reached then
    QTest::addColumn<int>("advances"); // the tick that arms the fourth stage
    // The rise ends at the first top that reaches the target. After 19 steps Sygnal is at 25,
    // after 20 at 22. Moving right, 59 steps give 206 + 177 = 383.
    QTest::newRow("positive: upper input") << false << 206 << 20 << 22 << 79 << 383 << formTicksPositive;
    // 14 steps up give 82 - 42 = 40, and 14 to the right give 342 + 42 = 384.
    QTest::newRow("negative: lower input") << true << 342 << 14 << 40 << 28 << 384 << formTicksNegative;
}

void TestScheme::formMotion() {
    QFETCH(bool, negative);
    QFETCH(int, column);
    QFETCH(int, risen);
    QFETCH(int, height);
    QFETCH(int, arrived);
    QFETCH(int, end);
    QFETCH(int, advances);
    open([&] {
        click(w().Button3);
        choose(negative);
        runStages(2);
        press();
        // The press puts Sygnal in the column of its ФЭС, at its form top.
        QCOMPARE(at(w().Sygnal), QStringLiteral("%1,81").arg(column));
        QCOMPARE(w().runState().signalX, column);
        QStringList film;
        QStringList expected;
        for (int t = 1; t <= advances + 3; ++t) {
            tick();
            film
                << QStringLiteral("%1: %2 stage %3").arg(t).arg(at(w().Sygnal)).arg(w().runState().nextStage);
            // The press leaves the label at top 81, but the steps count from the run state's 82.
            // The first tick therefore shows 79, a move of 2 pixels, and the following ones move
            // 3.
            const QString where = t <= risen ? QStringLiteral("%1,%2").arg(column).arg(82 - 3 * t)
                                  : t <= arrived
                                      ? QStringLiteral("%1,%2").arg(column + 3 * (t - risen)).arg(height)
                                      : QStringLiteral("%1,%2").arg(end).arg(height);
            expected << QStringLiteral("%1: %2 stage %3").arg(t).arg(where).arg(t < advances ? 3 : 4);
        }
        QCOMPARE(film, expected);
    });
}

// Output moves right 3 pixels a tick from 438 to 489 (ticks 1-17) at its
// own top; tick 18 arms the fifth stage, whose press is the scheme reset.
void TestScheme::outputMotionAndFifthPress() {
    open([&] {
        click(w().Button3);
        // No polarity is chosen, so this run uses Positive, the selection a new window starts
        // with.
        runStages(3);
        press();
        QCOMPARE(at(w().Output), QStringLiteral("438,30"));
        QStringList film;
        QStringList expected;
        for (int t = 1; t <= outputTicks + 3; ++t) {
            tick();
            film
                << QStringLiteral("%1: %2 stage %3").arg(t).arg(at(w().Output)).arg(w().runState().nextStage);
            // The last step right is 438 + 51 = 489 in tick 17. The stage changes one tick later,
            // when the label no longer moves.
            expected << QStringLiteral("%1: %2,30 stage %3")
                            .arg(t)
                            .arg(t <= 17 ? 438 + 3 * t : 489)
                            .arg(t < outputTicks ? 4 : 5);
        }
        QCOMPARE(film, expected);
        press();
        QCOMPARE(w().runState().nextStage, 1);
        QCOMPARE(w().Label1->text(), modeChoicePrompt);
        QVERIFY(!w().Panel2->isVisible());
        QVERIFY(w().Button3->isVisible());
        QCOMPARE(at(w().Output), QStringLiteral("438,30"));
        // A new run begins with "Работа схемы" and performs stage 1.
        click(w().Button3);
        QCOMPARE(w().Button1->text(), QStringLiteral("Начать"));
        press();
        // The full opening and text are back after the reset, so a second run in the same showing
        // starts like the first.
        QCOMPARE(w().mmOutput->lines(), withOpening(stage1Commentary));
        QVERIFY(w().runState().receiving);
    });
}

void TestScheme::commentary_data() {
    QTest::addColumn<int>("stage");
    // The polarity while the earlier stages run, and separately the one at the press under test.
    // Rows in which they differ show which of the two the text depends on.
    QTest::addColumn<bool>("runNegative");
    QTest::addColumn<bool>("pressNegative");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("stage 1") << 1 << false << false << stage1Commentary;
    QTest::newRow("stage 2") << 2 << false << false << stage2Commentary;
    QTest::newRow("stage 3") << 3 << false << false << stage3Commentary;
    QTest::newRow("stage 4, positive") << 4 << false << false << stage4Positive;
    QTest::newRow("stage 4, negative") << 4 << true << true << stage4Negative;
    // The fourth press writes the variant of the selection at that press.
    QTest::newRow("stage 4, positive run, negative at the press") << 4 << false << true << stage4Negative;
    QTest::newRow("stage 4, negative run, positive at the press") << 4 << true << false << stage4Positive;
}

void TestScheme::commentary() {
    QFETCH(int, stage);
    QFETCH(bool, runNegative);
    QFETCH(bool, pressNegative);
    QFETCH(QStringList, lines);
    open([&] {
        click(w().Button3);
        choose(runNegative);
        runStages(stage - 1);
        // The selection is made again after the earlier stages are complete, so it can influence
        // nothing but the press that follows.
        choose(pressNegative);
        press();
        QCOMPARE(w().mmOutput->lines(), withOpening(lines));
        // The caption changes when the receive motion ends, not at the press. Right after the
        // first press it is therefore still "Начать".
        QCOMPARE(w().Button1->text(), stage == 1 ? QStringLiteral("Начать") : QStringLiteral("Продолжить"));
    });
}

// The labels are captioned with the Latin a, the commentary names the
// symbols with the Cyrillic а.
void TestScheme::codeSymbolNames() {
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(w().codeSymbol(n)->text(), QLatin1String("a") + QString::number(n));
    open([&] {
        click(w().Button3);
        runStages(1);
        press();
        const QString text = w().mmOutput->toPlainText();
        // Adjacent literals are joined, so the names searched for are the Cyrillic а followed by
        // 2, 8 and 1.
        for (const char16_t *name : {u"\u0430"
                                     u"2",
                                     u"\u0430"
                                     u"8",
                                     u"\u0430"
                                     u"1"})
            QVERIFY(text.contains(QStringView(name)));
        // The two letters look the same on the screen, so a Latin one typed by mistake would not
        // be seen by a reader. The commentary contains no Latin a at all, which makes the check
        // simple.
        QVERIFY(!text.contains(u'a'));
    });
}

void TestScheme::tickWithoutMotionChangesNothing_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("mode choice") << "mode choice";
    QTest::newRow("block information") << "block information";
    QTest::newRow("run mode before the first press") << "run";
    QTest::newRow("after the fifth press") << "after the run";
}

void TestScheme::tickWithoutMotionChangesNothing() {
    QFETCH(QString, when);
    open([&] {
        if (when == QLatin1String("block information")) {
            click(w().Button2);
            click(w().BitBtn4);
        } else if (when == QLatin1String("run")) {
            click(w().Button3);
        } else if (when == QLatin1String("after the run")) {
            // Goes through all four stages and the fifth press, so the ticks that follow meet a
            // state that the reset has cleared after a complete run.
            click(w().Button3);
            runStages(4);
            press();
        }
        const QString before = scene(w());
        // The timer keeps ticking in every mode, so a tick with no motion on has to leave the
        // whole scene alone. Fifty of them also show a change that builds up slowly.
        tick(50);
        QCOMPARE(scene(w()), before);
    });
}

// A second press during the receive motion (the button still reads
// "Начать") writes the same commentary again and leaves the motion alone.
void TestScheme::repeatedPressWhileReceiving() {
    open([&] {
        click(w().Button3);
        press();
        // In tick 30 a1 is on its way up: it entered its column in tick 25 and stands at 343 - 15
        // = 328.
        tick(30);
        const QString before = scene(w());
        press();
        QCOMPARE(scene(w()), before);
        QCOMPARE(w().mmOutput->lines(), withOpening(stage1Commentary));
        // Fills up to tick 56 of the undisturbed run. There a1 arrives and a2 shows up, exactly as
        // in receiveMotion, so the second press cost no tick.
        tick(56 - 30);
        QCOMPARE(at(w().a1), QStringLiteral("108,250"));
        QCOMPARE(at(w().a2), QStringLiteral("5,346"));
    });
}

void TestScheme::repeatedPressWhileExpanding_data() {
    QTest::addColumn<int>("pressedAt");
    QTest::addColumn<QString>("rising");  // drops back to 247 and rises again
    QTest::addColumn<int>("riseTicks");   // ticks until it is back up
    QTest::addColumn<int>("riseEnd");     // where it stops then
    QTest::addColumn<QString>("waiting"); // stands still meanwhile
    QTest::addColumn<int>("waitingTop");
    QTest::addColumn<int>("resumesAt"); // the tick of its next step
    QTest::addColumn<int>("nextTop");
    // The b-row moves in the tick in which the group is back at 208,
    // Direction in the tick after a1 is back at 148.
    QTest::newRow("b-row rising") << 20 << "group" << 14 << 208 << "b-row" << 190 << 14 << 188;
    // Traced: in tick 75 Direction is at 146 - 18 = 128. The press drops a1 to 250, from which it
    // needs 34 steps to reach 148, and in tick 35 Direction goes on to 125. The b-row is at 202 -
    // 12 = 190 in tick 20 and waits for the group in the same way.
    QTest::newRow("Direction rising") << 75 << "a1" << 34 << 148 << "Direction" << 128 << 35 << 125;
}

void TestScheme::repeatedPressWhileExpanding() {
    QFETCH(int, pressedAt);
    QFETCH(QString, rising);
    QFETCH(int, riseTicks);
    QFETCH(int, riseEnd);
    QFETCH(QString, waiting);
    QFETCH(int, waitingTop);
    QFETCH(int, resumesAt);
    QFETCH(int, nextTop);
    QList<forms::Label *> group = codeSymbols(w());
    group.removeFirst();
    // Translates the names in the table into a top edge. The b-row and the group go through topOf,
    // so they also have to stay level.
    const auto topOfName = [&](const QString &name) {
        if (name == QLatin1String("group"))
            return topOf(group);
        if (name == QLatin1String("b-row"))
            return topOf(expanderOutputs(w()));
        return QString::number((name == QLatin1String("a1") ? w().a1 : w().Direction)->y());
    };
    open([&] {
        click(w().Button3);
        runStages(1);
        press();
        tick(pressedAt);
        QCOMPARE(topOfName(waiting), QString::number(waitingTop));
        press();
        QCOMPARE(w().mmOutput->lines(), withOpening(stage2Commentary));
        // The press puts the rising symbols back to the height at which the stage began and the
        // index back to 1. The b-row and Direction have values of their own, which stay, and so
        // these labels go on from where they were.
        QCOMPARE(w().runState().bitY, 250);
        QCOMPARE(w().runState().bitIndex, 1);
        QStringList film;
        QStringList expected;
        for (int u = 1; u <= resumesAt; ++u) {
            tick();
            film << QStringLiteral("%1: %2 %3").arg(u).arg(topOfName(rising), topOfName(waiting));
            expected << QStringLiteral("%1: %2 %3")
                            .arg(u)
                            .arg(u <= riseTicks ? 250 - 3 * u : riseEnd)
                            .arg(u < resumesAt ? waitingTop : nextTop);
        }
        QCOMPARE(film, expected);
        // The repeated press delays the stage but neither skips nor ends it.
        QCOMPARE(w().runState().nextStage, 2);
    });
}

void TestScheme::repeatedPressWhileForming_data() {
    QTest::addColumn<int>("pressedAt");
    QTest::addColumn<bool>("switchToNegative");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("nextTick");
    // Back to the start column of the selection at the press, at the height
    // reached; then it finishes rising, if it had not, and moves right.
    QTest::newRow("moving right") << 30 << false << "206,22"
                                  << "209,22";
    // After 5 ticks Sygnal is at 82 - 15 = 67. The press keeps this height, so the next tick goes
    // up to 64 instead of starting again from the form top.
    QTest::newRow("still rising") << 5 << false << "206,67"
                                  << "206,64";
    // In tick 30 Sygnal is at 236,22, ten steps to the right. The press moves it to the other
    // column, and as 22 is already above the lower target of 40, the next tick moves it right
    // without a climb.
    QTest::newRow("switched to negative") << 30 << true << "342,22"
                                          << "345,22";
}

void TestScheme::repeatedPressWhileForming() {
    QFETCH(int, pressedAt);
    QFETCH(bool, switchToNegative);
    QFETCH(QString, afterPress);
    QFETCH(QString, nextTick);
    open([&] {
        click(w().Button3);
        runStages(2);
        press();
        tick(pressedAt);
        // Chosen before the press, because it is the press that takes the column from the
        // selection.
        if (switchToNegative)
            choose(true);
        press();
        QCOMPARE(w().mmOutput->lines(), withOpening(stage3Commentary));
        QCOMPARE(at(w().Sygnal), afterPress);
        tick();
        QCOMPARE(at(w().Sygnal), nextTick);
        QCOMPARE(w().runState().nextStage, 3);
    });
}

// A second press during the output motion starts Output again from 441 at
// the next tick and rewrites the commentary for the selection at that press.
void TestScheme::repeatedPressWhileOutputting() {
    open([&] {
        click(w().Button3);
        runStages(3);
        press();
        tick(10);
        QCOMPARE(w().Output->x(), 468);
        choose(true);
        press();
        QCOMPARE(w().mmOutput->lines(), withOpening(stage4Negative));
        // The press itself does not move the label, it resets the stored position. The next tick
        // shows the effect.
        QCOMPARE(w().Output->x(), 468);
        tick();
        QCOMPARE(w().Output->x(), 441);
        // 441 + 16 * 3 = 489, the same end as without the second press. The stage still needs the
        // one tick after that.
        tick(16);
        QCOMPARE(w().Output->x(), 489);
        QCOMPARE(w().runState().nextStage, 4);
        tick();
        QCOMPARE(w().runState().nextStage, 5);
    });
}

// The column of Direction follows the selection at every tick of its phase.
void TestScheme::switchingPolarityMovesDirection() {
    open([&] {
        click(w().Button3);
        runStages(1);
        press();
        // In tick 75 Direction has made six of its steps: 146 - 18 = 128.
        tick(75);
        QCOMPARE(at(w().Direction), QStringLiteral("166,128"));
        choose(true);
        QCOMPARE(at(w().Direction), QStringLiteral("166,128"));
        tick();
        // Just the column changes. The height goes on by 3 pixels, so the switch neither restarts
        // nor delays the rise.
        QCOMPARE(at(w().Direction), QStringLiteral("302,125"));
        choose(false);
        tick();
        QCOMPARE(at(w().Direction), QStringLiteral("166,122"));
    });
}

// On the classic desktop a click anywhere in a radio button's box chooses
// it: here 5 pixels inside the right edge of the 129-pixel box, well clear of
// the caption. Assistive technology is told the same box.
void TestScheme::polarityChosenAnywhereInItsBox() {
    open([&] {
        click(w().Button3);
        // Negative comes first because Positive is selected at the start. In this order both
        // clicks have to change the selection.
        for (forms::RadioButton *option : {w().Negative, w().Positive}) {
            QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier,
                              QPoint(option->width() - 5, option->height() / 2));
            QVERIFY2(option->isChecked(), qPrintable(option->text()));
            QCOMPARE(QAccessible::queryAccessibleInterface(option)->rect().size(), option->size());
        }
    });
}

void TestScheme::switchingPolarityWhileSygnalMoves_data() {
    QTest::addColumn<bool>("startNegative");
    QTest::addColumn<int>("switchedAt");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("steps"); // steps up before it moves right again
    // Above the new limit it first rises until its top is at most the limit;
    // at or below it, it moves right at its height.
    QTest::newRow("negative, moving right, to positive") << true << 20 << 360 << 40 << 6;
    // In tick 16 Sygnal is at 82 - 48 = 34, already higher than the 40 that the negative target
    // asks for, so it moves right at once and keeps its height.
    QTest::newRow("positive, at 34, to negative") << false << 16 << 206 << 34 << 0;
    // From 67 it takes 9 steps to 40. In the first row, after 6 steps right from 342, Sygnal is at
    // 360,40 and 6 steps take it up to 22.
    QTest::newRow("positive, at 67, to negative") << false << 5 << 206 << 67 << 9;
}

void TestScheme::switchingPolarityWhileSygnalMoves() {
    QFETCH(bool, startNegative);
    QFETCH(int, switchedAt);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, steps);
    open([&] {
        click(w().Button3);
        choose(startNegative);
        runStages(2);
        press();
        tick(switchedAt);
        QCOMPARE(at(w().Sygnal), QStringLiteral("%1,%2").arg(left).arg(top));
        choose(!startNegative);
        QStringList film;
        QStringList expected;
        // Two ticks more than the climb, so that the move to the right is seen as well.
        for (int u = 1; u <= steps + 2; ++u) {
            tick();
            film << at(w().Sygnal);
            // Unlike Direction, Sygnal does not change column when the polarity is switched: it
            // keeps its left edge, and just the height it aims for is new.
            expected << (u <= steps
                             ? QStringLiteral("%1,%2").arg(left).arg(top - 3 * u)
                             : QStringLiteral("%1,%2").arg(left + 3 * (u - steps)).arg(top - 3 * steps));
        }
        QCOMPARE(film, expected);
    });
}

// In a second run of one opening the b-row, Direction and Sygnal start from
// where the first run left them, until their motions place them again.
void TestScheme::secondRunInTheSameOpening() {
    open([&] {
        click(w().Button3);
        runStages(4);
        QCOMPARE(topOf(expanderOutputs(w())), QStringLiteral("160"));
        QCOMPARE(at(w().Direction), QStringLiteral("166,98"));
        QCOMPARE(at(w().Sygnal), QStringLiteral("383,22"));
        press();
        click(w().Button3);
        choose(true);
        runStages(1);
        press();
        // One tick short of the b-row's first step. Until then the row stands where the first run
        // left it, as the reset does not place it.
        tick(13);
        QCOMPARE(topOf(expanderOutputs(w())), QStringLiteral("160"));
        tick();
        QCOMPARE(topOf(expanderOutputs(w())), QStringLiteral("202"));
        // Up to tick 69, the last one before Direction's phase. It still stands in the column of
        // the first, positive run.
        tick(69 - 14);
        QCOMPARE(at(w().Direction), QStringLiteral("166,98"));
        tick();
        QCOMPARE(at(w().Direction), QStringLiteral("302,143"));
        // Completes the 86 ticks of the stage, 70 of which have been given.
        tick(expandTicks - 70);
        QCOMPARE(w().runState().nextStage, 3);
        QCOMPARE(at(w().Sygnal), QStringLiteral("383,22"));
        press();
        // The press places the column alone, so the top is still the 22 of the first run. The
        // first tick then takes the height from the run state, which the reset had set to 82, and
        // shows 79.
        QCOMPARE(at(w().Sygnal), QStringLiteral("342,22"));
        tick();
        QCOMPARE(at(w().Sygnal), QStringLiteral("342,79"));
    });
}

void TestScheme::closingMidMotion_data() {
    QTest::addColumn<int>("stagesDone");
    QTest::addColumn<int>("ticksBeforeClosing");
    QTest::addColumn<int>("hiddenTicks");
    QTest::addColumn<QString>("watched");
    QTest::addColumn<QString>("hiddenEnd"); // where the hidden motion takes it
    QTest::addColumn<int>("hiddenStage");
    QTest::addColumn<QString>("hiddenCaption");
    QTest::addColumn<QString>("reopened"); // where it stands after reopening
    // 30 ticks before closing and 440 after it make 470, more than the 461 of the receive motion.
    // The reset then hides a8 and puts its top back to 346 but leaves it in register column 388.
    QTest::newRow("receiving") << 0 << 30 << 440 << "a8"
                               << "388,250" << 2 << "Продолжить"
                               << "388,346 hidden";
    // 50 and 40 make 90 ticks, past the 86 of the stage. Direction ends its rise unseen and is not
    // moved by the reset.
    QTest::newRow("expanding") << 1 << 50 << 40 << "Direction"
                               << "302,98" << 3 << "Продолжить"
                               << "302,98";
    // 10 and 20 make 30 ticks, one more than the negative form motion needs.
    QTest::newRow("forming") << 2 << 10 << 20 << "Sygnal"
                             << "384,40" << 4 << "Продолжить"
                             << "384,40";
}

// The hidden motion goes on and may advance the stage; the next opening's
// reset starts the run again from "Начать", and the labels it does not
// place stay where the hidden motion left them.
void TestScheme::closingMidMotion() {
    QFETCH(int, stagesDone);
    QFETCH(int, ticksBeforeClosing);
    QFETCH(int, hiddenTicks);
    QFETCH(QString, watched);
    QFETCH(QString, hiddenEnd);
    QFETCH(int, hiddenStage);
    QFETCH(QString, hiddenCaption);
    QFETCH(QString, reopened);
    // The casts give the branches a common type for the conditional operator.
    QWidget *label = watched == QLatin1String("a8")          ? static_cast<QWidget *>(w().a8)
                     : watched == QLatin1String("Direction") ? static_cast<QWidget *>(w().Direction)
                                                             : static_cast<QWidget *>(w().Sygnal);
    open([&] {
        click(w().Button3);
        choose(true);
        runStages(stagesDone);
        press();
        tick(ticksBeforeClosing);
        // Closes in the middle of the motion. open() sees that the window is gone and does not
        // click again.
        click(w().Button4);
    });
    QVERIFY(!w().isVisible());
    // The ticks go to a closed window, just as the running timer would deliver them.
    tick(hiddenTicks);
    QCOMPARE(at(label), hiddenEnd);
    QCOMPARE(w().runState().nextStage, hiddenStage);
    QCOMPARE(w().Button1->text(), hiddenCaption);
    // Noted after the hidden ticks, so the comparison below concerns the reset at opening and
    // nothing else.
    QStringList unplaced;
    for (forms::Label *b : expanderOutputs(w()))
        unplaced << at(b);
    unplaced << at(w().Direction) << at(w().Sygnal);
    open([&] {
        QCOMPARE(w().Button1->text(), QStringLiteral("Начать"));
        QCOMPARE(w().runState().nextStage, 1);
        QVERIFY(!w().runState().receiving && !w().runState().expanding && !w().runState().forming);
        QCOMPARE(w().mmOutput->lines(), QStringList());
        for (forms::Label *a : codeSymbols(w()))
            QVERIFY(!a->isVisible());
        // The polarity chosen in the first showing outlives both the closing and the reset.
        QVERIFY(w().Negative->isChecked());
        QCOMPARE(at(label), reopened);
        QStringList now;
        for (forms::Label *b : expanderOutputs(w()))
            now << at(b);
        now << at(w().Direction) << at(w().Sygnal);
        QCOMPARE(now, unplaced);
        click(w().Button3);
        press();
        QCOMPARE(w().mmOutput->lines(), withOpening(stage1Commentary));
        tick();
        // The first tick of the new run shows a1 at 12, as in a new window. Nothing of the
        // interrupted run is left in the motion.
        QCOMPARE(at(w().a1), QStringLiteral("12,346"));
    });
}

// --- Memo, screen readers, the real timer ------------------------------------

// Every line was broken by hand for the memo: in the face that stands in for
// "Small Fonts" none may wrap again. Trailing spaces never wrap a line.
void TestScheme::memoLinesFitItsWidth() {
    QStringList seen;
    bool wrapped = false;
    // Measures the memo as it is at this moment in two ways: by the width of each line's text and
    // by the number of lines the layout really made of it.
    const auto measure = [&] {
        QPlainTextEdit *memo = w().mmOutput;
        const QFontMetrics fm(memo->font());
        // The width a line may take: the visible area less the document margin on both sides.
        const int room = memo->viewport()->width() - 2 * qRound(memo->document()->documentMargin());
        // Guards the measurement itself: a memo that has not been laid out yet would have a
        // meaningless width.
        QVERIFY(room > 150);
        for (const QString &line : w().mmOutput->lines()) {
            // Drops the blanks at the end, which several lines have, before the width is taken.
            int end = int(line.size());
            while (end > 0 && line.at(end - 1) == u' ')
                --end;
            const int width = fm.horizontalAdvance(line.left(end));
            QVERIFY2(width <= room,
                     qPrintable(QStringLiteral("%1 > %2: «%3»").arg(width).arg(room).arg(line)));
            seen << line;
        }
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
            // A plain text document is laid out lazily. Asking for the block's rectangle makes the
            // layout happen, so the line count read next is a real one.
            memo->document()->documentLayout()->blockBoundingRect(b);
            if (b.layout()->lineCount() != 1)
                wrapped = true;
        }
        QVERIFY(!wrapped);
    };
    open([&] {
        click(w().Button2);
        for (forms::Button *b : blockButtons(w()))
            click(b);
        measure();
        click(w().Button4);
    });
    // Runs once for each polarity, since the fourth stage has a text for each.
    for (bool negative : {false, true}) {
        open([&] {
            click(w().Button3);
            choose(negative);
            const int form = negative ? formTicksNegative : formTicksPositive;
            for (int ticks : {receiveTicks, expandTicks, form, outputTicks}) {
                press();
                // Measured directly after the press, because the next press replaces the text.
                measure();
                tick(ticks);
            }
        });
    }
    QCOMPARE(heading.size(), 43);
    // These lines prove that the measurement met the texts it was meant for: the heading comes
    // from the run, the separator from the block texts and the line with ФЭС-2 from the negative
    // run's fourth stage.
    QVERIFY(seen.contains(heading));
    QVERIFY(seen.contains(separator));
    QVERIFY(seen.contains(stage4Negative.at(2)));
}

void TestScheme::accessibility() {
    open([&] {
        // The interface is kept and asked again after each change of mode, so the test also shows
        // that the name follows the label's text.
        QAccessibleInterface *prompt = accessible(w().Label1);
        QCOMPARE(prompt->text(QAccessible::Name), modeChoicePrompt);
        for (QAbstractButton *b : QList<QAbstractButton *>{w().Button2, w().Button3, w().Button4}) {
            QCOMPARE(accessible(b)->role(), QAccessible::PushButton);
            QCOMPARE(accessible(b)->text(QAccessible::Name), b->text());
        }
        for (forms::Button *b : blockButtons(w())) {
            QCOMPARE(accessible(b)->text(QAccessible::Name), b->text());
            // The buttons are disabled through their panel. A screen reader has to be told so, all
            // the more as they do not look disabled.
            QVERIFY(accessible(b)->state().disabled);
        }
        click(w().Button2);
        QCOMPARE(prompt->text(QAccessible::Name), blockInfoPrompt);
        QVERIFY(!accessible(w().BitBtn7)->state().disabled);
        click(w().BitBtn4);
        QAccessibleInterface *memo = accessible(w().mmOutput);
        QCOMPARE(memo->role(), QAccessible::EditableText);
        QVERIFY(memo->state().readOnly);
        // The value is the whole memo text with plain line breaks, the separator and the leading
        // blank line included.
        QCOMPARE(memo->text(QAccessible::Value), afterSeparator(selectionLogicText).join(u'\n'));

        click(w().Button3);
        QCOMPARE(prompt->text(QAccessible::Name), runPrompt);
        QCOMPARE(accessible(w().Label2)->text(QAccessible::Name), QStringLiteral("Какая будет полярность?"));
        QAccessibleInterface *run = accessible(w().Button1);
        QCOMPARE(run->role(), QAccessible::PushButton);
        QCOMPARE(run->text(QAccessible::Name), QStringLiteral("Начать"));
        QAccessibleInterface *positive = accessible(w().Positive);
        QAccessibleInterface *negative = accessible(w().Negative);
        QCOMPARE(positive->role(), QAccessible::RadioButton);
        QCOMPARE(positive->text(QAccessible::Name), QStringLiteral("Положительная"));
        QCOMPARE(negative->text(QAccessible::Name), QStringLiteral("Отрицательная"));
        QVERIFY(positive->state().checked);
        choose(true);
        QVERIFY(negative->state().checked);
        QVERIFY(!positive->state().checked);
        runStages(1);
        // The same button gets a new name when its caption changes, and the interface obtained
        // before the change reports it.
        QCOMPARE(run->text(QAccessible::Name), QStringLiteral("Продолжить"));
        press();
        QCOMPARE(memo->text(QAccessible::Value), withOpening(stage2Commentary).join(u'\n'));
    });
}

// The animation timer runs from creation to exit on its own: 100 ms, precise,
// ticking while the window is hidden and while another window is shown
// modally, and no reset stops it.
void TestScheme::timerTicksWhileHiddenAndUnderAnotherModal() {
    // A window of its own, because init() has stopped the timer of the shared one. This one ticks
    // from its creation on.
    const std::unique_ptr<TShem> made = makeScheme();
    TShem &shem = *made;
    QCOMPARE(shem.Timer1->interval(), 100);
    QCOMPARE(shem.Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(shem.Timer1->isEnabled());
    testing::closeNextModal();
    shem.showModal();
    // A complete showing with its reset lies behind, and the timer has to be still on.
    QVERIFY(shem.Timer1->isEnabled());
    QVERIFY(shem.isHidden());

    // Counts the ticks that the timer really delivers. It starts after the window was closed, so
    // all of them arrive while it is hidden.
    QSignalSpy ticks(shem.Timer1, &forms::Timer::ticked);
    QElapsedTimer clock;
    clock.start();
    // Lets the event loop run until five ticks have come, about half a second at 100 ms. The long
    // limit is for a busy machine and is not a speed requirement.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 20000);
    // Never more than one tick per interval, however fast the machine: the
    // ticks due in the time waited, and one that was due before it.
    const qint64 waited = clock.elapsed();
    // The division rounds down: after 520 ms up to 5 + 2 = 7 ticks are accepted.
    QVERIFY2(ticks.count() <= waited / 100 + 2,
             qPrintable(QStringLiteral("%1 in %2 ms").arg(ticks.count()).arg(waited)));

    forms::Form other;
    other.setOuterSize(200, 120);
    bool ran = false;
    testing::onNextModal([&](QWidget *shown) {
        ran = true;
        QCOMPARE(shown, &other);
        // Forgets the ticks from before, so that those counted next arrived while the other window
        // was being shown modally.
        ticks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 20000);
        // The other window must still be modal after the ticks. Otherwise they could have come
        // after its showing had ended.
        QVERIFY(other.isShowingModally());
        other.close();
    });
    other.showModal();
    // Checked outside the showing, as a function object that was not called could not report
    // anything itself.
    QVERIFY(ran);
    QVERIFY(ticks.count() >= 3);
}

// Generates main() with a QApplication and runs all the slots. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestScheme)
#include "tst_scheme.moc"
