#include "rules/IntervalCovering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/IntervalColumns.h"
#include "rules/LocalCovering.h"
#include "rules/PlainCovering.h"
#include "tests/support/TestTable.h"

namespace {

struct Covering {
    std::unique_ptr<RuleSet> rules;
    std::string console;
};

// The two ways of covering with intervals: each fixed case holds for both,
// and the random tables check that they agree rule for rule.
struct Method {
    const char* name;
    RuleSet* (*cover)(const ObjectSet& goal);
};
const Method Methods[] = {
    {"fast", [](const ObjectSet& goal) { return IntervalCovering(goal); }},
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
        if (rule->active) text += rule->ConditionsText(CurrentDataSet().descriptors) + "\n";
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
        const struct {
            int attribute;
            int relation;
            double value;
            int active;
        } entries[] = {{1, AtOrAboveRelation, 1.5, 1}, {1, UpperEndRelation, 2.5, 1}, {0, BelowRelation, 2, 0}};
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

// A rule's block is what its conditions match; with the rules of a goal's
// covering, everything a checker of rule sets asks for.
void ExpectRuleSetProperties(const RuleSet& set, const ObjectSet& goal, const TestTable& table) {
    const unsigned n = static_cast<unsigned>(table.exampleCount);
    ObjectSet covered(n);
    for (std::size_t r = 0; r < set.rules.size(); ++r) {
        const RSRule& rule = *set.rules[r];
        SCOPED_TRACE(testing::Message() << "rule " << r << ": " << rule.ConditionsText(table.infos.get()));
        RSRule probe(table.exampleCount);
        probe.selectors = rule.selectors;
        EXPECT_EQ(Members(probe.Block(table.examples.get(), table.exampleCount)), Members(rule.block));
        EXPECT_TRUE(probe.BlockIsSubsetOf(goal, table.examples.get(), table.exampleCount));
        // No condition can go: without any one, the block leaves the goal.
        for (std::size_t i = 0; i < probe.selectors.size(); ++i) {
            RuleCondition& condition = probe.selectors[i];
            if (!condition.active || condition.relation == UpperEndRelation) continue;
            const bool pair = i + 1 < probe.selectors.size() && probe.selectors[i + 1].relation == UpperEndRelation;
            condition.active = 0;
            if (pair) probe.selectors[i + 1].active = 0;
            EXPECT_FALSE(probe.BlockIsSubsetOf(goal, table.examples.get(), table.exampleCount)) << "condition " << i;
            condition.active = 1;
            if (pair) probe.selectors[i + 1].active = 1;
        }
        if (rule.active) rule.block.ForEachMember([&](unsigned e) { covered.Add(e); });
    }
    EXPECT_TRUE(covered.IsEqual(goal));
    // No rule can go: each covers an example no other active rule does.
    for (const RSRule* rule : set.rules) {
        if (!rule->active) continue;
        ObjectSet others(n);
        for (const RSRule* other : set.rules)
            if (other != rule && other->active) other->block.ForEachMember([&](unsigned e) { others.Add(e); });
        EXPECT_FALSE(others.IsEqual(goal)) << rule->ConditionsText(table.infos.get());
    }
}

// The cuts of a column: the middles of adjacent values met.
std::vector<double> Cuts(const std::vector<std::vector<double>>& rows, std::size_t k) {
    std::vector<double> met;
    for (const std::vector<double>& row : rows)
        if (row[k] != MissingValue) met.push_back(row[k]);
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    std::vector<double> cuts;
    for (std::size_t t = 0; t + 1 < met.size(); ++t) cuts.push_back((met[t] + met[t + 1]) / 2);
    return cuts;
}

// The goals a pass covers (lower approximations and boundary classes, one
// per set of decisions its atoms meet), and now and then one that splits
// atoms, on which a covering stops short.
std::vector<ObjectSet> Goals(const std::vector<TestTable::Column>& columns,
                             const std::vector<std::vector<double>>& rows, bool splitting,
                             const std::vector<bool>& split) {
    std::map<std::vector<double>, std::vector<unsigned>> atoms;
    for (unsigned e = 0; e < rows.size(); ++e) {
        std::vector<double> key;
        for (std::size_t k = 0; k + 1 < columns.size(); ++k) key.push_back(rows[e][k]);
        atoms[key].push_back(e);
    }
    std::map<std::vector<double>, ObjectSet> byDecisions;
    for (const auto& atom : atoms) {
        std::vector<double> decisions;
        for (unsigned e : atom.second) decisions.push_back(rows[e].back());
        std::sort(decisions.begin(), decisions.end());
        decisions.erase(std::unique(decisions.begin(), decisions.end()), decisions.end());
        ObjectSet& goal = byDecisions.emplace(decisions, ObjectSet(static_cast<unsigned>(rows.size()))).first->second;
        for (unsigned e : atom.second) goal.Add(e);
    }
    std::vector<ObjectSet> goals;
    for (const auto& entry : byDecisions) goals.push_back(entry.second);
    if (splitting) {
        ObjectSet any(static_cast<unsigned>(rows.size()));
        for (unsigned e = 0; e < rows.size(); ++e)
            if (split[e]) any.Add(e);
        goals.push_back(any);
    }
    return goals;
}

// Random tables of integer, continuous and list columns with missing values,
// one-valued columns, repeated and inconsistent rows: the fast covering finds
// the rules of the plain one, and every complete rule set holds the
// properties above, its cuts at middles of values met.
TEST(IntervalCoveringTest, MatchesPlainMethodOnRandomTables) {
    std::uint32_t seed = 20261213;
    auto next = [&seed](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const bool large = round % 25 == 24;
        const int attributes = 1 + static_cast<int>(next(large ? 6 : 4));
        const int exampleCount = large ? 150 + static_cast<int>(next(150)) : 1 + static_cast<int>(next(30));
        const unsigned concepts = 1 + next(3);
        std::vector<TestTable::Column> columns;
        std::vector<unsigned> valueCounts;
        for (int k = 0; k < attributes; ++k) {
            const unsigned kind = next(4);
            columns.push_back(kind == 0   ? TestTable::Column("l", Enlisted, false, {"p", "q", "r"})
                              : kind == 1 ? TestTable::Column("c", Continuous)
                                          : TestTable::Column("i", Integer));
            valueCounts.push_back(kind == 0 ? 3 : next(5) == 0 ? 1 : 2 + next(large ? 40 : 8));
        }
        columns.push_back({"d", Integer, true});
        std::vector<std::vector<double>> rows;
        std::vector<bool> split;
        const bool missing = next(3) == 0;
        for (int e = 0; e < exampleCount; ++e) {
            std::vector<double> row;
            for (int k = 0; k < attributes; ++k) {
                const double v = next(valueCounts[k]);
                row.push_back(missing && next(8) == 0 ? MissingValue : columns[k].kind == Continuous ? v / 4 - 3 : v);
            }
            row.push_back(next(concepts));
            if (e > 0 && next(4) == 0) {
                row = rows[next(e)];
                row.back() = next(concepts);
            }
            rows.push_back(row);
            split.push_back(next(2) == 0);
        }
        TestTable table(columns, rows);
        for (const ObjectSet& goal : Goals(columns, rows, next(5) == 0, split)) {
            const Covering plain = Cover(Methods[1], goal);
            const Covering fast = Cover(Methods[0], goal);
            ASSERT_EQ(plain.console, fast.console);
            EXPECT_EQ(plain.rules->incomplete, fast.rules->incomplete);
            ASSERT_EQ(plain.rules->rules.size(), fast.rules->rules.size());
            for (std::size_t r = 0; r < fast.rules->rules.size(); ++r) {
                const RSRule& expected = *plain.rules->rules[r];
                const RSRule& rule = *fast.rules->rules[r];
                EXPECT_EQ(expected.active, rule.active) << "rule " << r;
                ASSERT_EQ(expected.selectors.size(), rule.selectors.size()) << "rule " << r;
                for (std::size_t i = 0; i < rule.selectors.size(); ++i) {
                    EXPECT_EQ(expected.selectors[i].attribute, rule.selectors[i].attribute);
                    EXPECT_EQ(expected.selectors[i].relation, rule.selectors[i].relation);
                    EXPECT_EQ(expected.selectors[i].value, rule.selectors[i].value);
                    EXPECT_EQ(expected.selectors[i].active, rule.selectors[i].active);
                }
                EXPECT_EQ(Members(expected.block), Members(rule.block)) << "rule " << r;
                for (const RuleCondition& condition : rule.selectors) {
                    if (condition.relation == 0) continue;
                    const std::vector<double> cuts = Cuts(rows, static_cast<std::size_t>(condition.attribute));
                    EXPECT_NE(cuts.end(), std::find(cuts.begin(), cuts.end(), condition.value)) << condition.value;
                }
            }
            if (!fast.rules->incomplete) ExpectRuleSetProperties(*fast.rules, goal, table);
        }
    }
}

// Without numeric attributes, and with numeric attributes of one value met,
// intervals change nothing: the rules are those of values.
TEST(IntervalCoveringTest, TablesWithoutCutsGiveTheRulesOfValues) {
    std::uint32_t seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int attributes = 1 + static_cast<int>(next(4));
        const int exampleCount = 1 + static_cast<int>(next(40));
        std::vector<TestTable::Column> columns;
        for (int k = 0; k < attributes; ++k)
            columns.push_back(k % 3 == 2 ? TestTable::Column("n", Integer)
                                         : TestTable::Column("l", Ordered, false, {"p", "q", "r"}));
        columns.push_back({"d", Integer, true});
        std::vector<std::vector<double>> rows;
        for (int e = 0; e < exampleCount; ++e) {
            std::vector<double> row;
            for (int k = 0; k < attributes; ++k)
                row.push_back(next(6) == 0 ? MissingValue : columns[k].kind == Integer ? 7 : next(3));
            row.push_back(next(3));
            rows.push_back(row);
        }
        TestTable table(columns, rows);
        for (const ObjectSet& goal : Goals(columns, rows, false, {})) {
            testing::internal::CaptureStdout();
            std::unique_ptr<RuleSet> values(LocalCovering(goal, 0));
            const std::string valuesConsole = testing::internal::GetCapturedStdout();
            const Covering intervals = Cover(Methods[0], goal);
            EXPECT_EQ(valuesConsole, intervals.console);
            EXPECT_EQ(ActiveRules(*values), ActiveRules(*intervals.rules));
        }
    }
}

}  // namespace
