/*
 * Scores answers against AnswerKey, counting in the caller's AppState, and decides admission from
 * the testScore gathered there.
 */
#include "model/Admission.h"

#include <cstddef>

namespace model {

AnswerScore scoreAnswer(AppState &state, int question, int option) {
    if (question < 1 || question > QuestionCount)
        return {};
    const QuestionKey &key = AnswerKey[static_cast<std::size_t>(question - 1)];
    // Question 3 takes options 5 to 7: 6 is wrong but counted, 8 changes nothing.
    if (option < key.first || option > key.last)
        return {};
    const bool correct = option == key.correct;
    if (correct)
        ++state.testScore;
    ++state.answeredCount;
    return {correct ? AnswerVerdict::Correct : AnswerVerdict::Wrong, state.answeredCount == QuestionCount};
}

bool checkAdmission(AppState &state) {
    if (state.testScore > 3)
        state.admitted = true;
    return state.admitted;
}

} // namespace model
