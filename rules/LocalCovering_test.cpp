#include "rules/LocalCovering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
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

// The two ways of covering: each fixed case below holds for both, and the
// random tables check that they agree rule for rule.
struct Method {
    const char* name;
    RuleSet* (*cover)(const ObjectSet& goal, const CoveringOptions& options);
};
const Method Methods[] = {
    {"fast", [](const ObjectSet& goal, const CoveringOptions& options) { return LocalCovering(goal, 0, options); }},
    {"plain", [](const ObjectSet& goal, const CoveringOptions&) { return PlainCovering(goal); }},
};

Covering Cover(const Method& method, const ObjectSet& goal, const CoveringOptions& options = CoveringOptions()) {
    Covering result;
    testing::internal::CaptureStdout();
    result.rules.reset(method.cover(goal, options));
    result.console = testing::internal::GetCapturedStdout();
    return result;
}

// The active rules' conditions in the console's form, one line each.
std::string ActiveRules(const RuleSet& set) {
    testing::internal::CaptureStdout();
    for (const RSRule* rule : set.rules) {
        if (!rule->active) continue;
        rule->PrintConditions(CurrentDataSet().descriptors);
        std::printf("\n");
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// The members of a rule's block.
std::vector<unsigned> Members(const RCompactSet& block) {
    std::vector<unsigned> members;
    block.ForEachMember([&](unsigned e) { members.push_back(e); });
    return members;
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
        for (const Method& method : Methods) {
            SCOPED_TRACE(method.name);
            Covering covering = Cover(method, table.goal);
            EXPECT_EQ(c.console, covering.console);
            EXPECT_EQ(c.console, ActiveRules(*covering.rules));
            EXPECT_FALSE(covering.rules->incomplete);
        }
    }
}

TEST(LocalCoveringTest, DropsConditionMadeRedundantByLaterOne) {
    // a=1 (overlap 3) comes first; then b=2, whose block alone lies in the
    // goal, so a=1 is dropped.
    TwoAttributeTable table({{1, 2, true}, {1, 2, true}, {1, 3, true}, {1, 4, false}});
    for (const Method& method : Methods) {
        SCOPED_TRACE(method.name);
        Covering covering = Cover(method, table.goal);
        EXPECT_EQ("b = 2\nb = 3\n", covering.console);
        ASSERT_EQ(2u, covering.rules->rules.size());
        const RSRule& first = *covering.rules->rules[0];
        ASSERT_EQ(2u, first.selectors.size());
        EXPECT_EQ(0, first.selectors[0].attribute);
        EXPECT_EQ(0, first.selectors[0].active);
        EXPECT_EQ(1, first.selectors[1].attribute);
        EXPECT_EQ(1, first.selectors[1].active);
        EXPECT_TRUE(first.block.IsEqual(table.Set({1, 2})));
    }
}

// Attributes t, w, s over x1..x5 (the goal) and x6, x7 outside it. The first
// rule s=1 covers {x2, x3, x4}; the later rules t=2 & w=2 {x4, x5} and
// t=1 & w=1 {x1, x2, x3} cover it again, so pruning switches it off.
class PruningTable : public TestTable {
public:
    PruningTable()
        : TestTable({{"t", Integer, false, {}},
                     {"w", Integer, false, {}},
                     {"s", Integer, false, {}},
                     {"d", Enlisted, true, {"yes", "no"}}},
                    {{1, 1, 2, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {2, 2, 1, 0}, {2, 2, 2, 0}, {1, 2, 2, 1}, {2, 1, 2, 1}},
                    {0, 1}) {}
};

TEST(LocalCoveringTest, PrunesRuleCoveredByLaterRulesAfterShowingIt) {
    PruningTable table;
    const ObjectSet goal = table.Set({1, 2, 3, 4, 5});
    for (const Method& method : Methods) {
        SCOPED_TRACE(method.name);
        Covering covering = Cover(method, goal);
        EXPECT_EQ("s = 1\nt = 2 & w = 2\nt = 1 & w = 1\n", covering.console);
        ASSERT_EQ(3u, covering.rules->rules.size());
        EXPECT_EQ(0, covering.rules->rules[0]->active);
        EXPECT_EQ("t = 2 & w = 2\nt = 1 & w = 1\n", ActiveRules(*covering.rules));
        EXPECT_TRUE(covering.rules->Covered().IsEqual(goal));
        EXPECT_FALSE(covering.rules->incomplete);
    }
}

TEST(LocalCoveringTest, EmptyGoalGivesNoRules) {
    SmallTable table;
    for (const Method& method : Methods) {
        SCOPED_TRACE(method.name);
        Covering covering = Cover(method, table.Set({}));
        EXPECT_EQ("", covering.console);
        EXPECT_TRUE(covering.rules->rules.empty());
        EXPECT_FALSE(covering.rules->incomplete);
    }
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
         {{0, 0}, {1, 1}},
         {1},
         "",
         ""},
        {"goal splits an atom", aOnly, {{1, 0}, {1, 1}}, {1}, "", ""},
        // x1 is covered first; x2 shares all its values with x3 outside.
        // (The rules kept are never pruned: their union misses the goal.)
        {"rules found before are kept",
         {{"a", Integer, false, {}}, {"b", Integer, false, {}}},
         {{1, 1}, {2, 2}, {2, 2}},
         {1, 2},
         "a = 1\n",
         "a = 1\n"},
        // Two rules, then x8, equal to x6 outside the goal, gets the
        // conditions w=2, t=1 and s=2 before none is left.
        {"rule dropped after several conditions",
         {{"t", Integer, false, {}}, {"w", Integer, false, {}}, {"s", Integer, false, {}}},
         {{1, 1, 2}, {1, 1, 1}, {1, 1, 1}, {2, 2, 1}, {2, 2, 2}, {1, 2, 2}, {2, 1, 2}, {1, 2, 2}},
         {1, 2, 3, 4, 5, 8},
         "t = 1 & w = 1\nw = 2 & t = 2\n",
         "t = 1 & w = 1\nw = 2 & t = 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTable table(c.columns, c.rows);
        ObjectSet goal(table.exampleCount);
        for (unsigned m : c.goal) goal.Add(m - 1);
        for (const Method& method : Methods) {
            SCOPED_TRACE(method.name);
            Covering covering = Cover(method, goal);
            EXPECT_TRUE(covering.rules->incomplete);
            EXPECT_EQ(c.console, covering.console);
            EXPECT_EQ(c.rulesKept, ActiveRules(*covering.rules));
        }
    }
}

// Random tables of few values per attribute, with missing values, omitted
// columns, several concepts and inconsistent rows; goals as the driver passes
// them (lower approximations and boundary classes) and, now and then, goals
// that split atoms, so that coverings also stop short. Some tables are large
// enough for the long-list cases, some have many values per attribute (far
// more candidates than a node has rows), and each goal is covered both with
// the covering's own memory budget and with almost none, so that walked paths
// are let go all the time.
TEST(LocalCoveringTest, MatchesPlainMethodOnRandomTables) {
    std::uint32_t seed = 20000627;
    auto next = [&seed](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const double notANumber = std::nan("");
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const bool large = round % 25 == 24;
        const bool manyValues = round % 25 == 12;
        const int attributes = large        ? 4 + static_cast<int>(next(7))
                               : manyValues ? 2 + static_cast<int>(next(4))
                                            : 1 + static_cast<int>(next(4));
        const int exampleCount = large        ? 250 + static_cast<int>(next(450))
                                 : manyValues ? 150 + static_cast<int>(next(250))
                                              : 1 + static_cast<int>(next(40));
        const unsigned values = large ? 2 : manyValues ? 40 + next(60) : 2 + next(3);
        const unsigned concepts = 1 + next(3);
        std::vector<TestTable::Column> columns;
        for (int k = 0; k < attributes; ++k) columns.push_back({"x", k % 3 == 2 ? Continuous : Integer, false, {}});
        if (next(4) == 0) columns.insert(columns.begin() + next(attributes), {"o", Omit, false, {}});
        columns.push_back({"d", Integer, true, {}});
        std::vector<std::vector<double>> rows;
        for (int e = 0; e < exampleCount; ++e) {
            std::vector<double> row;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const TestTable::Column& column = columns[k];
                // Tables of many values have a column of few values now and
                // then, whose paths hold long lists of candidates.
                const unsigned columnValues = manyValues && k % 2 == 0 ? 2 : values;
                const unsigned r = next(column.decision ? concepts : columnValues + 1);
                double v = column.decision || r < columnValues ? r : MissingValue;
                if (column.kind == Continuous && r == 0 && next(8) == 0) v = notANumber;
                row.push_back(v);
            }
            // Repeated rows make atoms of several examples.
            if (e > 0 && next(4) == 0) {
                row = rows[next(e)];
                row.back() = next(concepts);
            }
            rows.push_back(row);
        }
        TestTable table(columns, rows);

        // Atoms over the condition columns, then the goals.
        std::map<std::vector<double>, std::vector<int>> atoms;
        for (int e = 0; e < exampleCount; ++e) {
            std::vector<double> key;
            for (std::size_t k = 0; k + 1 < columns.size(); ++k)
                if (columns[k].kind != Omit) key.push_back(rows[e][k]);
            atoms[key].push_back(e);
        }
        std::map<std::vector<bool>, std::vector<bool>> goalsByConcepts;
        for (const auto& atom : atoms) {
            std::vector<bool> meets(concepts, false);
            for (int e : atom.second) meets[static_cast<unsigned>(rows[e].back())] = true;
            std::vector<bool>& goal = goalsByConcepts[meets];
            goal.resize(exampleCount, false);
            for (int e : atom.second) goal[e] = true;
        }
        std::vector<std::vector<bool>> goals;
        for (const auto& entry : goalsByConcepts) goals.push_back(entry.second);
        if (next(5) == 0) {
            std::vector<bool> any(exampleCount, false);
            for (int e = 0; e < exampleCount; ++e) any[e] = next(2) == 0;
            goals.push_back(any);
        }

        for (const std::vector<bool>& goalFlags : goals) {
            ObjectSet goal(exampleCount);
            for (int e = 0; e < exampleCount; ++e)
                if (goalFlags[e]) goal.Add(e);
            const Covering plain = Cover(Methods[1], goal);
            const std::vector<RSRule*>& expectedRules = plain.rules->rules;
            // No memory for kept paths, or little: every rule lets all of
            // them go, or only those not walked lately.
            const std::size_t small = round % 2 ? 1 : 4096;
            for (std::size_t budget : {std::size_t(0), small}) {
                SCOPED_TRACE(testing::Message() << "memory for paths " << budget);
                CoveringOptions options;
                options.cacheBudget = budget;
                Covering covering = Cover(Methods[0], goal, options);
                ASSERT_EQ(plain.console, covering.console);
                EXPECT_EQ(plain.rules->incomplete, covering.rules->incomplete);
                ASSERT_EQ(expectedRules.size(), covering.rules->rules.size());
                for (std::size_t r = 0; r < expectedRules.size(); ++r) {
                    const RSRule& expected = *expectedRules[r];
                    const RSRule& rule = *covering.rules->rules[r];
                    EXPECT_EQ(expected.active, rule.active) << "rule " << r;
                    ASSERT_EQ(expected.selectors.size(), rule.selectors.size()) << "rule " << r;
                    for (std::size_t i = 0; i < rule.selectors.size(); ++i) {
                        EXPECT_EQ(expected.selectors[i].attribute, rule.selectors[i].attribute);
                        EXPECT_EQ(expected.selectors[i].value, rule.selectors[i].value);
                        EXPECT_EQ(expected.selectors[i].active, rule.selectors[i].active);
                    }
                    EXPECT_EQ(Members(expected.block), Members(rule.block)) << "rule " << r;
                }
            }
        }
    }
}

}  // namespace
