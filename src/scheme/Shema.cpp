#include "scheme/Shema.h"

#include "forms/AutoDrag.h"
#include "forms/Fonts.h"
#include "pictures/Diagram.h"

#include <QApplication>
#include <QSize>

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;
namespace diagram = pictures::diagram;

namespace {

// --- The run's own values ----------------------------------------------------

// The shift the reset gives the run (SchemeRunState::shiftX, shiftY): the run
// computes each label's position and places the label this far left of and
// above it.
constexpr QPoint kShift{17, 15};

// How far a label moves in one tick; the expander outputs rise slower.
constexpr int kStep = 3;
constexpr int kOutputsStep = 2;

// The moving labels' designed sizes.
constexpr QSize kSymbolSize{20, 24};
constexpr QSize kOutputSize{15, 13};
constexpr QSize kWideOutputSize{22, 13}; // b10 to b12
constexpr QSize kDirectionSize{100, 13};
constexpr QSize kSampleSize{13, 20}; // Sygnal and Output

// The position the run computes for a label whose left is `left` (whose top
// is `top`): placing it, the run takes the shift off again.
constexpr int positionOfLeft(int left) {
    return left + kShift.x();
}
constexpr int positionOfTop(int top) {
    return top + kShift.y();
}
// The left (top) of a label `size` wide (high) whose last column (row) is
// `last`.
constexpr int endingAt(int last, int size) {
    return last - size + 1;
}

// --- Where the labels go on the diagram ----------------------------------------
//
// Positions before the shift, in the diagram's coordinates.

// A code symbol follows a line with its position this many columns right of
// it, so that its label's left stands six columns left of the line.
constexpr int kSymbolBesideLine = 11;
// On the input line a symbol's position is the row under the line.
constexpr int kSymbolOnInputLine = diagram::InputRow + 1;
// a2 to a8 start at the input line's left end. a1's start is the reset's,
// which sets it without the shift: a1 comes in seven columns further right.
constexpr int kSymbolStart = diagram::InputLeft + kSymbolBesideLine;
constexpr int kFirstSymbolStart = 9;
// A symbol leaves the input line once its label's left is inside the
// converter's outline.
constexpr int kInputLineEnd = positionOfLeft(diagram::Converter.left() + 1);

// Columns of the code symbols in the receive motion: each symbol rises from
// the converter over its output line (entry column) and moves over the
// register's output line (register column) on the way up. a1 takes the
// column of the first symbol's line from the start, a column left of its
// converter output, and has no register column of its own: it stays in its
// entry column. a7's register column keeps the 40-pixel pitch of the others,
// two columns right of where its line is drawn.
constexpr int kSeventhLineOffPitch = 2;
constexpr std::array<int, 8> kEntryColumn = [] {
    std::array<int, 8> columns{};
    columns[0] = diagram::FirstSymbolColumn + kSymbolBesideLine;
    for (std::size_t i = 1; i < columns.size(); ++i)
        columns[i] = diagram::ConverterOutputColumns[i] + kSymbolBesideLine;
    return columns;
}();
constexpr std::array<int, 8> kRegisterColumn = [] {
    std::array<int, 8> columns{kEntryColumn[0]};
    for (std::size_t i = 1; i < columns.size(); ++i)
        columns[i] = diagram::RegisterOutputColumns[i - 1] + kSymbolBesideLine;
    columns[6] += kSeventhLineOffPitch;
    return columns;
}();

// A rising symbol takes its register column once its label's last row is
// above the register's lower outline. The symbols come to rest when that row
// is the first one inside the register's upper outline, their labels then
// over the register's output lines.
constexpr int kInsideRegister = positionOfTop(endingAt(diagram::Register.bottom(), kSymbolSize.height()));
constexpr int kOnRegister = positionOfTop(endingAt(diagram::Register.top() + 1, kSymbolSize.height()));
// a2 to a8 rise into the expander until their labels' last row is the
// expander's lower outline.
constexpr int kInExpander = positionOfTop(endingAt(diagram::Expander.bottom(), kSymbolSize.height()));
// The expander outputs start one step below the row their lines start from,
// so that the first step puts them on it, and rise until their position is
// the selection logic's lower outline (their labels then end three rows
// above it).
constexpr int kOutputsStart = diagram::ExpanderOutputRow + kOutputsStep;
constexpr int kOutputsInLogic = diagram::SelectionLogic.bottom();
// a1 rises on its own line until its label stands in the middle of the
// selection logic (its steps take it to 148..171, four rows inside each of
// the logic's outlines).
constexpr int kFirstSymbolInLogic = 165;

// Direction carries the expander outputs to the formers. It rises from the
// selection logic in the column of the chosen former, its position this many
// columns right of the former's first input so that its label covers all
// twelve, until its label's last row is the formers' lower outline. Sygnal
// stands the same way to its former's output line.
constexpr int kDirectionStart = 161;
constexpr int kBesideFormerLine = 13;
constexpr int kDirectionInFormer =
    positionOfTop(endingAt(diagram::Former1.bottom(), kDirectionSize.height()));

// Sygnal's rise starts inside the formers (a label top of 82, a row under its
// designed top) and goes up to the height of the amplifier input of its
// polarity: with the upper input's row through the middle of its label, or
// with the lower input's row two rows above its label's middle (the label at
// 40). It then moves right until its label's last column is inside the
// amplifier's outline.
constexpr int kSampleStart = 97;
constexpr int kUpperInputLevel = positionOfTop(diagram::DirectInputRow - kSampleSize.height() / 2);
constexpr int kLowerInputLevel = 56;
constexpr int kInAmplifier = positionOfLeft(endingAt(diagram::Amplifier.left() + 1, kSampleSize.width()));

// Output moves along the output row, the row through the middle of its label,
// from over the amplifier's tip (its label at 438, a column left of its
// designed left) until its label's left is 488 or more: it stops at 489, its
// label over the output's arrowhead.
constexpr int kOutputTop = diagram::OutputRow - kSampleSize.height() / 2;
constexpr int kOutputStart = 455;
constexpr int kOutputEnd = 505;

// The block texts follow the opening of an empty line and this separator.
constexpr QStringView kSeparator = u"                                 ***";
// The heading under which the run writes the commentary of each stage.
constexpr QStringView kCommentaryHeading = u"         К  О  М  М  Е  Н  Т  А  Р  И  Й  :";

// Indices of the block texts in SchemeRunState::infoPending.
enum Block : std::size_t { Converter, Register, Expander, SelectionLogic, ReferenceFormers, Amplifier };

QFont windowFontAt(int pixelHeight, unsigned style = forms::Regular) {
    return classicFont(families::MsSansSerif, pixelHeight, style);
}

void setLeft(QWidget *w, int left) {
    w->move(left, w->y());
}

void setTop(QWidget *w, int top) {
    w->move(w->x(), top);
}

} // namespace

