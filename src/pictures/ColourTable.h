#pragma once

#include <QImage>

namespace pictures {

// The same picture with one byte per pixel and a table of its colours, for
// pictures drawn in a few flat colours: a quarter of the memory, pixel for
// pixel the same colours. An image of more than 256 colours, or one that
// is not RGB32, is returned as it is.
QImage withColourTable(const QImage &image);

} // namespace pictures
