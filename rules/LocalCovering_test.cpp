#include "rules/LocalCovering.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestTable.h"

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

// The covering done the plain way, step by step as the method reads, with
// sets as vectors of flags: the reference the covering must match.
class PlainCovering {
public:
    struct Condition {
        int attribute;
        double value;
        bool active;
    };
    struct Rule {
        std::vector<Condition> conditions;
        std::vector<bool> block;
        bool active;
    };

    PlainCovering(const TestTable& table, const std::vector<bool>& goal) : table(table), goal(goal) {}

    void Run() {
        BuildCandidates();
        std::vector<bool> g = goal;
        while (Count(g) > 0) {
            std::vector<Candidate*> relevant;
            for (Candidate& c : candidates) {
                c.goalCount = Count(And(c.block, g));
                if (c.goalCount == 0) continue;
                c.active = false;
                relevant.push_back(&c);
            }
            std::vector<Candidate*> chosen;
            for (;;) {
                Candidate* best = nullptr;
                for (Candidate* e : relevant) {
                    if (!e || e->active) continue;
                    if (!best || e->goalCount > best->goalCount ||
                        (e->goalCount == best->goalCount && Count(e->block) < Count(best->block)))
                        best = e;
                }
                if (!best) {
                    incomplete = true;
                    return;
                }
                best->active = true;
                chosen.push_back(best);
                g = And(g, best->block);
                for (Candidate*& e : relevant) {
                    if (!e) continue;
                    e->goalCount = Count(And(e->block, g));
                    if (e->goalCount == 0) e = nullptr;
                }
                if (IsSubset(Block(chosen, std::vector<bool>(chosen.size(), true)), goal)) break;
            }
            std::vector<bool> active(chosen.size(), true);
            for (std::size_t i = 0; i < chosen.size(); ++i) {
                active[i] = false;
                if (!IsSubset(Block(chosen, active), goal)) active[i] = true;
            }
            Rule rule{{}, Block(chosen, active), true};
            for (std::size_t i = 0; i < chosen.size(); ++i)
                rule.conditions.push_back({chosen[i]->attribute, chosen[i]->value, active[i]});
            bool first = true;
            for (const Condition& c : rule.conditions) {
                if (!c.active) continue;
                console += first ? "" : " & ";
                console += table.infos[c.attribute].GetName();
                console += " = ";
                console += table.infos[c.attribute].ValueText(c.value).c_str();
                first = false;
            }
            console += "\n";
            rules.push_back(rule);
            g = goal;
            for (std::size_t e = 0; e < g.size(); ++e)
                for (const Rule& r : rules)
                    if (r.active && r.block[e]) g[e] = false;
        }
        for (Rule& rule : rules) {
            rule.active = false;
            if (Covered() != goal) rule.active = true;
        }
    }

    std::vector<Rule> rules;
    std::string console;
    bool incomplete = false;

private:
    struct Candidate {
        int attribute;
        double value;
        std::vector<bool> block;
        bool active;
        unsigned goalCount;
    };

    void BuildCandidates() {
        for (int i = 0; i < table.exampleCount; ++i) {
            if (!goal[i]) continue;
            for (int j = 0; j < table.attributeCount; ++j) {
                if (table.infos[j].IsDecision() || table.infos[j].GetKind() == Omit) continue;
                const double v = table.examples[i].GetValue(j);
                bool present = false;
                for (const Candidate& c : candidates) present = present || (c.attribute == j && c.value == v);
                if (present) continue;
                Candidate c{j, v, std::vector<bool>(table.exampleCount), false, 0};
                for (int e = 0; e < table.exampleCount; ++e) c.block[e] = table.examples[e].GetValue(j) == v;
                candidates.push_back(c);
            }
        }
    }
    std::vector<bool> Block(const std::vector<Candidate*>& chosen, const std::vector<bool>& active) const {
        std::vector<bool> block(table.exampleCount, true);
        for (std::size_t i = 0; i < chosen.size(); ++i)
            if (active[i]) block = And(block, chosen[i]->block);
        return block;
    }
    std::vector<bool> Covered() const {
        std::vector<bool> covered(table.exampleCount, false);
        for (const Rule& r : rules)
            for (int e = 0; e < table.exampleCount; ++e)
                if (r.active && r.block[e]) covered[e] = true;
        return covered;
    }
    static std::vector<bool> And(const std::vector<bool>& a, const std::vector<bool>& b) {
        std::vector<bool> c(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) c[i] = a[i] && b[i];
        return c;
    }
    static unsigned Count(const std::vector<bool>& a) {
        unsigned n = 0;
        for (bool x : a) n += x;
        return n;
    }
    static bool IsSubset(const std::vector<bool>& a, const std::vector<bool>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] && !b[i]) return false;
        return true;
    }

    const TestTable& table;
    std::vector<bool> goal;
    std::vector<Candidate> candidates;
};

