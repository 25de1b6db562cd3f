#include "pictures/ChartAxes.h"

#include "forms/Look.h"
#include "pictures/Canvas.h"
#include "pictures/ColourTable.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

namespace pictures {
namespace {

constexpr int kWidth = 251;
constexpr int kHeight = 221;

constexpr QColor kGround = forms::colors::Teal;
// Dark teal, a shade of the picture's own.
constexpr QColor kAxis{0x00, 0x40, 0x40};
constexpr QColor kLetter = forms::colors::Navy;

// The chart's bars stand on these: the value axis on columns 40-42, the
// time axis on rows 171-173.
const QRect kValueAxis(40, 21, 3, 161);
const QRect kTimeAxis(24, 171, 168, 3);

// One wing of an open arrowhead, in a frame with the tip's edge at u = 0,
// u running back along the axis as it goes negative and v across it, in
// pixels from the axis's middle. The wing climbs one pixel outwards for
// every two back and is three pixels thick across the axis, like the axis.
// Its edges pass a quarter pixel off the pixel centres, so at ratio 1
// every pixel is plainly in or out and both wings and both arrowheads come
// out as mirror images of each other; at higher ratios the same polygon
// simply comes out finer.
const QPolygonF kWing({{-12, -7}, {0, -1}, {0, 2}, {-12, -4}});

void drawArrowhead(QPainter &p, const QTransform &frame) {
    const QTransform mirror = QTransform::fromScale(1, -1);
    p.drawPolygon(frame.map(kWing));
    p.drawPolygon((mirror * frame).map(kWing));
}

// The letter "t" in whole pixels, so that it is the same on every machine
// whatever fonts are installed: a stem with a slanted top, the cross bar,
// and a foot curling to the right. Its box is columns 175-182, rows 181-199.
const QRect kLetterRects[] = {
    {178, 181, 2, 1},  // top of the stem, cut at a slant
    {177, 182, 3, 16}, // stem, down to row 197
    {175, 186, 8, 2},  // cross bar
    {182, 197, 1, 1},  // tip of the foot
    {178, 198, 5, 1},  // foot
    {179, 199, 3, 1},  // underside of the curl
};

} // namespace

QImage chartAxes(qreal devicePixelRatio) {
    QImage image = canvas({kWidth, kHeight}, devicePixelRatio, kGround);

    QPainter p(&image);
    // Hard edges: the picture is three flat colours, and the chart's teal
    // labels, drawn over it, must match the ground exactly.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kAxis);

    p.drawRect(kValueAxis);
    p.drawRect(kTimeAxis);
    const qreal valueMiddle = kValueAxis.left() + kValueAxis.width() / 2.0;
    const qreal timeMiddle = kTimeAxis.top() + kTimeAxis.height() / 2.0;
    // Pointing right, the frame is a plain shift; pointing up, u runs down
    // the picture and v across it.
    drawArrowhead(p, QTransform::fromTranslate(kTimeAxis.right() + 1, timeMiddle));
    drawArrowhead(p, QTransform(0, -1, 1, 0, valueMiddle, kValueAxis.top()));

    p.setBrush(kLetter);
    for (const QRect &rect : kLetterRects)
        p.drawRect(rect);
    p.end();
    return withColourTable(image);
}

} // namespace pictures
