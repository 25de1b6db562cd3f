#include "walkthrough/ValueSignal.h"

#include "forms/Fonts.h"
#include "pictures/ChartGeometry.h"

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;

namespace {

// The chart's geometry (ChartGeometry.h) is in the coordinates of Panel2,
// which carries the picture: the bars stand on its time axis. The bar of the
// base reference signal is the full bar scale high, and the sample's bar
// stands on it (on the axis for segment 0, which has no base signal). The
// dotted frame spans the segment.
namespace chart = pictures::chart;
// A bar's value is written just above the bar.
constexpr int ValueAboveBar = 5;

QString text(const std::string &s) {
    return QString::fromStdString(s);
}
QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The window font's face (MS Sans Serif) at a pixel height and style.
QFont sans(int pixelHeight, unsigned style = forms::Regular) {
    return classicFont(families::MsSansSerif, pixelHeight, style);
}

forms::Label *label(QWidget *parent, int left, int top, const QString &caption, const QFont &font,
                    const QColor &color) {
    return new forms::Label(parent, left, top, caption, font, color);
}

// A label in the window font.
forms::Label *plain(QWidget *parent, int left, int top, const QString &caption) {
    return new forms::Label(parent, left, top, caption);
}

// A stage reads as one text, its numbers in place, as the student reads it.
forms::Panel *stagePanel(QWidget *parent, const QColor &color) {
    auto *p = new forms::Panel(parent, 0, 0, 537, 177);
    p->setColor(color);
    p->setReadAsOneText(true);
    return p;
}

forms::Button *nextButton(QWidget *parent) {
    auto *b = new forms::Button(parent, 424, 144, 89, 25, QStringLiteral("Дальше"));
    forms::setFontAndColor(b, sans(13), colors::Navy);
    return b;
}

// The large grey stage number at a panel's lower left: decoration, as the
// title already says which stage it is.
forms::Label *stageNumber(QWidget *parent, const QString &number) {
    forms::Label *l = label(parent, 16, 144, number, sans(19), colors::Gray);
    l->setDecorative(true);
    return l;
}

// A stage's red italic title.
forms::Label *stageTitle(QWidget *parent, int top, const QString &title, int px = 16) {
    return label(parent, 200, top, title, classicFont(families::Arial, px, forms::Bold | forms::Italic),
                 colors::Red);
}

} // namespace

TValue2::TValue2(model::AppState &state, forms::Form &table, const QIcon &icon, forms::Picture chartAxes)
    : m_state(state), m_table(table) {
    describe({.caption = QStringLiteral("Определение величины отсчета"),
              .outerSize = {545, 410},
              .placement = Placement::DesktopCentre,
              .color = colors::Silver,
              .icon = icon});

    QWidget *c = client();
    Panel3 = stagePanel(c, colors::btnFace());
    Panel4 = stagePanel(c, colors::Silver);
    Panel5 = stagePanel(c, colors::btnFace());
    Panel6 = stagePanel(c, colors::Silver);
    Panel1 = stagePanel(c, colors::btnFace());
    BitBtn5 = new forms::Button(c, 376, 208, 89, 25, QStringLiteral("Выход"));
    forms::setFontAndColor(BitBtn5, sans(13), colors::Navy);
    Panel7 = new forms::Panel(c, 72, 184, 225, 193);

    buildIntroduction();
    buildStage1();
    buildStage2();
    buildStage3();
    buildStage4();
    buildChart(std::move(chartAxes));

    connect(BitBtn1, &QPushButton::clicked, this, &TValue2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TValue2::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TValue2::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TValue2::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TValue2::BitBtn5Click);
    connect(Button5, &QPushButton::clicked, this, &TValue2::Button5Click);
}

void TValue2::buildIntroduction() {
    const QFont title = classicFont(families::Arial, 16, forms::Bold | forms::Italic);
    Label1 = label(Panel1, 71, 40, QStringLiteral("Величина отсчета кодируется и, соответственно,"), title,
                   colors::Maroon);
    Label2 = label(Panel1, 72, 64, QStringLiteral("декодируется в два этапа."), title, colors::Maroon);
    Label49 = label(Panel1, 72, 120, QStringLiteral("(рекомендуется записывать дальнейшие рассуждения)"),
                    sans(11), colors::Navy);
    BitBtn1 = nextButton(Panel1);
}

