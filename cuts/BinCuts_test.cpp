#include "cuts/BinCuts.h"

#include <gtest/gtest.h>

#include "isf/TExample.h"

namespace {

const double M = MissingValue;

struct Case {
    const char* what;
    std::vector<double> values;
    int bins;
    std::vector<double> cuts;
};

TEST(BinCutsTest, FrequencyHandComputed) {
    const Case cases[] = {
        // Targets 3.33 and 6.67 values from the bottom.
        {"no ties", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 3, {3.5, 7.5}},
        // Six 1s: the first cut can only follow them; the next boundary serves the second.
        {"ties", {1, 1, 1, 1, 1, 1, 2, 3}, 4, {1.5, 2.5}},
        // Boundaries after 1 and 3 values are equally near the target 2.
        {"equally near", {1, 2, 2, 3}, 2, {1.5}},
        {"fewer values than bins", {1, 2}, 5, {1.5}},
        {"constant", {4, 4, 4}, 3, {}},
        {"one bin", {1, 2, 3}, 1, {}},
        {"missing values left out", {1, M, 2, M, 3, 4}, 2, {2.5}},
        {"empty", {M}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cuts, FrequencyCuts(SortedColumn(c.values, {}), c.bins));
    }
}

TEST(BinCutsTest, WidthHandComputed) {
    const Case cases[] = {
        // Interval starts 2, 4, 6, 8: a value on a start belongs above it.
        {"evenly spread", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, {1.5, 3.5, 5.5, 7.5}},
        {"starts between values", {1, 2, 3, 4, 5, 6, 7}, 3, {2.5, 4.5}},
        // Starts 2, 4, 6, 8 all fall between 1 and 10: one cut, the empty intervals vanish.
        {"gap", {0, 1, 10}, 5, {5.5}},
        {"constant", {4, 4, 4}, 3, {}},
        {"missing values left out", {0, M, 10}, 2, {5}},
        {"empty", {}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.cuts, WidthCuts(SortedColumn(c.values, {}), c.bins));
    }
}

// Near the largest doubles the width and its multiples overflow; the starts
// -0.8e308, 0 and 0.8e308 still part the values.
TEST(BinCutsTest, WidthNearTheLargestDoubles) {
    const std::vector<double> values{-1.6e308, -1e308, -0.5e308, 0.5e308, 1e308, 1.6e308};
    const std::vector<double> cuts = WidthCuts(SortedColumn(values, {}), 4);
    ASSERT_EQ(3u, cuts.size());
    EXPECT_TRUE(cuts[0] > -1e308 && cuts[0] <= -0.5e308);
    EXPECT_TRUE(cuts[1] > -0.5e308 && cuts[1] <= 0.5e308);
    EXPECT_TRUE(cuts[2] > 0.5e308 && cuts[2] <= 1e308);
}

}  // namespace
