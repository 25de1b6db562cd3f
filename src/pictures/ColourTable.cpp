#include "pictures/ColourTable.h"

#include <QHash>
#include <QList>

namespace pictures {

QImage withColourTable(const QImage &image) {
    // A null image has no format, so it is returned here as well.
    if (image.format() != QImage::Format_RGB32)
        return image;
    constexpr qsizetype kMaxColours = 256;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return image;
    QList<QRgb> colours;
    QHash<QRgb, uchar> index;
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        // Flat pictures come in runs of one colour: look up each run once.
        // Every colour is opaque, so the transparent start matches none.
        QRgb last = 0;
        uchar lastIndex = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = in[x] | 0xff000000;
            if (c != last) {
                auto it = index.constFind(c);
                if (it == index.constEnd()) {
                    if (colours.size() == kMaxColours)
                        return image;
                    it = index.insert(c, static_cast<uchar>(colours.size()));
                    colours.append(c);
                }
                last = c;
                lastIndex = it.value();
            }
            out[x] = lastIndex;
        }
    }
    indexed.setColorTable(colours);
    indexed.setDevicePixelRatio(image.devicePixelRatio());
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

} // namespace pictures
