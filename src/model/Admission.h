#pragma once

#include "model/AppState.h"

#include <array>

// The admission test's rules: how one answer is scored and when the student
// may go on to the laboratory work.
namespace model {

// The test has six questions; their options are numbered 1 to 14 across the
// whole test, first question first.
inline constexpr int QuestionCount = 6;

// The answer key of one question: its options are numbered consecutively,
// first to last, and one of them is right.
struct QuestionKey {
    int first;
    int last;
    int correct;

    constexpr int optionCount() const { return last - first + 1; }
};

inline constexpr std::array<QuestionKey, QuestionCount> AnswerKey{{
    {1, 2, 2},    // "Взвешивающего"
    {3, 4, 4},    // "Нелинейную"
    {5, 7, 5},    // "Одиннадцать"
    {8, 9, 8},    // "Первый"
    {10, 11, 10}, // "Положительную"
    {12, 14, 13}, // "В нулевом"
}};

// What a press of "Готово!" makes of the option chosen in its question.
enum class AnswerVerdict { None, Correct, Wrong };

struct AnswerScore {
    // None when nothing was chosen: the press is ignored.
    AnswerVerdict verdict = AnswerVerdict::None;
    // The sixth question of this showing is answered: the close timer starts.
    bool sixAnswered = false;
};

// The rule for one answer. `question` is 1 to 6; `option` is the number of
// the chosen option (1 to 14), or 0 when none of the question's options is
// chosen. A correct option adds 1 to testScore; a correct or wrong one adds
// 1 to answeredCount. No option, or one that is not among the question's
// own options, gives no verdict and changes nothing.
AnswerScore scoreAnswer(AppState &state, int question, int option);

// The admission rule: four or more correct answers in all admit the student;
// admission is never taken back. Returns whether the student is admitted.
bool checkAdmission(AppState &state);

} // namespace model
