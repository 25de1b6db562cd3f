/*
 * Checks the rules behind the windows without opening one: whether a typed combination is
 * accepted, how eight symbols become a sample value with its explanatory texts, and how answers
 * lead to admission. Most tests take rows from a matching _data slot and call the model's
 * functions directly, with a fresh state where one is needed. The derivation is tested twice, by a
 * few examples with exact texts and by a run over all 256 combinations that recomputes the figures
 * from the segment bounds. Small helpers convert between Qt strings and the model's standard
 * strings.
 */
#include "model/Admission.h"
#include "model/CodeCombination.h"
#include "model/SampleDerivation.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <array>
#include <string>

using namespace Qt::StringLiterals;
using model::AnswerVerdict;
using model::AppState;
using model::CodeCheck;
using model::Polarity;

namespace model {
// Readable names in failure messages; QTest finds these by argument-dependent lookup.
static char *toString(CodeCheck outcome) {
    switch (outcome) {
    case CodeCheck::Accepted:
        // Qt Test frees the returned text with delete[], so it has to be a qstrdup copy and not
        // the literal itself.
        return qstrdup("Accepted");
    case CodeCheck::WrongLength:
        return qstrdup("WrongLength");
    case CodeCheck::WrongSymbol:
        return qstrdup("WrongSymbol");
    }
    // Reached only by a value outside the enumeration. With no default label in the switch, the
    // compiler can warn when a new outcome has no case.
    return qstrdup("?");
}

static char *toString(AnswerVerdict verdict) {
    switch (verdict) {
    case AnswerVerdict::None:
        return qstrdup("None");
    case AnswerVerdict::Correct:
        return qstrdup("Correct");
    case AnswerVerdict::Wrong:
        return qstrdup("Wrong");
    }
    // As above, this covers values that match no case and keeps the result non-null.
    return qstrdup("?");
}

static char *toString(Polarity polarity) {
    return qstrdup(polarity == Polarity::NegativePolarity ? "NegativePolarity" : "PositivePolarity");
}
} // namespace model

namespace {

// A string view need not end in a null character, so the size is passed along with the pointer.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The view refers to the caller's bytes and does not copy them. valueRisesWithMagnitude passes
// temporaries, so what it reads from the result must not point into the argument.
model::SampleDerivation derive(const QByteArray &combination) {
    return model::deriveSample(
        std::string_view(combination.constData(), static_cast<std::size_t>(combination.size())));
}

// Segment bounds of the A-law characteristic, and the bar heights for the
// number n read from symbols 5-8.
constexpr std::array<int, 9> SegmentBounds{0, 16, 32, 64, 128, 256, 512, 1024, 1984};
// The heights lie near 65 * n / 15, but no single rounding rule yields them: n = 2 gives 8.67 and
// the entry 8, n = 8 gives 34.67 and the entry 35. A formula therefore cannot replace the table.
constexpr std::array<int, 16> BarHeights{0, 4, 8, 13, 17, 21, 26, 30, 35, 39, 43, 48, 52, 56, 61, 65};

} // namespace

// Slots with a _data partner run once per row. valueRisesWithMagnitude has none and loops by
// itself, because it compares each value with the one before.
class tst_Model : public QObject {
    Q_OBJECT

private slots:
    void checksInput_data();
    void checksInput();
    void messageLinesPerOutcome_data();
    void messageLinesPerOutcome();
    void workedExamples_data();
    void workedExamples();
    void everyCombination_data();
    void everyCombination();
    void valueRisesWithMagnitude();
    void malformedTextStaysInBounds_data();
    void malformedTextStaysInBounds();
    void answerRule_data();
    void answerRule();
    void checkAdmissionRule_data();
    void checkAdmissionRule();
};