void TValue2::buildStage1() {
    QWidget *p = Panel3;
    Label6 = stageNumber(p, QStringLiteral("1"));
    Label4 = plain(p, 64, 40, QStringLiteral("Сначала определяется сегмент, в котором находится отсчет."));
    Label5 = plain(
        p, 63, 56,
        QStringLiteral("Каждый сегмент имеет свой номер (от 0 до 7). Этот номер в двоичном представлении "));
    Label7 = plain(p, 64, 88, QStringLiteral("Это второй, третий и четвертый символы:"));
    Label8 = label(p, 280, 80, {}, sans(19, forms::Bold), colors::windowText());
    Label9 = label(p, 296, 80, {}, sans(19, forms::Bold), colors::Red);
    Label10 = label(p, 336, 80, {}, sans(19, forms::Bold), colors::windowText());
    Label11 = plain(p, 384, 88, QStringLiteral("т.е. номер сегмента - "));
    Label12 = label(p, 496, 80, {}, sans(19), colors::Red);
    Label13 = plain(p, 64, 112,
                    QStringLiteral("Это  означает, что величина сигнала находится между                и     "
                                   "           , т.е.               "));
    Label14 = label(p, 344, 104, {}, sans(19), colors::windowText());
    Label15 = label(p, 400, 104, {}, sans(19), colors::windowText());
    Label13->keepClearOf(Label14);
    Label13->keepClearOf(Label15);
    Label16 = label(p, 64, 136, {}, sans(16), colors::Maroon);
    Label17 = plain(p, 64, 72, QStringLiteral("заключен внутри кодовой комбинации."));
    Label30 = stageTitle(p, 8, QStringLiteral("Первое:"));
    BitBtn2 = nextButton(p);
}

void TValue2::buildStage2() {
    QWidget *p = Panel4;
    Label18 = stageNumber(p, QStringLiteral("2"));
    // The explanation: a label a line at the left margin, 16 pixels apart.
    // Its second line (Label28) and its last (Label29) were made after the
    // rest and after the labels of the values.
    const auto line = [p](int number, QStringView text) {
        return plain(p, 24, 32 + 16 * number, text.toString());
    };
    Label19 = line(0, u"Необходимо определить, сколько нужно прибавить к ОСНОВНОМУ ЭТАЛОННОМУ СИГНАЛУ, ");
    Label20 = line(2, u"эталонные сигналы, но и по четыре ДОПОЛНИТЕЛЬНЫХ ЭТАЛОННЫХ СИГНАЛА. (для каж-");
    Label21 = line(3, u"дого сегмента они разные), комбинируя которые можно восстановить исходный отсчет.");
    Label22 = line(4, u"О том какие дополнительные эталонные сигналы соответствуют разным сегментам можно ");
    Label23 =
        line(5, u"узнать из таблицы, нажав кнопку :                 .  Для Вашей комбинации ЭТАЛОННЫЕ ");
    Label24 = label(p, 168, 134, QStringLiteral("Основной:"), sans(11), colors::Maroon);
    Label25 = label(p, 168, 150, QStringLiteral("Дополнительные:"), sans(11), colors::Maroon);
    Label26 = label(p, 272, 134, {}, sans(13, forms::Bold), colors::Red);
    Label27 = label(p, 272, 150, {}, sans(13, forms::Bold), colors::Red);
    Label28 =
        line(1, u"чтобы восстановить отсчет. Для этого каждому сегменту соответствуют не только основные");
    Label29 = line(6, u"СИГНАЛЫ следующие:");
    Label31 = stageTitle(p, 8, QStringLiteral("Второе:"));
    BitBtn3 = nextButton(p);
    Button5 = new forms::Button(p, 208, 110, 41, 17, QStringLiteral(">>"));
    Label23->keepClearOf(Button5);
    setTabOrder(BitBtn3, Button5);
}

