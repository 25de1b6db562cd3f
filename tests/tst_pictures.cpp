#include "forms/Picture.h"
#include "model/SampleDerivation.h"
#include "pictures/ChartAxes.h"
#include "pictures/ColourTable.h"
#include "pictures/Diagram.h"
#include "pictures/DiagramGeometry.h"
#include "pictures/Icons.h"
#include "pictures/Photo.h"
#include "pictures/QuantizationTable.h"
#include "prebuilt/BuiltPhoto.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using Painter = QImage (*)(qreal);

// ---- Reading the pictures in their own, logical, pixels ------------------

int ratioOf(const QImage &image) {
    return qRound(image.devicePixelRatio());
}

// The colour of logical pixel (x, y). Above ratio 1 that is a block of
// physical pixels that must all agree, or the flat shapes are off the
// logical grid; a block that disagrees reads as 0, which no probe expects.
QRgb at(const QImage &image, int x, int y) {
    const int r = ratioOf(image);
    const QRgb first = image.pixel(x * r, y * r);
    for (int dy = 0; dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
            if (image.pixel(x * r + dx, y * r + dy) != first)
                return 0;
    return first;
}

// Physical pixels of exactly `colour` within a logical area.
int countColour(const QImage &image, const QRect &logical, QRgb colour) {
    const int r = ratioOf(image);
    const QRect area(logical.topLeft() * r, logical.size() * r);
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += image.pixel(x, y) == colour ? 1 : 0;
    return hits;
}

QString hex(QRgb colour) {
    return QString::number(colour & 0xffffff, 16).rightJustified(6, u'0');
}

double luminance(QRgb px) {
    return 0.299 * qRed(px) + 0.587 * qGreen(px) + 0.114 * qBlue(px);
}

// ---- The axes picture ------------------------------------------------------

constexpr QRgb kTeal = 0xff008080;
constexpr QRgb kDarkTeal = 0xff004040;
constexpr QRgb kNavy = 0xff000080;
constexpr QRgb kBlockGrey = 0xff808080;
const QRect kLetterBox(QPoint(175, 181), QPoint(182, 199));

// ---- The quantization table ------------------------------------------------

constexpr QRgb kMargin = 0xffe0f0f0;
constexpr QRgb kGrey = 0xffbfbfbf;
constexpr QRgb kDarkGrey = 0xff7f7f7f;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kInk = 0xff00281f;

struct Span {
    int left;
    int right;
};
constexpr std::array<Span, 6> kColumns{{{3, 85}, {86, 171}, {172, 255}, {256, 341}, {342, 425}, {426, 510}}};
constexpr std::array<int, 10> kLineRows{22, 40, 57, 75, 92, 109, 127, 144, 162, 179};

// What the table shows is the model's segment table, segments from the top
// row down: the number, the base reference signal (a dash for segment 0,
// which has none), the four additional ones.
QString cellText(std::size_t column, std::size_t row) {
    const model::SegmentRow &segment = model::SegmentTable[model::SegmentTable.size() - 1 - row];
    if (column == 0)
        return QString::number(model::readDecimal(segment.numberText));
    if (column == 1)
        return segment.hasBase() ? QString::number(segment.base()) : QStringLiteral("-");
    return QString::number(segment.weights[column - 2]);
}

// Rows between two lines: band 0 is the first heading row, band 1 the
// second, band 2 + i the i-th segment row from the top.
QRect band(std::size_t firstColumn, std::size_t lastColumn, std::size_t index) {
    const int top = index == 0 ? 6 : kLineRows[index - 1] + 1;
    return QRect(QPoint(kColumns[firstColumn].left, top),
                 QPoint(kColumns[lastColumn].right, kLineRows[index] - 1));
}

QRect cell(std::size_t column, std::size_t row) {
    return band(column, column, row + 2);
}

bool isInk(QRgb px) {
    return std::abs(qRed(px) - qRed(kInk)) <= 16 && std::abs(qGreen(px) - qGreen(kInk)) <= 16 &&
           std::abs(qBlue(px) - qBlue(kInk)) <= 16;
}

// The text in an area: how many pixels, where, and the shape cut to its
// bounding box, so that equal texts compare equal wherever they stand.
struct Ink {
    int pixels = 0;
    QRect box;
    QImage shape;
};

Ink inkIn(const QImage &image, const QRect &area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y))) {
                ++ink.pixels;
                ink.box |= QRect(x, y, 1, 1);
            }
    if (ink.pixels == 0)
        return ink;
    ink.shape = QImage(ink.box.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < ink.box.height(); ++y)
        for (int x = 0; x < ink.box.width(); ++x)
            ink.shape.setPixel(
                x, y, isInk(image.pixel(ink.box.topLeft() + QPoint(x, y))) ? 0xffffffff : 0xff000000);
    return ink;
}

} // namespace

