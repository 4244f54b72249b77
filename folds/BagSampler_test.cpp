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

}  // namespace
