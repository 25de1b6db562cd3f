/*
 * Judges drawn icons by counting pixels instead of comparing them with stored pictures. hasHue
 * puts one pixel into a colour class, share turns that into a fraction of a rectangle, and the
 * tests hold the fraction against a limit. Qt Test runs a slot once for each row made by the slot
 * of the same name ending in _data. Window icons are then compared exactly with what iconImage
 * returns, so the pixel probes on single images vouch for them too.
 */
#include "pictures/Icons.h"

#include <QPixmap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>

using pictures::IconKind;

namespace {

// Coarse colour classes, loose enough to survive a change of shade but
// tight enough that, say, the sea cannot pass for land.
enum class Hue { Transparent, Opaque, Blue, Green, Yellow, Dark, Light };

// Shape, difference and window icon tests loop over this list, so a kind added to it is covered
// there at once; its content probes have to be written by hand.
constexpr auto kAllKinds = pictures::AllIconKinds;

const char *kindName(IconKind kind) {
    switch (kind) {
    case IconKind::GlobePhone:
        return "globePhone";
    case IconKind::QuestionMark:
        return "questionMark";
    case IconKind::Telephone:
        return "telephone";
    case IconKind::CircuitBoard:
        return "circuitBoard";
    }
    return "?";
}

// Classes other than Transparent demand alpha 255, so a half-transparent pixel belongs to none.
// They neither exclude each other nor cover everything: a blue pixel is Opaque too, and mid-grey
// (128, 128, 128) is Opaque only.
bool hasHue(QRgb px, Hue hue) {
    const int a = qAlpha(px);
    const int r = qRed(px);
    const int g = qGreen(px);
    const int b = qBlue(px);
    const bool opaque = a == 255;
    switch (hue) {
    case Hue::Transparent:
        return a == 0;
    case Hue::Opaque:
        return opaque;
    case Hue::Blue:
        // The margins test dominance, not just brightness: (60, 100, 140) passes as 140 exceeds
        // 124 and 132, but with green at 110 it fails, since 140 is below 142.
        return opaque && b >= 128 && b > r + 64 && b > g + 32;
    case Hue::Green:
        return opaque && g >= 96 && g > r + 48 && g > b + 48;
    case Hue::Yellow:
        return opaque && r >= 192 && g >= 192 && b <= 96;
    case Hue::Dark:
        return opaque && std::max({r, g, b}) <= 80;
    case Hue::Light:
        // Bright and nearly grey: (200, 190, 170) has a spread of 30 and passes, while (255, 255,
        // 200) has 55 and does not.
        return opaque && std::min({r, g, b}) >= 160 && std::max({r, g, b}) - std::min({r, g, b}) <= 32;
    }
    return false;
}

// The area must be non-empty, or the division is by zero, and must lie inside the image. QRect's
// bottom() and right() are the last row and column within it, hence the <= in both loops.
double share(const QImage &image, const QRect &area, Hue hue) {
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += hasHue(image.pixel(x, y), hue) ? 1 : 0;
    return hits / double(area.width() * area.height());
}

// QImage equality also requires equal formats, and a pixmap may convert back to another one than
// iconImage uses.
QImage argb(const QImage &image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

Q_DECLARE_METATYPE(pictures::IconKind)
Q_DECLARE_METATYPE(Hue)

class TestIcons : public QObject {
    Q_OBJECT

private slots:
    void shape_data();
    void shape();
    void content_data();
    void content();
    void iconsDiffer();
    void windowIcon_data();
    void windowIcon();
    void rejectsEmptySize();
};

void TestIcons::shape_data() {
    QTest::addColumn<IconKind>("kind");
    QTest::addColumn<qreal>("ratio");
    // %g drops the trailing zero, so the tags read like "telephone@1x" and "telephone@2x".
    for (const IconKind kind : kAllKinds)
        for (const qreal ratio : {1.0, 2.0})
            QTest::addRow("%s@%gx", kindName(kind), ratio) << kind << ratio;
}

// Size, transparency and palette: a crisp classic bitmap, not a blurred one.
void TestIcons::shape() {
    QFETCH(IconKind, kind);
    QFETCH(qreal, ratio);
    const QImage image = pictures::iconImage(kind, 32, ratio);
    const int pixels = qRound(32 * ratio);
    QCOMPARE(image.size(), QSize(pixels, pixels));
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(image.hasAlphaChannel());

    for (const QPoint &corner :
         {QPoint(0, 0), QPoint(pixels - 1, 0), QPoint(0, pixels - 1), QPoint(pixels - 1, pixels - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);

    const double opaque = share(image, image.rect(), Hue::Opaque);
    // Of 1024 pixels at ratio 1, between 154 and 921 must be opaque: a nearly blank picture fails
    // the lower limit, a filled background the upper.
    QVERIFY2(opaque >= 0.15 && opaque <= 0.9, qPrintable(QString::number(opaque)));

    // Hard edges and a small palette: every pixel is either fully drawn in
    // one of a handful of colours or fully transparent.
    QSet<QRgb> colours;
    // Smoothed edges would show up here as alpha values between 0 and 255.
    int partlyTransparent = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) == 255)
                colours.insert(px);
            else if (qAlpha(px) != 0)
                ++partlyTransparent;
        }
    QCOMPARE(partlyTransparent, 0);
    QVERIFY2(colours.size() >= 4 && colours.size() <= 24, qPrintable(QString::number(colours.size())));
}

void TestIcons::content_data() {
    QTest::addColumn<IconKind>("kind");
    QTest::addColumn<QRect>("area"); // on the 32-pixel grid
    QTest::addColumn<Hue>("hue");
    // A share of 1.0 requires the hue in every pixel of the area; lower values leave room for
    // other details. The sea needs 98 of its 324 pixels at ratio 1.
    QTest::addColumn<double>("minShare");
    const auto row = [](const char *name, IconKind kind, QRect area, Hue hue, double minShare) {
        QTest::newRow(name) << kind << area << hue << minShare;
    };

    row("globe: sea", IconKind::GlobePhone, {2, 2, 18, 18}, Hue::Blue, 0.3);
    row("globe: land", IconKind::GlobePhone, {2, 2, 18, 18}, Hue::Green, 0.1);
    row("globe: small phone body", IconKind::GlobePhone, {19, 24, 11, 7}, Hue::Dark, 0.5);
    // The link is a wire of single dots from the globe over to the phone's
    // handset: along it, dot and gap alternate, with a gap at either end.
    for (int x = 21; x <= 28; ++x)
        QTest::addRow("globe: link x=%d", x) << IconKind::GlobePhone << QRect(x, 8, 1, 1)
                                             << (x % 2 == 0 ? Hue::Opaque : Hue::Transparent) << 1.0;
    // The wire turns at (28, 8), a dot the loop above already covers, so this run starts with the
    // gap below it.
    for (int y = 9; y <= 20; ++y)
        QTest::addRow("globe: link y=%d", y) << IconKind::GlobePhone << QRect(28, y, 1, 1)
                                             << (y % 2 == 0 ? Hue::Opaque : Hue::Transparent) << 1.0;

    row("question: disc", IconKind::QuestionMark, {4, 4, 24, 24}, Hue::Yellow, 0.5);
    row("question: top of hook", IconKind::QuestionMark, {14, 5, 4, 2}, Hue::Blue, 1.0);
    row("question: inside of hook", IconKind::QuestionMark, {15, 10, 2, 2}, Hue::Yellow, 1.0);
    // Stem, gap and dot are probed in adjoining rows, 16 to 18, 19 to 21 and 22 to 25, all in
    // full, so a stem one row too long fails the gap's row.
    row("question: stem", IconKind::QuestionMark, {14, 16, 4, 3}, Hue::Blue, 1.0);
    row("question: gap above dot", IconKind::QuestionMark, {14, 19, 4, 3}, Hue::Yellow, 1.0);
    row("question: dot", IconKind::QuestionMark, {14, 22, 4, 4}, Hue::Blue, 1.0);

    // The dial's 81 pixels lie inside this 240-pixel area, which is why only 0.4 has to be dark.
    row("telephone: dark body", IconKind::Telephone, {8, 12, 16, 15}, Hue::Dark, 0.4);
    row("telephone: body flank", IconKind::Telephone, {23, 20, 3, 4}, Hue::Dark, 1.0);
    row("telephone: dial", IconKind::Telephone, {12, 16, 9, 9}, Hue::Light, 0.5);
    row("telephone: handset rests clear", IconKind::Telephone, {10, 9, 12, 2}, Hue::Transparent, 1.0);

    row("board: green dominates", IconKind::CircuitBoard, {2, 5, 28, 22}, Hue::Green, 0.5);
    row("board: chip", IconKind::CircuitBoard, {8, 12, 9, 4}, Hue::Dark, 1.0);
    row("board: edge connector", IconKind::CircuitBoard, {6, 24, 1, 3}, Hue::Yellow, 1.0);
}

// Probes that the picture shows what it should, on the reference bitmap and
// on the double-density one, which must carry the same design.
void TestIcons::content() {
    QFETCH(IconKind, kind);
    QFETCH(QRect, area);
    QFETCH(Hue, hue);
    QFETCH(double, minShare);
    for (const int ratio : {1, 2}) {
        const QImage image = pictures::iconImage(kind, 32, ratio);
        // Scaling origin and size turns {14, 16, 4, 3} into {28, 32, 8, 6}. Doubling the inclusive
        // bottom-right corner instead would lose the last row and column. Shares don't depend on
        // density, so minShare holds for both ratios.
        const QRect scaled(area.topLeft() * ratio, area.size() * ratio);
        const double got = share(image, scaled, hue);
        QVERIFY2(got >= minShare, qPrintable(QStringLiteral("%1x: share %2").arg(ratio).arg(got)));
    }
}

void TestIcons::iconsDiffer() {
    for (std::size_t i = 0; i < kAllKinds.size(); ++i)
        for (std::size_t j = i + 1; j < kAllKinds.size(); ++j) {
            const QImage a = pictures::iconImage(kAllKinds[i]);
            const QImage b = pictures::iconImage(kAllKinds[j]);
            int differing = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            QVERIFY2(
                differing >= 32 * 32 / 5,
                qPrintable(QStringLiteral("%1 vs %2").arg(kindName(kAllKinds[i]), kindName(kAllKinds[j]))));
        }
}

void TestIcons::windowIcon_data() {
    QTest::addColumn<IconKind>("kind");
    for (const IconKind kind : kAllKinds)
        QTest::newRow(kindName(kind)) << kind;
}

void TestIcons::windowIcon() {
    QFETCH(IconKind, kind);
    const QIcon icon = pictures::windowIcon(kind);
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));

    // A title bar gets the reference bitmap itself, not a rescaled one.
    QCOMPARE(argb(icon.pixmap(32).toImage()), pictures::iconImage(kind));

    // The images of all sizes, made together from two drawings, are each
    // the image of that size drawn alone.
    const pictures::WindowIconImages images = pictures::windowIconImages(kind);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Both arrays share one order: entry i here is the pixel size of image i.
        const int size = pictures::WindowIconSizes.at(i);
        QCOMPARE(images.at(i), pictures::iconImage(kind, size));
        // Image equality ignores the device pixel ratio, so it needs a check of its own.
        QCOMPARE(images.at(i).devicePixelRatio(), 1.0);
    }

    const QImage small = icon.pixmap(16).toImage();
    QCOMPARE(small.size(), QSize(16, 16));
    QVERIFY(share(small, small.rect(), Hue::Opaque) >= 0.15);

    // 32 logical pixels at ratio 2.0 are 64 real ones, which must match the double-density drawing
    // exactly.
    const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
    QCOMPARE(sharp.size(), QSize(64, 64));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(argb(sharp.toImage()), pictures::iconImage(kind, 32, 2.0));
}

void TestIcons::rejectsEmptySize() {
    // A zero size and a zero ratio both leave no pixels to draw, and the answer to either is a
    // null image.
    QVERIFY(pictures::iconImage(IconKind::Telephone, 0).isNull());
    QVERIFY(pictures::iconImage(IconKind::Telephone, 32, 0.0).isNull());
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