void tst_Model::checksInput_data() {
    QTest::addColumn<QString>("input");
    // The trimmed text is expected for rejected input too, so trimming must not depend on the
    // outcome.
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<CodeCheck>("outcome");

    QTest::newRow("plain") << u"11011000"_s << u"11011000"_s << CodeCheck::Accepted;
    QTest::newRow("spaces around") << u"  11011000 "_s << u"11011000"_s << CodeCheck::Accepted;
    QTest::newRow("tabs around") << u"\t11011000\t"_s << u"11011000"_s << CodeCheck::Accepted;
    QTest::newRow("line break after") << u"11011000\r\n"_s << u"11011000"_s << CodeCheck::Accepted;
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the ones and zeros would become part of \x1f.
    QTest::newRow("control chars") << u"\x01\x1f"
                                      "11011000\x1f"_s
                                   << u"11011000"_s << CodeCheck::Accepted;

    QTest::newRow("seven") << u"1101100"_s << u"1101100"_s << CodeCheck::WrongLength;
    QTest::newRow("nine") << u"110110001"_s << u"110110001"_s << CodeCheck::WrongLength;
    QTest::newRow("empty") << QString() << QString() << CodeCheck::WrongLength;
    // Trimming comes before the length check, so three spaces count as an empty input.
    QTest::newRow("spaces only") << u"   "_s << QString() << CodeCheck::WrongLength;
    QTest::newRow("inner space, nine") << u"1101 1000"_s << u"1101 1000"_s << CodeCheck::WrongLength;
    // Wrong in both length and symbols, and reported as a wrong length: the length is judged
    // first.
    QTest::newRow("letters, short") << u"abc"_s << u"abc"_s << CodeCheck::WrongLength;
    // Only characters up to the ordinary space are trimmed. U+00A0 lies above it and stays, which
    // makes ten characters.
    QTest::newRow("no-break spaces kept")
        << u"\u00A011011000\u00A0"_s << u"\u00A011011000\u00A0"_s << CodeCheck::WrongLength;
    // DEL is a control character but lies above the space, so it is kept and makes nine. The
    // literal is split for the same reason as above.
    QTest::newRow("DEL kept") << u"\x7f"
                                 "11011000"_s
                              << u"\x7f"
                                 "11011000"_s
                              << CodeCheck::WrongLength;

    // The rows from here on are eight code points long after trimming, so they pass the length
    // check and fail on a symbol.
    QTest::newRow("letter") << u"1101100a"_s << u"1101100a"_s << CodeCheck::WrongSymbol;
    QTest::newRow("digit 2") << u"11011002"_s << u"11011002"_s << CodeCheck::WrongSymbol;
    QTest::newRow("inner space") << u"1101 100"_s << u"1101 100"_s << CodeCheck::WrongSymbol;
    QTest::newRow("cyrillic") << u"1101100ж"_s << u"1101100ж"_s << CodeCheck::WrongSymbol;
    // Seven digits and one code point make eight. Counted in UTF-16 units the emoji would take
    // two, and the outcome would be WrongLength.
    QTest::newRow("emoji, one code point")
        << u"1101100\U0001F600"_s << u"1101100\U0001F600"_s << CodeCheck::WrongSymbol;
    // These are digits to Unicode, but the check accepts only the plain characters 0 and 1.
    QTest::newRow("fullwidth digits")
        << u"１１０１１０００"_s << u"１１０１１０００"_s << CodeCheck::WrongSymbol;
    QTest::newRow("DEL at the end") << u"1101100\x7f"_s << u"1101100\x7f"_s << CodeCheck::WrongSymbol;
    // The exclamation mark is the first character above the space. If trimming removed it, seven
    // symbols would remain and the outcome would be WrongLength.
    QTest::newRow("'!' above space") << u"!1101100"_s << u"!1101100"_s << CodeCheck::WrongSymbol;
}

void tst_Model::checksInput() {
    QFETCH(QString, input);
    QFETCH(QString, trimmed);
    QFETCH(CodeCheck, outcome);

    // UTF-32 holds one element per code point, which is what the length rule counts.
    const model::CheckResult result = model::checkCombination(input.toStdU32String());
    QCOMPARE(QString::fromStdU32String(result.trimmed), trimmed);
    QCOMPARE(result.outcome, outcome);
}

void tst_Model::messageLinesPerOutcome_data() {
    QTest::addColumn<CodeCheck>("outcome");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Accepted input has no message, so both lines are empty.
    QTest::newRow("accepted") << CodeCheck::Accepted << QString() << QString();
    QTest::newRow("wrong length") << CodeCheck::WrongLength
                                  << u" Кодовая комбинация должна содержать 8 символов !"_s
                                  << u" Введите комбинацию снова"_s;
    // The texts are compared to the last space: this first line starts without one, while the
    // first line for a wrong length starts with one.
    QTest::newRow("wrong symbol") << CodeCheck::WrongSymbol
                                  << u"Кодовая комбинация должна содержать только 0 и 1 !"_s
                                  << u" Введите комбинацию снова"_s;
}

