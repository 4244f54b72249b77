#ifndef LEM_RULES_NUMERICCONDITIONS_H
#define LEM_RULES_NUMERICCONDITIONS_H

// What the numeric condition attributes (integer, continuous, numbercoded)
// give the covering, as the configuration key "numeric" chooses: Values, an
// equality condition for every value met (the default); Intervals, the two
// intervals on either side of every cut point between adjacent values met,
// which the covering merges into one interval per attribute and rule.
enum class NumericConditions { Values, Intervals };

// The setting a value of the key names ("values", "intervals"; empty for a
// missing key, which means Values); false for any other text.
bool ParseNumericConditions(const char* text, NumericConditions& numeric);

#endif
