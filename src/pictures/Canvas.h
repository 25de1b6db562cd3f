#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace pictures {

// The image a picture is drawn on: `logicalSize` times the device pixel
// ratio in physical pixels (rounded), carrying that ratio, opaque
// (Format_RGB32) and, where a ground colour is given, filled with it. A
// ratio that is not positive counts as 1.
QImage canvas(QSize logicalSize, qreal devicePixelRatio, const QColor &ground = {});

} // namespace pictures
