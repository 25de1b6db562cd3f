#include "model/CodeCombination.h"

#include <algorithm>
#include <utility>

namespace model {

namespace {

// The message texts are stored as UTF-8 and handed to QString::fromUtf8, so a
// compiler set to another narrow character set must not build this file.
static_assert(std::string_view("К") == "\xD0\x9A", "narrow string literals must be UTF-8");

// Trimming follows the classic Trim of the form library: every character up to
// and including the space goes, whatever lies above it stays.  So a stray tab
// or line break pasted along is forgiven, a no-break space is not.
constexpr bool isTrimmed(char32_t c) {
    return c <= U' ';
}

constexpr bool isBinaryDigit(char32_t c) {
    return c == U'0' || c == U'1';
}

} // namespace

CheckResult checkCombination(std::u32string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1])) {
        --end;
    }
    std::u32string trimmed(text.substr(begin, end - begin));

    // The length is judged first: a short word of letters is reported as too
    // short, not as containing wrong symbols.
    CodeCheck outcome = CodeCheck::Accepted;
    if (trimmed.size() != CombinationLength) {
        outcome = CodeCheck::WrongLength;
    } else if (!std::all_of(trimmed.begin(), trimmed.end(), isBinaryDigit)) {
        outcome = CodeCheck::WrongSymbol;
    }
    return {std::move(trimmed), outcome};
}

MessageLines messageLines(CodeCheck outcome) {
    // The leading spaces and the space before "!" are part of the texts as the
    // message box shows them; keep them when editing.
    switch (outcome) {
    case CodeCheck::WrongLength:
        return {" Кодовая комбинация должна содержать 8 символов !", " Введите комбинацию снова"};
    case CodeCheck::WrongSymbol:
        return {"Кодовая комбинация должна содержать только 0 и 1 !", " Введите комбинацию снова"};
    case CodeCheck::Accepted:
        break;
    }
    return {};
}

Polarity polarityOf(std::string_view combination) {
    return !combination.empty() && combination.front() == '0' ? Polarity::NegativePolarity
                                                              : Polarity::PositivePolarity;
}

} // namespace model
