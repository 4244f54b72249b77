#include "rules/IntervalCovering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/PlainCovering.h"
#include "tests/support/TestTable.h"

namespace {

struct Covering {
    std::unique_ptr<RuleSet> rules;
    std::string console;
};

// The two ways of covering with intervals: each fixed case holds for both.
struct Method {
    const char* name;
    RuleSet* (*cover)(const ObjectSet& goal);
};
const Method Methods[] = {
    {"fast",
     [](const ObjectSet& goal) {
         CoveringOptions options;
         options.numeric = NumericConditions::Intervals;
         return LocalCovering(goal, 0, options);
     }},
    {"plain", [](const ObjectSet& goal) { return PlainCovering(goal, NumericConditions::Intervals); }},
};

Covering Cover(const Method& method, const ObjectSet& goal) {
    Covering result;
    testing::internal::CaptureStdout();
    result.rules.reset(method.cover(goal));
    result.console = testing::internal::GetCapturedStdout();
    return result;
}

std::string ActiveRules(const RuleSet& set) {
    std::string text;
    for (const RSRule* rule : set.rules)
        if (rule->active) text += rule->ConditionsText(CurrentDataSet.descriptors) + "\n";
    return text;
}

std::vector<unsigned> Members(const RCompactSet& block) {
    std::vector<unsigned> members;
    block.ForEachMember([&](unsigned e) { members.push_back(e); });
    return members;
}

// A hand-checked table: its goals (one-based example numbers) and, for each,
// the rules shown as found and those left after pruning.
struct Goal {
    std::vector<unsigned> members;
    const char* console;
    const char* kept;  // null: the rules shown
};

void ExpectCoverings(const TestTable& table, const std::vector<Goal>& goals) {
    for (const Goal& g : goals) {
        ObjectSet goal(table.exampleCount);
        for (unsigned m : g.members) goal.Add(m - 1);
        SCOPED_TRACE(testing::Message() << "goal " << testing::PrintToString(g.members));
        for (const Method& method : Methods) {
            SCOPED_TRACE(method.name);
            const Covering covering = Cover(method, goal);
            EXPECT_EQ(g.console, covering.console);
            EXPECT_EQ(g.kept ? g.kept : g.console, ActiveRules(*covering.rules));
            EXPECT_FALSE(covering.rules->incomplete);
        }
    }
}

const double Missing = MissingValue;

// An interval competes with the pairs by overlap, then block, then order,
// the pairs coming first: x (continuous) 1, 2, 3, 4 and c [p, q].
TEST(IntervalCoveringTest, ChoosesIntervalOrPairByOverlapThenBlockThenOrder) {
    const std::vector<TestTable::Column> columns = {
        {"x", Continuous}, {"c", Enlisted, false, {"p", "q"}}, {"d", Enlisted, true, {"yes", "no"}}};
    TestTable table(columns, {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 1, 1}});
    ExpectCoverings(table, {
        // x < 3.5 meets all three, c = p two: the interval wins.
        {{1, 2, 3}, "x = ..3.5\n", nullptr},
        // c = p and x < 2.5 both meet {1, 2} with blocks of two: the pair
        // comes first. x >= 2.5 against c = q likewise.
        {{1, 2}, "c = p\n", nullptr},
        {{3, 4}, "c = q\n", nullptr},
        // x >= 3.5 {4} is smaller than c = q {3, 4}.
        {{4}, "x = 3.5..\n", nullptr},
    });
}

// x 3, 1, 3 and y 3, 1, 2. For {x3}, x >= 2 comes first (overlap 1, block
// {x1, x3}, ahead of y >= 1.5 and y < 2.5 of the same figures); then
// y >= 1.5 holds the whole rule block {x1, x3} and is passed over, and y <
// 2.5 ends the rule. Chosen, y >= 1.5 would have led to the merged y =
// 1.5..2.5 and x dropped.
TEST(IntervalCoveringTest, PassesOverIntervalHoldingTheRuleBlock) {
    TestTable table({{"x", Integer}, {"y", Integer}, {"d", Enlisted, true, {"yes", "no"}}},
                    {{3, 3, 0}, {1, 1, 0}, {3, 2, 1}});
    ExpectCoverings(table, {
        {{1, 2}, "x = ..2\ny = 2.5..\n", nullptr},
        {{3}, "x = 2.. & y = ..2.5\n", nullptr},
    });
}

