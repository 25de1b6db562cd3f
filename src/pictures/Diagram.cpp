#include "pictures/Diagram.h"

#include "pictures/ColourTable.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <initializer_list>

namespace pictures {
namespace {

constexpr QRgb kTeal = 0xff008080;
constexpr QRgb kGray = 0xff808080;
constexpr QRgb kNavy = 0xff000080;

// Everything below is drawn in the diagram panel's own coordinates, the ones
// the scheme window uses to move its labels along the lines; the painter
// carries the offset of the shown region.
//
// Lines and block outlines are filled one-pixel strips rather than stroked
// pens: a fill decides pixels by their centres, so at ratio 1 every line
// lands on exactly the column or row given, and a larger ratio widens it in
// proportion.
void strip(QPainter &p, int left, int top, int right, int bottom, QRgb colour) {
    p.fillRect(QRectF(left, top, right - left + 1, bottom - top + 1), QColor(colour));
}

void vline(QPainter &p, int x, int top, int bottom) {
    strip(p, x, top, x, bottom, kNavy);
}

void hline(QPainter &p, int y, int left, int right) {
    strip(p, left, y, right, y, kNavy);
}

void polygon(QPainter &p, std::initializer_list<QPointF> points, QRgb colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawPolygon(QPolygonF(points));
}

// A filled arrowhead pointing up whose tip is the pixel (x, tip): six rows
// deep, seven pixels wide at its base.
void arrowUp(QPainter &p, int x, int tip) {
    const qreal cx = x + 0.5;
    polygon(p, {{cx, qreal(tip)}, {cx - 3.5, tip + 6.0}, {cx + 3.5, tip + 6.0}}, kNavy);
}

// A filled arrowhead pointing right whose tip is the pixel (tip, y).
void arrowRight(QPainter &p, int tip, int y) {
    const qreal cy = y + 0.5;
    polygon(p, {{tip + 1.0, cy}, {tip - 5.0, cy - 3.5}, {tip - 5.0, cy + 3.5}}, kNavy);
}

// A vertical connection carrying the signal upwards from `from` to an
// arrowhead whose tip is at `tip`, just below the receiving block.
void arrowUpLine(QPainter &p, int x, int from, int tip) {
    vline(p, x, tip + 1, from);
    arrowUp(p, x, tip);
}

QFont captionFont() {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A caption whose capital letters stand from row `top` to row `bottom`,
// starting at column `left`.
void caption(QPainter &p, const QString &text, int left, int bottom) {
    p.setPen(QColor(kNavy));
    p.drawText(QPointF(left, bottom + 1), text);
}

// A grey block with a navy outline and its name centred inside.
void block(QPainter &p, int left, int top, int right, int bottom, const QString &name) {
    strip(p, left, top, right, bottom, kNavy);
    strip(p, left + 1, top + 1, right - 1, bottom - 1, kGray);
    p.setPen(QColor(kNavy));
    p.drawText(QRectF(left, top, right - left + 1, bottom - top + 1), Qt::AlignCenter, name);
}

// The expander: its upper edge is a comb, one tooth under each output line.
void expander(QPainter &p, std::initializer_list<int> outputs) {
    constexpr int left = 131;
    constexpr int right = 409;
    constexpr int top = 200;
    constexpr int body = 206;
    constexpr int bottom = 231;
    strip(p, left, body, right, bottom, kNavy);
    strip(p, left + 1, body + 1, right - 1, bottom - 1, kGray);
    for (int x : outputs) {
        strip(p, x - 3, top, x + 3, body, kNavy);
        strip(p, x - 2, top + 1, x + 2, body + 1, kGray);
    }
    p.setPen(QColor(kNavy));
    p.drawText(QRectF(left, body, right - left + 1, bottom - body + 1), Qt::AlignCenter,
               QStringLiteral("Экспандер"));
}

void drawDiagram(QPainter &p) {
    const std::initializer_list<int> expanderOutputs{155, 178, 202, 226, 250, 275, 298, 322, 346, 370, 394};

    // Connections first: each block is drawn over the ends of its lines.
    // Input into the code converter.
    hline(p, 360, 8, 74);
    arrowRight(p, 80, 360);
    // Converter to memory register: one line per code symbol.
    for (int x : {115, 162, 202, 242, 282, 322, 362, 402})
        arrowUpLine(p, x, 345, 305);
    // Register upwards: seven symbols into the expander; the first symbol
    // passes left of it straight to the selection logic.
    for (int x : {154, 194, 234, 274, 314, 352, 394})
        arrowUpLine(p, x, 273, 233);
    arrowUpLine(p, 114, 274, 177);
    // Expander to selection logic: eleven outputs from the comb's teeth and
    // the twelfth from the expander's right end.
    for (int x : expanderOutputs)
        arrowUpLine(p, x, 217, 177);
    hline(p, 217, 409, 419);
    arrowUpLine(p, 419, 217, 177);
    // Selection logic to the two reference-signal formers, twelve lines each.
    for (int i = 0; i < 12; ++i) {
        arrowUpLine(p, 170 + 8 * i, 145, 113);
        arrowUpLine(p, 306 + 8 * i, 145, 113);
    }
    // ФЭС 1 to the amplifier's direct input, ФЭС 2 to its inverting input.
    vline(p, 210, 32, 79);
    hline(p, 32, 210, 387);
    arrowRight(p, 393, 32);
    vline(p, 346, 48, 79);
    hline(p, 48, 346, 381);
    arrowRight(p, 387, 48);
    // Output.
    hline(p, 40, 426, 489);
    arrowRight(p, 495, 40);

    // Blocks, from the input to the output.
    block(p, 82, 344, 425, 375, QStringLiteral("Преобразователь кода"));
    block(p, 82, 272, 425, 303, QStringLiteral("Регистр памяти"));
    expander(p, expanderOutputs);
    block(p, 90, 144, 409, 175, QStringLiteral("Логика выбора ФЭС"));
    block(p, 170, 80, 264, 110, QStringLiteral("ФЭС 1"));
    block(p, 299, 80, 393, 110, QStringLiteral("ФЭС 2"));
    // The amplifier, its lower input marked by an inversion circle.
    p.setPen(QPen(QColor(kNavy), 1));
    p.setBrush(QColor(kGray));
    p.drawPolygon(QPolygonF({QPointF(394.5, 16.5), QPointF(394.5, 63.5), QPointF(441.5, 40.0)}));
    p.setBrush(QColor(kTeal));
    p.drawEllipse(QPointF(391.0, 48.5), 3.0, 3.0);

    // Captions.
    caption(p, QStringLiteral("ВХОД"), 15, 346);
    caption(p, QStringLiteral("ВЫХОД"), 467, 64);
}

} // namespace

QImage decoderDiagram(qreal devicePixelRatio) {
    if (devicePixelRatio <= 0)
        return {};
    QImage image(DecoderDiagramSize * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(QColor(kTeal));
    QPainter p(&image);
    p.setFont(captionFont());
    // Only the region the panel shows carries a drawing.
    p.setClipRect(DecoderDiagramShownRegion);
    p.translate(DecoderDiagramShownRegion.topLeft());
    drawDiagram(p);
    p.end();
    // Four flat colours and the shades of their captions' edges: a byte a
    // pixel holds them all, for a quarter of the memory.
    return withColourTable(image);
}

} // namespace pictures
