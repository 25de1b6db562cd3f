#include "walkthrough/Unit7.h"

#include "pictures/QuantizationTable.h"

TTable::TTable(const QIcon &icon, forms::Picture table) {
    describe({.caption = QStringLiteral("Таблица неравномерного квантования."),
              .outerSize = {539, 273},
              .placement = Placement::DesktopCentre,
              .color = forms::colors::Gray,
              .icon = icon});

    // The 186-row table is shown in a 185-row control: its last row is cut off.
    Image1 = new forms::Image(client(), 8, 8, 521, 185);
    Image1->setPicture(std::move(table));
    // Screen readers read the picture as the table it shows, cell by cell,
    // from the same cells the picture is drawn from.
    Image1->setAccessibleName(windowTitle());
    forms::TableContents contents{
        .rows = pictures::QuantizationTableRows, .columns = pictures::QuantizationTableColumns, .cells = {}};
    for (const pictures::QuantizationTableCell &cell : pictures::quantizationTableCells())
        contents.cells.append({.text = cell.text,
                               .row = cell.row,
                               .column = cell.column,
                               .rowSpan = cell.rowSpan,
                               .columnSpan = cell.columnSpan,
                               .area = cell.area,
                               .heading = cell.heading});
    Image1->setTable(contents);
    Button1 = new forms::Button(client(), 221, 208, 75, 25, QStringLiteral("OK"));
    // "OK" has the focus when the window first opens, though the table
    // comes first in the tab order; later showings keep whichever control
    // had it when the window closed.
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &TTable::Button1Click);
}

void TTable::Button1Click() {
    close();
}