Q_DECLARE_METATYPE(Painter)

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void size_data();
    void size();

    void axesProbes_data();
    void axesProbes();
    void axesArrowheads_data();
    void axesArrowheads();
    void axesArrowheadsSymmetric();
    void axesLetter_data();
    void axesLetter();

    void tableProbes_data();
    void tableProbes();
    void tableLines_data();
    void tableLines();
    void tableGround_data();
    void tableGround();
    void tableText_data();
    void tableText();
    void tableNumbers_data();
    void tableNumbers();
    void tableDash();

    void photoTone_data();
    void photoTone();
    void photoCalmUnderLabel();
    void photoDeterministic();
    void photoAsBuilt();
    void photoWholeAtUnevenRatio_data();
    void photoWholeAtUnevenRatio();
    void photoGrainAtTheEdges();
    void photoSameAtDoubleRatio();

    void diagramOnItsGeometry_data();
    void diagramOnItsGeometry();

    void colourTable_data();
    void colourTable();
    void drawingOnGround_data();
    void drawingOnGround();
    void flatPicturesStoredCompactly();
};

void TestPictures::size_data() {
    QTest::addColumn<Painter>("paint");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("photo@%gx", ratio) << &pictures::theoryPhoto << QSize(500, 374) << ratio;
        QTest::addRow("axes@%gx", ratio) << &pictures::chartAxes << QSize(251, 221) << ratio;
        QTest::addRow("table@%gx", ratio) << &pictures::quantizationTable << QSize(515, 186) << ratio;
    }
}

void TestPictures::size() {
    QFETCH(Painter, paint);
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    const QImage image = paint(ratio);
    QCOMPARE(image.size(), logical * ratio);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(logical));
    QVERIFY(!image.hasAlphaChannel());
}

// ---- Axes ------------------------------------------------------------------

void TestPictures::axesProbes_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");
    for (const qreal ratio : {1.0, 2.0}) {
        const auto probe = [ratio](const char *what, QPoint point, QRgb colour) {
            QTest::addRow("%s (%d,%d)@%gx", what, point.x(), point.y(), ratio) << ratio << point << colour;
        };
        // The value axis, along its whole length and no further.
        for (const int x : {40, 41, 42})
            for (const int y : {17, 21, 40, 100, 170, 172, 174, 181})
                probe("value axis", {x, y}, kDarkTeal);
        for (const int y : {40, 100, 160, 178})
            for (const int x : {39, 43})
                probe("beside the value axis", {x, y}, kTeal);
        for (const int x : {40, 41, 42}) {
            probe("above the value axis", {x, 16}, kTeal);
            probe("below the value axis", {x, 182}, kTeal);
        }
        // The time axis likewise.
        for (const int y : {171, 172, 173})
            for (const int x : {24, 39, 43, 100, 160, 191})
                probe("time axis", {x, y}, kDarkTeal);
        for (const int x : {30, 100, 170})
            for (const int y : {170, 174})
                probe("beside the time axis", {x, y}, kTeal);
        for (const int y : {171, 172, 173}) {
            probe("left of the time axis", {23, y}, kTeal);
            probe("right of the time axis", {192, y}, kTeal);
        }
        for (const QPoint ground : {QPoint(0, 0), QPoint(100, 100), QPoint(200, 50), QPoint(10, 200),
                                    QPoint(250, 220), QPoint(224, 208)})
            probe("ground", ground, kTeal);
    }
}

void TestPictures::axesProbes() {
    QFETCH(qreal, ratio);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const QImage image = pictures::chartAxes(ratio);
    QCOMPARE(hex(at(image, point.x(), point.y())), hex(colour));
}