void TValue2::buildStage3() {
    QWidget *p = Panel5;
    const QFont value = sans(13, forms::Bold);
    const QFont small = sans(11);
    const QFont underlined = sans(11, forms::Underline);
    Label32 = stageNumber(p, QStringLiteral("3"));
    Label33 =
        label(p, 16, 32,
              QStringLiteral("Сопоставим дополнительные эталоные сигналы с последними четырьмя символами "),
              small, colors::Black);
    // Weights over the symbols that select them, in columns 48 pixels apart.
    Label34 = label(p, 224, 72, {}, value, colors::Red);
    Label35 = label(p, 272, 72, {}, value, colors::Red);
    Label36 = label(p, 320, 72, {}, value, colors::Red);
    Label37 = label(p, 368, 72, {}, value, colors::Red);
    Label38 = label(p, 224, 96, {}, value, colors::Red);
    Label39 = label(p, 272, 96, {}, value, colors::Red);
    Label40 = label(p, 320, 96, {}, value, colors::Red);
    Label41 = label(p, 368, 96, {}, value, colors::Red);
    Label42 =
        label(p, 16, 72, QStringLiteral("Дополнительные эталонные сигналы:"), small, colors::windowText());
    Label43 = label(p, 16, 96, QStringLiteral("Последние символы комбинации:"), small, colors::windowText());
    Label44 = label(p, 16, 48, QStringLiteral("введенной кодовой комбинации:"), small, colors::Black);
    Label45 = stageTitle(p, 8, QStringLiteral("Далее:"));
    Label46 =
        label(p, 80, 120, QStringLiteral("если дополнительному эталонному сигналу соответствует единица,"),
              underlined, colors::Maroon);
    Label47 = label(p, 80, 152, QStringLiteral(" если ноль, то - нет"), underlined, colors::Maroon);
    Label48 = label(p, 48, 112, QStringLiteral("!"), classicFont(families::Peterburg, 48, forms::Bold),
                    colors::Red);
    Label48->setDecorative(true);
    Label52 = label(p, 80, 136, QStringLiteral("то он добавляется к основному эталонному сигналу,"),
                    underlined, colors::Maroon);
    BitBtn4 = nextButton(p);
}

void TValue2::buildStage4() {
    QWidget *p = Panel6;
    Label50 = stageNumber(p, QStringLiteral("4"));
    Label63 = stageTitle(p, 16, QStringLiteral("Итак,"), 19);
    Label51 =
        label(p, 48, 56, {}, classicFont(families::Symbol, 21, forms::Bold | forms::Italic), colors::Green);
    Label55 = label(p, 24, 104, QStringLiteral("На рисунке показаны:"), sans(11, forms::Bold),
                    colors::windowText());
    Label56 = label(p, 168, 104, QStringLiteral("Синим цветом - основной эталонный сигнал"), sans(11),
                    colors::Navy);
    Label57 = label(p, 168, 128, QStringLiteral("Красным цветом - сумма дополнительных эталонных сигналов"),
                    sans(11), colors::Maroon);
}

void TValue2::buildChart(forms::Picture axes) {
    // Panel7 is a clipping frame: Panel2 lies 8 pixels to the left of it and
    // 24 above, so neither panel's bevel is ever seen, only the picture.
    Panel7->setBevel(forms::Panel::BevelStyle::None);
    Panel2 = new forms::Panel(Panel7, -8, -24, 265, 217);
    Image3 = new forms::Image(Panel2, chart::AxesPlace.x(), chart::AxesPlace.y(), chart::AxesShown.width(),
                              chart::AxesShown.height());
    Image3->setPicture(std::move(axes));
    // The stage 4 text calls the chart "рисунок"; what it shows at each
    // stage is its description (describeChart()).
    Image3->setAccessibleName(QStringLiteral("Рисунок"));
    Shape2 =
        new forms::Shape(Panel2, chart::BarLeft, chart::SegmentTop, chart::BarWidth, chart::BarScale + 1);
    Shape2->setFill(colors::Teal);
    Shape2->setOutline(colors::Navy, Qt::DotLine);
    Shape2->hide();
    const QFont bold = sans(11, forms::Bold);
    Label3 = label(Panel2, 16, 104, {}, bold, colors::Navy);
    Label3->setColor(colors::Teal);
    Label53 = label(Panel2, 16, 32, {}, bold, colors::Navy);
    Label53->setColor(colors::Teal);
    Shape1 = new forms::Shape(Panel2, chart::BarLeft, chart::BarFoot, chart::BarWidth, 0);
    Shape1->setFill(colors::Navy);
    Shape1->setOutline(colors::Navy);
    Shape3 = new forms::Shape(Panel2, chart::BarLeft, 44, chart::BarWidth, 0);
    Shape3->setFill(colors::Maroon);
    Shape3->setOutline(colors::Maroon);
    Label54 = label(Panel2, 56, 56, {}, bold, colors::White);
    Label54->setColor(colors::Teal);
}

void TValue2::FormCreate() {
    clearBars();
}

void TValue2::clearBars() {
    Shape1->setGeometry(Shape1->x(), chart::BarFoot, Shape1->width(), 0);
    Shape3->resize(Shape3->width(), 0);
}

