// libFuzzer target for the decoding model: the check of a typed text and
// the derivation from an accepted combination (fuzz/run.sh builds and runs
// it).
//
// The input bytes become the code points of the text the student typed:
// as UTF-8, leniently, each byte that does not start a well-formed sequence
// standing for U+FFFD as Qt's decoder makes it; or, when the first byte is
// 0xFF (which never occurs in UTF-8), the rest as 32-bit little-endian
// groups, so that any code point value at all reaches the check.
//
// Properties, any breach of which aborts with a report:
//  - the trim removes exactly the code points up to 32 at both ends, and
//    nothing else;
//  - the outcome is WrongLength for a trimmed text of other than eight code
//    points, otherwise Accepted exactly when all eight are "0" or "1";
//  - a rejection comes with its two message lines, an acceptance with none;
//  - for an accepted text: the polarity follows symbol 1; the derivation
//    picks the row its symbols 2-4 name; the sample value is the base plus
//    the selected weights and lies within its segment (base up to below the
//    next base; segment 7 up to 1984); the bar height is (n * 70) div 16 and
//    at most 65; the texts show the weights and the sum;
//  - any text at all, accepted or not, derives without crashing.
#include "model/CodeCombination.h"
#include "model/SampleDerivation.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::u32string decodeUtf8Leniently(const std::uint8_t *data, std::size_t size) {
    std::u32string text;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1Fu;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0Fu;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07u;
            least = 0x10000;
        }
        bool wellFormed = length > 0 && i + length <= size;
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            if ((data[i + k] & 0xC0u) != 0x80u)
                wellFormed = false;
            else
                c = (c << 6) | (data[i + k] & 0x3Fu);
        }
        if (wellFormed && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            wellFormed = false;
        if (wellFormed) {
            text.push_back(c);
            i += length;
        } else {
            text.push_back(U'\uFFFD');
            ++i;
        }
    }
    return text;
}

std::u32string decodeGroups(const std::uint8_t *data, std::size_t size) {
    std::u32string text;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        std::uint32_t value = 0;
        for (std::size_t k = 4; k-- > 0;)
            value = (value << 8) | data[i + k];
        text.push_back(static_cast<char32_t>(value));
    }
    return text;
}

std::u32string_view currentText;

[[noreturn]] void breach(const char *property) {
    std::fprintf(stderr, "\nproperty broken: %s\ntext (%zu code points):", property, currentText.size());
    for (const char32_t c : currentText)
        std::fprintf(stderr, " U+%04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

void require(bool holds, const char *property) {
    if (!holds)
        breach(property);
}

constexpr bool trimmedAway(char32_t c) {
    return c <= 32;
}

void checkTrimAndOutcome(std::u32string_view text, const model::CheckResult &result) {
    std::size_t begin = 0;
    while (begin < text.size() && trimmedAway(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && trimmedAway(text[end - 1]))
        --end;
    require(result.trimmed == text.substr(begin, end - begin),
            "the trim removes exactly the code points up to 32 at both ends");
    require(result.trimmed.empty() ||
                (!trimmedAway(result.trimmed.front()) && !trimmedAway(result.trimmed.back())),
            "a trimmed text neither starts nor ends with a code point up to 32");

    bool binary = true;
    for (const char32_t c : result.trimmed)
        binary = binary && (c == U'0' || c == U'1');
    const model::CodeCheck expected = result.trimmed.size() != model::CombinationLength
                                          ? model::CodeCheck::WrongLength
                                      : binary ? model::CodeCheck::Accepted
                                               : model::CodeCheck::WrongSymbol;
    require(result.outcome == expected, "the length is judged first, then the symbols");

    const model::MessageLines lines = model::messageLines(result.outcome);
    if (result.outcome == model::CodeCheck::Accepted)
        require(lines.first.empty() && lines.second.empty(), "an accepted text has no message");
    else
        require(!lines.first.empty() && lines.second == " Введите комбинацию снова",
                "a rejected text has its two message lines");
}

void checkDerivation(std::u32string_view accepted) {
    require(accepted.size() == 8, "an accepted text is 8 code points long");
    std::string combination;
    for (const char32_t c : accepted) {
        require(c == U'0' || c == U'1', "an accepted text holds only \"0\" and \"1\"");
        combination.push_back(static_cast<char>(c));
    }

    require(model::polarityOf(combination) == (combination[0] == '0' ? model::Polarity::NegativePolarity
                                                                     : model::Polarity::PositivePolarity),
            "symbol 1 gives the polarity");

    const model::SampleDerivation d = model::deriveSample(combination);
    require(d.symbolTexts[0] == combination.substr(0, 1) && d.symbolTexts[1] == combination.substr(1, 3) &&
                d.symbolTexts[2] == combination.substr(4, 4),
            "the symbol texts are symbol 1, symbols 2-4 and symbols 5-8");

    const std::size_t index = static_cast<std::size_t>((combination[1] - '0') * 4 +
                                                       (combination[2] - '0') * 2 + (combination[3] - '0'));
    const model::SegmentRow &row = model::SegmentTable[index];
    require(d.segment.segmentCode == combination.substr(1, 3) && d.segment.segmentCode == row.segmentCode &&
                d.segment.numberText == std::to_string(index) && d.segment.baseText == row.baseText &&
                d.segment.upperText == row.upperText && d.segment.weights == row.weights,
            "symbols 2-4 select the segment row");

    std::int32_t sum = row.base();
    int n = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = combination[4 + i] - '0';
        require(d.s[i] == digit, "s5 to s8 are the digits of symbols 5 to 8");
        sum += digit * row.weights[i];
        n = n * 2 + digit;
    }
    require(d.sampleValue == sum, "the sample value is the base plus the selected weights");

    const std::int32_t lowest = row.base();
    if (index + 1 < model::SegmentTable.size())
        require(d.sampleValue >= lowest && d.sampleValue < model::SegmentTable[index + 1].base(),
                "the sample value lies from its segment's base to below the next base");
    else
        require(d.sampleValue >= lowest && d.sampleValue <= 1984, "segment 7 reaches from 1024 to 1984");
    require(d.sampleValue <= row.upper(),
            "the sample value never passes the upper bound the student is shown");

    require(d.barHeight >= 0 && d.barHeight <= 65, "the bar is at most 65 pixels high");
    require(d.barHeight == n * 70 / 16, "the bar height is (n * 70) div 16");

    const std::string weights = std::to_string(row.weights[0]) + ",  " + std::to_string(row.weights[1]) +
                                ",  " + std::to_string(row.weights[2]) + ",  " +
                                std::to_string(row.weights[3]) + ".";
    require(d.weightsText == weights, "the weights text lists the four weights");
    const std::string total = " = " + std::to_string(d.sampleValue);
    require(d.formulaText.compare(0, 4, row.baseText) == 0 && d.formulaText.size() > total.size() &&
                d.formulaText.compare(d.formulaText.size() - total.size(), total.size(), total) == 0,
            "the formula starts with the base text and ends with the sample value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::u32string text =
        size > 0 && data[0] == 0xFF ? decodeGroups(data + 1, size - 1) : decodeUtf8Leniently(data, size);
    currentText = text;

    const model::CheckResult result = model::checkCombination(text);
    checkTrimAndOutcome(text, result);
    if (result.outcome == model::CodeCheck::Accepted)
        checkDerivation(result.trimmed);

    // No caller derives from a rejected text, but nothing it could be given
    // may do harm.
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    static_cast<void>(model::deriveSample(bytes));
    static_cast<void>(model::polarityOf(bytes));
    return 0;
}