void tst_Model::messageLinesPerOutcome() {
    QFETCH(CodeCheck, outcome);
    QFETCH(QString, first);
    QFETCH(QString, second);

    const model::MessageLines lines = model::messageLines(outcome);
    QCOMPARE(utf8(lines.first), first);
    QCOMPARE(utf8(lines.second), second);
}

void tst_Model::workedExamples_data() {
    QTest::addColumn<QByteArray>("combination");
    QTest::addColumn<Polarity>("polarity");
    QTest::addColumn<QStringList>("symbols");
    QTest::addColumn<QString>("segmentCode");
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<QString>("upperText");
    QTest::addColumn<QString>("weightsText");
    QTest::addColumn<int>("sampleValue");
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<QString>("formulaText");

    const auto P = Polarity::PositivePolarity;
    const auto N = Polarity::NegativePolarity;
    // Symbols 2-4 are 101, segment 5, which starts at 256 and has the weights 128, 64, 32 and 16.
    // Symbols 5-8 are 1000, so only 128 is added: 256 + 128 = 384. Read as a number they give 8,
    // and the bar height is 35.
    QTest::newRow("11011000") << "11011000"_ba << P << QStringList{"1", "101", "1000"} << u"101"_s << u"5"_s
                              << u" 256"_s << u" 512"_s << u"128,  64,  32,  16."_s << 384 << 35
                              << u" 256 + 128⋅1 + 64⋅0 + 32⋅0 + 16⋅0 = 384"_s;
    // Segment 0 starts at 0 with a step of 1, so four ones add 8 + 4 + 2 + 1 = 15. The bar is at
    // its full 65 all the same, since its height depends only on symbols 5-8.
    QTest::newRow("00001111") << "00001111"_ba << N << QStringList{"0", "000", "1111"} << u"000"_s << u"0"_s
                              << u"   0"_s << u"  16"_s << u"8,  4,  2,  1."_s << 15 << 65
                              << u"   0 + 8⋅1 + 4⋅1 + 2⋅1 + 1⋅1 = 15"_s;
    QTest::newRow("11111111") << "11111111"_ba << P << QStringList{"1", "111", "1111"} << u"111"_s << u"7"_s
                              << u"1024"_s << u"1984"_s << u"512,  256,  128,  64."_s << 1984 << 65
                              << u"1024 + 512⋅1 + 256⋅1 + 128⋅1 + 64⋅1 = 1984"_s;
    QTest::newRow("00000000") << "00000000"_ba << N << QStringList{"0", "000", "0000"} << u"000"_s << u"0"_s
                              << u"   0"_s << u"  16"_s << u"8,  4,  2,  1."_s << 0 << 0
                              << u"   0 + 8⋅0 + 4⋅0 + 2⋅0 + 1⋅0 = 0"_s;
    QTest::newRow("10100001") << "10100001"_ba << P << QStringList{"1", "010", "0001"} << u"010"_s << u"2"_s
                              << u"  32"_s << u"  64"_s << u"16,  8,  4,  2."_s << 34 << 4
                              << u"  32 + 16⋅0 + 8⋅0 + 4⋅0 + 2⋅1 = 34"_s;
    // Symbols 5-8 are 0101, so the second and fourth weights count: 1024 + 256 + 64 = 1344. The
    // first symbol makes it negative, but the sample value carries no sign.
    QTest::newRow("01110101") << "01110101"_ba << N << QStringList{"0", "111", "0101"} << u"111"_s << u"7"_s
                              << u"1024"_s << u"1984"_s << u"512,  256,  128,  64."_s << 1344 << 21
                              << u"1024 + 512⋅0 + 256⋅1 + 128⋅0 + 64⋅1 = 1344"_s;
    // The value 128 is also the upper bound of segment 3. With symbols 5-8 all zero it belongs to
    // segment 4, as its lower bound.
    QTest::newRow("11000000") << "11000000"_ba << P << QStringList{"1", "100", "0000"} << u"100"_s << u"4"_s
                              << u" 128"_s << u" 256"_s << u"64,  32,  16,  8."_s << 128 << 0
                              << u" 128 + 64⋅0 + 32⋅0 + 16⋅0 + 8⋅0 = 128"_s;
}