void TValue2::Form() {
    Panel1->show();
    // Every showing starts at the introduction, so the keyboard starts at
    // its "Дальше", wherever it was when the window last closed (and not on
    // "Выход", the first control Qt would choose).
    BitBtn1->setFocus(Qt::OtherFocusReason);
    for (forms::Panel *p : {Panel3, Panel4, Panel5, Panel6})
        p->hide();
    resetChart();
    m_derivation = model::deriveSample(m_state.codeCombination);
    const model::SampleDerivation &d = m_derivation;
    Label8->setCaption(text(d.symbolTexts[0]));
    Label9->setCaption(text(d.symbolTexts[1]));
    Label10->setCaption(text(d.symbolTexts[2]));
    Label12->setCaption(text(d.segment.numberText));
    Label14->setCaption(text(d.segment.baseText));
    Label15->setCaption(text(d.segment.upperText));
    Label16->setCaption(text(d.segment.baseText) + QStringLiteral(" - основной эталонный сигнал."));
    Label26->setCaption(text(d.segment.baseText));
    Label27->setCaption(text(d.weightsText));
    const std::array<forms::Label *, 4> weights{Label34, Label35, Label36, Label37};
    const std::array<forms::Label *, 4> symbols{Label38, Label39, Label40, Label41};
    for (std::size_t i = 0; i < 4; ++i) {
        weights[i]->setCaption(QString::number(d.segment.weights[i]));
        symbols[i]->setCaption(QString::number(d.s[i]));
    }
    Label51->setCaption(text(d.formulaText));
}

void TValue2::BitBtn1Click() {
    turnTo(Panel1, Panel3, BitBtn2);
    showBase();
}

void TValue2::BitBtn2Click() {
    turnTo(Panel3, Panel4, BitBtn3);
}

void TValue2::BitBtn3Click() {
    turnTo(Panel4, Panel5, BitBtn4);
}

void TValue2::BitBtn4Click() {
    // The last stage has nothing to go on to: the keyboard stays on the
    // stage itself, which reads as one text, and the next Tab reaches
    // "Выход".
    turnTo(Panel5, Panel6, Panel6);
    showSum();
}

void TValue2::turnTo(forms::Panel *from, forms::Panel *to, QWidget *focus) {
    // The focus moves on before the panel that has it hides, so it never
    // passes through another control: a screen reader hears the new stage,
    // read as one text, as the focus enters it.
    to->show();
    focus->setFocus(Qt::OtherFocusReason);
    from->hide();
}

void TValue2::BitBtn5Click() {
    close();
}

void TValue2::Button5Click() {
    m_table.showModal();
}

void TValue2::resetChart() {
    clearBars();
    Label53->setCaption({});
    Label54->setCaption({});
    Label3->setCaption({});
    Shape2->hide();
    describeChart(Chart::Empty);
}

void TValue2::showBase() {
    // Segment 0 has no base reference signal to draw.
    if (!m_derivation.segment.hasBase())
        return;
    Shape1->resize(Shape1->width(), chart::BarScale);
    Shape1->move(Shape1->x(), chart::BaseBarTop);
    Shape2->show();
    Label3->setCaption(text(m_derivation.segment.baseText));
    Label53->setCaption(text(m_derivation.segment.upperText));
    describeChart(Chart::Base);
}

void TValue2::showSum() {
    const int h = m_derivation.barHeight;
    Shape3->resize(Shape3->width(), h);
    // The maroon bar stands on the base bar, or for segment 0 on the axis.
    const int foot = m_derivation.segment.hasBase() ? chart::BaseBarTop : chart::BarFoot;
    Shape3->move(Shape3->x(), foot - h);
    Label54->setCaption(QString::number(m_derivation.sampleValue));
    Label54->move(Label54->x(), foot - ValueAboveBar - h);
    Shape2->hide();
    Label53->setCaption({});
    describeChart(Chart::Sum);
}

void TValue2::describeChart(Chart shown) {
    const model::SegmentRow &segment = m_derivation.segment;
    const QString base = QString::number(segment.base());
    QStringList parts;
    if (shown != Chart::Empty && segment.hasBase())
        parts << QStringLiteral("Основной эталонный сигнал: ") + base;
    if (shown == Chart::Base && segment.hasBase())
        parts << QStringLiteral("Сегмент: от ") + base + QStringLiteral(" до ") +
                     QString::number(segment.upper());
    if (shown == Chart::Sum) {
        parts << QStringLiteral("Сумма дополнительных эталонных сигналов: ") +
                     QString::number(m_derivation.sampleValue - segment.base());
        parts << QStringLiteral("Отсчет: ") + QString::number(m_derivation.sampleValue);
    }
    const QString description = parts.isEmpty() ? QString() : parts.join(QStringLiteral(". ")) + u'.';
    // Qt tells assistive technology when the description changes.
    Image3->setAccessibleDescription(description);
}
