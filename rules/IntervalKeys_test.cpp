#include "rules/IntervalKeys.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestTable.h"

namespace {

constexpr unsigned NoCode = IntervalColumns::NoCode;

// x 1 to 6 (ranks 0 to 5) and y 1, 1, 1, 1, 1, 2 (ranks 0 and 1); the goal
// x2, x3, x4 (from 0: 1, 2, 3), G after a first condition whose block is
// every example unless a test narrows it.
class IntervalKeysTest : public ::testing::Test {
protected:
    IntervalKeysTest()
        : table({{"x", Continuous}, {"y", Continuous}, {"d", Enlisted, true, {"yes", "no"}}},
                {{1, 1, 1}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 1}, {6, 2, 1}}),
          columns(table.Values()),
          goal(table.Set({2, 3, 4}), columns),
          keys(goal),
          inBlock(6, 1),
          walks(2, ColumnWalk{0, 6, false}) {
        const std::vector<unsigned> g = {1, 2, 3};
        std::vector<unsigned char> inG(6, 0);
        goal.StartG();
        for (unsigned e : g) {
            inG[e] = 1;
            goal.AddToG(e);
        }
        goal.CountG(g, inG.data(), 3);
        for (unsigned k = 0; k < 2; ++k) {
            keys.At(k).unranked = keys.At(k).blockUnranked = 0;
            keys.Find(k, goal.GRanks(k), goal.GLowest(k), goal.GHighest(k));
        }
        keys.MarkAllStale();
    }

    IntervalKeys::Best Choose(unsigned gSize) { return keys.Choose(gSize, {inBlock.data(), walks.data(), false}); }
    void LeaveG(unsigned e) {
        unsigned left[2];
        goal.LeaveG(e, left);
        keys.Left(columns.CutCodes(e), left);
    }

    TestTable table;
    IntervalColumns columns;
    IntervalGoal goal;
    IntervalKeys keys;
    std::vector<unsigned char> inBlock;
    std::vector<ColumnWalk> walks;
};

// G's ranks at each end, the next ones inward, and the blocks of the
// intervals from them outward.
TEST_F(IntervalKeysTest, FindsExtremesAndTheirBlocks) {
    const struct {
        unsigned k;
        IntervalKeys::Side side;
        unsigned rank, next, block, nextBlock;
    } cases[] = {
        {0, IntervalKeys::Low, 1, 2, 5, 4},
        {0, IntervalKeys::High, 3, 2, 4, 3},
        {1, IntervalKeys::Low, 0, NoCode, 6, 0},
        {1, IntervalKeys::High, 0, NoCode, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.k << " side " << c.side);
        const IntervalKeys::End& end = keys.At(c.k).end[c.side];
        EXPECT_EQ(c.rank, end.rank);
        EXPECT_EQ(c.next, end.next);
        EXPECT_EQ(c.block, end.block);
        EXPECT_EQ(c.nextBlock, end.nextBlock);
        EXPECT_FALSE(end.held);
    }
}

// The best interval of all columns: x <= rank 3 (block 4) beats y's (block
// 5); once x4 leaves G, x's highest rank moves to 2 and so does the key.
TEST_F(IntervalKeysTest, ChoosesSmallestBlockHoldingGAndFollowsExamplesLeavingG) {
    IntervalKeys::Best best = Choose(3);
    EXPECT_EQ(3u, best.overlap);
    EXPECT_EQ(4u, best.blockCount);
    EXPECT_TRUE(best.condition.interval);
    EXPECT_EQ(0u, best.condition.cut);
    EXPECT_EQ(0u, best.condition.low);
    EXPECT_EQ(3u, best.condition.high);
    LeaveG(3);
    EXPECT_EQ(2u, keys.At(0).end[IntervalKeys::High].rank);
    EXPECT_EQ(1u, keys.At(0).end[IntervalKeys::High].next);
    best = Choose(2);
    EXPECT_EQ(2u, best.overlap);
    EXPECT_EQ(3u, best.blockCount);
    EXPECT_EQ(0u, best.condition.low);
    EXPECT_EQ(2u, best.condition.high);
}

// With the block narrowed to G, every interval that holds all of G holds
// the block and cannot narrow the rule: x offers its next best, x <= rank 2,
// which misses x4; y offers nothing.
TEST_F(IntervalKeysTest, PassesOverIntervalsHoldingTheBlock) {
    for (unsigned e : {0u, 4u, 5u}) inBlock[e] = 0;
    const IntervalKeys::Best best = Choose(3);
    EXPECT_EQ(2u, best.overlap);
    EXPECT_EQ(3u, best.blockCount);
    EXPECT_EQ(0u, best.condition.cut);
    EXPECT_EQ(0u, best.condition.low);
    EXPECT_EQ(2u, best.condition.high);
    EXPECT_TRUE(keys.At(0).end[IntervalKeys::Low].held);
    EXPECT_TRUE(keys.At(0).end[IntervalKeys::High].held);
    EXPECT_TRUE(keys.At(1).end[IntervalKeys::High].held);
}

}  // namespace
