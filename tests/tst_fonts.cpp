// The classic faces of the window descriptions map to installed Cyrillic
// faces whose widths match the design: auto-sized labels come out as wide
// as the windows were laid out for, so texts do not run into each other.

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

// One row of the design table: family, pixelHeight and style are what classicFont is asked for,
// text is the caption, and the two design sizes are the result expected of it. It holds plain
// pointers and numbers, so the size test and the spacing test can both read the same constant
// array.
struct DesignLabel {
    const char *family;
    int pixelHeight;
    // Flags from forms joined with |, such as Bold | Italic. Being unsigned, the value passes
    // unchanged into a test column of that type and can be compared with == when the spacing test
    // picks its rows.
    unsigned style;
    // UTF-16 ended by a null, which QString::fromUtf16 reads without being given a length. An
    // embedded null would cut the caption short.
    const char16_t *text;
    // In pixels, for the whole caption with its leading and trailing spaces. A design width of 228
    // lets a label come out between 216.6 and 239.4, the 5 % either way that
    // labelSizesMatchTheDesign grants.
    int designWidth;
    int designHeight;
};

// Auto-sized labels of every window with the sizes they were designed at.
const DesignLabel designLabels[] = {
    {"Courier New", 64, forms::Bold, u"ИКМ-30", 228, 73},
    {"Courier New", 48, forms::Bold, u"Декодер", 203, 54},
    {"Courier New", 12, forms::Regular, u"Введите кодовую комбинацию:", 189, 15},
    {"Courier New", 13, forms::Regular, u"Выберите правильный вариант и нажмите \"Готово\".", 376, 16},
    {"Courier New", 35, forms::Bold, u"ТЕСТ", 84, 40},
    {"Courier New", 12, forms::Regular, u"Чтобы узнать о любом блоке схемы, нажмите на него", 343, 15},
    {"MS Sans Serif", 16, forms::Bold, u"   Кодовая комбинация не введена.", 302, 20},
    {"MS Sans Serif", 11, forms::Regular, u"Полярность отсчета (его знак) определяется по первому символу",
     337, 13},
    {"MS Sans Serif", 11, forms::Regular, u"кодовой комбинации следующим образом:", 220, 13},
    {"MS Sans Serif", 13, forms::Regular, u"если первый символ \"0\", то полярность ОТРИЦАТЕЛЬНАЯ,", 383, 16},
    {"MS Sans Serif", 13, forms::Regular, u"если первый символ \"1\", то полярность ПОЛОЖИТЕЛЬНАЯ.", 389, 16},
    {"MS Sans Serif", 13, forms::Bold, u"Т.к первый символ в Вашей комбинации", 298, 16},
    {"Arial", 16, forms::Bold | forms::Italic, u"Величина отсчета кодируется и, соответственно,", 425, 18},
    {"Arial", 16, forms::Bold | forms::Italic, u"декодируется в два этапа.", 219, 18},
    {"MS Sans Serif", 11, forms::Regular, u"(рекомендуется записывать дальнейшие рассуждения)", 283, 13},
    {"MS Sans Serif", 19, forms::Regular, u"1", 10, 24},
    {"MS Sans Serif", 11, forms::Regular, u"Сначала определяется сегмент, в котором находится отсчет.", 313,
     13},
    {"MS Sans Serif", 11, forms::Regular,
     u"Каждый сегмент имеет свой номер (от 0 до 7). Этот номер в двоичном представлении ", 443, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Это второй, третий и четвертый символы:", 213, 13},
    {"MS Sans Serif", 11, forms::Regular, u"т.е. номер сегмента - ", 112, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"Это  означает, что величина сигнала находится между                и                , т.е.            "
     u"   ",
     447, 13},
    {"MS Sans Serif", 11, forms::Regular, u"заключен внутри кодовой комбинации.", 199, 13},
    {"Arial", 16, forms::Bold | forms::Italic, u"Первое:", 63, 18},
    {"MS Sans Serif", 11, forms::Regular,
     u"Необходимо определить, сколько нужно прибавить к ОСНОВНОМУ ЭТАЛОННОМУ СИГНАЛУ, ", 488, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"эталонные сигналы, но и по четыре ДОПОЛНИТЕЛЬНЫХ ЭТАЛОННЫХ СИГНАЛА. (для каж-", 476, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"дого сегмента они разные), комбинируя которые можно восстановить исходный отсчет.", 453, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"О том какие дополнительные эталонные сигналы соответствуют разным сегментам можно ", 475, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"узнать из таблицы, нажав кнопку :                 .  Для Вашей комбинации ЭТАЛОННЫЕ ", 435, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Основной:", 53, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Дополнительные:", 91, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"чтобы восстановить отсчет. Для этого каждому сегменту соответствуют не только основные", 479, 13},
    {"MS Sans Serif", 11, forms::Regular, u"СИГНАЛЫ следующие:", 118, 13},
    {"Arial", 16, forms::Bold | forms::Italic, u"Второе:", 68, 18},
    {"MS Sans Serif", 11, forms::Regular,
     u"Сопоставим дополнительные эталоные сигналы с последними четырьмя символами ", 439, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Дополнительные эталонные сигналы:", 195, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Последние символы комбинации:", 173, 13},
    {"MS Sans Serif", 11, forms::Regular, u"введенной кодовой комбинации:", 167, 13},
    {"Arial", 16, forms::Bold | forms::Italic, u"Далее:", 54, 18},
    {"MS Sans Serif", 11, forms::Underline, u"если дополнительному эталонному сигналу соответствует единица,",
     347, 13},
    {"MS Sans Serif", 11, forms::Underline, u" если ноль, то - нет", 97, 13},
    {"MS Sans Serif", 11, forms::Underline, u"то он добавляется к основному эталонному сигналу,", 270, 13},
    {"Arial", 19, forms::Bold | forms::Italic, u"Итак,", 58, 23},
    {"MS Sans Serif", 11, forms::Bold, u"На рисунке показаны:", 135, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Синим цветом - основной эталонный сигнал", 226, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Красным цветом - сумма дополнительных эталонных сигналов", 323,
     13},
    {"MS Sans Serif", 11, forms::Regular,
     u"Какого типа декодеры применяются в стандартных системах передачи с ИКМ ?", 410, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Какую характеристику квантования имеет декодер ИКМ-30 ?", 313,
     13},
    {"MS Sans Serif", 11, forms::Regular,
     u"Сколько эталонных значений сигналов формирует генератор эталонных токов ?", 412, 13},
    {"MS Sans Serif", 11, forms::Regular,
     u"Какой разряд принятой кодовой группы включает ГЭТ соответствующей ", 375, 13},
    {"MS Sans Serif", 11, forms::Regular, u"полярности ?", 68, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Какую полярность имеет АИМ отсчет, если принятая кодовая группа ",
     356, 13},
    {"MS Sans Serif", 11, forms::Regular, u"имеет вид: 11011000 ?", 115, 13},
    {"MS Sans Serif", 11, forms::Regular, u"В каком сегменте находится АИМ отсчет, если принятая кодовая ",
     339, 13},
    {"MS Sans Serif", 11, forms::Regular, u"группа имеет вид: 00001111 ?", 152, 13},
    {"MS Sans Serif", 11, forms::Regular, u"Какая будет полярность?", 130, 13},
    {"MS Sans Serif", 11, forms::Bold, u"      b1 ... b12     ", 100, 13},
    {"MS Sans Serif", 16, forms::Bold, u"X", 13, 20},
    {"MS Sans Serif", 19, forms::Regular, u"a1", 20, 24},
    {"MS Sans Serif", 11, forms::Bold, u"b1", 15, 13},
    {"MS Sans Serif", 11, forms::Bold, u"b10", 22, 13},
};

} // namespace

