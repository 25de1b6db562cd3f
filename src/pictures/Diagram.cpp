#include "pictures/Diagram.h"

#include "forms/Fonts.h"
#include "pictures/ColourTable.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <QStringView>
#include <QtMath>

#include <cmath>
#include <initializer_list>

namespace pictures {
namespace {

namespace colors = forms::colors;
namespace families = forms::families;

// Everything below is drawn in the diagram panel's own coordinates, the ones
// of DiagramGeometry.h, which the scheme window also uses to move its labels
// along the lines; the painter carries the offset of the shown region.
//
// Lines and block outlines are filled one-pixel strips rather than stroked
// pens: a fill decides pixels by their centres, so at ratio 1 every line
// lands on exactly the column or row given, and a larger ratio widens it in
// proportion.
void strip(QPainter &p, int left, int top, int right, int bottom, const QColor &colour) {
    p.fillRect(QRectF(left, top, right - left + 1, bottom - top + 1), colour);
}

void vline(QPainter &p, int x, int top, int bottom) {
    strip(p, x, top, x, bottom, colors::Navy);
}

void hline(QPainter &p, int y, int left, int right) {
    strip(p, left, y, right, y, colors::Navy);
}

void polygon(QPainter &p, std::initializer_list<QPointF> points, const QColor &colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF(points));
}

// How many rows (columns) an arrowhead takes, its tip included.
constexpr int kArrowDepth = 6;

// A filled arrowhead pointing up whose tip is the pixel (x, tip): six rows
// deep, seven pixels wide at its base.
void arrowUp(QPainter &p, int x, int tip) {
    const qreal cx = x + 0.5;
    polygon(p, {{cx, qreal(tip)}, {cx - 3.5, tip + 6.0}, {cx + 3.5, tip + 6.0}}, colors::Navy);
}

// A filled arrowhead pointing right whose tip is the pixel (tip, y).
void arrowRight(QPainter &p, int tip, int y) {
    const qreal cy = y + 0.5;
    polygon(p, {{tip + 1.0, cy}, {tip - 5.0, cy - 3.5}, {tip - 5.0, cy + 3.5}}, colors::Navy);
}

// A vertical connection carrying the signal upwards from `from` to an
// arrowhead whose tip is at `tip`, just below the receiving block.
void arrowUpLine(QPainter &p, int x, int from, int tip) {
    vline(p, x, tip + 1, from);
    arrowUp(p, x, tip);
}

// A horizontal connection carrying the signal to the right from `from` to an
// arrowhead whose tip is at `tip`; the line stops where the arrowhead begins.
void arrowRightLine(QPainter &p, int y, int from, int tip) {
    hline(p, y, from, tip - kArrowDepth);
    arrowRight(p, tip, y);
}

// What the picture writes on its blocks and beside its input and output,
// which its description for screen readers names as well.
constexpr QStringView kConverterName = u"Преобразователь кода";
constexpr QStringView kRegisterName = u"Регистр памяти";
constexpr QStringView kExpanderName = u"Экспандер";
constexpr QStringView kSelectionLogicName = u"Логика выбора ФЭС";
constexpr QStringView kFormer1Name = u"ФЭС 1";
constexpr QStringView kFormer2Name = u"ФЭС 2";
constexpr QStringView kInputName = u"ВХОД";
constexpr QStringView kOutputName = u"ВЫХОД";
// The amplifier is a triangle without a name; its button reads so.
constexpr QStringView kAmplifierName = u"Усилитель";

QFont captionFont() {
    QFont font(forms::standInFaces(families::TimesNewRoman));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A caption whose capital letters stand from row `top` to row `bottom`,
// starting at column `left`.
void caption(QPainter &p, const QString &text, int left, int bottom) {
    p.setPen(colors::Navy);
    p.drawText(QPointF(left, bottom + 1), text);
}

// A grey block with a navy outline and its name centred inside.
void block(QPainter &p, const QRect &outline, const QString &name) {
    strip(p, outline.left(), outline.top(), outline.right(), outline.bottom(), colors::Navy);
    strip(p, outline.left() + 1, outline.top() + 1, outline.right() - 1, outline.bottom() - 1, colors::Gray);
    p.setPen(colors::Navy);
    p.drawText(QRectF(outline), Qt::AlignCenter, name);
}

// The expander: its upper edge is a comb, one tooth under each of its first
// eleven outputs, whose inside runs into the body's.
void expander(QPainter &p) {
    using namespace diagram;
    constexpr int halfWidth = ExpanderToothHalfWidth;
    const QRect &body = Expander;
    strip(p, body.left(), body.top(), body.right(), body.bottom(), colors::Navy);
    strip(p, body.left() + 1, body.top() + 1, body.right() - 1, body.bottom() - 1, colors::Gray);
    for (std::size_t i = 0; i < ExpanderCombTeeth; ++i) {
        const int x = ExpanderOutputColumns[i];
        strip(p, x - halfWidth, ExpanderCombTop, x + halfWidth, body.top(), colors::Navy);
        strip(p, x - halfWidth + 1, ExpanderCombTop + 1, x + halfWidth - 1, body.top() + 1, colors::Gray);
    }
    p.setPen(colors::Navy);
    p.drawText(QRectF(body), Qt::AlignCenter, kExpanderName.toString());
}

// The amplifier, its inverting input marked by a circle that touches the
// triangle's left side on that input's row.
void amplifier(QPainter &p) {
    using namespace diagram;
    // A one-pixel pen through pixel centres outlines those pixels.
    const qreal left = Amplifier.left() + 0.5;
    const qreal top = Amplifier.top() + 0.5;
    const qreal bottom = Amplifier.bottom() + 0.5;
    const QPointF tip(Amplifier.right() + 0.5, (top + bottom) / 2);
    p.setPen(QPen(colors::Navy, 1));
    p.setBrush(colors::Gray);
    p.drawPolygon(QPolygonF({QPointF(left, top), QPointF(left, bottom), tip}));
    p.setBrush(colors::Teal);
    p.drawEllipse(QPointF(Amplifier.left() - InversionCircleRadius, InvertingInputRow + 0.5),
                  InversionCircleRadius, InversionCircleRadius);
}

// Where the two captions stand: the left column and the bottom row of their
// capitals, "ВХОД" above the input line and "ВЫХОД" under the output line.
constexpr QPoint kInputCaption{15, 346};
constexpr QPoint kOutputCaption{467, 64};

// The last logical coordinate at or before `logical` whose pixel begins on a
// physical pixel's edge at this ratio; at worst 0.
int wholePixelAtOrBefore(int logical, qreal ratio) {
    for (int n = logical; n > 0; --n) {
        const qreal physical = n * ratio;
        if (physical == std::floor(physical))
            return n;
    }
    return 0;
}

void drawDiagram(QPainter &p) {
    using namespace diagram;

    // Connections first: each block is drawn over the ends of its lines.
    // A line starts inside the block it leaves, hidden by it, except the
    // formers' outputs, which start just above their formers.
    // Input into the code converter.
    arrowRightLine(p, InputRow, InputLeft, InputTip);
    // Converter to memory register: one line per code symbol.
    for (int x : ConverterOutputColumns)
        arrowUpLine(p, x, Converter.top() + 1, ConverterOutputTip);
    // Register upwards: seven symbols into the expander; the first symbol
    // passes left of it straight to the selection logic.
    for (int x : RegisterOutputColumns)
        arrowUpLine(p, x, Register.top() + 1, RegisterOutputTip);
    arrowUpLine(p, FirstSymbolColumn, Register.top() + 1, FirstSymbolTip);
    // Expander to selection logic: eleven outputs from the comb's teeth and
    // the twelfth from the expander's right end.
    for (int x : ExpanderOutputColumns)
        arrowUpLine(p, x, ExpanderOutputRow, ExpanderOutputTip);
    hline(p, ExpanderOutputRow, Expander.right(), ExpanderOutputColumns.back());
    // Selection logic to the two reference-signal formers, twelve lines each.
    for (std::size_t i = 0; i < Former1InputColumns.size(); ++i) {
        arrowUpLine(p, Former1InputColumns[i], SelectionLogic.top() + 1, FormerInputTip);
        arrowUpLine(p, Former2InputColumns[i], SelectionLogic.top() + 1, FormerInputTip);
    }
    // ФЭС 1 to the amplifier's direct input, ФЭС 2 to its inverting input.
    vline(p, Former1OutputColumn, DirectInputRow, Former1.top() - 1);
    arrowRightLine(p, DirectInputRow, Former1OutputColumn, DirectInputTip);
    vline(p, Former2OutputColumn, InvertingInputRow, Former2.top() - 1);
    arrowRightLine(p, InvertingInputRow, Former2OutputColumn, InvertingInputTip);
    // Output.
    arrowRightLine(p, OutputRow, OutputLeft, OutputTip);

    // Blocks, from the input to the output.
    block(p, Converter, kConverterName.toString());
    block(p, Register, kRegisterName.toString());
    expander(p);
    block(p, SelectionLogic, kSelectionLogicName.toString());
    block(p, Former1, kFormer1Name.toString());
    block(p, Former2, kFormer2Name.toString());
    amplifier(p);

    // Captions.
    caption(p, kInputName.toString(), kInputCaption.x(), kInputCaption.y());
    caption(p, kOutputName.toString(), kOutputCaption.x(), kOutputCaption.y());
}

} // namespace

QString decoderDiagramDescription() {
    const auto link = [](QStringView from, QStringView to, QStringView carrying) {
        QString text = from.toString() + QStringLiteral(" → ") + to.toString();
        if (!carrying.isEmpty())
            text += QStringLiteral(": ") + carrying.toString();
        return text;
    };
    return QStringList{
               link(kInputName, kConverterName, {}),
               link(kConverterName, kRegisterName, u"a1 … a8"),
               link(kRegisterName, kExpanderName, u"a2 … a8"),
               link(kRegisterName, kSelectionLogicName, u"a1"),
               link(kExpanderName, kSelectionLogicName, u"b1 … b12"),
               link(kSelectionLogicName, kFormer1Name, u"12 линий"),
               link(kSelectionLogicName, kFormer2Name, u"12 линий"),
               link(kFormer1Name, kAmplifierName, u"прямой вход"),
               link(kFormer2Name, kAmplifierName, u"инверсный вход"),
               link(kAmplifierName, kOutputName, {}),
           }
               .join(QStringLiteral("; ")) +
           QLatin1Char('.');
}

QImage decoderDiagram(qreal devicePixelRatio) {
    if (devicePixelRatio <= 0)
        return {};
    // Only the region the panel shows carries a drawing, so only that region
    // is drawn in full colour (the whole picture would take four times the
    // memory for a moment, and the time to fill and go through it). The
    // drawing starts on a logical pixel that begins a physical one, so its
    // coordinates are the picture's moved by whole pixels and every pixel
    // comes out as drawn on the whole picture.
    const QRect &shown = DecoderDiagramShownRegion;
    const QPoint from(wholePixelAtOrBefore(shown.left(), devicePixelRatio),
                      wholePixelAtOrBefore(shown.top(), devicePixelRatio));
    const QPoint at(qRound(from.x() * devicePixelRatio), qRound(from.y() * devicePixelRatio));
    const QPoint end(qCeil((shown.right() + 1) * devicePixelRatio),
                     qCeil((shown.bottom() + 1) * devicePixelRatio));
    QImage drawing(end.x() - at.x(), end.y() - at.y(), QImage::Format_RGB32);
    if (drawing.isNull())
        return {};
    drawing.setDevicePixelRatio(devicePixelRatio);
    drawing.fill(colors::Teal);
    QPainter p(&drawing);
    p.translate(-from);
    p.setFont(captionFont());
    p.setClipRect(shown);
    p.translate(shown.topLeft());
    drawDiagram(p);
    p.end();
    // Four flat colours and the shades of their captions' edges: a byte a
    // pixel holds them all, for a quarter of the memory.
    return onGround(drawing, DecoderDiagramSize * devicePixelRatio, at, colors::Teal);
}

} // namespace pictures