void TestPictures::axesArrowheads_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("drawn");
    for (const qreal ratio : {1.0, 2.0}) {
        const auto area = [ratio](const char *what, QRect rect, bool drawn) {
            QTest::addRow("%s@%gx", what, ratio) << ratio << rect << drawn;
        };
        // The wings spread out from each axis near its end, the value
        // axis's within its top seven rows.
        area("value arrow, left wing", QRect(QPoint(33, 17), QPoint(39, 23)), true);
        area("value arrow, right wing", QRect(QPoint(43, 17), QPoint(49, 23)), true);
        area("time arrow, upper wing", QRect(QPoint(176, 162), QPoint(191, 170)), true);
        area("time arrow, lower wing", QRect(QPoint(176, 174), QPoint(191, 180)), true);
        // Open heads: nothing between the wings but the axis.
        area("inside the value arrow, left", QRect(QPoint(38, 22), QPoint(39, 23)), false);
        area("inside the value arrow, right", QRect(QPoint(43, 22), QPoint(44, 23)), false);
        area("inside the time arrow, above", QRect(QPoint(185, 169), QPoint(186, 170)), false);
        area("inside the time arrow, below", QRect(QPoint(185, 174), QPoint(186, 175)), false);
        // Below the value arrow, where the chart's numbers stand, only the axis.
        area("below the value arrow, left", QRect(QPoint(24, 24), QPoint(39, 60)), false);
        area("below the value arrow, right", QRect(QPoint(43, 24), QPoint(60, 60)), false);
        // And nothing past the tips or elsewhere.
        area("above the tip", QRect(0, 0, 251, 17), false);
        area("right of the tip", QRect(192, 0, 59, 221), false);
        area("left of the axes", QRect(0, 0, 24, 221), false);
        area("below the axes", QRect(0, 182, 251, 39), false);
        area("between the axes", QRect(QPoint(52, 21), QPoint(190, 161)), false);
    }
}

void TestPictures::axesArrowheads() {
    QFETCH(qreal, ratio);
    QFETCH(QRect, area);
    QFETCH(bool, drawn);
    const int hits = countColour(pictures::chartAxes(ratio), area, kDarkTeal);
    if (drawn)
        QVERIFY2(hits >= 8 * ratio * ratio, qPrintable(QString::number(hits)));
    else
        QCOMPARE(hits, 0);
}

// Each head mirrors about its axis's middle column or row.
void TestPictures::axesArrowheadsSymmetric() {
    const QImage image = pictures::chartAxes();
    for (int y = 17; y <= 40; ++y)
        for (int d = 1; d <= 10; ++d)
            QVERIFY2(image.pixel(41 - d, y) == image.pixel(41 + d, y),
                     qPrintable(QString("row %1, %2").arg(y).arg(d)));
    for (int x = 170; x <= 191; ++x)
        for (int d = 1; d <= 8; ++d) // the letter starts nine rows down
            QVERIFY2(image.pixel(x, 172 - d) == image.pixel(x, 172 + d),
                     qPrintable(QString("column %1, %2").arg(x).arg(d)));
}

void TestPictures::axesLetter_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

void TestPictures::axesLetter() {
    QFETCH(qreal, ratio);
    const QImage image = pictures::chartAxes(ratio);
    const int r = ratioOf(image);
    const int inBox = countColour(image, kLetterBox, kNavy);
    // A letter of some weight that fills the height of its box...
    QVERIFY2(inBox >= 30 * r * r, qPrintable(QString::number(inBox)));
    QVERIFY(countColour(image, QRect(kLetterBox.left(), 181, kLetterBox.width(), 3), kNavy) > 0);
    QVERIFY(countColour(image, QRect(kLetterBox.left(), 197, kLetterBox.width(), 3), kNavy) > 0);
    // ...and nothing navy outside it.
    QCOMPARE(countColour(image, QRect(0, 0, 251, 221), kNavy), inBox);
}

// ---- Quantization table ----------------------------------------------------

void TestPictures::tableProbes_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");
    for (const qreal ratio : {1.0, 2.0}) {
        const auto probe = [ratio](const char *what, QPoint point, QRgb colour) {
            QTest::addRow("%s (%d,%d)@%gx", what, point.x(), point.y(), ratio) << ratio << point << colour;
        };
        for (const QPoint margin : {QPoint(0, 0), QPoint(2, 6), QPoint(3, 5), QPoint(511, 6), QPoint(510, 5),
                                    QPoint(2, 179), QPoint(3, 180), QPoint(510, 180), QPoint(511, 179),
                                    QPoint(300, 2), QPoint(300, 182), QPoint(514, 185), QPoint(0, 185)})
            probe("margin", margin, kMargin);
        // The first column is plain grey from top to bottom: no lines cross it.
        for (const QPoint grey :
             {QPoint(3, 6), QPoint(85, 6), QPoint(3, 179), QPoint(85, 179), QPoint(40, 22), QPoint(40, 40),
              QPoint(4, 100), QPoint(84, 162), QPoint(85, 57)})
            probe("first column", grey, kGrey);
        // The lines, at both ends and in the middle, against the first
        // column on their left and the margin on their right.
        for (std::size_t i = 0; i < kLineRows.size(); ++i) {
            const int y = kLineRows[i];
            const QRgb line = i % 2 == 0 ? kDarkGrey : kWhite;
            for (const int x : {86, 171, 172, 300, 426, 510})
                probe("line", {x, y}, line);
            probe("first column beside a line", {85, y}, kGrey);
            probe("margin beside a line", {511, y}, kMargin);
        }
    }
}