// QTest runs the private slots as tests and calls a slot ending in _data first, to fill the table
// whose rows its namesake then runs on. A new test therefore needs a slot here, and a table-driven
// one needs both names to match exactly.
class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void standInHasCyrillicAtThePixelHeight_data();
    void standInHasCyrillicAtThePixelHeight();
    void stylesAreKept();
    void labelSizesMatchTheDesign_data();
    void labelSizesMatchTheDesign();
    void spacingBringsWidthsCloser_data();
    void spacingBringsWidthsCloser();
    void boldTakesAFaceNotSpacing_data();
    void boldTakesAFaceNotSpacing();
    void formulaLineFitsItsPanel();
};

// Runs once before the other slots, so the fonts asked for below are resolved after
// forms::initialise. QTEST_MAIN has created the QApplication by then, which is why the result of
// the cast can be dereferenced.
void TestFonts::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
}

// Each row names a classic family and the faces accepted for it. Two faces are listed per family,
// so the test passes with either of them installed; a third face would fail even if it had
// Cyrillic.
void TestFonts::standInHasCyrillicAtThePixelHeight_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("standIns");
    const QStringList sans{"Liberation Sans", "DejaVu Sans"};
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << sans;
    QTest::newRow("Arial") << "Arial" << sans;
    QTest::newRow("Courier New") << "Courier New" << QStringList{"Liberation Mono", "DejaVu Sans Mono"};
    QTest::newRow("Courier") << "Courier" << QStringList{"Liberation Mono", "DejaVu Sans Mono"};
    QTest::newRow("Times New Roman") << "Times New Roman" << QStringList{"Liberation Serif", "DejaVu Serif"};
    QTest::newRow("Small Fonts") << "Small Fonts"
                                 << QStringList{"Liberation Sans Narrow", "DejaVu Sans Condensed"};
    QTest::newRow("Symbol") << "Symbol" << QStringList{"Liberation Serif", "DejaVu Serif"};
    QTest::newRow("Peterburg") << "Peterburg" << QStringList{"Liberation Serif", "DejaVu Serif"};
}

