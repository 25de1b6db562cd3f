#include "pictures/Photo.h"

#include "pictures/Canvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <cstdint>

namespace pictures {
namespace {

constexpr int kWidth = TheoryPhotoSize.width();
constexpr int kHeight = TheoryPhotoSize.height();

// The paper tone everything fades into.
const QColor kPaper(238, 229, 210);

// A small fixed-seed generator, so the track pattern is the same on every
// run and every platform (std:: distributions are not).
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    int below(int bound) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(bound));
    }

private:
    std::uint32_t state_;
};

// The ground under everything, over all of `canvas`.
void drawGround(QPainter &p, const QRectF &canvas) {
    QLinearGradient ground(0, 0, kWidth, kHeight);
    ground.setColorAt(0, QColor(242, 235, 219));
    ground.setColorAt(1, QColor(232, 220, 197));
    p.fillRect(canvas, ground);
}

// Printed-circuit tracks on a 12-pixel grid: runs that go straight, turn
// through 45 degrees and end in a pad, plus the pad rows of a few chips.
void drawTracks(QPainter &p) {
    constexpr int step = 12;
    const QColor track(219, 203, 175);
    QPen pen(track, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    Lcg random(0x1c30u);

    for (int n = 0; n < 70; ++n) {
        QPointF at(step * random.below(kWidth / step + 1), step * random.below(kHeight / step + 1));
        QPainterPath path(at);
        const int dx = random.below(2) == 0 ? 1 : -1;
        const int dy = random.below(2) == 0 ? 1 : -1;
        const bool horizontalFirst = random.below(2) == 0;
        const int run1 = 2 + random.below(8);
        const int diagonal = 1 + random.below(4);
        const int run2 = 1 + random.below(10);
        at += horizontalFirst ? QPointF(dx * step * run1, 0) : QPointF(0, dy * step * run1);
        path.lineTo(at);
        at += QPointF(dx * step * diagonal, dy * step * diagonal);
        path.lineTo(at);
        at += horizontalFirst ? QPointF(dx * step * run2, 0) : QPointF(0, dy * step * run2);
        path.lineTo(at);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);

        // A pad at both ends: a copper ring round a drilled hole.
        p.setPen(Qt::NoPen);
        for (const QPointF &centre : {QPointF(path.elementAt(0)), path.currentPosition()}) {
            p.setBrush(track);
            p.drawEllipse(centre, 4.0, 4.0);
            p.setBrush(kPaper);
            p.drawEllipse(centre, 1.6, 1.6);
        }
    }

    // Footprints of a few chips: two rows of oblong pads.
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    for (const QPoint &chip : {QPoint(36, 228), QPoint(156, 288), QPoint(300, 16), QPoint(420, 132)}) {
        for (int i = 0; i < 7; ++i) {
            p.drawRoundedRect(QRectF(chip.x() + i * 8, chip.y(), 4, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(chip.x() + i * 8, chip.y() + 26, 4, 7), 1.5, 1.5);
        }
    }
}

// ---- The disc drive --------------------------------------------------------

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A soft shadow to the lower right, so the objects lie on the board
// rather than float: a few widening layers of a faint darker tone.
void drawShadow(QPainter &p, const QPainterPath &shape) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= 4; ++i) {
        p.setBrush(QColor(150, 128, 96, 14));
        p.drawPath(shape.translated(2.0 + i * 1.5, 2.0 + i * 1.5));
    }
    p.restore();
}