TShem::TShem(const QIcon &icon, forms::Picture picture) {
    describe({.caption = QStringLiteral("Структурная схема декодера ИКМ-30"),
              .outerSize = {652, 459},
              .placement = Placement::Fixed,
              .position = {-5, -4},
              .color = colors::Teal,
              .icon = icon});

    QWidget *c = client();
    // The window's bare background starts a drag that nothing accepts.
    forms::setAutoDrag(c);

    Label1 = new forms::Label(c, 208, 16, QStringLiteral("Чтобы узнать о любом блоке схемы, нажмите на него"),
                              classicFont(families::CourierNew, 12), colors::Yellow);
    Label1->setColor(colors::Teal);

    // The diagram: a clipping frame the size of the picture's shown region,
    // whose picture is shifted so that the panel shows that region of it. The
    // image keeps its designed size, which reaches past the panel's right edge.
    const QRect &shown = pictures::DecoderDiagramShownRegion;
    Panel1 = new forms::Panel(c, 128, 32, shown.width(), shown.height());
    forms::setAutoDrag(Panel1);
    const QPoint pictureOrigin = -shown.topLeft();
    Image1 = new forms::Image(Panel1, pictureOrigin.x(), pictureOrigin.y(), 681, 513);
    Image1->setPicture(std::move(picture));
    Image1->setAccessibleName(windowTitle());
    Image1->setAccessibleDescription(pictures::decoderDiagramDescription());

    // The moving labels keep their designed boxes, so each straddles the
    // line it travels along and hides completely under the block it enters.
    auto movingLabel = [this](int left, int top, QSize size, const QString &text, const QFont &font,
                              const QColor &background) {
        auto *label = new forms::Label(Panel1, left, top, text, false);
        label->resize(size);
        forms::setFontAndColor(label, font, colors::Black);
        label->setColor(background);
        return label;
    };
    for (int n = 1; n <= 8; ++n)
        m_codeSymbols.at(static_cast<std::size_t>(n - 1)) =
            movingLabel(45 + 24 * (n - 1), 377, kSymbolSize, QStringLiteral("a%1").arg(n), windowFontAt(19),
                        colors::Yellow);
    a1 = m_codeSymbols[0];
    a2 = m_codeSymbols[1];
    a3 = m_codeSymbols[2];
    a4 = m_codeSymbols[3];
    a5 = m_codeSymbols[4];
    a6 = m_codeSymbols[5];
    a7 = m_codeSymbols[6];
    a8 = m_codeSymbols[7];
    // The expander outputs come in the designer's order of creation, which
    // is also their stacking order.
    for (int n : {1, 2, 3, 6, 5, 4, 8, 7, 11, 10, 9, 12})
        m_expanderOutputs.at(static_cast<std::size_t>(n - 1)) =
            movingLabel(151 + 24 * (n - 1), 201, n < 10 ? kOutputSize : kWideOutputSize,
                        QStringLiteral("b%1").arg(n), windowFontAt(11, forms::Bold), colors::Lime);
    b1 = m_expanderOutputs[0];
    b2 = m_expanderOutputs[1];
    b3 = m_expanderOutputs[2];
    b4 = m_expanderOutputs[3];
    b5 = m_expanderOutputs[4];
    b6 = m_expanderOutputs[5];
    b7 = m_expanderOutputs[6];
    b8 = m_expanderOutputs[7];
    b9 = m_expanderOutputs[8];
    b10 = m_expanderOutputs[9];
    b11 = m_expanderOutputs[10];
    b12 = m_expanderOutputs[11];
    Direction = movingLabel(183, 161, kDirectionSize, QStringLiteral("      b1 ... b12     "),
                            windowFontAt(11, forms::Bold), colors::Lime);
    Sygnal =
        movingLabel(207, 81, kSampleSize, QStringLiteral("X"), windowFontAt(16, forms::Bold), colors::Red);
    // Output keeps its top: it moves along the output row only.
    Output = movingLabel(439, kOutputTop, kSampleSize, QStringLiteral("X"), windowFontAt(16, forms::Bold),
                         colors::Blue);

    // The block buttons keep their designed rectangles, each over its drawn
    // block: from three rows above the block to its bottom row (a row below
    // it for the formers), from two to eleven columns left of it and up to
    // thirty columns past its right edge. The amplifier's button leaves its
    // triangle and inversion circle a margin of five to eleven pixels.

    BitBtn2 = new forms::Button(Panel1, 159, 77, 113, 35, QStringLiteral("ФЭС 1"));
    BitBtn3 = new forms::Button(Panel1, 295, 77, 113, 35, QStringLiteral("ФЭС 2"));
    BitBtn4 = new forms::Button(Panel1, 88, 141, 352, 35, QStringLiteral("Логика выбора ФЭС"));
    BitBtn5 = new forms::Button(Panel1, 128, 197, 312, 35, QStringLiteral("Цифровой экспандер"));
    BitBtn6 = new forms::Button(Panel1, 80, 269, 361, 35, QStringLiteral("Регистр памяти"));
    BitBtn7 = new forms::Button(Panel1, 79, 341, 362, 35,
                                QStringLiteral("Преобразователь последовательного кода в параллельный"));
    BitBtn8 = new forms::Button(Panel1, 383, 5, 70, 65, QStringLiteral("Усилитель"));

    Panel2 = new forms::Panel(c, 8, 8, 185, 121);
    Panel2->setColor(colors::Teal);
    // Sized to its text like every label (130 x 13 in the designer's face),
    // so a wider stand-in face never clips the question mark.
    Label2 = new forms::Label(Panel2, 32, 8, QStringLiteral("Какая будет полярность?"), windowFontAt(11),
                              colors::White);
    Positive = new forms::RadioButton(Panel2, 40, 32, 129, 17, QStringLiteral("Положительная"));
    forms::setFontAndColor(Positive, windowFontAt(11), colors::Yellow);
    Positive->setChecked(true);
    // The question names the options' panel, so each is read with it.
    Panel2->setAccessibleName(Label2->text());
    Negative = new forms::RadioButton(Panel2, 40, 56, 129, 17, QStringLiteral("Отрицательная"));
    forms::setFontAndColor(Negative, windowFontAt(11), colors::Yellow);
    Button1 = new forms::Button(Panel2, 46, 80, 99, 25, QStringLiteral("Button1"));

    Panel3 = new forms::Panel(c, 8, 8, 185, 121);
    Panel3->setColor(colors::Teal);
    Button2 = new forms::Button(Panel3, 24, 24, 145, 25, QStringLiteral("Об элементах декодера"));
    Button3 = new forms::Button(Panel3, 24, 64, 145, 25, QStringLiteral("Работа схемы"));

    Button4 = new forms::Button(c, 16, 384, 89, 25, QStringLiteral("Выход"));

    mmOutput = new forms::Memo(c, 8, 136, 193, 225);
    forms::setFontAndColor(mmOutput, classicFont(families::SmallFonts, 9), colors::windowText());
    // A text box paints its page in the base colour, not the window colour.
    QPalette memoPalette = mmOutput->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        memoPalette.setColor(group, QPalette::Base, colors::infoBk());
    mmOutput->setPalette(memoPalette);
    mmOutput->setLines(QStringLiteral("mmOutput"));
    // The prompt over the diagram says what the memo holds in each mode: it
    // names the memo for screen readers. It has no mnemonic.
    Label1->setBuddy(mmOutput);

    Timer1 = new forms::Timer(this, 100, true);

    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, BitBtn5);
    setTabOrder(BitBtn5, BitBtn6);
    setTabOrder(BitBtn6, BitBtn7);
    setTabOrder(BitBtn7, BitBtn8);
    setTabOrder(BitBtn8, Positive);
    setTabOrder(Positive, Negative);
    setTabOrder(Negative, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, mmOutput);

    connect(BitBtn2, &QPushButton::clicked, this, &TShem::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TShem::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TShem::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TShem::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TShem::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TShem::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TShem::BitBtn8Click);
    connect(Button1, &QPushButton::clicked, this, &TShem::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TShem::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TShem::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TShem::Button4Click);
    connect(Timer1, &forms::Timer::ticked, this, &TShem::Timer1Timer);
}