// Left alone, fontconfig picks faces without Cyrillic (a symbol face for
// "Symbol") or of other widths; every family must land on its stand-in.
// The pictures, which name the stand-in faces themselves, get the same face.
void TestFonts::standInHasCyrillicAtThePixelHeight() {
    QFETCH(QString, family);
    QFETCH(QStringList, standIns);
    // The face is checked at several heights rather than once, because it can depend on the
    // height: boldTakesAFaceNotSpacing expects another face at 16 than at 13.
    for (int px : {9, 11, 13, 21}) {
        const QFont f = forms::classicFont(family, px);
        // QFontInfo tells which face was really matched, while the QFont itself would only repeat
        // what was asked for. The checks of family and size therefore go through info.
        const QFontInfo info(f);
        QVERIFY2(standIns.contains(info.family()), qPrintable(info.family()));
        QCOMPARE(info.pixelSize(), px);
        // Built from standInFaces alone, without classicFont, so that the two ways of reaching a
        // face are held against each other. If one of them changes its choice, the families differ
        // here.
        QFont named(forms::standInFaces(family));
        named.setPixelSize(px);
        QCOMPARE(QFontInfo(named).family(), info.family());
        const QFontMetrics fm(f);
        // Capitals and small letters, plus Ё: its code U+0401 lies outside the unbroken range
        // U+0410 to U+044F that holds the others, so a face could have those and still lack it.
        for (QChar c : QStringLiteral("ЖщЁыАя"))
            QVERIFY2(fm.inFont(c), qPrintable(QString(c)));
    }
}

// Three flags go in as one value and each must come out on the font by itself. The last check asks
// for the same family and size without a style, so a bold font carried over from the first call
// would be noticed.
void TestFonts::stylesAreKept() {
    const QFont f =
        forms::classicFont(QStringLiteral("Arial"), 16, forms::Bold | forms::Italic | forms::Underline);
    QVERIFY(f.bold());
    QVERIFY(f.italic());
    QVERIFY(f.underline());
    QCOMPARE(f.pixelSize(), 16);
    // Hinting changes the advances of glyphs. Another preference could shift the measured widths,
    // and with them the results of the size table.
    QCOMPARE(f.hintingPreference(), QFont::PreferFullHinting);
    QVERIFY(!forms::classicFont(QStringLiteral("Arial"), 16).bold());
}