void TestPictures::tableProbes() {
    QFETCH(qreal, ratio);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const QImage image = pictures::quantizationTable(ratio);
    QCOMPARE(hex(at(image, point.x(), point.y())), hex(colour));
}

void TestPictures::tableLines_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("colour");
    for (const qreal ratio : {1.0, 2.0})
        for (std::size_t i = 0; i < kLineRows.size(); ++i)
            QTest::addRow("row %d@%gx", kLineRows[i], ratio)
                << ratio << kLineRows[i] << (i % 2 == 0 ? kDarkGrey : kWhite);
}

// Each line runs unbroken across columns 2 to 6: no text touches it.
void TestPictures::tableLines() {
    QFETCH(qreal, ratio);
    QFETCH(int, row);
    QFETCH(QRgb, colour);
    const QImage image = pictures::quantizationTable(ratio);
    const QRect line(QPoint(86, row), QPoint(510, row));
    QCOMPARE(countColour(image, line, colour), line.width() * qRound(ratio * ratio));
}

void TestPictures::tableGround_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("column"); // 1 to 6
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dotted");
    for (const qreal ratio : {1.0, 2.0})
        for (int column = 1; column <= 6; ++column)
            // Rows above the text in the first heading row, the first
            // segment row and the last one; they run the column's full width.
            for (const int row : {6, 8, 41, 43, 163, 165})
                QTest::addRow("column %d row %d@%gx", column, row, ratio)
                    << ratio << column << row << (column % 2 == 0);
}

// Column 1 plain grey; from column 2 on, alternately dotted and plain.
void TestPictures::tableGround() {
    QFETCH(qreal, ratio);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, dotted);
    const QImage image = pictures::quantizationTable(ratio);
    const Span span = kColumns[static_cast<std::size_t>(column - 1)];
    for (int x = span.left; x <= span.right; ++x) {
        const QRgb px = at(image, x, row);
        const QString where = QString("x %1").arg(x);
        if (!dotted) {
            QVERIFY2(px == kGrey, qPrintable(where + ": " + hex(px)));
            continue;
        }
        QVERIFY2(px == kGrey || px == kWhite, qPrintable(where + ": " + hex(px)));
        // A checkerboard: every neighbour across or down is the other dot.
        if (x < span.right)
            QVERIFY2(at(image, x + 1, row) != px, qPrintable(where));
        QVERIFY2(at(image, x, row + 1) != px, qPrintable(where));
    }
}

void TestPictures::tableText_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("number"); // digits sit in the middle of the row
    QTest::newRow("Номер") << band(0, 0, 0) << false;
    QTest::newRow("сегмента") << band(0, 0, 1) << false;
    QTest::newRow("Эталонные сигналы") << band(1, 5, 0) << false;
    QTest::newRow("Основной") << band(1, 1, 1) << false;
    QTest::newRow("Дополнительные") << band(2, 5, 1) << false;
    for (std::size_t row = 0; row < 8; ++row)
        for (std::size_t column = 0; column < 6; ++column)
            QTest::addRow("segment %s, column %d: %s", qPrintable(cellText(0, row)), int(column + 1),
                          qPrintable(cellText(column, row)))
                << cell(column, row) << true;
}

// Every heading and every cell holds text, centred across its area and
// wholly inside its rows.
void TestPictures::tableText() {
    QFETCH(QRect, area);
    QFETCH(bool, number);
    const QImage image = pictures::quantizationTable();
    const Ink ink = inkIn(image, area);
    QVERIFY(ink.pixels > 0);
    const double across = (ink.box.left() + ink.box.right() - area.left() - area.right()) / 2.0;
    QVERIFY2(std::abs(across) <= 2.0, qPrintable(QString::number(across)));
    if (number) {
        const double down = (ink.box.top() + ink.box.bottom() - area.top() - area.bottom()) / 2.0;
        QVERIFY2(std::abs(down) <= 2.0, qPrintable(QString::number(down)));
    }
    // Nothing spills over the rows just above and below, also in the first
    // column, where no line marks the border.
    QCOMPARE(inkIn(image, QRect(area.left(), area.top() - 1, area.width(), 1)).pixels, 0);
    QCOMPARE(inkIn(image, QRect(area.left(), area.bottom() + 1, area.width(), 1)).pixels, 0);
}

