#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How the decoder turns a code combination into a sample value: the segment
// code picks a base reference signal, and symbols 5-8 add the segment's four
// additional reference signals (its weights).
namespace model {

// Reads a decimal number, skipping leading spaces; reading stops at the first
// character that is not a digit.
constexpr std::int32_t readDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    std::int32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

struct SegmentRow {
    std::string_view segmentCode; // symbols 2-4
    std::string_view numberText;  // the segment number, one digit
    std::string_view baseText;    // four characters, right-aligned with spaces
    std::string_view upperText;   // the same
    std::array<std::int32_t, 4> weights;

    constexpr std::int32_t base() const { return readDecimal(baseText); }
    // Segment 0 starts at zero: it has no base reference signal of its own.
    constexpr bool hasBase() const { return base() > 0; }
    constexpr std::int32_t upper() const { return readDecimal(upperText); }
};

// The bounds are kept as the windows print them, aligned in their table
// columns, and read as numbers where arithmetic needs them.
inline constexpr std::array<SegmentRow, 8> SegmentTable{{
    {"000", "0", "   0", "  16", {8, 4, 2, 1}},
    {"001", "1", "  16", "  32", {8, 4, 2, 1}},
    {"010", "2", "  32", "  64", {16, 8, 4, 2}},
    {"011", "3", "  64", " 128", {32, 16, 8, 4}},
    {"100", "4", " 128", " 256", {64, 32, 16, 8}},
    {"101", "5", " 256", " 512", {128, 64, 32, 16}},
    {"110", "6", " 512", "1024", {256, 128, 64, 32}},
    {"111", "7", "1024", "1984", {512, 256, 128, 64}},
}};

// The full scale of the sample's bar: a bar height is a share of it.
inline constexpr std::int32_t BarScale = 70;

struct SampleDerivation {
    std::array<std::string, 3> symbolTexts; // symbol 1; symbols 2-4; symbols 5-8
    SegmentRow segment;
    std::array<std::int32_t, 4> s; // s5, s6, s7, s8: 0 or 1
    std::int32_t sampleValue;
    std::int32_t barHeight;
    std::string weightsText; // "128,  64,  32,  16."
    std::string formulaText; // " 256 + 128⋅1 + 64⋅0 + 32⋅0 + 16⋅0 = 384", UTF-8
};

// combination: an accepted combination, eight ASCII '0'/'1'.  Any other text
// gives a meaningless but harmless result: missing symbols read as 0.
SampleDerivation deriveSample(std::string_view combination);

} // namespace model
