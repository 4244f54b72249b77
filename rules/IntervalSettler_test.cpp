#include "rules/IntervalSettler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/TestTable.h"

namespace {

// x 1 to n (ranks 0 to n - 1) and c, p everywhere but q at x5. With few
// examples outside the goal the drop counts the conditions they fail, with
// many it walks the smallest block: both find the same rule.
TEST(IntervalSettlerTest, MergesIntervalsOfOneColumnThenDropsRedundantConditions) {
    const unsigned none = IntervalGoal::NoPair;
    const struct {
        unsigned n;
        std::vector<unsigned> goal;  // from 1
        std::vector<IntervalCondition> path;
        const char* text;
        unsigned dropped;
        std::vector<unsigned> block;  // from 0
    } cases[] = {
        // x >= 1.5, c = p, x < 4.5: the intervals merge at the place of the
        // first; c = p then goes.
        {6,
         {2, 3, 4},
         {{true, none, 0, 1, 5}, {false, 0, 0, 0, 0}, {true, none, 0, 0, 3}},
         "x = 1.5..4.5",
         1,
         {1, 2, 3}},
        {30,
         {2, 3, 4},
         {{true, none, 0, 1, 29}, {false, 0, 0, 0, 0}, {true, none, 0, 0, 3}},
         "x = 1.5..4.5",
         1,
         {1, 2, 3}},
        // x >= 2.5 goes, c = q alone holds x5 only; the last condition left
        // stays.
        {6, {5}, {{true, none, 0, 2, 5}, {false, 0, 0, 0, 0}}, "c = q", 1, {4}},
        {30, {5}, {{true, none, 0, 2, 29}, {false, 0, 0, 0, 0}}, "c = q", 1, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " examples, goal " << testing::PrintToString(c.goal));
        std::vector<std::vector<double>> rows;
        for (unsigned i = 1; i <= c.n; ++i) rows.push_back({double(i), i == 5 ? 1.0 : 0.0, 0});
        TestTable table({{"x", Integer}, {"c", Enlisted, false, {"p", "q"}}, {"d", Enlisted, true, {"yes", "no"}}},
                        rows);
        ObjectSet goalSet(table.exampleCount);
        for (unsigned m : c.goal) goalSet.Add(m - 1);
        const IntervalColumns columns(table.Values());
        const IntervalGoal goal(goalSet, columns);
        IntervalSettler settler(goal);
        std::unique_ptr<RSRule> rule(settler.Settle(c.path));
        EXPECT_EQ(c.text, rule->ConditionsText(table.infos.get()));
        unsigned inactive = 0;
        for (const auto& condition : rule->selectors) inactive += !condition.active;
        EXPECT_EQ(c.dropped, inactive);
        std::vector<unsigned> block;
        rule->block.ForEachMember([&](unsigned e) { block.push_back(e); });
        EXPECT_EQ(c.block, block);
    }
}

}  // namespace
