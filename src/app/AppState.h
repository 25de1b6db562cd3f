#pragma once

#include <QString>

#include <cstdint>

// What the windows hand to each other during one run: the student's code
// combination and the admission test's result. Nothing of it is saved.
struct AppState {
    // Empty, or the last combination the entry dialog accepted.
    QString codeCombination;
    // Whether the entry dialog's last "Продолжить" accepted the text.
    bool codeValid = false;
    // Correct answers of every test attempt since the program started.
    std::int32_t testScore = 0;
    // Questions answered since the test window was last shown.
    std::int32_t answeredCount = 0;
    // Sticky: once admitted, admitted for the rest of the run.
    bool admitted = false;
};

// The admission rule: four or more correct answers in all admit the student;
// admission is never taken back. Returns whether the student is admitted.
bool checkAdmission(AppState &state);