// x 3, 3, 1, 1 and y 3, 1, 2, 1; the goal {x2, x3}. The path is y < 2.5,
// x < 2 (the earliest of four ties), y >= 1.5 (y < 2.5 and x < 2 hold the
// block {x3, x4}); merged, y = 1.5..2.5 takes the place of y < 2.5, and
// without x < 2 it still lies in the goal, so x goes. Unmerged, y < 2.5
// would have gone first, leaving x = ..2 & y = 1.5.. .
TEST(IntervalCoveringTest, MergesIntervalsOfOneAttributeThenDrops) {
    TestTable table({{"x", Integer}, {"y", Integer}, {"d", Enlisted, true, {"yes", "no"}}},
                    {{3, 3, 0}, {3, 1, 1}, {1, 2, 1}, {1, 1, 0}});
    ExpectCoverings(table, {
        {{2, 3}, "y = 1.5..2.5\nx = 2.. & y = ..1.5\n", nullptr},
        {{1, 4}, "y = 2.5..\nx = ..2 & y = ..1.5\n", nullptr},
    });
    for (const Method& method : Methods) {
        SCOPED_TRACE(method.name);
        const Covering covering = Cover(method, table.Set({2, 3}));
        const RSRule& rule = *covering.rules->rules[0];
        ASSERT_EQ(3u, rule.selectors.size());
        const struct { int attribute; int relation; double value; int active; } entries[] = {
            {1, AtOrAboveRelation, 1.5, 1}, {1, UpperEndRelation, 2.5, 1}, {0, BelowRelation, 2, 0}};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(entries[i].attribute, rule.selectors[i].attribute);
            EXPECT_EQ(entries[i].relation, rule.selectors[i].relation);
            EXPECT_EQ(entries[i].value, rule.selectors[i].value);
            EXPECT_EQ(entries[i].active, rule.selectors[i].active);
        }
        EXPECT_EQ((std::vector<unsigned>{2}), Members(rule.block));
    }
}

// "?" (stored as 99999.99, above every cut) lies in no interval: x >= 1.5
// holds x2 alone. An example with "?" is told by the pair x = ?.
TEST(IntervalCoveringTest, MissingValueLiesInNoInterval) {
    TestTable table({{"x", Integer}, {"y", Enlisted, false, {"a", "b"}}, {"d", Enlisted, true, {"yes", "no"}}},
                    {{1, 0, 0}, {2, 0, 1}, {Missing, 0, 0}, {Missing, 1, 1}});
    ExpectCoverings(table, {
        // y = a first (overlap 2), then x < 1.5 (block {x1}) before x = ?
        // (block {x3, x4}); y = a is then dropped.
        {{1, 3}, "x = ..1.5\nx = ? & y = a\n", nullptr},
        // y = b {x4} and x >= 1.5 {x2} tie; the pair comes first.
        {{2, 4}, "y = b\nx = 1.5..\n", nullptr},
    });
}

// A numeric column of one value met gives pairs, so that an example is still
// told from one with "?" there; a numeric decision gives no condition.
TEST(IntervalCoveringTest, OneValuedColumnsGivePairsAndDecisionsNoConditions) {
    TestTable table({{"z", Continuous}, {"x", Integer}, {"d", Integer, true}},
                    {{5, 1, 1}, {Missing, 1, 2}, {5, 2, 2}, {5, 3, 1}});
    ExpectCoverings(table, {
        // z = 5 (overlap 2), then x >= 2.5 {x4}, z dropped; then x < 1.5
        // {x1, x2} and z = 5.
        {{1, 4}, "x = 2.5..\nx = ..1.5 & z = 5\n", nullptr},
        // x < 2.5 and z = ? {x2}, x dropped; then x >= 1.5, z = 5 (a pair
        // holding the block {x3, x4} is not passed over) and x < 2.5: the
        // merged x = 1.5..2.5 alone lies in the goal.
        {{2, 3}, "z = ?\nx = 1.5..2.5\n", nullptr},
    });
}

}  // namespace
