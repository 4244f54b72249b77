/*
 * Turns the text of the "numeric" key into a NumericConditions setting; unknown text returns false
 * and leaves numeric unchanged.
 */
#include "rules/NumericConditions.h"

#include <cstring>

bool ParseNumericConditions(const char* text, NumericConditions& numeric) {
    // Empty text stands for a missing key and chooses Values.
    if (std::strcmp(text, "") == 0 || std::strcmp(text, "values") == 0) {
        numeric = NumericConditions::Values;
        return true;
    }
    if (std::strcmp(text, "intervals") == 0) {
        numeric = NumericConditions::Intervals;
        return true;
    }
    return false;
}