// Random tables of few values per attribute, with missing values, omitted
// columns, several concepts and inconsistent rows; goals as the driver passes
// them (lower approximations and boundary classes) and, now and then, goals
// that split atoms, so that coverings also stop short. Some tables are large
// enough for the long-list cases, and each goal is covered both with the
// covering's own memory budget and with almost none, so that walked paths are
// let go all the time.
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
        const int attributes = large ? 4 + static_cast<int>(next(7)) : 1 + static_cast<int>(next(4));
        const int exampleCount = large ? 250 + static_cast<int>(next(450)) : 1 + static_cast<int>(next(40));
        const unsigned values = large ? 2 : 2 + next(3);
        const unsigned concepts = 1 + next(3);
        std::vector<TestTable::Column> columns;
        for (int k = 0; k < attributes; ++k)
            columns.push_back({"x", k % 3 == 2 ? Continuous : Integer, false, {}});
        if (next(4) == 0) columns.insert(columns.begin() + next(attributes), {"o", Omit, false, {}});
        columns.push_back({"d", Integer, true, {}});
        std::vector<std::vector<double>> rows;
        for (int e = 0; e < exampleCount; ++e) {
            std::vector<double> row;
            for (const TestTable::Column& column : columns) {
                const unsigned r = next(column.decision ? concepts : values + 1);
                double v = column.decision || r < values ? r : MissingValue;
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
            PlainCovering plain(table, goalFlags);
            plain.Run();
            ObjectSet goal(exampleCount);
            for (int e = 0; e < exampleCount; ++e)
                if (goalFlags[e]) goal.Add(e);
            // No memory for kept paths, or little: every rule lets all of
            // them go, or only those not walked lately.
            const std::size_t small = round % 2 ? 1 : 4096;
            for (std::size_t budget : {std::size_t(0), small}) {
                SCOPED_TRACE(testing::Message() << "memory for paths " << budget);
                LocalCoveringCacheBudget(budget);
                Covering covering = Cover(goal);
                LocalCoveringCacheBudget(0);
                ASSERT_EQ(plain.console, covering.console);
                EXPECT_EQ(plain.incomplete, covering.rules->incomplete);
                ASSERT_EQ(plain.rules.size(), covering.rules->rules.size());
                for (std::size_t r = 0; r < plain.rules.size(); ++r) {
                    const PlainCovering::Rule& expected = plain.rules[r];
                    const RSRule& rule = *covering.rules->rules[r];
                    EXPECT_EQ(expected.active, rule.active != 0) << "rule " << r;
                    ASSERT_EQ(expected.conditions.size(), rule.selectors.size()) << "rule " << r;
                    for (std::size_t i = 0; i < rule.selectors.size(); ++i) {
                        EXPECT_EQ(expected.conditions[i].attribute, rule.selectors[i]->attribute);
                        EXPECT_EQ(expected.conditions[i].value, rule.selectors[i]->value);
                        EXPECT_EQ(expected.conditions[i].active, rule.selectors[i]->active != 0);
                    }
                    std::vector<bool> block(exampleCount, false);
                    rule.block.ForEachMember([&](unsigned e) { block[e] = true; });
                    EXPECT_EQ(expected.block, block) << "rule " << r;
                }
            }
        }
    }
}

}  // namespace
