#include "pictures/ChartAxes.h"

#include "forms/Look.h"
#include "pictures/Canvas.h"
#include "pictures/ChartGeometry.h"
#include "pictures/ColourTable.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

namespace pictures {
namespace {

constexpr QColor kGround = forms::colors::Teal;
// Dark teal, a shade of the picture's own.
constexpr QColor kAxis{0x00, 0x40, 0x40};
constexpr QColor kLetter = forms::colors::Navy;

// One wing of an open arrowhead, in a frame with the tip's edge at u = 0,
// u running back along the axis as it goes negative and v across it, in
// pixels from the axis's middle. The wing runs back seven pixels, one
// pixel outwards for every one back, and is three pixels thick across the
// axis, like the axis: the two wings open at a right angle. Its slanted
// edges are set a quarter pixel off the diagonals through the pixel
// corners, so that every edge passes a quarter pixel off the pixel centres
// at ratios 1 and 2: every pixel is plainly in or out, and both wings and both arrowheads come out
// as mirror images of each other; at higher ratios the same polygon simply
// comes out finer.
//
// The value window stands opaque numbers beside the value axis: the
// segment's upper bound from the picture's row 24 (Panel2's 32) up to the
// column left of the axis, the sample value from row 32 on. The value
// axis's head, on rows 17-23 and columns 34-48, lies above them all in
// every combination, and leaves a row of ground above its tip inside what
// the window shows of the picture (from row 16). The time axis's head is
// the same shape.
const QPolygonF kWing({{-7, -8.25}, {0, -1.25}, {0, 1.75}, {-7, -5.25}});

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
    QImage image = canvas(chart::AxesSize, devicePixelRatio, kGround);

    QPainter p(&image);
    // Hard edges: the picture is three flat colours, and the chart's teal
    // labels, drawn over it, must match the ground exactly.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kAxis);

    p.drawRect(chart::ValueAxis);
    p.drawRect(chart::TimeAxis);
    const qreal valueMiddle = chart::ValueAxis.left() + chart::ValueAxis.width() / 2.0;
    const qreal timeMiddle = chart::TimeAxis.top() + chart::TimeAxis.height() / 2.0;
    // Pointing right, the frame is a plain shift; pointing up, u runs down
    // the picture and v across it.
    drawArrowhead(p, QTransform::fromTranslate(chart::TimeAxis.right() + 1, timeMiddle));
    drawArrowhead(p, QTransform(0, -1, 1, 0, valueMiddle, chart::ValueAxis.top()));

    p.setBrush(kLetter);
    for (const QRect &rect : kLetterRects)
        p.drawRect(rect);
    p.end();
    return withColourTable(image);
}

} // namespace pictures
