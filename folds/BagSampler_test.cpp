#include "folds/BagSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The draws are written out here, so that a generator that draws otherwise
// on another machine or library fails the test.
TEST(BagSamplerTest, SameSeedFoldAndBagGiveTheSameRowsEverywhere) {
    EXPECT_EQ(std::vector<int>({2, 3, 4, 6, 6, 7, 7, 8, 8, 9}), DrawBag(10, 1, 1, 1));
    EXPECT_EQ(std::vector<int>({0, 1, 1, 2, 3, 5, 7, 7, 7, 7}), DrawBag(10, 1, 1, 2));
    EXPECT_EQ(std::vector<int>({0, 2, 4, 5, 5, 7, 8, 9, 9, 9}), DrawBag(10, 1, 2, 1));
    EXPECT_EQ(std::vector<int>({0, 1, 1, 1, 2, 3, 3, 4, 4, 6}), DrawBag(10, 2, 1, 1));
    EXPECT_EQ(DrawBag(500, 7, 3, 9), DrawBag(500, 7, 3, 9));
}

// Every bag holds as many rows as its training set, each a row of the set,
// some more than once; seed, fold and bag each change the draw.
TEST(BagSamplerTest, BagsAreSamplesWithReplacementOfTheRightSize) {
    for (std::size_t size : {1u, 2u, 7u, 100u, 1000u}) {
        SCOPED_TRACE(size);
        std::set<std::vector<int>> seen;
        for (int fold = 1; fold <= 3; ++fold)
            for (int bag = 1; bag <= 4; ++bag) {
                const std::vector<int> rows = DrawBag(size, 5, fold, bag);
                ASSERT_EQ(size, rows.size());
                EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
                EXPECT_GE(rows.front(), 0);
                EXPECT_LT(rows.back(), static_cast<int>(size));
                if (size >= 100) {
                    // About 63% of the rows are drawn at least once.
                    const std::size_t distinct = std::set<int>(rows.begin(), rows.end()).size();
                    EXPECT_GT(distinct, size / 2);
                    EXPECT_LT(distinct, size * 3 / 4);
                }
                seen.insert(rows);
            }
        if (size >= 100) {
            EXPECT_EQ(12u, seen.size());
        }
    }
    EXPECT_NE(BagSeed(1, 1, 2), BagSeed(1, 2, 1));
    EXPECT_NE(BagSeed(1, 1, 1), BagSeed(2, 1, 1));
}

// The count rounds the fraction up and keeps at least one attribute; a
// decimal fraction that means a whole count does not round above it.
TEST(BagSamplerTest, KeptAttributeCountRoundsTheFractionUp) {
    struct Case {
        double fraction;
        int count, kept;
    } cases[] = {{1, 9, 9},    {0.5, 9, 5}, {0.75, 9, 7}, {0.5, 8, 4},     {0.3, 10, 3}, {0.7, 10, 7},
                 {0.01, 9, 1}, {0.5, 1, 1}, {0.5, 0, 0},  {0.999, 60, 60}, {0.1, 10, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, KeptAttributeCount(c.fraction, c.count)) << c.fraction << " of " << c.count;
}

// A bag's kept attributes are as many as asked, distinct and ascending, the
// same for the same seed, fold and bag (written out, as the rows are), and
// another draw when any of them changes.
TEST(BagSamplerTest, KeptAttributesAreRepeatableBySeedFoldAndBag) {
    EXPECT_EQ(std::vector<int>({0, 1, 3, 5, 7}), DrawKeptAttributes(10, 9, 5, 1, 1, 1));
    EXPECT_EQ(DrawKeptAttributes(100, 9, 5, 3, 2, 7), DrawKeptAttributes(100, 9, 5, 3, 2, 7));
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed : {1u, 2u})
        for (int fold = 1; fold <= 3; ++fold)
            for (int bag = 1; bag <= 4; ++bag) {
                const std::vector<int> kept = DrawKeptAttributes(50, 20, 10, seed, fold, bag);
                ASSERT_EQ(10u, kept.size());
                EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
                EXPECT_EQ(10u, std::set<int>(kept.begin(), kept.end()).size());
                EXPECT_GE(kept.front(), 0);
                EXPECT_LT(kept.back(), 20);
                seen.insert(kept);
            }
    EXPECT_EQ(24u, seen.size());
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3}), DrawKeptAttributes(10, 4, 4, 1, 1, 1));
}

}  // namespace
