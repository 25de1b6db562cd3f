#include "pictures/ColourTable.h"

#include <QHash>
#include <QList>

#include <cstring>

namespace pictures {
namespace {

constexpr qsizetype kMaxColours = 256;

// The colours of a picture in the order they were first met, each with its
// index in the table.
class Palette {
public:
    // The colour's index, or -1 where the table is full without it.
    int indexOf(QRgb colour) {
        auto it = m_index.constFind(colour);
        if (it != m_index.constEnd())
            return it.value();
        if (m_colours.size() == kMaxColours)
            return -1;
        const auto index = static_cast<uchar>(m_colours.size());
        m_index.insert(colour, index);
        m_colours.append(colour);
        return index;
    }
    const QList<QRgb> &colours() const { return m_colours; }

private:
    QList<QRgb> m_colours;
    QHash<QRgb, uchar> m_index;
};

// Writes the RGB32 `image` into the Indexed8 `indexed` with its top-left
// corner at `at`, adding its colours to `palette`. False where they do not
// fit the table.
bool writeIndexed(const QImage &image, QImage &indexed, QPoint at, Palette &palette) {
    // Asked once: QImage's accessors are calls into the library, which
    // would otherwise cost more than the work done for each pixel.
    const int width = image.width();
    const int height = image.height();
    const uchar *inRow = image.constBits();
    const qsizetype inStride = image.bytesPerLine();
    const qsizetype outStride = indexed.bytesPerLine();
    uchar *outRow = indexed.bits() + at.y() * outStride + at.x();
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
                    const int index = palette.indexOf(c);
                    if (index < 0)
                        return false;
                    found = static_cast<uchar>(index);
                }
                before = last;
                beforeIndex = lastIndex;
                last = c;
                lastIndex = found;
            }
            out[x] = lastIndex;
        }
    }
    return true;
}

void takeMetrics(QImage &to, const QImage &from) {
    to.setDevicePixelRatio(from.devicePixelRatio());
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
}

} // namespace

QImage withColourTable(const QImage &image) {
    // A null image has no format, so it is returned here as well.
    if (image.format() != QImage::Format_RGB32)
        return image;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return image;
    Palette palette;
    if (!writeIndexed(image, indexed, {0, 0}, palette))
        return image;
    indexed.setColorTable(palette.colours());
    takeMetrics(indexed, image);
    return indexed;
}

QImage onGround(const QImage &drawing, QSize size, QPoint at, const QColor &ground) {
    if (drawing.format() != QImage::Format_RGB32 || !QRect({0, 0}, size).contains(QRect(at, drawing.size())))
        return {};
    Palette palette;
    QImage indexed(size, QImage::Format_Indexed8);
    if (!indexed.isNull()) {
        indexed.fill(static_cast<uint>(palette.indexOf(ground.rgb())));
        if (writeIndexed(drawing, indexed, at, palette)) {
            indexed.setColorTable(palette.colours());
            takeMetrics(indexed, drawing);
            return indexed;
        }
    }
    // Too many colours for a table: the same picture in full colour.
    QImage full(size, QImage::Format_RGB32);
    if (full.isNull())
        return {};
    full.fill(ground);
    const auto rowBytes = static_cast<std::size_t>(drawing.width()) * sizeof(QRgb);
    for (int y = 0; y < drawing.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb *>(full.scanLine(at.y() + y)) + at.x(), drawing.constScanLine(y),
                    rowBytes);
    takeMetrics(full, drawing);
    return full;
}

} // namespace pictures
