#include "pictures/Icons.h"

#include "forms/Look.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <initializer_list>

namespace pictures {
namespace {

// Every icon is designed on this grid; larger sizes are whole multiples of it.
constexpr int kGrid = 32;

// A small fixed palette in the manner of a classic 256-colour icon: flat,
// saturated colours and black outlines. The outlines and the plain colours
// are the classic ones (forms/Look.h); the shades between are the icons' own.
namespace colors = forms::colors;
constexpr QColor kCharcoal{0x33, 0x33, 0x33};
constexpr QColor kSteel{0x66, 0x66, 0x66};
constexpr QColor kSea{0x00, 0x66, 0xff};
constexpr QColor kGraticule{0x33, 0x99, 0xff};
constexpr QColor kLand{0x00, 0xcc, 0x00};
constexpr QColor kOlive{0xcc, 0xcc, 0x00};
constexpr QColor kBoard = colors::Green;
constexpr QColor kBoardEdge{0x00, 0x40, 0x00};
constexpr QColor kTrack{0x33, 0xcc, 0x33};
constexpr QColor kGold{0xff, 0xcc, 0x00};

// Shapes are filled, never stroked with a pen: filling decides pixels by
// their centres, so the 32-pixel bitmap is exact and a whole-number scale of
// it keeps every outline the same relative width.
void fill(QPainter &p, const QPainterPath &path, const QColor &colour) {
    p.fillPath(path, colour);
}

void fill(QPainter &p, const QRectF &rect, const QColor &colour) {
    p.fillRect(rect, colour);
}

QPainterPath ellipse(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

QPainterPath rounded(qreal x, qreal y, qreal w, qreal h, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A line of the given width turned into an area, so it is filled like the rest.
void line(QPainter &p, const QPainterPath &path, qreal width, const QColor &colour) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    fill(p, stroker.createStroke(path), colour);
}

QPainterPath segment(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// ---- Globe -------------------------------------------------------------

void drawGlobe(QPainter &p) {
    const QPainterPath sea = ellipse(2, 2, 18, 18);
    fill(p, ellipse(1, 1, 20, 20), colors::Black);
    fill(p, sea, kSea);

    p.save();
    p.setClipPath(sea);
    // The grid goes under the land so the continents stay solid shapes; on
    // the sea it is a shade lighter than the water, enough to read as a ball.
    line(p, segment({2, 11}, {20, 11}), 1, kGraticule);
    line(p, segment({2, 6.5}, {20, 6.5}), 1, kGraticule);
    line(p, segment({2, 15.5}, {20, 15.5}), 1, kGraticule);
    line(p, segment({11, 2}, {11, 20}), 1, kGraticule);
    QPainterPath meridian;
    meridian.addEllipse(QRectF(6, 1.5, 10, 19));
    line(p, meridian, 1, kGraticule);

    // Two continents, roughly the Americas on the left and Europe with
    // Africa on the right, so the ball reads as the Earth.
    fill(p, polygon({{4, 6}, {8, 4}, {11, 5}, {10, 7}, {8, 9}, {6, 9}, {4, 8}}), kLand);
    fill(p, polygon({{8, 11}, {10, 12}, {10, 14}, {9, 17}, {8, 18}, {7, 14}}), kLand);
    fill(p, polygon({{13, 4}, {16, 4}, {17, 6}, {15, 7}, {13, 6}}), kLand);
    fill(p, polygon({{13, 10}, {16, 9}, {18, 11}, {17, 15}, {15, 17}, {14, 14}, {13, 12}}), kLand);
    p.restore();

    // A glint of light on the upper left.
    fill(p, QRectF(5, 4, 2, 1), colors::White);
    fill(p, QRectF(4, 5, 1, 2), colors::White);
}

// ---- Telephone ---------------------------------------------------------

// A desk telephone with the handset resting across the top of its body.
// The large and the small picture share the layout but not the detail: a
// rotary dial that reads at 32 pixels would be a blot at 14.
struct PhoneLayout {
    QRectF earpiece;   // left end of the handset
    QRectF mouthpiece; // right end of the handset
    QRectF grip;       // the bar between them
    qreal endRadius;
    qreal gripRadius;
    QPolygonF body;      // outer outline of the body
    QPolygonF bodyInner; // the same, one pixel in
};

// The handset's outline is its three parts merged, and the fill is the
// same merge one pixel in. The parts overlap, so they must be united rather
// than added as subpaths, which would cancel where they cross.
QPainterPath handsetShape(const PhoneLayout &l, qreal inset) {
    const auto part = [inset](const QRectF &rect, qreal radius) {
        const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
        return rounded(r.x(), r.y(), r.width(), r.height(), qMax(radius - inset, 0.0));
    };
    return part(l.earpiece, l.endRadius)
        .united(part(l.mouthpiece, l.endRadius))
        .united(part(l.grip, l.gripRadius));
}

void drawHandset(QPainter &p, const PhoneLayout &l) {
    fill(p, handsetShape(l, 0), colors::Black);
    fill(p, handsetShape(l, 1), kCharcoal);
}

void drawBody(QPainter &p, const PhoneLayout &l) {
    QPainterPath outer;
    outer.addPolygon(l.body);
    outer.closeSubpath();
    QPainterPath inner;
    inner.addPolygon(l.bodyInner);
    inner.closeSubpath();
    fill(p, outer, colors::Black);
    fill(p, inner, kCharcoal);
}

void drawTelephone(QPainter &p) {
    const PhoneLayout l{
        {2, 5, 7, 10},
        {23, 5, 7, 10},
        {6, 4, 20, 5},
        2.5,
        2.5,
        QPolygonF({{10, 11}, {22, 11}, {29, 28}, {3, 28}}),
        QPolygonF({{11, 12}, {21, 12}, {27.6, 27}, {4.4, 27}}),
    };
    drawBody(p, l);
    // The foot and a sheen on the left flank give the body some depth.
    fill(p, QRectF(5, 25, 22, 2), kSteel);
    fill(p, polygon({{10, 14}, {11, 14}, {7, 24}, {6, 24}}), kSteel);

    // Rotary dial: a silver disc centred on a pixel, so the ring of finger
    // holes can sit on whole pixels round a dark hub. The gap at the lower
    // right is where the finger stop is.
    fill(p, ellipse(10, 14, 13, 13), colors::Black);
    fill(p, ellipse(11, 15, 11, 11), colors::Silver);
    for (const QPoint &hole : {QPoint(0, -3), QPoint(2, -2), QPoint(3, 0), QPoint(0, 3), QPoint(-2, 2),
                               QPoint(-3, 0), QPoint(-2, -2)})
        fill(p, QRectF(16 + hole.x(), 20 + hole.y(), 1, 1), colors::Black);
    fill(p, QRectF(15, 20, 3, 1), kCharcoal);
    fill(p, QRectF(16, 19, 1, 3), kCharcoal);
    fill(p, QRectF(18, 22, 1, 1), colors::Gray);

    drawHandset(p, l);
    // Light catching the top of the handset.
    fill(p, QRectF(9, 5, 14, 1), colors::Gray);
    fill(p, QRectF(3, 7, 1, 6), colors::Gray);
    fill(p, QRectF(24, 7, 1, 6), colors::Gray);
}

void drawSmallTelephone(QPainter &p) {
    const PhoneLayout l{
        {17, 20, 5, 5},
        {26, 20, 5, 5},
        {19, 20, 10, 3},
        1.5,
        0,
        QPolygonF({{20, 23}, {28, 23}, {30, 31}, {18, 31}}),
        QPolygonF({{21, 24}, {27, 24}, {28.7, 30}, {19.3, 30}}),
    };
    drawBody(p, l);
    fill(p, ellipse(22, 25, 4, 4), colors::Silver);
    fill(p, QRectF(23.5, 26.5, 1, 1), colors::Black);
    drawHandset(p, l);
    fill(p, QRectF(20, 21, 8, 1), colors::Gray);
}

// ---- Icons -------------------------------------------------------------

void drawGlobePhone(QPainter &p) {
    drawGlobe(p);
    // The link: a dotted wire from the globe's right side over to the
    // telephone, one pixel on, one pixel off.
    for (int x = 22; x <= 28; x += 2)
        fill(p, QRectF(x, 8, 1, 1), colors::Red);
    for (int y = 10; y <= 18; y += 2)
        fill(p, QRectF(28, y, 1, 1), colors::Red);
    drawSmallTelephone(p);
}

void drawQuestionMark(QPainter &p) {
    fill(p, ellipse(1, 1, 30, 30), colors::Black);
    fill(p, ellipse(2, 2, 28, 28), kOlive);
    fill(p, ellipse(2, 2, 27, 27), colors::Yellow);
    fill(p, QRectF(7, 6, 2, 1), colors::White);
    fill(p, QRectF(6, 7, 1, 2), colors::White);

    // The glyph is built from a path rather than a font, so it looks the
    // same on every machine: a hook over the top, a short stem, a dot.
    QPainterPath hook;
    hook.arcMoveTo(QRectF(10.5, 6, 11, 10), 165);
    hook.arcTo(QRectF(10.5, 6, 11, 10), 165, -255);
    hook.lineTo(16, 19);
    line(p, hook, 4, colors::Navy);
    fill(p, QRectF(14, 22, 4, 4), colors::Navy);
}

void drawCircuitBoard(QPainter &p) {
    // The board, with its lower edge showing the thickness.
    fill(p, QRectF(1, 4, 30, 25), colors::Black);
    fill(p, QRectF(2, 5, 28, 22), kBoard);
    fill(p, QRectF(2, 27, 28, 1), kBoardEdge);

    // Tracks first, so the parts sit on top of them. The chip's lower pins
    // run down to the edge connector, the upper ones to vias and pads.
    for (int x = 8; x <= 16; x += 2)
        line(p, segment({x + 0.5, 17}, {x + 0.5, 24}), 1, kTrack);
    for (int x = 10; x <= 14; x += 2) {
        line(p, segment({x + 0.5, 9}, {x + 0.5, 7}), 1, kTrack);
        fill(p, QRectF(x, 6, 1, 1), kGold);
    }
    QPainterPath bus({8.5, 9});
    bus.lineTo(8.5, 7.5);
    bus.lineTo(4.5, 7.5);
    bus.lineTo(4.5, 20.5);
    line(p, bus, 1, kTrack);
    QPainterPath toChip({16.5, 9});
    toChip.lineTo(16.5, 7.5);
    toChip.lineTo(22.5, 7.5);
    toChip.lineTo(22.5, 9);
    line(p, toChip, 1, kTrack);
    QPainterPath fromChip({25.5, 13});
    fromChip.lineTo(25.5, 18.5);
    fromChip.lineTo(26.5, 19.5);
    fromChip.lineTo(26.5, 24);
    line(p, fromChip, 1, kTrack);

    // Gold fingers of the edge connector along the lower edge.
    for (int x = 6; x <= 26; x += 2)
        fill(p, QRectF(x, 24, 1, 3), kGold);

    // Pads with drilled holes.
    for (const QPointF &pad : {QPointF(3, 20), QPointF(3, 6), QPointF(26, 5.5)}) {
        fill(p, QRectF(pad, QSizeF(3, 3)), kGold);
        fill(p, QRectF(pad + QPointF(1, 1), QSizeF(1, 1)), colors::Black);
    }

    // The big chip: a DIP package with its pins and the notch marking pin 1.
    fill(p, QRectF(7, 10, 11, 7), colors::Black);
    fill(p, QRectF(8, 11, 9, 1), kCharcoal);
    fill(p, QRectF(7, 12, 1, 3), kBoard);
    for (int x = 8; x <= 16; x += 2) {
        fill(p, QRectF(x, 9, 1, 1), colors::Silver);
        fill(p, QRectF(x, 17, 1, 1), colors::Silver);
    }

    // A small chip beside it.
    fill(p, QRectF(21, 10, 6, 3), colors::Black);
    for (int x = 22; x <= 25; x += 3) {
        fill(p, QRectF(x, 9, 1, 1), colors::Silver);
        fill(p, QRectF(x, 13, 1, 1), colors::Silver);
    }
    fill(p, QRectF(21, 11, 1, 1), colors::Gray);
}

QImage render(IconKind kind, int scale) {
    QImage image(kGrid * scale, kGrid * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Hard edges on purpose: the icons keep the crisp look of a palette
    // bitmap, with pixels either fully drawn or fully transparent.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(scale, scale);
    switch (kind) {
    case IconKind::GlobePhone:
        drawGlobePhone(p);
        break;
    case IconKind::QuestionMark:
        drawQuestionMark(p);
        break;
    case IconKind::Telephone:
        drawTelephone(p);
        break;
    case IconKind::CircuitBoard:
        drawCircuitBoard(p);
        break;
    }
    return image;
}

// The whole multiple of the grid at or above `pixels`: an icon is drawn
// there, where the design is exact, and only then scaled down smoothly;
// drawing a one-pixel outline at, say, 0.75 would drop or double lines
// unevenly.
constexpr int gridScale(int pixels) {
    return (pixels + kGrid - 1) / kGrid;
}

// A drawing made by render() at gridScale(pixels), brought to `pixels`.
QImage fromDrawing(QImage image, int pixels, qreal devicePixelRatio) {
    if (image.width() != pixels) {
        image = image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace

QImage iconImage(IconKind kind, int size, qreal devicePixelRatio) {
    if (size <= 0 || !(devicePixelRatio > 0))
        return {};
    const int pixels = qRound(size * devicePixelRatio);
    if (pixels <= 0)
        return {};
    return fromDrawing(render(kind, gridScale(pixels)), pixels, devicePixelRatio);
}

WindowIconImages windowIconImages(IconKind kind) {
    // The five sizes come from two drawings, at one and at two times the
    // grid: each is made once and scaled to the sizes below it.
    constexpr int largestScale = gridScale(std::ranges::max(WindowIconSizes));
    std::array<QImage, largestScale + 1> drawings; // by scale
    WindowIconImages images;
    for (std::size_t i = 0; i < WindowIconSizes.size(); ++i) {
        const int pixels = WindowIconSizes[i];
        QImage &drawing = drawings.at(static_cast<std::size_t>(gridScale(pixels)));
        if (drawing.isNull())
            drawing = render(kind, gridScale(pixels));
        images[i] = fromDrawing(drawing, pixels, 1.0);
    }
    return images;
}

QIcon windowIcon(IconKind kind) {
    QIcon icon;
    // 64 doubles as the 32-pixel icon on a screen of ratio 2.
    for (const QImage &image : windowIconImages(kind))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace pictures
