#include "cuts/DiscernibilityCuts.h"

#include <gtest/gtest.h>

#include "isf/TExample.h"

namespace {

const double M = MissingValue;
using Cuts = std::vector<std::vector<double>>;

TEST(DiscernibilityCutsTest, HandComputedTables) {
    struct Case {
        const char* what;
        Cuts columns;
        std::vector<int> classes;
        Cuts cuts;
    };
    const Case cases[] = {
        // x 2.5 separates all six pairs of a and b at once; y 7 only four.
        {"one cut does it", {{1, 2, 3, 4, 5}, {5, 5, 9, 9, 5}}, {0, 0, 1, 1, 1}, {{2.5}, {}}},
        // Pairs (0,2), (0,3), (1,2); (1,3) no column can separate. x 2 and y 7
        // separate two pairs each: the earlier column wins, then y 7 takes (1,2).
        {"missing values and ties", {{1, M, 3, 3}, {5, 5, 9, 5}}, {0, 0, 1, 1}, {{2}, {7}}},
        // a b a b along x: every boundary is needed.
        {"alternating", {{1, 2, 3, 4}}, {0, 1, 0, 1}, {{1.5, 2.5, 3.5}}},
        {"constant", {{3, 3, 3}}, {0, 1, 0}, {{}}},
        {"one class", {{1, 2, 3}}, {0, 0, 0}, {{}}},
        // Either column separates the one pair: the earlier is taken.
        {"tie between columns", {{1, 2}, {5, 9}}, {0, 1}, {{1.5}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cuts, DiscernibilityCuts(c.columns, c.classes));
    }
}

}  // namespace
