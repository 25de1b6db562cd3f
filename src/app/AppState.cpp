/*
 * Raises admitted at a score of 4 and never clears it.
 */
#include "app/AppState.h"

bool checkAdmission(AppState &state) {
    if (state.testScore > 3)
        state.admitted = true;
    return state.admitted;
}