void TShem::Form() {
    resetScheme();
}

void TShem::resetScheme() {
    SchemeRunState &s = m_run;
    s.shiftX = kShift.x();
    s.shiftY = kShift.y();
    Label1->setCaption(QStringLiteral("Нажмите на кнопку и получите информацию"));
    Panel1->setEnabled(false);
    Panel3->setEnabled(true);
    Panel3->show();
    // A run that ends, or is cut short by the window's closing, gives the
    // keyboard back to the button that started it.
    if (Panel2->isAncestorOf(QApplication::focusWidget()) || Panel2->isAncestorOf(focusWidget()))
        Button3->setFocus(Qt::OtherFocusReason);
    Panel2->hide();
    mmOutput->clearLines();
    s.infoPending.fill(true);
    s.receiving = false;
    s.expanding = false;
    s.forming = false;
    s.outputting = false;
    s.bitX = kFirstSymbolStart;
    s.bitY = kSymbolOnInputLine - s.shiftY;
    s.bitIndex = 1;
    for (forms::Label *symbol : m_codeSymbols) {
        symbol->hide();
        setTop(symbol, kSymbolOnInputLine - s.shiftY);
    }
    s.nextStage = 1;
    Button1->setText(QStringLiteral("Начать"));
    s.bRowY = kOutputsStart - s.shiftY;
    s.directionY = kDirectionStart - s.shiftY;
    s.signalY = kSampleStart - s.shiftY;
    setLeft(Output, kOutputStart - s.shiftX);
}

