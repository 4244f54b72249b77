#ifndef LEM_TESTS_STUDYTABLES_H
#define LEM_TESTS_STUDYTABLES_H

// Small tables that the tests of the companion programs share.

#include <string>

// Twelve patients with a list, an integer and a continuous attribute and a
// missing value, so the folds carry every kind of row text.
inline const char* const FluTable =
    "! twelve patients\n"
    "**ATTRIBUTES\n"
    "temperature: [normal, high, very_high]\n"
    "headache: [yes, no]\n"
    "age: (integer)\n"
    "weight: (continuous)\n"
    "flu: [yes, no]\n"
    "decision: flu\n"
    "**EXAMPLES\n"
    "high yes 30 70.5 yes\nhigh yes 41 80.25 yes\nhigh yes 52 ? yes\nhigh yes 30 65.1 yes\n"
    "high yes 25 90 yes\nhigh yes 33 71.3 no\nnormal no 19 60 no\nnormal no 61 59.9 no\n"
    "normal no 45 88.8 no\nvery_high no 38 77 yes\nvery_high no 29 66.6 no\nnormal yes 50 1e-5 yes\n"
    "**END\n";

// What lem-folds says once on standard error when a table's numeric
// attributes (two, as in both tables here) go to lem value by value.
inline std::string NumericValuesNote(const std::string& table) {
    return "lem-folds: warning: " + table +
           ": 2 numeric attributes are used value by value (one condition per value met); --discretize METHOD cuts "
           "the numbers into intervals learned on each training set, --intervals lets lem choose intervals\n";
}

// Fifteen rows with "?" in a continuous, an integer and a list attribute, an
// attribute with one value (in row 2) and one without any.
inline const char* const GappedTable =
    "**ATTRIBUTES\nx: (continuous)\nn: (integer)\nw: [p, q, r]\nz: [u, v]\ne: [u]\nc: [a, b]\ndecision: c\n"
    "**EXAMPLES\n"
    "-1000 3 p ? ? a\n1 ? p u ? a\n2 3 ? ? ? a\n3 5 q ? ? a\n? 4 p ? ? a\n5 3 ? ? ? a\n6 5 r ? ? a\n"
    "7 4 q ? ? b\n8 ? q ? ? b\n9 5 ? ? ? b\n10 4 r ? ? b\n11 3 q ? ? b\n? 5 ? ? ? b\n1000 4 q ? ? b\n"
    "? 3 r ? ? b\n**END\n";

#endif
