#include "pictures/QuantizationTable.h"

#include "forms/Fonts.h"
#include "model/SampleDerivation.h"
#include "pictures/Canvas.h"
#include "pictures/ColourTable.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <utility>

namespace pictures {
namespace {

constexpr int kWidth = 515;
constexpr int kHeight = 186;

// The shades of the table's own, beside classic white.
constexpr QColor kMargin{0xe0, 0xf0, 0xf0};
constexpr QColor kGrey{0xbf, 0xbf, 0xbf};
constexpr QColor kDarkLine{0x7f, 0x7f, 0x7f};
constexpr QColor kWhite = forms::colors::White;
constexpr QColor kInk{0x00, 0x28, 0x1f};

constexpr int kTop = 6;
constexpr int kBottom = 179;

struct Span {
    int left;
    int right; // inclusive
};

constexpr std::array<Span, 6> kColumns{{{3, 85}, {86, 171}, {172, 255}, {256, 341}, {342, 425}, {426, 510}}};

// Under the first heading row, under the second, and under each segment row.
constexpr std::array<int, 10> kLineRows{22, 40, 57, 75, 92, 109, 127, 144, 162, 179};

// The texts of a segment's row, left to right: its number, its base
// reference signal and its four additional ones, largest first. Segment 0
// has no base signal of its own: a dash, the en dash because a hyphen at
// this size shrinks to a dot.
std::array<QString, 6> rowTexts(const model::SegmentRow &segment) {
    std::array<QString, 6> texts;
    texts[0] =
        QString::fromLatin1(segment.numberText.data(), static_cast<qsizetype>(segment.numberText.size()));
    texts[1] = segment.hasBase() ? QString::number(segment.base()) : QStringLiteral("\u2013");
    for (std::size_t i = 0; i < segment.weights.size(); ++i)
        texts[2 + i] = QString::number(segment.weights[i]);
    return texts;
}

// Columns `first` to `last` between rows `top` and `bottom`, all inclusive.
QRect area(std::size_t first, std::size_t last, int top, int bottom) {
    return QRect(QPoint(kColumns[first].left, top), QPoint(kColumns[last].right, bottom));
}

QFont tableFont(bool bold, bool italic) {
    QFont font;
    font.setFamilies(forms::standInFaces(forms::families::MsSansSerif));
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Hard-edged glyphs: grey edge pixels would mix with the dot texture
    // into a mottled fringe, and a flat ink keeps the bitmap's look.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Centred on whole pixels: the cap height in the middle of the band, so
// digits, which have no descenders, sit visually centred, and the same text
// always lands on the pixel grid the same way.
void drawCentred(QPainter &p, const QRect &area, const QString &text) {
    const QFontMetrics metrics(p.font());
    const int x = area.left() + (area.width() - metrics.horizontalAdvance(text) + 1) / 2;
    const int baseline = area.top() + (area.height() + metrics.capHeight() + 1) / 2;
    p.drawText(QPoint(x, baseline), text);
}

void drawDots(QPainter &p, const QRect &area) {
    // A two-by-two tile with white on the even diagonal; the brush is laid
    // from the picture's origin, so neighbouring columns keep one phase.
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, kWhite.rgb());
    tile.setPixel(1, 1, kWhite.rgb());
    tile.setPixel(1, 0, kGrey.rgb());
    tile.setPixel(0, 1, kGrey.rgb());
    const QBrush dots(tile);
    // Qt hands a textured fill of 96 pixel rows or more to its global thread
    // pool in pieces, starting pool threads for what one thread does in a
    // fraction of a millisecond; a band of at most 64 rows it fills by
    // itself. The bands meet on whole rows of the picture, so together they
    // cover exactly the area.
    const int band = qMax(1, static_cast<int>(64 / p.device()->devicePixelRatio()));
    for (int top = area.top(); top <= area.bottom(); top += band)
        p.fillRect(QRect(area.left(), top, area.width(), qMin(band, area.bottom() - top + 1)), dots);
}

} // namespace

QList<QuantizationTableCell> quantizationTableCells() {
    const auto band = [](int row) {
        return std::pair{row == 0 ? kTop : kLineRows[static_cast<std::size_t>(row) - 1] + 1,
                         kLineRows[static_cast<std::size_t>(row)] - 1};
    };
    const auto cell = [&](const QString &text, int row, int column, int rowSpan, int columnSpan,
                          bool heading) {
        const int top = band(row).first;
        const int bottom = band(row + rowSpan - 1).second;
        return QuantizationTableCell{text,
                                     row,
                                     column,
                                     rowSpan,
                                     columnSpan,
                                     area(static_cast<std::size_t>(column),
                                          static_cast<std::size_t>(column + columnSpan - 1), top, bottom),
                                     heading};
    };
    QList<QuantizationTableCell> cells;
    cells.append(cell(QStringLiteral("Номер сегмента"), 0, 0, 2, 1, true));
    cells.append(cell(QStringLiteral("Эталонные сигналы"), 0, 1, 1, 5, true));
    cells.append(cell(QStringLiteral("Основной"), 1, 1, 1, 1, true));
    cells.append(cell(QStringLiteral("Дополнительные"), 1, 2, 1, 4, true));
    // Segments from the top row down, 7 to 0.
    for (std::size_t r = 0; r < model::SegmentTable.size(); ++r) {
        const std::array<QString, 6> texts =
            rowTexts(model::SegmentTable[model::SegmentTable.size() - 1 - r]);
        for (std::size_t c = 0; c < texts.size(); ++c)
            cells.append(cell(texts[c], static_cast<int>(r) + 2, static_cast<int>(c), 1, 1, false));
    }
    return cells;
}

QImage quantizationTable(qreal devicePixelRatio) {
    QImage image = canvas({kWidth, kHeight}, devicePixelRatio, kMargin);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);

    // Grounds. The first column carries no lines: its numbers stand free.
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const QRect column = area(c, c, kTop, kBottom);
        if (c % 2 == 1)
            drawDots(p, column);
        else
            p.fillRect(column, kGrey);
    }
    for (std::size_t i = 0; i < kLineRows.size(); ++i)
        p.fillRect(area(1, kColumns.size() - 1, kLineRows[i], kLineRows[i]), i % 2 == 0 ? kDarkLine : kWhite);

    // Text goes on last, within the bands between the lines.
    p.setPen(kInk);
    const QFont heading = tableFont(true, true);
    const QFont bold = tableFont(true, false);
    const QFont plain = tableFont(false, false);
    for (const QuantizationTableCell &cell : quantizationTableCells()) {
        p.setFont(cell.heading ? heading : cell.column == 0 ? bold : plain);
        // The first heading stands on two lines, one in each heading band.
        if (cell.heading && cell.rowSpan == 2) {
            const QStringList words = cell.text.split(QLatin1Char(' '));
            drawCentred(p, area(0, 0, kTop, kLineRows[0] - 1), words.value(0));
            drawCentred(p, area(0, 0, kLineRows[0] + 1, kLineRows[1] - 1), words.value(1));
            continue;
        }
        drawCentred(p, cell.area, cell.text);
    }
    p.end();
    return withColourTable(image);
}

} // namespace pictures