// --- Block information ---------------------------------------------------

void TShem::addBlockText(std::size_t block, std::initializer_list<QStringView> lines) {
    if (!m_run.infoPending.at(block))
        return;
    mmOutput->addLine(QString());
    mmOutput->addLine(kSeparator.toString());
    QStringList said;
    for (QStringView line : lines) {
        mmOutput->addLine(line.toString());
        said << line.toString();
    }
    m_run.infoPending.at(block) = false;
    announce(forms::joinedText(said));
}

void TShem::BitBtn7Click() {
    addBlockText(Converter, {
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
}

void TShem::BitBtn6Click() {
    addBlockText(Register, {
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
}

void TShem::BitBtn5Click() {
    addBlockText(Expander, {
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
}

void TShem::BitBtn4Click() {
    addBlockText(SelectionLogic, {
                                     u"Сигналы с выхода экспандера, управ-",
                                     u"ляющие разрядами ФЭС проходят че-",
                                     u"рез схему выбора, которая по первому ",
                                     u"разряду кодовой комбинации опреде-",
                                     u"ляет на какой из ФЭС эти сигналы",
                                     u"должны поступить",
                                 });
}

// Serves both ФЭС buttons: the two formers share one text and one flag.
void TShem::BitBtn2Click() {
    addBlockText(ReferenceFormers, {
                                       u"ФЭС - формирователь эталонных сиг-",
                                       u"налов, схемы ФЭС 1 и ФЭС 2 идентич-",
                                       u"ны. Если первый символ кодовой ком-",
                                       u"бинации равен 1, то задействован",
                                       u"ФЭС 1; если 0, то - ФЭС 2.",
                                       u"Полярности выходных сигналов с ФЭС",
                                       u"одинаковы.",
                                   });
}

void TShem::BitBtn8Click() {
    addBlockText(Amplifier, {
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
}

// --- Modes -----------------------------------------------------------------

void TShem::Button2Click() {
    Label1->setCaption(QStringLiteral("Чтобы узнать о любом блоке схемы, нажмите на него"));
    Panel1->setEnabled(true);
    announce(Label1->text());
}

void TShem::Button3Click() {
    mmOutput->clearLines();
    Label1->setCaption(QStringLiteral("Следите за работой и читайте комментарий"));
    Panel1->setEnabled(false);
    Panel2->show();
    announce(Label1->text());
    // The run panel takes the mode panel's place: the keyboard goes to its
    // button before the mode buttons hide.
    Button1->setFocus(Qt::OtherFocusReason);
    Panel3->hide();
}

void TShem::Button4Click() {
    close();
}

// --- The guided run ------------------------------------------------------

void TShem::writeCommentary(std::initializer_list<QStringView> lines) {
    mmOutput->clearLines();
    mmOutput->addLine(QString());
    mmOutput->addLine(kCommentaryHeading.toString());
    mmOutput->addLine(QString());
    // The heading is letters spread out for the eye; read, it would be
    // spelt out.
    QStringList said;
    for (QStringView line : lines) {
        mmOutput->addLine(line.toString());
        said << line.toString();
    }
    // The focus stays on the run button: the commentary is read out.
    announce(forms::joinedText(said));
}

// What the commentary says as each stage of the run begins.
void TShem::commentOnStage(int stage) {
    switch (stage) {
    case 1:
        writeCommentary({
            u"Сейчас происходит прием кодовой ком-",
            u"бинации. Преобразователь последова-",
            u"тельного кода в параллельный рас-",
            u"пределяет приходящие импульсы по",
            u"соответствующим выходам. Эти им-",
            u"пульсы приходят в регистр памяти и",
            u"запоминаются  (принцип работы триг-",
            u"гера).",
        });
        break;
    case 2:
        // The symbols named here are written with the Cyrillic а.
        writeCommentary({
            u"Пришедшие импульсы а2 ... а8 пос-",
            u"тупают в экспандер, где формируются ",
            u"сигналы для управления ФЭС, а им-",
            u"пульс а1 управляет схемой выбора,",
            u"которая направляет их на ФЭС 1",
            u"или ФЭС 2. В зависимости от этого",
            u"на выходе усилителя будет соответс-",
            u"твующая полярность выходного сиг-",
            u"нала.",
        });
        break;
    case 3:
        writeCommentary({
            u"В блоке ФЭС происходит формиро-",
            u"вание АИМ-2 сигнала, который за-",
            u"тем поступает на соответствующий",
            u"вход усилителя.",
            u"",
            u"В Н И М А Н И Е!",
            u"На выходе ФЭС формируется",
            u"ОДНОПОЛЯРНЫЙ сигнал!",
        });
        break;
    case 4: {
        // The negative variant names ФЭС-2, not ФЭС-1: in a negative run the
        // third press put Sygnal in ФЭС 2's output column and the form
        // motion took it from there to the amplifier's lower input, and the
        // ФЭС block text says a first symbol 0 selects ФЭС 2.
        const bool positive = Positive->isChecked();
        writeCommentary({
            u"Усилитель имеет 2 входа - инвер-",
            u"тирующий и неинвертирующий.",
            positive ? u"В данном случае сигнал с ФЭС-1" : u"В данном случае сигнал с ФЭС-2",
            positive ? u"поступает на инвертирующий вход," : u"поступает на неинвертирующий вход,",
            u"т.к. он в схеме ФЭС формируется с",
            u"обратной полярностью, поэтому на ",
            positive ? u"выходе получаем сигнал с положитель-" : u"выходе получаем сигнал с отрицатель-",
            u"ной полярностью.",
        });
        break;
    }
    default:
        break;
    }
}

// Each press starts the next stage: its commentary, and the motion that
// the timer then carries out.
void TShem::Button1Click() {
    SchemeRunState &s = m_run;
    commentOnStage(s.nextStage);
    switch (s.nextStage) {
    case 1:
        s.outputting = false;
        s.receiving = true;
        break;
    case 2:
        s.bitY = kOnRegister - s.shiftY;
        s.bitIndex = 1;
        s.receiving = false;
        s.expanding = true;
        break;
    case 3:
        s.expanding = false;
        s.forming = true;
        if (Positive->isChecked()) {
            s.signalX = diagram::Former1OutputColumn + kBesideFormerLine - s.shiftX;
            setLeft(Sygnal, s.signalX);
        }
        if (Negative->isChecked()) {
            s.signalX = diagram::Former2OutputColumn + kBesideFormerLine - s.shiftX;
            setLeft(Sygnal, s.signalX);
        }
        break;
    case 4:
        s.forming = false;
        s.outputting = true;
        s.outputX = kOutputStart - s.shiftX;
        break;
    case 5:
        resetScheme();
        break;
    default:
        break;
    }
}

// The timer runs from start-up to exit, shown or hidden; each motion moves
// its labels one fixed step per tick and nothing else paces them.
void TShem::Timer1Timer() {
    if (m_run.receiving)
        receiveStep();
    if (m_run.expanding)
        expandStep();
    if (m_run.forming)
        formStep();
    if (m_run.outputting)
        outputStep();
}

// Stage 1: the code symbols come in along the input line one after another
// and rise through the converter into the register.
void TShem::receiveStep() {
    SchemeRunState &s = m_run;
    const int lineEnd = kInputLineEnd - s.shiftX;
    const int arrived = kOnRegister - s.shiftY;
    if (s.bitIndex == 1) {
        a1->show();
        if (s.bitX < lineEnd) {
            s.bitX += kStep;
            setLeft(a1, s.bitX);
        }
        if (s.bitX >= lineEnd) {
            setLeft(a1, kEntryColumn[0] - s.shiftX);
            if (s.bitY > arrived) {
                s.bitY -= kStep;
                setTop(a1, s.bitY);
            }
        }
    }
    // The symbol has arrived: the next one starts at the line's left end.
    if (s.bitY <= arrived) {
        s.bitX = kSymbolStart - s.shiftX;
        s.bitY = kSymbolOnInputLine - s.shiftY;
        s.bitIndex += 1;
    }
    if (s.bitIndex >= 2 && s.bitIndex <= 8) {
        const auto index = static_cast<std::size_t>(s.bitIndex - 1);
        forms::Label *symbol = m_codeSymbols.at(index);
        symbol->show();
        if (s.bitX < lineEnd) {
            s.bitX += kStep;
            setLeft(symbol, s.bitX);
        }
        if (s.bitX >= lineEnd) {
            const bool inRegister = s.bitY < kInsideRegister - s.shiftY;
            setLeft(symbol, (inRegister ? kRegisterColumn.at(index) : kEntryColumn.at(index)) - s.shiftX);
            s.bitY -= kStep;
            setTop(symbol, s.bitY);
        }
    }
    if (a8->y() <= arrived) {
        s.nextStage = 2;
        Button1->setText(QStringLiteral("Продолжить"));
    }
}

// Stage 2: a2 to a8 rise into the expander and its outputs into the
// selection logic; then a1 rises to the selection logic, which routes the
// outputs into the ФЭС of the chosen polarity.
void TShem::expandStep() {
    SchemeRunState &s = m_run;
    const int inFormer = kDirectionInFormer - s.shiftY;
    if (s.directionY <= inFormer)
        s.nextStage = 3;
    if (s.bRowY <= kOutputsInLogic - s.shiftY && s.bitIndex == 1) {
        s.bitY = kOnRegister - s.shiftY;
        s.bitIndex = 2;
    }
    if (s.bitIndex == 2) {
        if (s.bitY > kFirstSymbolInLogic - s.shiftY) {
            s.bitY -= kStep;
            setTop(a1, s.bitY);
        } else if (s.directionY > inFormer) {
            const int firstInput = Positive->isChecked() ? diagram::Former1InputColumns.front()
                                                         : diagram::Former2InputColumns.front();
            setLeft(Direction, firstInput + kBesideFormerLine - s.shiftX);
            s.directionY -= kStep;
            setTop(Direction, s.directionY);
        }
    }
    if (s.bitIndex == 1) {
        const int inExpander = kInExpander - s.shiftY;
        if (s.bitY > inExpander) {
            s.bitY -= kStep;
            for (std::size_t i = 1; i < m_codeSymbols.size(); ++i)
                setTop(m_codeSymbols.at(i), s.bitY);
        }
        if (s.bitY <= inExpander) {
            s.bRowY -= kOutputsStep;
            for (forms::Label *output : m_expanderOutputs)
                setTop(output, s.bRowY);
        }
    }
}

// Stage 3: the sample rises out of the chosen ФЭС to the height of the
// amplifier input of its polarity and moves right into the amplifier.
void TShem::formStep() {
    SchemeRunState &s = m_run;
    const int inAmplifier = kInAmplifier - s.shiftX;
    if (s.signalX >= inAmplifier)
        s.nextStage = 4;
    auto travel = [&](int inputHeight) {
        if (s.signalY > inputHeight) {
            s.signalY -= kStep;
            setTop(Sygnal, s.signalY);
        } else if (s.signalX < inAmplifier) {
            s.signalX += kStep;
            setLeft(Sygnal, s.signalX);
        }
    };
    if (Positive->isChecked())
        travel(kUpperInputLevel - s.shiftY);
    if (Negative->isChecked())
        travel(kLowerInputLevel - s.shiftY);
}

// Stage 4: the output sample leaves the amplifier to the right.
void TShem::outputStep() {
    SchemeRunState &s = m_run;
    if (s.outputX < kOutputEnd - s.shiftX) {
        s.outputX += kStep;
        setLeft(Output, s.outputX);
    } else {
        s.nextStage = 5;
    }
}