// Turns the constant array into test rows, one for each label. A label added to the array is
// thereby tested without any change here.
void TestFonts::labelSizesMatchTheDesign_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<unsigned>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("designWidth");
    QTest::addColumn<int>("designHeight");
    for (const DesignLabel &l : designLabels) {
        const QString text = QString::fromUtf16(l.text);
        // The row is named after its font and the first 24 characters of its caption, so a failure
        // can be traced to one label. The caption is passed as an argument for %s, so a percent
        // sign in it would not be taken as a format.
        QTest::addRow("%s %d %u: %s", l.family, l.pixelHeight, l.style, qPrintable(text.left(24)))
            << QString::fromLatin1(l.family) << l.pixelHeight << l.style << text << l.designWidth
            << l.designHeight;
    }
}

// An auto-sized label in the font: its width within 5 % (a label of one to
// three characters is held to 2 pixels, since a single pixel there is
// already more than 5 %), its height the designed one exactly.
void TestFonts::labelSizesMatchTheDesign() {
    QFETCH(QString, family);
    QFETCH(int, pixelHeight);
    QFETCH(unsigned, style);
    QFETCH(QString, text);
    QFETCH(int, designWidth);
    QFETCH(int, designHeight);
    // The parent owns the label and lives on the stack, so the label is deleted with it, also when
    // a failing check returns early.
    QWidget parent;
    auto *label = new forms::Label(&parent, 0, 0);
    label->setFont(forms::classicFont(family, pixelHeight, style));
    label->setCaption(text);
    // Measured as Qt polishes it, before it first shows.
    label->ensurePolished();
    // For the caption "1", designed 10 pixels wide, 5 % would be half a pixel, so it gets 2 pixels
    // instead. A caption of width 376 gets 18.8. The size counts UTF-16 units, which for these
    // texts are the characters.
    const double tolerance = text.size() <= 3 ? 2.0 : designWidth * 0.05;
    QVERIFY2(std::abs(label->width() - designWidth) <= tolerance,
             qPrintable(QStringLiteral("%1 px against %2").arg(label->width()).arg(designWidth)));
    // No tolerance is needed here: in the table the height follows from family and pixel height
    // alone, for example 13 for MS Sans Serif at 11 and 16 at 13, whatever the caption says.
    QCOMPARE(label->height(), designHeight);
}

// The two regular sizes at which a spacing is expected. The casts matter: the column was declared
// as unsigned, and a value streamed in with the enum's own type would not match it.
void TestFonts::spacingBringsWidthsCloser_data() {
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<unsigned>("style");
    QTest::newRow("13") << 13 << unsigned(forms::Regular);
    QTest::newRow("19") << 19 << unsigned(forms::Regular);
}