void tst_Model::workedExamples() {
    QFETCH(QByteArray, combination);
    QFETCH(Polarity, polarity);
    QFETCH(QStringList, symbols);
    QFETCH(QString, segmentCode);
    QFETCH(QString, numberText);
    QFETCH(QString, baseText);
    QFETCH(QString, upperText);
    QFETCH(QString, weightsText);
    QFETCH(int, sampleValue);
    QFETCH(int, barHeight);
    QFETCH(QString, formulaText);

    QCOMPARE(model::polarityOf(std::string_view(combination.constData(), 8)), polarity);

    const model::SampleDerivation d = derive(combination);
    // The outer parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{utf8(d.symbolTexts[0]), utf8(d.symbolTexts[1]), utf8(d.symbolTexts[2])}), symbols);
    QCOMPARE(utf8(d.segment.segmentCode), segmentCode);
    QCOMPARE(utf8(d.segment.numberText), numberText);
    QCOMPARE(utf8(d.segment.baseText), baseText);
    QCOMPARE(utf8(d.segment.upperText), upperText);
    QCOMPARE(utf8(d.weightsText), weightsText);
    QCOMPARE(d.sampleValue, sampleValue);
    QCOMPARE(d.barHeight, barHeight);
    QCOMPARE(utf8(d.formulaText), formulaText);
}

void tst_Model::everyCombination_data() {
    QTest::addColumn<QByteArray>("combination");
    for (int code = 0; code < 256; ++code) {
        // Padding restores the leading zeros that number() leaves out: 5 becomes 101 and then
        // 00000101.
        const QByteArray combination = QByteArray::number(code, 2).rightJustified(8, '0');
        QTest::newRow(combination.constData()) << combination;
    }
}

// Everything here is worked out from the combination and the A-law segment
// bounds, independently of the model's table.
void tst_Model::everyCombination() {
    QFETCH(QByteArray, combination);
    // Symbol 1 is the polarity, symbols 2-4 give the segment, and symbols 5-8 give the position
    // within it. Indexes start at 0, so the segment begins at index 1.
    const int segment = combination.mid(1, 3).toInt(nullptr, 2);
    const int n = combination.mid(4).toInt(nullptr, 2);
    // Segments 0 and 1 share a step of 1, and from there it doubles with each segment: segment 2
    // has 2, segment 5 has 16 and segment 7 has 64.
    const int step = segment == 0 ? 1 : 1 << (segment - 1);
    const auto k = static_cast<std::size_t>(segment);

    const model::SampleDerivation d = derive(combination);

    QCOMPARE((QByteArrayList{QByteArray::fromStdString(d.symbolTexts[0]),
                             QByteArray::fromStdString(d.symbolTexts[1]),
                             QByteArray::fromStdString(d.symbolTexts[2])}),
             (QByteArrayList{combination.left(1), combination.mid(1, 3), combination.mid(4)}));
    QCOMPARE(utf8(d.segment.segmentCode), QString::fromLatin1(combination.mid(1, 3)));
    QCOMPARE(utf8(d.segment.numberText), QString::number(segment));
    for (std::size_t i = 0; i < 4; ++i) {
        QCOMPARE(d.s[i], combination[static_cast<qsizetype>(4 + i)] - '0');
        // The first weight is eight steps and the last is one: with a step of 16 they are 128, 64,
        // 32 and 16.
        QCOMPARE(d.segment.weights[i], step << (3 - i));
    }

    // The bound texts are right-aligned in four characters and read back as the bounds.
    QCOMPARE(utf8(d.segment.baseText), QString::number(SegmentBounds[k]).rightJustified(4, u' '));
    QCOMPARE(utf8(d.segment.upperText), QString::number(SegmentBounds[k + 1]).rightJustified(4, u' '));
    QCOMPARE(d.segment.base(), SegmentBounds[k]);
    QCOMPARE(d.segment.upper(), SegmentBounds[k + 1]);

    QVERIFY(d.sampleValue >= SegmentBounds[k]);
    // Up to segment 6 the upper bound belongs to the next segment, so the value stays below it.
    // Segment 7 has no successor and reaches its bound with four ones.
    if (segment < 7) {
        QVERIFY(d.sampleValue < SegmentBounds[k + 1]);
    } else {
        QVERIFY(d.sampleValue <= 1984);
    }

    QCOMPARE(d.barHeight, BarHeights[static_cast<std::size_t>(n)]);

    // The pattern fixes the layout as well as the numbers: two spaces after each comma and a full
    // stop at the end. Being static, it is compiled once for all the rows.
    static const QRegularExpression weightsPattern(u"^(\\d+),  (\\d+),  (\\d+),  (\\d+)\\.$"_s);
    const QRegularExpressionMatch weights = weightsPattern.match(utf8(d.weightsText));
    QVERIFY2(weights.hasMatch(), d.weightsText.c_str());
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(weights.captured(i + 1).toInt(), step << (3 - i));
    }

    // The formula, evaluated from its own text, gives the value it states and
    // the sample value; its digits are symbols 5-8 in order.
    const QString formula = utf8(d.formulaText);
    const QStringList sides = formula.split(u" = "_s);
    // The counts are checked before the parts are indexed, so a badly formed formula fails here
    // instead of reading past the list.
    QCOMPARE(sides.size(), 2);
    QCOMPARE(sides[1], QString::number(d.sampleValue));
    const QStringList terms = sides[0].split(u" + "_s);
    QCOMPARE(terms.size(), 5);
    // The base keeps its padding in the formula, as in " 256", so it is compared with the padded
    // text and trimmed only for the sum.
    QCOMPARE(terms[0], utf8(d.segment.baseText));
    int sum = terms[0].trimmed().toInt();
    for (int i = 0; i < 4; ++i) {
        // U+22C5 is the dot operator between weight and symbol. A different multiplication sign
        // would leave one factor instead of two.
        const QStringList factors = terms[i + 1].split(QChar(0x22C5));
        QCOMPARE(factors.size(), 2);
        QCOMPARE(factors[0], weights.captured(i + 1));
        QCOMPARE(factors[1], QString(QLatin1Char(combination[4 + i])));
        sum += factors[0].toInt() * factors[1].toInt();
    }
    QCOMPARE(sum, d.sampleValue);
}

