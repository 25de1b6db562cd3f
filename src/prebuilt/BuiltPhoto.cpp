#include "prebuilt/BuiltPhoto.h"

#include "pictures/Photo.h"

#include <QResource>

namespace prebuilt {

namespace {

constexpr int kWidth = pictures::TheoryPhotoSize.width();
constexpr int kHeight = pictures::TheoryPhotoSize.height();
constexpr int kRowBytes = kWidth * 3;

} // namespace

QImage theoryPhoto(qreal devicePixelRatio) {
    if (devicePixelRatio == 1.0) {
        const QResource built(QStringLiteral(":/prebuilt/theory-photo.rgb"));
        // Read in place, so it must be stored as it is, not compressed.
        if (built.isValid() && built.compressionAlgorithm() == QResource::NoCompression &&
            built.size() == qint64(kRowBytes) * kHeight)
            return QImage(built.data(), kWidth, kHeight, kRowBytes, QImage::Format_RGB888);
    }
    return pictures::theoryPhoto(devicePixelRatio);
}

} // namespace prebuilt