// Where the stand-in for MS Sans Serif is given a letter spacing, its
// design labels, taken together, come out closer to their widths with the
// spacing than without it: each spacing earns its place.
void TestFonts::spacingBringsWidthsCloser() {
    QFETCH(int, pixelHeight);
    QFETCH(unsigned, style);
    if (forms::resolvedFamily(QStringLiteral("MS Sans Serif")) != QLatin1String("Liberation Sans"))
        QSKIP("the spacing is tuned for Liberation Sans");
    const QFont spaced = forms::classicFont(QStringLiteral("MS Sans Serif"), pixelHeight, style);
    // Without a spacing both fonts would be the same, the two sums would be equal and the strict
    // comparison at the end would fail without saying why. This check names that cause first.
    QVERIFY(spaced.letterSpacing() != 0);
    // A copy that differs in the spacing alone, so a difference between the sums can have no other
    // source.
    QFont unspaced = spaced;
    unspaced.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // Sums of absolute differences, so that a label 4 pixels too wide and one 4 pixels too narrow
    // count as 8 and do not cancel out to 0.
    int offSpaced = 0;
    int offUnspaced = 0;
    for (const DesignLabel &l : designLabels) {
        // Keeps the rows of this family, size and style. The family is a char pointer, so it is
        // compared by content; the spacing for regular text says nothing about the bold rows at
        // the same height.
        if (qstrcmp(l.family, "MS Sans Serif") != 0 || l.pixelHeight != pixelHeight || l.style != style)
            continue;
        const QString text = QString::fromUtf16(l.text);
        // The text is measured directly and not through a Label, since the same caption has to be
        // measured with two fonts and the height plays no part.
        offSpaced += std::abs(QFontMetrics(spaced).horizontalAdvance(text) - l.designWidth);
        offUnspaced += std::abs(QFontMetrics(unspaced).horizontalAdvance(text) - l.designWidth);
    }
    QVERIFY2(
        offSpaced < offUnspaced,
        qPrintable(QStringLiteral("%1 px off with the spacing, %2 without").arg(offSpaced).arg(offUnspaced)));
}

// The expected face depends on the height: the normal width at 11 and 13, the condensed one at 16.
// A change to the choice in classicFont has to be repeated here.
void TestFonts::boldTakesAFaceNotSpacing_data() {
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<QString>("face");
    QTest::newRow("11") << 11 << "DejaVu Sans";
    QTest::newRow("13") << 13 << "DejaVu Sans";
    QTest::newRow("16") << 16 << "DejaVu Sans Condensed";
}

// MS Sans Serif bold is drawn in a face of its own width, unspaced: its
// letters must not stand apart. (Its widths are in the size table.)
void TestFonts::boldTakesAFaceNotSpacing() {
    QFETCH(int, pixelHeight);
    QFETCH(QString, face);
    const QFont f = forms::classicFont(QStringLiteral("MS Sans Serif"), pixelHeight, forms::Bold);
    QCOMPARE(f.letterSpacing(), 0.0);
    // Face and weight are both asked of the matched font. The QFont would report bold even if the
    // system had put a face of another weight in its place.
    QCOMPARE(QFontInfo(f).family(), face);
    QVERIFY(QFontInfo(f).bold());
}

// The widest sample formula must fit in the stage panel beside its left
// edge at 48 (537 pixels wide), and its dot operator must be drawn from a
// face that has it.
void TestFonts::formulaLineFitsItsPanel() {
    // The same family, height and style combination has to serve both checks below: the width of
    // the line and the face that its dot comes from.
    const QFont f = forms::classicFont(QStringLiteral("Symbol"), 21, forms::Bold | forms::Italic);
    const QString formula = QStringLiteral("1024 + 512⋅1 + 256⋅1 + 128⋅1 + 64⋅1 = 1984");
    const int width = QFontMetrics(f).horizontalAdvance(formula);
    // 537 less the left edge at 48 leaves 489 pixels, and 8 more are held back on the right, so
    // the formula may take up to 481.
    QVERIFY2(width <= 537 - 48 - 8, qPrintable(QString::number(width)));
    // A layout shows which faces the text is really drawn with: where the main face lacks a
    // character, Qt takes it from another and starts a new glyph run. The runs exist only after a
    // line has been created between beginLayout and endLayout.
    QTextLayout layout(formula, f);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool dotDrawn = false;
    // One run whose face has U+22C5, the dot operator used in the formula, is enough. Testing just
    // the requested font would miss a face that Qt falls back to.
    for (const QGlyphRun &run : layout.glyphRuns())
        dotDrawn = dotDrawn || run.rawFont().supportsCharacter(char32_t{0x22C5});
    QVERIFY(dotDrawn);
}

// Supplies main(), which creates the QApplication and runs the class. The .moc file included after
// it holds the meta-object code, which a Q_OBJECT class defined in a .cpp file needs in that same
// file.
QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
