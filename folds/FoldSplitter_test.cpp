/*
 * Checks that SplitRandom reproduces splitmix64 and keeps Below under its bound, that AssignFolds
 * keeps fold sizes and each class's per-fold counts within one of each other, and that its output
 * is fixed by classes and seed alone.
 */
#include "folds/FoldSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The published first outputs of splitmix64 for seed 1: the same sequence on
// every machine.
TEST(FoldSplitterTest, RandomSequenceIsSplitMix64) {
    SplitRandom random(1);
    EXPECT_EQ(UINT64_C(0x910a2dec89025cc1), random.Next());
    EXPECT_EQ(UINT64_C(0xbeeb8da1658eec67), random.Next());
    EXPECT_EQ(UINT64_C(0xf893a2eefb32555e), random.Next());
    // Bound 1 can only give 0.
    for (std::uint64_t bound : {1u, 2u, 3u, 7u, 1000u}) {
        for (int i = 0; i < 100; ++i) EXPECT_LT(random.Below(bound), bound);
    }
}

TEST(FoldSplitterTest, ClassesSpreadAsEvenlyAsTheirCountsAllow) {
    struct Case {
        std::vector<int> classSizes;
        int folds;
        std::uint64_t seed;
    };
    // The cases include one example per class, a single class, and more folds than examples, where
    // {5, 5} in 10 folds must leave one example in each fold.
    const Case cases[] = {
        {{10, 7, 3}, 3, 1}, {{10, 7, 3}, 5, 2}, {{1, 1, 1, 1}, 4, 3},    {{50}, 10, 4},
        {{9, 1}, 2, 5},     {{5, 5}, 10, 6},    {{100, 37, 2, 1}, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("folds " + std::to_string(c.folds) + ", seed " + std::to_string(c.seed));
        // Classes interleaved, so that file order says nothing about the class.
        std::vector<std::uint64_t> classOf;
        std::vector<int> left = c.classSizes;
        for (bool more = true; more;) {
            more = false;
            for (std::size_t k = 0; k < left.size(); ++k)
                if (left[k] > 0) {
                    // The keys are not the class positions k, so AssignFolds can rely only on
                    // their equality.
                    classOf.push_back(k * 1000 + 17);
                    // The decrement always runs; more stays true while any class has examples
                    // left, so {9, 1} yields 17, 1017, then eight more 17.
                    more = --left[k] > 0 || more;
                }
        }
        const std::vector<int> fold = AssignFolds(classOf, c.folds, c.seed);
        ASSERT_EQ(classOf.size(), fold.size());
        std::map<std::uint64_t, std::vector<int>> perClass;
        std::vector<int> sizes(static_cast<std::size_t>(c.folds), 0);
        for (std::size_t j = 0; j < fold.size(); ++j) {
            ASSERT_GE(fold[j], 0);
            ASSERT_LT(fold[j], c.folds);
            ++sizes[static_cast<std::size_t>(fold[j])];
            auto& counts = perClass[classOf[j]];
            // Resizing lets a fold the class never reaches count as zero in the minimum below.
            counts.resize(static_cast<std::size_t>(c.folds), 0);
            ++counts[static_cast<std::size_t>(fold[j])];
        }
        EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()) - *std::min_element(sizes.begin(), sizes.end()), 1);
        for (const auto& [key, counts] : perClass) {
            SCOPED_TRACE("class " + std::to_string(key));
            EXPECT_LE(*std::max_element(counts.begin(), counts.end()) - *std::min_element(counts.begin(), counts.end()),
                      1);
        }
    }
}

TEST(FoldSplitterTest, SplitDependsOnlyOnClassesAndSeed) {
    const std::vector<std::uint64_t> classOf{0, 0, 0, 0, 0, 1, 1, 1, 2, 2};
    // Pinned: a change here changes every published fold series.
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0, 2, 1, 2, 0, 2, 0}), AssignFolds(classOf, 3, 1));
    EXPECT_EQ(AssignFolds(classOf, 3, 1), AssignFolds(classOf, 3, 1));
    // Seeds 1 and 2 must give different folds for this input.
    EXPECT_NE(AssignFolds(classOf, 3, 1), AssignFolds(classOf, 3, 2));
}

}  // namespace
