#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace pictures {

// The table of non-uniform quantization: for each segment, 7 at the top
// down to 0, its base reference signal and its four additional reference
// signals, under the headings "Номер сегмента", "Эталонные сигналы",
// "Основной" and "Дополнительные".
//
// At ratio 1 (515 x 186 pixels) the table covers columns 3-510 and rows
// 6-179 on a pale grey-cyan (E0F0F0) margin. Its six columns span x 3-85,
// 86-171, 172-255, 256-341, 342-425 and 426-510; the first is plain grey
// (BFBFBF), the others alternate between a checkerboard of grey and white
// dots (columns 2, 4 and 6) and plain grey. Across columns 2 to 6, lines
// alternately dark grey (7F7F7F) and white lie at rows 22, 40, 57, 75, 92,
// 109, 127, 144, 162 and 179. Text is dark green (00281F).
//
// The image has 515 x 186 times devicePixelRatio physical pixels and carries
// the ratio. Opaque, stored with a colour table (Format_Indexed8).
QImage quantizationTable(qreal devicePixelRatio = 1.0);

// What the table shows, cell by cell, as the picture draws it: ten rows
// (two of headings, then segments 7 down to 0) of six columns. "Номер
// сегмента" spans both heading rows of the first column, "Эталонные
// сигналы" the first heading row of the other five, "Дополнительные" the
// second heading row of the last four. `area` is where the cell's text is
// centred, at ratio 1.
struct QuantizationTableCell {
    QString text;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    QRect area;
    bool heading;
};
inline constexpr int QuantizationTableRows = 10;
inline constexpr int QuantizationTableColumns = 6;
QList<QuantizationTableCell> quantizationTableCells();

} // namespace pictures
