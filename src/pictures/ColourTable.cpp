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
    // Asked once: QImage's accessors are calls into the library, which
    // would otherwise cost more than the work done for each pixel.
    const int width = image.width();
    const int height = image.height();
    const uchar *inRow = image.constBits();
    uchar *outRow = indexed.bits();
    const qsizetype inStride = image.bytesPerLine();
    const qsizetype outStride = indexed.bytesPerLine();
    for (int y = 0; y < height; ++y, inRow += inStride, outRow += outStride) {
        const auto *in = reinterpret_cast<const QRgb *>(inRow);
        uchar *out = outRow;
        // Flat pictures come in runs of one colour, or of two taking turns
        // (a dotted fill): look up each run once, and keep the colour before
        // as well. Every colour is opaque, so the transparent start matches
        // none.
        QRgb last = 0;
        uchar lastIndex = 0;
        QRgb before = 0;
        uchar beforeIndex = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb c = in[x] | 0xff000000;
            if (c != last) {
                uchar found = beforeIndex;
                if (c != before) {
                    auto it = index.constFind(c);
                    if (it == index.constEnd()) {
                        if (colours.size() == kMaxColours)
                            return image;
                        it = index.insert(c, static_cast<uchar>(colours.size()));
                        colours.append(c);
                    }
                    found = it.value();
                }
                before = last;
                beforeIndex = lastIndex;
                last = c;
                lastIndex = found;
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
