#pragma once

#include <QImage>

namespace pictures {

// The background of the value chart: on a teal (008080) ground, two dark
// teal (004040) axes 3 pixels thick, each ending in an open arrowhead, and a
// navy (000080) letter "t" under the end of the time axis.
//
// At ratio 1 (251 x 221 pixels) the vertical axis covers columns 40-42 from
// row 17 to row 181 (its arrowhead rows 17-23, columns 34-48), the
// horizontal one rows 171-173 from column 24 to column 191, and the letter
// stays within columns 175-182 and rows 181-199.
// ChartGeometry.h declares the size and the axes; the value window places
// the picture and its bars from the same numbers.
//
// The image has 251 x 221 times devicePixelRatio physical pixels and carries
// the ratio. Opaque; it holds those three colours only, in a colour table
// (Format_Indexed8).
QImage chartAxes(qreal devicePixelRatio = 1.0);

} // namespace pictures