void drawDrive(QPainter &p) {
    drawShadow(p, polygonPath({{60, 28}, {226, 28}, {246, 62}, {246, 98}, {236, 146}, {50, 146}, {40, 98}}));
    const QColor edge(176, 160, 134);
    p.setPen(QPen(edge, 1.0));

    // Seen from the front and a little above: the lid, then the bezel.
    QLinearGradient lid(0, 28, 0, 62);
    lid.setColorAt(0, QColor(214, 205, 186));
    lid.setColorAt(1, QColor(228, 220, 202));
    p.setBrush(lid);
    p.drawPath(polygonPath({{60, 28}, {226, 28}, {246, 62}, {40, 62}}));

    QLinearGradient bezel(0, 62, 0, 98);
    bezel.setColorAt(0, QColor(236, 229, 212));
    bezel.setColorAt(1, QColor(218, 208, 188));
    p.setBrush(bezel);
    p.drawRoundedRect(QRectF(40, 62, 206, 36), 2, 2);

    // The tray, slid out of its slot towards us.
    p.setBrush(QColor(206, 195, 174));
    p.drawPath(polygonPath({{64, 80}, {222, 80}, {236, 138}, {50, 138}}));
    p.setBrush(QColor(196, 184, 162));
    p.drawRect(QRectF(50, 138, 186, 8));
    p.setBrush(QColor(200, 188, 166));
    p.drawRect(QRectF(58, 78, 170, 3));

    // Eject button and busy light on the bezel's right.
    p.setBrush(QColor(222, 212, 192));
    p.drawRoundedRect(QRectF(206, 86, 24, 7), 2, 2);
    p.setBrush(QColor(214, 196, 160));
    p.drawEllipse(QPointF(196, 89.5), 2.2, 2.2);

    // The disc in the tray's well, foreshortened to an ellipse. A faint
    // sweep of colour across the data side tells it from the tray.
    const QRectF disc(72, 88, 142, 46);
    QLinearGradient sheen(disc.topLeft(), disc.bottomRight());
    sheen.setColorAt(0.0, QColor(232, 230, 222));
    sheen.setColorAt(0.35, QColor(226, 222, 230));
    sheen.setColorAt(0.55, QColor(238, 236, 226));
    sheen.setColorAt(0.75, QColor(224, 230, 220));
    sheen.setColorAt(1.0, QColor(216, 210, 196));
    p.setPen(QPen(QColor(186, 176, 158), 1.0));
    p.setBrush(sheen);
    p.drawEllipse(disc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(222, 214, 198), 1.0));
    for (const qreal inset : {8.0, 20.0, 30.0})
        p.drawEllipse(disc.adjusted(inset, inset * 0.32, -inset, -inset * 0.32));
    const QPointF hub = disc.center();
    p.setPen(QPen(QColor(196, 186, 168), 1.0));
    p.setBrush(QColor(240, 236, 226));
    p.drawEllipse(hub, 19.0, 6.2);
    p.setBrush(QColor(200, 188, 166));
    p.drawEllipse(hub, 6.5, 2.2);
}

// ---- The hand with the floppy disk -----------------------------------------

QPainterPath capsule(QPointF from, QPointF to, qreal width) {
    QPainterPath line(from);
    line.lineTo(to);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(line).simplified();
}

const QColor kSkin(240, 214, 190);
const QColor kSkinShade(226, 196, 170);
const QColor kSkinEdge(206, 174, 148);

// Light falls from the upper left, as on the drive.
void drawSkin(QPainter &p, const QPainterPath &shape) {
    const QRectF box = shape.boundingRect();
    QLinearGradient light(box.topLeft(), box.bottomRight());
    light.setColorAt(0, kSkin);
    light.setColorAt(1, kSkinShade);
    p.setPen(QPen(kSkinEdge, 1.0));
    p.setBrush(light);
    p.drawPath(shape);
}

void drawFloppy(QPainter &p) {
    // Drawn square in its own frame, then turned as it is held.
    p.save();
    p.translate(372, 268);
    p.rotate(-14);

    constexpr qreal half = 62;
    const QPainterPath outline =
        polygonPath({{-half, -half}, {half - 8, -half}, {half, -half + 8}, {half, half}, {-half, half}});
    drawShadow(p, outline);
    const QColor edge(168, 160, 148);
    p.setPen(QPen(edge, 1.0));
    QLinearGradient shell(-half, -half, half, half);
    shell.setColorAt(0, QColor(206, 202, 192));
    shell.setColorAt(1, QColor(188, 182, 170));
    p.setBrush(shell);
    // The cut corner at the top right keeps it from going in backwards.
    p.drawPath(outline);

    // The sliding metal shutter with its window on the disk.
    QLinearGradient metal(-24, 0, 30, 0);
    metal.setColorAt(0, QColor(226, 226, 222));
    metal.setColorAt(0.5, QColor(240, 240, 236));
    metal.setColorAt(1, QColor(218, 218, 212));
    p.setBrush(metal);
    p.drawRect(QRectF(-26, -half, 58, 44));
    p.setBrush(QColor(196, 190, 178));
    p.drawRect(QRectF(10, -half + 8, 12, 28));

    // The paper label, with a few pencilled lines.
    p.setBrush(QColor(244, 240, 230));
    p.drawRoundedRect(QRectF(-48, -8, 96, 66), 2, 2);
    p.setPen(QPen(QColor(214, 206, 192), 1.0));
    for (int y = 8; y <= 48; y += 10)
        p.drawLine(QPointF(-42, y), QPointF(42, y));
    p.setPen(QPen(QColor(196, 186, 170), 1.2));
    p.drawLine(QPointF(-38, 2), QPointF(-6, 2));

    // Write-protect window in the lower left corner.
    p.setPen(QPen(edge, 1.0));
    p.setBrush(QColor(176, 170, 158));
    p.drawRect(QRectF(-half + 6, half - 16, 8, 10));
    p.restore();
}

