#include "classify/IntervalIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The keys the index gives for value, in the order given.
std::vector<std::uint32_t> KeysOf(const IntervalIndex& index, double value) {
    std::vector<std::uint32_t> keys;
    index.ForEachKeyOf(value, [&](std::uint32_t key) { keys.push_back(key); });
    return keys;
}

// A number lies in [low, high): on a bound it belongs to the interval above;
// open ends, nested, equal and adjacent intervals alike.
TEST(IntervalIndexTest, FindsTheIntervalsHoldingANumber) {
    IntervalIndex index;
    index.Build({{-Infinity, 1, 0}, {1, 2, 1}, {0.5, 3, 2}, {1, 2, 3}, {2, Infinity, 4}, {-Infinity, Infinity, 5}});
    struct Case {
        double value;
        std::vector<std::uint32_t> keys;
    };
    const Case cases[] = {
        {-1e308, {0, 5}},  {0.5, {0, 2, 5}},    {std::nextafter(1.0, 0.0), {0, 2, 5}},
        {1, {1, 2, 3, 5}}, {1.5, {1, 2, 3, 5}}, {2, {2, 4, 5}},
        {3, {4, 5}},       {1e308, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::uint32_t> keys = KeysOf(index, c.value);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(c.keys, keys);
    }
    EXPECT_TRUE(KeysOf(IntervalIndex(), 1).empty());
}

// Many random intervals against trying each: every number at, just below and
// just above every bound.
TEST(IntervalIndexTest, AgreesWithTryingEachInterval) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> bound(-20, 20);
    std::vector<IntervalIndex::Interval> intervals;
    for (std::uint32_t key = 0; key < 300; ++key) {
        double low = bound(random) / 4.0, high = bound(random) / 4.0;
        if (low > high) std::swap(low, high);
        if (low == high) high += 0.25;
        if (key % 17 == 0) low = -Infinity;
        if (key % 23 == 0) high = Infinity;
        intervals.push_back({low, high, key});
    }
    IntervalIndex index;
    index.Build(intervals);
    for (int b = -22; b <= 22; ++b)
        for (double value : {std::nextafter(b / 4.0, -Infinity), b / 4.0, std::nextafter(b / 4.0, Infinity)}) {
            std::vector<std::uint32_t> expected;
            for (const IntervalIndex::Interval& interval : intervals)
                if (interval.low <= value && value < interval.high) expected.push_back(interval.key);
            std::vector<std::uint32_t> keys = KeysOf(index, value);
            std::sort(keys.begin(), keys.end());
            ASSERT_EQ(expected, keys) << value;
        }
}

}  // namespace
