#include "model/SampleDerivation.h"

#include <algorithm>
#include <cstddef>

namespace model {

namespace {

constexpr std::string_view MultiplicationDot = "\u22C5";
static_assert(MultiplicationDot == "\xE2\x8B\x85", "narrow string literals must be UTF-8");

// The bar shows how far the sample lies inside its segment, measured against a
// full segment of sixteen steps of the smallest weight.  For segments 1-7 that
// span is the base itself; segment 0 starts at 0, so its upper bound stands in.
// Segment 7 spans only 960, up to 1984, yet is measured against 1024 like the
// others, so every segment's bar rises alike, to at most 65 of 70.
constexpr std::int32_t barDivisor(const SegmentRow &row) {
    return row.base() == 0 ? row.upper() : row.base();
}

constexpr bool segmentTableIsConsistent() {
    for (std::size_t i = 0; i < SegmentTable.size(); ++i) {
        const SegmentRow &row = SegmentTable[i];
        if (row.segmentCode.size() != 3 || row.numberText.size() != 1 || row.baseText.size() != 4 ||
            row.upperText.size() != 4) {
            return false;
        }
        if (barDivisor(row) != 16 * row.weights[3]) {
            return false;
        }
        if (i + 1 < SegmentTable.size() && row.upper() != SegmentTable[i + 1].base()) {
            return false;
        }
    }
    return true;
}
static_assert(segmentTableIsConsistent());

// Symbols are numbered from 1.  A short text reads as padded with '0', so a
// malformed one can never be indexed past its end.
char symbolAt(std::string_view combination, std::size_t number) {
    return number <= combination.size() ? combination[number - 1] : '0';
}

std::string symbols(std::string_view combination, std::size_t first, std::size_t last) {
    return std::string(combination.substr(std::min(first - 1, combination.size()), last - first + 1));
}

} // namespace

SampleDerivation deriveSample(std::string_view combination) {
    SampleDerivation d{};
    d.symbolTexts = {symbols(combination, 1, 1), symbols(combination, 2, 4), symbols(combination, 5, 8)};

    const auto row = std::find_if(SegmentTable.begin(), SegmentTable.end(),
                                  [&](const SegmentRow &r) { return r.segmentCode == d.symbolTexts[1]; });
    d.segment = row != SegmentTable.end() ? *row : SegmentTable.front();

    const std::int32_t base = d.segment.base();
    d.sampleValue = base;
    for (std::size_t i = 0; i < d.s.size(); ++i) {
        d.s[i] = symbolAt(combination, 5 + i) == '1' ? 1 : 0;
        d.sampleValue += d.s[i] * d.segment.weights[i];
    }
    // Integer division truncates exactly as the quotient-first floating
    // computation does: the quotient is n/16, exact in binary.
    d.barHeight = (d.sampleValue - base) * BarScale / barDivisor(d.segment);

    for (std::size_t i = 0; i < d.segment.weights.size(); ++i) {
        d.weightsText += std::to_string(d.segment.weights[i]);
        d.weightsText += i + 1 < d.segment.weights.size() ? ",  " : ".";
    }

    d.formulaText = d.segment.baseText;
    for (std::size_t i = 0; i < d.segment.weights.size(); ++i) {
        d.formulaText += " + ";
        d.formulaText += std::to_string(d.segment.weights[i]);
        d.formulaText += MultiplicationDot;
        d.formulaText += std::to_string(d.s[i]);
    }
    d.formulaText += " = ";
    d.formulaText += std::to_string(d.sampleValue);
    return d;
}

} // namespace model