// Symbols 2-8 read as a binary number are the magnitude: the value rises with
// it and does not depend on the polarity.
void tst_Model::valueRisesWithMagnitude() {
    // Starts below zero so that magnitude 0, whose value is 0, passes the strict comparison.
    int previous = -1;
    for (int magnitude = 0; magnitude < 128; ++magnitude) {
        // Seven digits, because the polarity symbol is put in front afterwards.
        const QByteArray bits = QByteArray::number(magnitude, 2).rightJustified(7, '0');
        const model::SampleDerivation negative = derive('0' + bits);
        const model::SampleDerivation positive = derive('1' + bits);
        QCOMPARE(negative.sampleValue, positive.sampleValue);
        QCOMPARE(utf8(negative.segment.segmentCode), utf8(positive.segment.segmentCode));
        // The rise also holds where segments meet: magnitude 47 is 0101111 and gives 32 + 30 = 62,
        // and 48 is 0110000 and gives 64.
        QVERIFY2(negative.sampleValue > previous, bits.constData());
        previous = negative.sampleValue;
    }
}

// The rows cover texts that are too short, too long, or of the right length with characters other
// than 0 and 1.
void tst_Model::malformedTextStaysInBounds_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one symbol") << "1"_ba;
    QTest::newRow("segment only") << "1101"_ba;
    QTest::newRow("seven") << "1101100"_ba;
    QTest::newRow("nine") << "110110001"_ba;
    QTest::newRow("letters") << "1ab1cdef"_ba;
}

// No caller passes such a text; the model only has to stay within it.
void tst_Model::malformedTextStaysInBounds() {
    QFETCH(QByteArray, text);
    // Only a leading 0 means negative. An empty text therefore counts as positive, like one that
    // starts with 1.
    QCOMPARE(model::polarityOf(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))),
             text.startsWith('0') ? Polarity::NegativePolarity : Polarity::PositivePolarity);
    const model::SampleDerivation d = derive(text);
    // Only the range is fixed for such texts, not a particular value: it must stay within what a
    // proper combination can give.
    QVERIFY(d.sampleValue >= 0 && d.sampleValue <= 1984);
    QVERIFY(d.barHeight >= 0 && d.barHeight <= 65);
    QVERIFY(d.formulaText.find(" = ") != std::string::npos);
}

// ---- The admission test's rules ---------------------------------------------

