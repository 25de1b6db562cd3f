#pragma once

#include <QImage>
#include <QSize>

namespace pictures {

// The theory window's decorative photograph: computer hardware (a disc
// drive with its disc, a hand holding a floppy disk) over faded
// printed-circuit tracks, in light beige tones. A transparent label and
// buttons are drawn over it, so the picture is kept light and of low
// contrast, and quietest where the label lies.
//
// TheoryPhotoSize logical pixels; the image has that size times devicePixelRatio
// in physical pixels and carries the ratio. Opaque, three bytes a pixel
// (Format_RGB888). The same ratio always gives the same image.
inline constexpr QSize TheoryPhotoSize{500, 374};
QImage theoryPhoto(qreal devicePixelRatio = 1.0);

// The photograph's grain, its last layer: each pixel's three channels all
// moved by the same amount from -2 to +2, each kept within 0 to 255, the
// amounts from a fixed-seed sequence along the rows. An RGB32 image.
void addPhotoGrain(QImage &image);

} // namespace pictures