void TestPictures::tableNumbers_data() {
    QTest::addColumn<QList<QPoint>>("same");   // (column, row) cells with this text
    QTest::addColumn<QList<QPoint>>("others"); // every other cell
    const auto key = [](std::size_t column, std::size_t row) {
        // The segment numbers are bold: they match no plain value.
        return column == 0 ? QString("segment %1").arg(cellText(0, row)) : cellText(column, row);
    };
    QStringList keys;
    for (std::size_t row = 0; row < 8; ++row)
        for (std::size_t column = 0; column < 6; ++column)
            if (!keys.contains(key(column, row)))
                keys << key(column, row);
    for (const QString &text : keys) {
        QList<QPoint> same;
        QList<QPoint> others;
        for (std::size_t row = 0; row < 8; ++row)
            for (std::size_t column = 0; column < 6; ++column)
                (key(column, row) == text ? same : others) << QPoint(int(column), int(row));
        QTest::newRow(qPrintable(text)) << same << others;
    }
}

// Cells that should hold the same text show the same shape and all others
// a different one: the table holds the described numbers in the described
// places, whatever the face.
void TestPictures::tableNumbers() {
    QFETCH(QList<QPoint>, same);
    QFETCH(QList<QPoint>, others);
    const QImage image = pictures::quantizationTable();
    const auto shape = [&image](QPoint c) {
        return inkIn(image, cell(std::size_t(c.x()), std::size_t(c.y()))).shape;
    };
    const QImage ours = shape(same.first());
    QVERIFY(!ours.isNull());
    for (const QPoint c : same)
        QVERIFY2(shape(c) == ours, qPrintable(QString("column %1, row %2").arg(c.x() + 1).arg(c.y() + 1)));
    for (const QPoint c : others)
        QVERIFY2(shape(c) != ours, qPrintable(QString("column %1, row %2").arg(c.x() + 1).arg(c.y() + 1)));
}

// Segment 0 has no base signal: its cell holds a short dash, far less ink
// than a number, and only a line or two of it.
void TestPictures::tableDash() {
    const QImage image = pictures::quantizationTable();
    const Ink dash = inkIn(image, cell(1, 7));
    const Ink number = inkIn(image, cell(1, 0)); // 1024
    QVERIFY(dash.pixels > 0);
    QVERIFY2(dash.pixels * 4 < number.pixels,
             qPrintable(QString("%1 vs %2").arg(dash.pixels).arg(number.pixels)));
    QVERIFY2(dash.box.height() <= 2, qPrintable(QString::number(dash.box.height())));
    QVERIFY2(dash.box.width() >= 3, qPrintable(QString::number(dash.box.width())));
}

// ---- Photograph ------------------------------------------------------------

void TestPictures::photoTone_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// Light, warm and unobtrusive, but a picture, not a flat fill.
void TestPictures::photoTone() {
    QFETCH(qreal, ratio);
    const QImage image = pictures::theoryPhoto(ratio);
    double sum = 0, sumSquares = 0, red = 0, green = 0, blue = 0, darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            const double l = luminance(px);
            sum += l;
            sumSquares += l * l;
            darkest = std::min(darkest, l);
            red += qRed(px);
            green += qGreen(px);
            blue += qBlue(px);
        }
    const double n = double(image.width()) * image.height();
    const double mean = sum / n;
    const double spread = std::sqrt(sumSquares / n - mean * mean);
    QVERIFY2(mean > 200, qPrintable(QString::number(mean)));
    QVERIFY2(darkest > 160, qPrintable(QString::number(darkest)));
    QVERIFY2(spread > 4 && spread < 25, qPrintable(QString::number(spread)));
    QVERIFY2(red > green && green > blue + 10 * n,
             qPrintable(QString("%1 %2 %3").arg(red / n).arg(green / n).arg(blue / n)));
}

