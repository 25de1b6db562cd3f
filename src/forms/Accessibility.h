#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace forms {

// What assistive technology is told about the form library's controls. Qt
// exposes a top-level widget as a nameless filler, a panel as a window
// frame, a picture as nothing at all and children in creation order; the
// interfaces installed here expose the windows as a frame (the main form)
// and dialogs (modal while shown modally), panels as groupings named by
// their caption, pictures as graphics or tables, memos as read-only text,
// and every container's children in reading order. Installed by
// initialise(); call it again and nothing changes.
void installAccessibility();

// Called by the library's controls once they are complete: puts our
// interface in place of one Qt may have made while the control was being
// constructed.
void replaceEarlyInterface(QWidget *control);

// Pieces of one text (labels line by line, a memo's lines) as a reader
// takes them: one sentence, spaces collapsed, and a word broken over two
// lines with a hyphen made whole again.
QString joinedText(const QStringList &pieces);

// The order a reader takes in: top to bottom, then left to right. Controls
// whose rows overlap (a number filled into a sentence, a button beside a
// line) are one line, read left to right.
QList<QWidget *> readingOrder(QList<QWidget *> controls);

// One cell of a picture that shows a table, in the picture's coordinates
// and in the table's rows and columns as the picture draws them.
struct TableCell {
    QString text;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QRect area;
    // A heading over columns rather than a cell of data.
    bool heading = false;
};

// A table shown as a picture, as it is drawn: its size in rows and columns
// and its cells, each position covered by exactly one cell. The headings
// fill the top rows; the rows below them hold the data.
//
// Assistive technology and the keyboard meet the rows of data as the
// table's rows, numbered from 0 below the headings, and the headings as
// column headers outside those rows, each over the columns it spans.
struct TableContents {
    int rows = 0;
    int columns = 0;
    QList<TableCell> cells;

    // How many of the top rows the headings take.
    int headingRows() const;
    // The rows of data.
    int dataRows() const { return rows - headingRows(); }
    // The cell covering a position among the rows of data, as an index
    // into `cells`; -1 outside them.
    int dataCellAt(int row, int column) const;
    // The cells as assistive technology lists them, as indexes into
    // `cells`: the headings first, then the cells of data row by row.
    QList<int> childOrder() const;
    // The headings over a column, as indexes into `cells`, the one nearest
    // the data first.
    QList<int> headingsOver(int column) const;
};

} // namespace forms
