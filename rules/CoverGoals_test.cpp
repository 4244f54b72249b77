#include "rules/CoverGoals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestTable.h"

namespace {

// What a pass's covering shows and gives: the console, the log, and every
// rule with its block and whether pruning kept it, goal by goal.
struct Shown {
    std::string console, log, rules;
};

Shown Cover(const GoalList& goals, unsigned threads) {
    Shown shown;
    MemoryStream log;
    testing::internal::CaptureStdout();
    const PassRules rules = CoverGoals(goals, log.Stream(), threads);
    shown.console = testing::internal::GetCapturedStdout();
    shown.log = log.Text();
    for (const auto* sets : {&rules.exact, &rules.approximate})
        for (const auto& set : *sets) {
            shown.rules += set ? "set\n" : "none\n";
            if (!set) continue;
            for (const RSRule* rule : set->rules) {
                shown.rules += rule->ConditionsText(CurrentDataSet().descriptors) + (rule->active ? " kept {" : " {");
                rule->block.ForEachMember([&](unsigned e) { shown.rules += std::to_string(e) + " "; });
                shown.rules += "}\n";
            }
        }
    return shown;
}

// A pass with more goals than threads, concepts and boundary classes both,
// and goals of very different sizes, so that they finish out of order: the
// console, the log and the rules are those of one thread whatever the count.
TEST(CoverGoalsTest, AnyNumberOfThreadsShowsAndGivesWhatOneDoes) {
    const std::vector<TableColumn> columns = {{"a", Integer},
                                              {"b", Integer},
                                              {"c", Integer},
                                              {"e", Integer},
                                              {"d", Enlisted, true, {"p", "q", "r", "s", "t", "u"}}};
    std::vector<std::vector<double>> rows;
    std::uint32_t seed = 3;
    auto next = [&](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int e = 0; e < 3000; ++e) {
        const double a = next(5), b = next(4), c = next(6), x = next(3);
        // Mostly decided by a and b, with noise that makes boundary classes;
        // concept p takes most examples.
        const double d = next(10) < 7 ? (a + b < 3 ? 0 : (a * 4 + b) / 4) : next(6);
        rows.push_back({a, b, c, x, d > 5 ? 5 : d});
    }
    Table table = MakeTable(columns, rows);
    table.Form("d");
    CurrentDataSetScope current(DataSetValues(*table.data));
    const GoalList goals = ListGoals(*table.data, false);
    ASSERT_GE(goals.exact.size(), 4u);
    ASSERT_GE(goals.approximate.size(), 2u);

    const Shown one = Cover(goals, 1);
    EXPECT_NE(std::string::npos, one.console.find("Generating approximate rules...\n"));
    EXPECT_NE(std::string::npos, one.log.find("Boundary 2\n"));
    for (unsigned count : {2u, 3u, 16u}) {
        SCOPED_TRACE(testing::Message() << count << " threads");
        const Shown many = Cover(goals, count);
        EXPECT_EQ(one.console, many.console);
        EXPECT_EQ(one.log, many.log);
        EXPECT_EQ(one.rules, many.rules);
    }
}

}  // namespace