// Black bold text lies over the photograph here; it must stay readable.
void TestPictures::photoCalmUnderLabel() {
    const QImage image = pictures::theoryPhoto();
    double lightest = 0, darkest = 255;
    for (int y = 157; y <= 190; ++y)
        for (int x = 0; x <= 330; ++x) {
            const double l = luminance(image.pixel(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    QVERIFY2(darkest > 190, qPrintable(QString::number(darkest)));
    QVERIFY2(lightest - darkest < 35, qPrintable(QString::number(lightest - darkest)));
}

void TestPictures::photoDeterministic() {
    QCOMPARE(pictures::theoryPhoto(), pictures::theoryPhoto());
    QCOMPARE(pictures::theoryPhoto(2), pictures::theoryPhoto(2));
}

// The photograph the program holds from its build is the one the picture
// code draws, pixel for pixel, and read in place rather than copied; at
// another ratio it is drawn.
void TestPictures::photoAsBuilt() {
    const QImage built = prebuilt::theoryPhoto(1.0);
    QCOMPARE(built, pictures::theoryPhoto(1.0));
    QCOMPARE(built.devicePixelRatio(), 1.0);
    QCOMPARE(prebuilt::theoryPhoto(1.0).constBits(), built.constBits());
    QCOMPARE(prebuilt::theoryPhoto(2.0), pictures::theoryPhoto(2.0));
}

// At a ratio whose physical size is not whole, the image has a last row or
// column that the logical size covers only in part: it is photograph like
// the rest, not whatever the memory held.
void TestPictures::photoWholeAtUnevenRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.75") << 1.75;
    QTest::newRow("1.333") << 1.333;
}

void TestPictures::photoWholeAtUnevenRatio() {
    QFETCH(qreal, ratio);
    const QImage image = pictures::theoryPhoto(ratio);
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
               std::abs(qBlue(a) - qBlue(b)) <= 40;
    };
    const int last = image.height() - 1;
    for (int x = 0; x < image.width(); ++x)
        QVERIFY2(near(image.pixel(x, last), image.pixel(x, last - 1)),
                 qPrintable(QStringLiteral("row %1, x %2: %3 under %4")
                                .arg(last)
                                .arg(x)
                                .arg(image.pixel(x, last), 8, 16)
                                .arg(image.pixel(x, last - 1), 8, 16)));
    const int right = image.width() - 1;
    for (int y = 0; y < image.height(); ++y)
        QVERIFY2(near(image.pixel(right, y), image.pixel(right - 1, y)),
                 qPrintable(QStringLiteral("column %1, y %2").arg(right).arg(y)));
}

// The grain is added without clamping where no channel is near 0 or 255,
// which is all of the photograph; here every channel value, and mixtures
// of values at both ends, are checked against the grain worked out one
// channel at a time.
void TestPictures::photoGrainAtTheEdges() {
    QImage image(256, 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int v = 0; v < 256; ++v) {
            const int w = 255 - v;
            const std::array<QRgb, 8> rows{
                qRgb(v, v, v),   qRgb(v, 128, 128), qRgb(128, v, 128), qRgb(128, 128, v),
                qRgb(v, w, 128), qRgb(w, 0, v),     qRgb(255, v, 0),   qRgb(v % 4, 255 - v % 4, v)};
            image.setPixel(v, y, rows[static_cast<std::size_t>(y)]);
        }
    QImage expected = image;
    std::uint32_t state = 0x30c1u;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int d = static_cast<int>((state >> 8) % 5u) - 2;
            const QRgb px = expected.pixel(x, y);
            const auto moved = [d](int channel) {
                return std::clamp(channel + d, 0, 255);
            };
            expected.setPixel(x, y, qRgb(moved(qRed(px)), moved(qGreen(px)), moved(qBlue(px))));
        }
    pictures::addPhotoGrain(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QString("(%1, %2): %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
}

// At ratio 2 it is the same photograph in finer detail, not a part of it
// or a different arrangement.
void TestPictures::photoSameAtDoubleRatio() {
    const QImage fine =
        pictures::theoryPhoto(2).scaled(500, 374, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage coarse = pictures::theoryPhoto();
    double difference = 0;
    for (int y = 0; y < 374; ++y)
        for (int x = 0; x < 500; ++x)
            difference += std::abs(luminance(fine.pixel(x, y)) - luminance(coarse.pixel(x, y)));
    difference /= 500.0 * 374.0;
    QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
}

// ---- Decoder diagram ---------------------------------------------------------

// The diagram is drawn where its geometry says, the geometry the scheme
// window's run moves its labels by: navy lines one pixel wide on the declared
// columns and rows, ending in arrowheads on the declared tips, and blocks
// whose outlines are the declared rectangles. Points are in the diagram
// panel's coordinates.
void TestPictures::diagramOnItsGeometry_data() {
    using namespace pictures::diagram;
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QRgb>("colour");
    const auto between = [](int a, int b) {
        return (a + b) / 2;
    };
    // The vertical lines halfway between the blocks they join.
    QList<QPoint> columns;
    for (const int x : ConverterOutputColumns)
        columns << QPoint(x, between(Register.bottom(), Converter.top()));
    for (const int x : RegisterOutputColumns)
        columns << QPoint(x, between(Expander.bottom(), Register.top()));
    for (const int x : ExpanderOutputColumns)
        columns << QPoint(x, between(SelectionLogic.bottom(), ExpanderCombTop));
    for (const int y : {between(Expander.bottom(), Register.top()), Expander.center().y(),
                        between(SelectionLogic.bottom(), ExpanderCombTop)})
        columns << QPoint(FirstSymbolColumn, y);
    for (const auto &inputs : {Former1InputColumns, Former2InputColumns})
        for (const int x : inputs)
            columns << QPoint(x, between(Former1.bottom(), SelectionLogic.top()));
    columns << QPoint(Former1OutputColumn, between(DirectInputRow, Former1.top()))
            << QPoint(Former2OutputColumn, between(InvertingInputRow, Former2.top()));
    // The horizontal lines halfway along.
    const QList<QPoint> rows{{between(InputLeft, InputTip), InputRow},
                             {between(Former1OutputColumn, DirectInputTip), DirectInputRow},
                             {between(Former2OutputColumn, InvertingInputTip), InvertingInputRow},
                             {between(Amplifier.right(), OutputTip), OutputRow}};
    QList<QPoint> besideLines;
    for (const QPoint &p : columns)
        besideLines << p - QPoint(1, 0) << p + QPoint(1, 0);
    for (const QPoint &p : rows)
        besideLines << p - QPoint(0, 1) << p + QPoint(0, 1);
    QTest::newRow("columns") << columns << kNavy;
    QTest::newRow("rows") << rows << kNavy;
    QTest::newRow("beside the lines") << besideLines << kTeal;

    QList<QPoint> tips{{InputLeft, InputRow},
                       {InputTip, InputRow},
                       {DirectInputTip, DirectInputRow},
                       {InvertingInputTip, InvertingInputRow},
                       {OutputTip, OutputRow}};
    QList<QPoint> pastTips{{InputLeft - 1, InputRow}, {InputTip + 1, InputRow}, {OutputTip + 1, OutputRow}};
    const auto upTips = [&](auto xs, int tip) {
        for (const int x : xs) {
            tips << QPoint(x, tip);
            pastTips << QPoint(x, tip - 1);
        }
    };
    upTips(ConverterOutputColumns, ConverterOutputTip);
    upTips(RegisterOutputColumns, RegisterOutputTip);
    upTips(std::array{FirstSymbolColumn}, FirstSymbolTip);
    upTips(ExpanderOutputColumns, ExpanderOutputTip);
    upTips(Former1InputColumns, FormerInputTip);
    upTips(Former2InputColumns, FormerInputTip);
    QTest::newRow("line ends") << tips << kNavy;
    QTest::newRow("past the line ends") << pastTips << kTeal;

    QList<QPoint> outlines;
    QList<QPoint> insides;
    QList<QPoint> outside;
    for (const QRect &block : {Converter, Register, Expander, SelectionLogic, Former1, Former2}) {
        outlines << block.topLeft() << block.bottomRight();
        insides << block.topLeft() + QPoint(1, 1) << block.bottomRight() - QPoint(1, 1);
        outside << block.topLeft() - QPoint(1, 1) << block.bottomRight() + QPoint(1, 1);
    }
    const int firstTooth = ExpanderOutputColumns.front();
    const int halfTooth = ExpanderToothHalfWidth;
    outlines << QPoint(firstTooth - halfTooth, ExpanderCombTop)
             << QPoint(firstTooth + halfTooth, ExpanderCombTop) << QPoint(Amplifier.left(), OutputRow)
             << QPoint(Amplifier.left(), Amplifier.bottom());
    insides << QPoint(firstTooth, ExpanderCombTop + 1) << QPoint(Amplifier.left() + 1, DirectInputRow)
            << QPoint(Amplifier.left() + 1, InvertingInputRow);
    outside << QPoint(firstTooth - halfTooth - 1, ExpanderCombTop)
            << QPoint(firstTooth - halfTooth, ExpanderCombTop - 1)
            << QPoint(Amplifier.left() - InversionCircleRadius, InvertingInputRow);
    QTest::newRow("block outlines") << outlines << kNavy;
    QTest::newRow("inside the blocks") << insides << kBlockGrey;
    QTest::newRow("outside the blocks") << outside << kTeal;
}

void TestPictures::diagramOnItsGeometry() {
    QFETCH(QList<QPoint>, points);
    QFETCH(QRgb, colour);
    static const QImage diagram = pictures::decoderDiagram();
    const QPoint origin = pictures::DecoderDiagramShownRegion.topLeft();
    for (const QPoint &p : points) {
        const QRgb found = at(diagram, p.x() + origin.x(), p.y() + origin.y());
        QVERIFY2(found == colour,
                 qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(hex(found))));
    }
}

// ---- Colour tables -----------------------------------------------------------

// An RGB32 picture of up to 256 colours keeps every pixel's colour with one
// byte a pixel; one more colour, or another format, leaves it as it was.
void TestPictures::colourTable_data() {
    QTest::addColumn<int>("colours");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("compacted");
    QTest::newRow("one colour") << 1 << QImage::Format_RGB32 << true;
    QTest::newRow("256 colours") << 256 << QImage::Format_RGB32 << true;
    QTest::newRow("257 colours") << 257 << QImage::Format_RGB32 << false;
    QTest::newRow("with alpha") << 3 << QImage::Format_ARGB32_Premultiplied << false;
}

void TestPictures::colourTable() {
    QFETCH(int, colours);
    QFETCH(QImage::Format, format);
    QFETCH(bool, compacted);
    QImage image(61, 23, format);
    image.setDevicePixelRatio(1.5);
    // Runs of three pixels of a colour, the colours coming back in turn,
    // rows not starting with a new run.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int i = ((y * image.width() + x) / 3) % colours;
            image.setPixel(x, y, qRgb(i % 7 * 30, i / 7 * 7, 200));
        }

    const QImage result = pictures::withColourTable(image);
    QCOMPARE(result.format(), compacted ? QImage::Format_Indexed8 : format);
    QCOMPARE(result.devicePixelRatio(), 1.5);
    QCOMPARE(result.convertToFormat(format), image);
}

// A drawing set into a plain ground is the whole picture, pixel for pixel,
// with a colour table where the ground's colour and the drawing's fit one.
void TestPictures::drawingOnGround_data() {
    QTest::addColumn<int>("colours");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("inside") << 40 << QPoint(7, 5) << QImage::Format_Indexed8;
    QTest::newRow("at the corners") << 40 << QPoint(0, 0) << QImage::Format_Indexed8;
    QTest::newRow("to the far edges") << 40 << QPoint(19, 17) << QImage::Format_Indexed8;
    QTest::newRow("255 and the ground") << 255 << QPoint(3, 2) << QImage::Format_Indexed8;
    QTest::newRow("256 and the ground") << 256 << QPoint(3, 2) << QImage::Format_RGB32;
    QTest::newRow("past the edge") << 40 << QPoint(20, 0) << QImage::Format_Invalid;
    QTest::newRow("before the edge") << 40 << QPoint(0, -1) << QImage::Format_Invalid;
}

void TestPictures::drawingOnGround() {
    QFETCH(int, colours);
    QFETCH(QPoint, at);
    QFETCH(QImage::Format, format);
    const QColor ground(0, 128, 128);
    QImage drawing(61, 23, QImage::Format_RGB32);
    drawing.setDevicePixelRatio(2);
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const int i = (y * drawing.width() + x) % colours;
            drawing.setPixel(x, y, qRgb(i % 7 * 30, i / 7 * 7, 200));
        }
    const QSize size(80, 40);

    const QImage result = pictures::onGround(drawing, size, at, ground);
    QCOMPARE(result.format(), format);
    if (format == QImage::Format_Invalid)
        return;
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(ground);
    QImage plain = drawing;
    plain.setDevicePixelRatio(1);
    QPainter(&expected).drawImage(at, plain);
    QCOMPARE(result.devicePixelRatio(), 2.0);
    QImage same = result.convertToFormat(QImage::Format_RGB32);
    same.setDevicePixelRatio(1);
    QCOMPARE(same, expected);
}

void TestPictures::flatPicturesStoredCompactly() {
    for (const qreal ratio : {1.0, 2.0}) {
        QCOMPARE(pictures::chartAxes(ratio).format(), QImage::Format_Indexed8);
        QCOMPARE(pictures::quantizationTable(ratio).format(), QImage::Format_Indexed8);
        QCOMPARE(pictures::decoderDiagram(ratio).format(), QImage::Format_Indexed8);
    }
    QCOMPARE(pictures::theoryPhoto().format(), QImage::Format_RGB888);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
