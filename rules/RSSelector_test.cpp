/*
 * Tests RSSelector: every relation code on a column with a missing value and a near-equal value,
 * the inactive copy, the two goal counts and Dump's format. Sets are compared as printed text,
 * position i as i + 1.
 */
#include "rules/RSSelector.h"

#include <gtest/gtest.h>

#include "tests/support/TestTable.h"

namespace {

std::string Members(const ObjectSet& set) {
    MemoryStream out;
    set.Print(out.Stream());
    return out.Text();
}

TEST(RSSelectorTest, ComputeBlockTestsEveryRelationExactly) {
    TestTable table({{"c", Continuous, false, {}}},
                    {{1.0}, {2.0}, {3.0}, {MissingValue}, {2.0000001}});
    struct Case { int relation; double value; const char* block; };
    // Values are 1, 2, 3, missing and 2.0000001. Equality is exact, so 2.0000001 is not 2 but is
    // above it; code 1 (>) takes the missing example 4 as a number, while AtOrAboveRelation leaves
    // it out, even below a cut as high as 1e6. Codes 9 and -1 hold for nothing.
    const Case cases[] = {
        {0, 2.0, "{2}"},        {1, 2.0, "{3, 4, 5}"},  {2, 2.0, "{1}"},
        {3, 2.0, "{2, 3, 4, 5}"}, {4, 2.0, "{1, 2}"},     {5, 2.0, "{1, 3, 4, 5}"},
        {0, MissingValue, "{4}"}, {9, 2.0, "{}"},        {-1, 2.0, "{}"},
        // The interval codes: "?" (99999.99) lies in no interval.
        {BelowRelation, 2.0, "{1}"},  {AtOrAboveRelation, 2.0, "{2, 3, 5}"},  {UpperEndRelation, 3.0, "{1, 2, 5}"},
        {BelowRelation, 1e6, "{1, 2, 3, 5}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "relation " << c.relation << " value " << c.value);
        RSSelector selector(0, c.value, c.relation, table.exampleCount);
        selector.block.Fill();  // a stale block must be cleared first
        EXPECT_EQ(c.block, Members(selector.ComputeBlock(table.examples.get(), table.exampleCount)));
        EXPECT_EQ(c.block, Members(selector.block));
    }
}

TEST(RSSelectorTest, NewSelectorIsEmptyAndCopyIsInactive) {
    // A count of 10 gives a block of size 10 with no members; the copy keeps the member 4 but not
    // active = 1.
    RSSelector selector(3, 1.5, 0, 10);
    EXPECT_EQ(0, selector.active);
    EXPECT_EQ(10u, selector.block.Size());
    EXPECT_EQ(0u, selector.block.Count());
    selector.block.Add(4);
    selector.active = 1;
    RSSelector copy(selector);
    EXPECT_EQ(0, copy.active);
    EXPECT_EQ(3, copy.attribute);
    EXPECT_EQ(1.5, copy.value);
    EXPECT_EQ(0, copy.relation);
    EXPECT_TRUE(copy.block.IsEqual(selector.block));
}

TEST(RSSelectorTest, GoalOverlapSetsGoalCount) {
    // Block a = 1 is examples 1, 2 and 4. table.Set numbers examples from 1, as the printed
    // overlaps show.
    TestTable table({{"a", Integer, false, {}}}, {{1}, {1}, {2}, {1}});
    RSSelector selector(0, 1, 0, table.exampleCount);
    selector.ComputeBlock(table.examples.get(), table.exampleCount);
    struct Case { ObjectSet goal; const char* overlap; unsigned count; };
    const Case cases[] = {
        {table.Set({1, 3}), "{1}", 1},
        {table.Set({1, 2, 3, 4}), "{1, 2, 4}", 3},
        {table.Set({3}), "{}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlap);
        EXPECT_EQ(c.overlap, Members(selector.GoalOverlap(c.goal)));
        EXPECT_EQ(c.count, selector.goalCount);
        // A stale value shows that UpdateGoalCount recomputes goalCount rather than keeping
        // GoalOverlap's.
        selector.goalCount = 99;
        EXPECT_EQ(c.count, selector.UpdateGoalCount(c.goal));
        EXPECT_EQ(c.count, selector.goalCount);
    }
}

TEST(RSSelectorTest, DumpWritesAttributeAndValue) {
    RSSelector selector(2, 0.25, 0, 1);
    testing::internal::CaptureStdout();
    selector.Dump();
    EXPECT_EQ("2 = 0.25\n", testing::internal::GetCapturedStdout());
}

}  // namespace
