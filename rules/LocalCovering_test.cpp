#include "rules/LocalCovering.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/TestTable.h"

namespace {

struct Covering {
    std::unique_ptr<RuleSet> rules;
    std::string console;
};

Covering Cover(const ObjectSet& goal) {
    Covering result;
    testing::internal::CaptureStdout();
    result.rules.reset(LocalCovering(goal, 0));
    result.console = testing::internal::GetCapturedStdout();
    return result;
}

// The active rules' conditions in the console's form, one line each.
std::string ActiveRules(const RuleSet& set) {
    testing::internal::CaptureStdout();
    for (const RSRule* rule : set.rules) {
        if (!rule->active) continue;
        rule->PrintConditions(CurrentDataSet.descriptors);
        std::printf("\n");
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Tables of two integer attributes a and b; the goal is the rows marked in it.
struct Row {
    double a;
    double b;
    bool inGoal;
};

class TwoAttributeTable : public TestTable {
public:
    explicit TwoAttributeTable(const std::vector<Row>& rows)
        : TestTable({{"a", Integer, false, {}}, {"b", Integer, false, {}}, {"d", Enlisted, true, {"yes", "no"}}},
                    Rows(rows), {0, 1}),
          goal(static_cast<unsigned>(rows.size())) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].inGoal) goal.Add(static_cast<unsigned>(i));
    }
    ObjectSet goal;

private:
    static std::vector<std::vector<double>> Rows(const std::vector<Row>& rows) {
        std::vector<std::vector<double>> values;
        for (const Row& r : rows) values.push_back({r.a, r.b, r.inGoal ? 0.0 : 1.0});
        return values;
    }
};

TEST(LocalCoveringTest, ChoosesLargestOverlapThenSmallerBlockThenEarlierCandidate) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* console;
    };
    const Case cases[] = {
        // Candidates a=1 {x1, x2}, b=1 {x1, x3}, b=2 {x2}: a=1 overlaps most.
        {"two examples, one rule", {{1, 1, true}, {1, 2, true}, {2, 1, false}}, "a = 1\n"},
        // a=1 overlaps two examples but its block is larger than b=5's.
        {"smaller block wins though later", {{1, 5, true}, {1, 5, true}, {1, 6, false}}, "b = 5\n"},
        {"earlier candidate wins a full tie", {{1, 7, true}, {1, 7, true}, {2, 8, false}}, "a = 1\n"},
        // Overlaps of one throughout: b=5 (found at x1) beats a=2 (found at
        // x2) on a tie, as candidates come example by example; a=1 has the
        // larger block.
        {"candidates ordered by example first",
         {{1, 5, true}, {2, 6, true}, {1, 6, false}, {2, 5, false}, {1, 7, false}},
         "b = 5 & a = 1\na = 2 & b = 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoAttributeTable table(c.rows);
        Covering covering = Cover(table.goal);
        EXPECT_EQ(c.console, covering.console);
        EXPECT_EQ(c.console, ActiveRules(*covering.rules));
        EXPECT_FALSE(covering.rules->incomplete);
    }
}

TEST(LocalCoveringTest, DropsConditionMadeRedundantByLaterOne) {
    // a=1 (overlap 3) comes first; then b=2, whose block alone lies in the
    // goal, so a=1 is dropped.
    TwoAttributeTable table({{1, 2, true}, {1, 2, true}, {1, 3, true}, {1, 4, false}});
    Covering covering = Cover(table.goal);
    EXPECT_EQ("b = 2\nb = 3\n", covering.console);
    ASSERT_EQ(2u, covering.rules->rules.size());
    const RSRule& first = *covering.rules->rules[0];
    ASSERT_EQ(2u, first.selectors.size());
    EXPECT_EQ(0, first.selectors[0]->attribute);
    EXPECT_EQ(0, first.selectors[0]->active);
    EXPECT_EQ(1, first.selectors[1]->attribute);
    EXPECT_EQ(1, first.selectors[1]->active);
    EXPECT_TRUE(first.block.IsEqual(table.Set({1, 2})));
}

