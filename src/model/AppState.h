#pragma once

#include <cstdint>
#include <string>

namespace model {

// What the windows hand to each other during one run: the student's code
// combination and the admission test's result. Nothing of it is saved.
struct AppState {
    // Empty, or the last combination the entry dialog accepted: eight ASCII
    // '0' and '1'.
    std::string codeCombination;
    // Whether the entry dialog's last "Продолжить" accepted the text.
    bool codeValid = false;
    // Correct answers of every test attempt since the program started.
    std::int32_t testScore = 0;
    // Questions answered since the test window was last shown.
    std::int32_t answeredCount = 0;
    // Sticky: once admitted, admitted for the rest of the run.
    bool admitted = false;
};

} // namespace model