void drawHand(QPainter &p, bool front) {
    if (!front) {
        // The palm, then the four fingers reaching behind the disk, so
        // only their middle joints show beyond its right edge. Each lower
        // finger is drawn over the one above, and its outline parts them.
        drawSkin(p, polygonPath({{446, 292}, {500, 236}, {500, 374}, {418, 374}}));
        for (int i = 0; i < 4; ++i) {
            const qreal y = 214 + i * 23;
            drawSkin(p, capsule(QPointF(506, y + 30), QPointF(420, y), 22 - i));
            p.setPen(QPen(kSkinShade, 1.2));
            p.drawArc(QRectF(452, y + 4, 10, 14), 60 * 16, 120 * 16);
        }
        return;
    }

    // The thumb across the disk's lower right corner, pressing it to the
    // fingers, with the ball of the thumb running down off the picture.
    const QPainterPath thumb = capsule(QPointF(470, 352), QPointF(398, 312), 26)
                                   .united(capsule(QPointF(500, 380), QPointF(452, 344), 44));
    drawSkin(p, thumb);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 228, 214));
    p.save();
    p.translate(402, 313);
    p.rotate(29);
    p.drawRoundedRect(QRectF(-6, -8, 16, 14), 5, 5);
    p.restore();
    p.setPen(QPen(kSkinShade, 1.2));
    p.drawLine(QPointF(438, 318), QPointF(446, 336));
}

} // namespace

// A trace of film grain, a level or two either way, from a fixed seed.
void addPhotoGrain(QImage &image) {
    Lcg random(0x30c1u);
    // Asked once: QImage's accessors are calls into the library, which
    // would otherwise cost more than the work done for each pixel.
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int d = random.below(5) - 2;
            const QRgb px = line[x];
            // The wash keeps every channel of the picture well inside 2 to
            // 253, where the grain needs no clamping and goes onto all three
            // channels in one addition; the test for it looks at the four
            // bytes at once (a byte under 2 in the pixel or in its
            // complement; the alpha byte is set in both so as not to count).
            const quint32 low = px | 0xff000000u;
            const quint32 high = ~px | 0xff000000u;
            const bool nearEdge =
                (((low - 0x02020202u) & ~low) | ((high - 0x02020202u) & ~high)) & 0x80808080u;
            if (!nearEdge) {
                line[x] = 0xff000000u | ((px & 0xffffffu) + static_cast<quint32>(d * 0x010101));
                continue;
            }
            line[x] = qRgb(qBound(0, qRed(px) + d, 255), qBound(0, qGreen(px) + d, 255),
                           qBound(0, qBlue(px) + d, 255));
        }
    }
}

QImage theoryPhoto(qreal devicePixelRatio) {
    // The ground is drawn as the picture's first layer, over every pixel:
    // at a ratio that does not give whole pixels, the image has a last row
    // or column that the picture's logical size only partly covers.
    QImage image = canvas({kWidth, kHeight}, devicePixelRatio);
    const QRectF whole(QPointF(0, 0), image.deviceIndependentSize());

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawGround(p, whole);
    drawTracks(p);
    drawDrive(p);
    drawHand(p, false);
    drawFloppy(p);
    drawHand(p, true);

    // Wash it all out towards the paper, as an old print fades: the
    // window's label and buttons must read on top of it.
    QColor wash = kPaper;
    wash.setAlphaF(0.35f);
    p.fillRect(whole, wash);
    p.end();
    addPhotoGrain(image);
    // Too many colours for a table; three bytes a pixel hold them all.
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace pictures