// Attributes t, w, s over x1..x5 (the goal) and x6, x7 outside it. The first
// rule s=1 covers {x2, x3, x4}; the later rules t=2 & w=2 {x4, x5} and
// t=1 & w=1 {x1, x2, x3} cover it again, so pruning switches it off.
class PruningTable : public TestTable {
public:
    PruningTable()
        : TestTable({{"t", Integer, false, {}}, {"w", Integer, false, {}}, {"s", Integer, false, {}},
                     {"d", Enlisted, true, {"yes", "no"}}},
                    {{1, 1, 2, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}, {2, 2, 2, 0}, {1, 2, 2, 1},
                     {2, 1, 2, 1}},
                    {0, 1}) {}
};

TEST(LocalCoveringTest, PrunesRuleCoveredByLaterRulesAfterShowingIt) {
    PruningTable table;
    const ObjectSet goal = table.Set({1, 2, 3, 4, 5});
    Covering covering = Cover(goal);
    EXPECT_EQ("s = 1\nt = 2 & w = 2\nt = 1 & w = 1\n", covering.console);
    ASSERT_EQ(3u, covering.rules->rules.size());
    EXPECT_EQ(0, covering.rules->rules[0]->active);
    EXPECT_EQ("t = 2 & w = 2\nt = 1 & w = 1\n", ActiveRules(*covering.rules));
    EXPECT_TRUE(covering.rules->Covered().IsEqual(goal));
    EXPECT_FALSE(covering.rules->incomplete);
}

TEST(LocalCoveringTest, EmptyGoalGivesNoRules) {
    SmallTable table;
    Covering covering = Cover(table.Set({}));
    EXPECT_EQ("", covering.console);
    EXPECT_TRUE(covering.rules->rules.empty());
    EXPECT_FALSE(covering.rules->incomplete);
}

TEST(LocalCoveringTest, StopsWhenNoConditionIsLeft) {
    struct Case {
        const char* name;
        std::vector<TestTable::Column> columns;
        std::vector<std::vector<double>> rows;
        std::vector<unsigned> goal;
        const char* console;
        const char* rulesKept;
    };
    const std::vector<TestTable::Column> aOnly = {{"a", Integer, false, {}}, {"d", Integer, true, {}}};
    const Case cases[] = {
        {"every attribute omitted or a decision",
         {{"o", Omit, false, {}}, {"d", Enlisted, true, {"yes", "no"}}},
         {{0, 0}, {1, 1}}, {1}, "", ""},
        {"goal splits an atom", aOnly, {{1, 0}, {1, 1}}, {1}, "", ""},
        // x1 is covered first; x2 shares all its values with x3 outside.
        // (The rules kept are never pruned: their union misses the goal.)
        {"rules found before are kept", {{"a", Integer, false, {}}, {"b", Integer, false, {}}},
         {{1, 1}, {2, 2}, {2, 2}}, {1, 2}, "a = 1\n", "a = 1\n"},
        // Two rules, then x8, equal to x6 outside the goal, gets the
        // conditions w=2, t=1 and s=2 before none is left.
        {"rule dropped after several conditions",
         {{"t", Integer, false, {}}, {"w", Integer, false, {}}, {"s", Integer, false, {}}},
         {{1, 1, 2}, {1, 1, 1}, {1, 1, 1}, {2, 2, 1}, {2, 2, 2}, {1, 2, 2}, {2, 1, 2}, {1, 2, 2}},
         {1, 2, 3, 4, 5, 8}, "t = 1 & w = 1\nw = 2 & t = 2\n", "t = 1 & w = 1\nw = 2 & t = 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTable table(c.columns, c.rows);
        ObjectSet goal(table.exampleCount);
        for (unsigned m : c.goal) goal.Add(m - 1);
        Covering covering = Cover(goal);
        EXPECT_TRUE(covering.rules->incomplete);
        EXPECT_EQ(c.console, covering.console);
        EXPECT_EQ(c.rulesKept, ActiveRules(*covering.rules));
    }
}

}  // namespace
