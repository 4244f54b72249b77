#ifndef LEM_ISF_INTERVALNAME_H
#define LEM_ISF_INTERVALNAME_H

#include <string_view>

#include "util/RXString.h"

// The names of the intervals of a numeric attribute: "..c" (value < c), "c.."
// (value >= c), "c1..c2" (c1 <= value < c2) and ".." (every number). A cut is
// written as the shortest text that reads back to exactly the cut (as
// std::to_chars writes a double without a format: 99.5, 9.899999999999999,
// 1e-05), so a name always stands for exactly its cuts: lem-discretize names
// its intervals so, and lem-classify reads the name of an interval back into
// its bounds to match raw numbers against it.

// The shortest text that reads back to exactly cut, a finite number.
RXString CutText(double cut);

// The name of [low, high): -infinity for low and +infinity for high leave
// that end open.
RXString IntervalName(double low, double high);

// Reads a name of that form back into its bounds, an open end as -infinity
// or +infinity. A bound is a decimal number as a continuous value of a table
// is read (no "inf", "nan" or hexadecimal); the text is split at its first
// "..". False for any other text, bounds then unspecified. low < high is
// not asked for: "5..3" reads, and holds no number.
bool ReadIntervalName(std::string_view text, double& low, double& high);

#endif
