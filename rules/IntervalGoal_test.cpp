#include "rules/IntervalGoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/TestTable.h"

namespace {

const double Missing = MissingValue;

// x (cut column, ranks 0..3 for 1, 2, 3, 4) and c [p, q]; goal x1, x2, x3,
// x5 (from 0: 0, 1, 2, 4).
class IntervalGoalTest : public ::testing::Test {
protected:
    IntervalGoalTest()
        : table({{"x", Continuous}, {"c", Enlisted, false, {"p", "q"}}, {"d", Enlisted, true, {"yes", "no"}}},
                {{2, 1, 0}, {Missing, 0, 0}, {4, 1, 0}, {1, 0, 1}, {2, 0, 0}, {3, 1, 1}}),
          columns(table.Values()),
          goal(table.Set({1, 2, 3, 5}), columns) {}

    std::vector<unsigned> Ranks(const unsigned* counts) const { return {counts, counts + 4}; }

    TestTable table;
    IntervalColumns columns;
    IntervalGoal goal;
};

// The pairs in the order first met, by example of the goal then attribute:
// c = q (x1), x = ? and c = p (x2); their blocks count the whole table.
TEST_F(IntervalGoalTest, ListsPairsInOrderFirstMet) {
    const std::vector<IntervalGoal::Pair>& pairs = goal.Pairs();
    ASSERT_EQ(3u, pairs.size());
    const struct {
        int attribute;
        unsigned blockCount;
        double value;
    } expected[] = {{1, 3, 1}, {0, 1, Missing}, {1, 3, 0}};
    for (unsigned p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(expected[p].attribute, columns.PairColumns()[pairs[p].column].attribute);
        EXPECT_EQ(expected[p].blockCount, pairs[p].blockCount);
        EXPECT_EQ(expected[p].value, pairs[p].value);
        EXPECT_EQ(pairs[p].blockCount, goal.BlockCount({false, p, 0, 0, 0}));
    }
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2, 4}), goal.Members());
    EXPECT_EQ((std::vector<unsigned>{3, 5}), goal.Outside());
}

TEST_F(IntervalGoalTest, ConditionsMatchTheirBlocks) {
    const IntervalCondition conditions[] = {
        {true, IntervalGoal::NoPair, 0, 1, 2},  // 2 <= x <= 3
        {true, IntervalGoal::NoPair, 0, 0, 3},  // every value, not "?"
        {false, 1, 0, 0, 0},                    // x = ?
        {false, 2, 0, 0, 0},                    // c = p
    };
    for (const IntervalCondition& c : conditions) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.pair << " " << c.low << " " << c.high);
        std::vector<unsigned> block, matching;
        goal.ForEachInBlock(c, [&](unsigned e) {
            block.push_back(e);
            return true;
        });
        for (unsigned e = 0; e < 6; ++e)
            if (goal.Matches(e, c)) matching.push_back(e);
        std::sort(block.begin(), block.end());
        EXPECT_EQ(matching, block);
        EXPECT_EQ(block.size(), goal.BlockCount(c));
    }
}

// U's counts lose what a covered example held; G's counts by rank are the
// same whether counted from G's list or as U's less the rest, and LeaveG
// says what is left at the example's rank.
TEST_F(IntervalGoalTest, KeepsCountsOfUAndG) {
    EXPECT_EQ(4u, goal.USize());
    EXPECT_EQ((std::vector<unsigned>{0, 2, 0, 1}), Ranks(goal.URanks(0)));
    EXPECT_EQ(1u, goal.UUnranked(0));
    goal.Cover(1);
    EXPECT_EQ(3u, goal.USize());
    EXPECT_EQ(0u, goal.UUnranked(0));
    goal.BeginG();
    EXPECT_EQ((std::vector<unsigned>{2, 0, 1}), goal.GPairCounts());  // c = q, x = ?, c = p
    EXPECT_EQ((std::vector<unsigned>{0, 2, 0, 1}), Ranks(goal.GRanks(0)));

    const struct {
        std::vector<unsigned> g;
        std::vector<unsigned> ranks;
        std::vector<unsigned> pairCounts;
    } cases[] = {
        {{0, 2, 4}, {0, 2, 0, 1}, {2, 0, 1}},  // all of U
        {{2}, {0, 0, 0, 1}, {1, 0, 0}},
        {{0, 4}, {0, 2, 0, 0}, {1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.g));
        std::vector<unsigned char> inG(6, 0);
        goal.StartG();
        for (unsigned e : c.g) {
            inG[e] = 1;
            goal.AddToG(e);
        }
        goal.CountG(c.g, inG.data(), static_cast<unsigned>(c.g.size()));
        EXPECT_EQ(c.ranks, Ranks(goal.GRanks(0)));
        EXPECT_EQ(c.pairCounts, goal.GPairCounts());
        EXPECT_LE(goal.GLowest(0), goal.GHighest(0));
        for (unsigned r = 0; r < 4; ++r)
            if (c.ranks[r] != 0) {
                EXPECT_TRUE(goal.GLowest(0) <= r && r <= goal.GHighest(0)) << "rank " << r;
            }
    }
    unsigned left = ~0u;
    goal.LeaveG(0, &left);  // G was x1 and x5, both of rank 1
    EXPECT_EQ(1u, left);
    EXPECT_EQ((std::vector<unsigned>{0, 1, 0, 0}), Ranks(goal.GRanks(0)));
    EXPECT_EQ((std::vector<unsigned>{0, 0, 1}), goal.GPairCounts());
}

}  // namespace
