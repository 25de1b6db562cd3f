/*
 * Allocates a picture's backing image at device resolution, ready for painting in logical
 * coordinates.
 */
#include "pictures/Canvas.h"

namespace pictures {

QImage canvas(QSize logicalSize, qreal devicePixelRatio, const QColor &ground) {
    // The negated test also catches NaN, which "<= 0" would let through.
    if (!(devicePixelRatio > 0))
        devicePixelRatio = 1.0;
    QImage image(qRound(logicalSize.width() * devicePixelRatio),
                 qRound(logicalSize.height() * devicePixelRatio), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    // Without a valid ground the pixels stay uninitialised until the caller paints them.
    if (ground.isValid())
        image.fill(ground);
    return image;
}

} // namespace pictures
