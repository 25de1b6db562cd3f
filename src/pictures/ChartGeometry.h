#pragma once

#include "model/SampleDerivation.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the value chart has its axes and its bars. The picture of the axes
// (chartAxes()) draws from these, and the value window places the picture
// and stands its bars on the drawn time axis from the same numbers, so the
// two cannot drift apart.
namespace pictures::chart {

// --- The picture, in its own pixels at ratio 1 ------------------------------

inline constexpr QSize AxesSize{251, 221};
// The axes, 3 pixels thick: the value axis on columns 40-42, the time axis
// on rows 171-173. The value axis's arrowhead lies over its top seven
// rows, the time axis's beyond its end. The value axis's tip stays above
// row 24, where the chart's numbers start (see chartAxes()).
inline constexpr QRect ValueAxis{40, 17, 3, 165};
inline constexpr QRect TimeAxis{24, 171, 168, 3};

// --- The chart in the value window, in the coordinates of the panel that
// carries it ----------------------------------------------------------------

// Where the picture lies, and how much of it the window shows.
inline constexpr QPoint AxesPlace{8, 8};
inline constexpr QSize AxesShown{233, 209};

// The bars' columns, right of the value axis.
inline constexpr int BarLeft = 88;
inline constexpr int BarWidth = 41;
static_assert(BarLeft > AxesPlace.x() + ValueAxis.x() + ValueAxis.width());

// A bar stands on the time axis: its lowest row is the axis's top row. A bar
// of height h covers the h rows above BarFoot, and one of height 0 lies at
// BarFoot, drawing nothing.
inline constexpr int BarFoot = AxesPlace.y() + TimeAxis.top() + 1;
// A full bar, the base reference signal's, is the bar scale high.
inline constexpr int BarScale = model::BarScale;
// The base bar, and the segment above it, a full scale high again (the
// dotted frame spans it).
inline constexpr int BaseBarTop = BarFoot - BarScale;
inline constexpr int SegmentTop = BaseBarTop - BarScale;

} // namespace pictures::chart
