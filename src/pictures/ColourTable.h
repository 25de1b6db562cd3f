#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

namespace pictures {

// The same picture with one byte per pixel and a table of its colours, for
// pictures drawn in a few flat colours: a quarter of the memory, pixel for
// pixel the same colours. An image of more than 256 colours, or one that
// is not RGB32, is returned as it is.
QImage withColourTable(const QImage &image);

// A picture of `size` physical pixels in the plain `ground` colour with the
// RGB32 `drawing` set into it, its top-left corner at `at`: for a picture
// that draws on only part of itself, which need not be drawn whole in full
// colour. Stored with a colour table where the colours fit one, else as
// RGB32; the drawing's pixel ratio and resolution carry over. A null image
// where the drawing is not RGB32 or does not lie inside, or for want of
// memory.
QImage onGround(const QImage &drawing, QSize size, QPoint at, const QColor &ground);

} // namespace pictures