void tst_Model::answerRule_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("answeredBefore");
    QTest::addColumn<AnswerVerdict>("verdict");
    QTest::addColumn<bool>("sixAnswered");
    const auto right = AnswerVerdict::Correct;
    const auto wrong = AnswerVerdict::Wrong;
    const auto none = AnswerVerdict::None;
    // Options are numbered through the whole test, not per question: 1-2 belong to question 1, 3-4
    // to question 2, 5-7 to question 3, 8-9 to question 4, 10-11 to question 5 and 12-14 to
    // question 6.
    QTest::newRow("1: Счетного") << 1 << 1 << 0 << wrong << false;
    QTest::newRow("1: Взвешивающего") << 1 << 2 << 0 << right << false;
    QTest::newRow("2: Линейную") << 2 << 3 << 0 << wrong << false;
    QTest::newRow("2: Нелинейную") << 2 << 4 << 0 << right << false;
    QTest::newRow("3: Одиннадцать") << 3 << 5 << 0 << right << false;
    QTest::newRow("3: Восемь") << 3 << 6 << 0 << wrong << false;
    QTest::newRow("3: Шестнадцать") << 3 << 7 << 0 << wrong << false;
    QTest::newRow("4: Первый") << 4 << 8 << 0 << right << false;
    QTest::newRow("4: Восьмой") << 4 << 9 << 0 << wrong << false;
    QTest::newRow("5: Положительную") << 5 << 10 << 0 << right << false;
    QTest::newRow("5: Отрицательную") << 5 << 11 << 0 << wrong << false;
    QTest::newRow("6: В шестнадцатом") << 6 << 12 << 0 << wrong << false;
    QTest::newRow("6: В нулевом") << 6 << 13 << 0 << right << false;
    QTest::newRow("6: В седьмом") << 6 << 14 << 0 << wrong << false;
    QTest::newRow("fifth answer") << 2 << 4 << 4 << right << false;
    // With five answers before it, this one is the sixth and ends the attempt. The next row shows
    // that a wrong answer counts towards the six as well.
    QTest::newRow("sixth answer, right") << 6 << 13 << 5 << right << true;
    QTest::newRow("sixth answer, wrong") << 3 << 7 << 5 << wrong << true;
    // Option 0 stands for no choice. It gives no verdict and is not counted, so in the next row
    // the count stays at five and the attempt goes on.
    QTest::newRow("nothing chosen") << 1 << 0 << 0 << none << false;
    QTest::newRow("nothing chosen at five") << 6 << 0 << 5 << none << false;
    // Option 4 is the right answer to question 2, but under question 1 it is neither right nor
    // wrong and leaves the state unchanged.
    QTest::newRow("another question's option") << 1 << 4 << 0 << none << false;
    QTest::newRow("no such question") << 7 << 14 << 0 << none << false;
}

void tst_Model::answerRule() {
    QFETCH(int, question);
    QFETCH(int, option);
    QFETCH(int, answeredBefore);
    QFETCH(AnswerVerdict, verdict);
    QFETCH(bool, sixAnswered);
    AppState state;
    state.testScore = 7; // earlier attempts' answers are never touched
    state.answeredCount = answeredBefore;
    // Set beforehand so that the last check can show that scoring leaves admission alone, even
    // after a wrong answer.
    state.admitted = true;
    const model::AnswerScore score = model::scoreAnswer(state, question, option);
    QCOMPARE(score.verdict, verdict);
    QCOMPARE(score.sixAnswered, sixAnswered);
    QCOMPARE(state.testScore, verdict == AnswerVerdict::Correct ? 8 : 7);
    // Right and wrong answers both raise the count, while the score rises only for a right one:
    // from 7 to 8.
    QCOMPARE(state.answeredCount, answeredBefore + (verdict == AnswerVerdict::None ? 0 : 1));
    QVERIFY(state.admitted);
}

void tst_Model::checkAdmissionRule_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("admittedBefore");
    QTest::addColumn<bool>("admittedAfter");
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("3") << 3 << false << false;
    QTest::newRow("4") << 4 << false << true;
    // Scores add up over several attempts, so a total above six is possible and must still admit.
    QTest::newRow("12") << 12 << false << true;
    // Admission once given is kept, even with a score below the limit of four.
    QTest::newRow("sticky at 0") << 0 << true << true;
    QTest::newRow("sticky at 3") << 3 << true << true;
}

void tst_Model::checkAdmissionRule() {
    QFETCH(int, score);
    QFETCH(bool, admittedBefore);
    QFETCH(bool, admittedAfter);
    AppState state;
    state.testScore = score;
    state.admitted = admittedBefore;
    // The result is both returned and stored, and the two must agree. The score itself is only
    // read.
    QCOMPARE(model::checkAdmission(state), admittedAfter);
    QCOMPARE(state.admitted, admittedAfter);
    QCOMPARE(state.testScore, score);
}

// Creates only a QCoreApplication, so these tests run without a display, and nothing that needs
// fonts or widgets can be tested here.
QTEST_GUILESS_MAIN(tst_Model)
#include "tst_model.moc"
