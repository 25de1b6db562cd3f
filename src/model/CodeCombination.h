#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading the code combination a student types in: an eight-symbol word of
// the PCM frame, symbol 1 being the polarity, symbols 2-4 the segment code and
// symbols 5-8 the additional reference signals.
namespace model {

inline constexpr std::size_t CombinationLength = 8;

enum class CodeCheck { Accepted, WrongLength, WrongSymbol };

struct CheckResult {
    std::u32string trimmed;
    CodeCheck outcome;
};

// Takes the edit field's text as code points, so that a letter outside ASCII
// counts as one symbol, the way the student sees it.
CheckResult checkCombination(std::u32string_view text);

// The two lines of the message box for a rejected combination, UTF-8; both
// empty for an accepted one.
struct MessageLines {
    std::string_view first;
    std::string_view second;
};

MessageLines messageLines(CodeCheck outcome);

enum class Polarity { NegativePolarity, PositivePolarity };

// combination: an accepted combination, eight ASCII '0'/'1'.
Polarity polarityOf(std::string_view combination);

} // namespace model
