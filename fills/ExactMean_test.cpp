#include "fills/ExactMean.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

double MeanOf(const std::vector<double>& values) {
    ExactMean mean;
    for (double value : values) mean.Add(value);
    return mean.Mean();
}

std::string Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

// Each mean is the double nearest to the exact mean of the doubles (checked
// with exact fractions); summing in doubles misses several of them.
TEST(ExactMeanTest, MeanIsTheNearestDoubleToTheExactMean) {
    struct Case {
        std::vector<double> values;
        double mean;
    };
    const Case cases[] = {
        {{1.1, 2.2, 3.3}, 2.2},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 0.1},
        // 1.5 times the double of 0.1 lies halfway between two doubles: the even one.
        {{0.1, 0.2}, 0.15000000000000002},
        {{-1.5, 0.5}, -0.5},
        {{1e308, 1e308}, 1e308},        // the sum of doubles would overflow
        {{1e300, -1e300, 1}, 1.0 / 3},  // nor lose the 1
        {{5e-324, 0}, 0},               // half the least subnormal: the even neighbour, 0
        {{5e-324, 5e-324, 0}, 5e-324},
        {{-2.5e-310, -2.5e-310}, -2.5e-310},
        {{7}, 7},
        {{-3, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        EXPECT_EQ(Bits(c.mean), Bits(MeanOf(c.values)));
        std::vector<double> reversed(c.values.rbegin(), c.values.rend());
        EXPECT_EQ(Bits(c.mean), Bits(MeanOf(reversed)));
    }
    EXPECT_EQ(0, ExactMean().Mean());
}

TEST(ExactMeanTest, RoundedMeanTakesHalvesAwayFromZero) {
    struct Case {
        std::vector<double> values;
        double mean;
    };
    const Case cases[] = {
        {{1, 2}, 2},
        {{-1, -2}, -2},
        {{0, -1}, -1},
        {{1, 2, 2}, 2},
        {{2, 3, 3, 3}, 3},
        {{1, 1, 2}, 1},
        {{-1, -1, -2}, -1},
        {{4}, 4},
        {{2147483647, 2147483647, 2147483646}, 2147483647},
        {{-2147483648.0, -2147483647}, -2147483648.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        ExactMean mean;
        for (double value : c.values) mean.Add(value);
        EXPECT_EQ(c.mean, mean.RoundedMean());
        EXPECT_EQ(c.values.size(), mean.Count());
    }
}

}  // namespace
