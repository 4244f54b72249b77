#include "cuts/EntropyCuts.h"

#include <gtest/gtest.h>

#include "isf/TExample.h"

namespace {

TEST(EntropyCutsTest, HandComputedColumns) {
    const double M = MissingValue;
    struct Case {
        const char* what;
        std::vector<double> values;
        std::vector<int> classes;
        std::vector<double> cuts;
    };
    const Case cases[] = {
        // Pure sides: gain 1 > (log2 7 + log2 7 - 2) / 8; the pure halves split no further.
        {"separable", {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 1, 1, 1, 1}, {4.5}},
        {"rows in any order", {8, 1, 7, 2, 6, 3, 5, 4}, {1, 0, 1, 0, 1, 0, 1, 0}, {4.5}},
        // Best cut 1.5 (or 3.5) gains 0.311, below the threshold 1.057.
        {"alternating classes", {1, 2, 3, 4}, {0, 1, 0, 1}, {}},
        // 1.5 and 2.5 both leave weighted entropy 0.39: the lower is taken
        // (gain 0.61 > 0.528); the side 2 2 3 3 3 3 gains 0.317 < 0.971.
        {"tie and mixed value", {1, 1, 1, 1, 2, 2, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {1.5}},
        {"constant", {5, 5, 5, 5}, {0, 1, 0, 1}, {}},
        {"missing values left out", {1, M, 2, 3, 4, M, 5, 6, 7, 8}, {0, 1, 0, 0, 0, 0, 1, 1, 1, 1}, {4.5}},
        {"all missing", {M, M}, {0, 1}, {}},
        {"one class", {1, 2, 3}, {0, 0, 0}, {}},
        // Three classes in three blocks: both cuts are kept.
        {"three blocks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, {4.5, 8.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cuts, EntropyCuts(SortedColumn(c.values, c.classes), 3));
    }
}

}  // namespace
