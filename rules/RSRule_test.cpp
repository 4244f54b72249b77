/*
 * Tests RSRule's block, the pruning of redundant conditions, the merging of intervals and the text
 * of rules, on small tables built from explicit rows. Sets are compared through their printed
 * form, in which position i shows as i + 1, so positions {1, 2} print "{2, 3}". Conditions enter a
 * rule through AddSelector, AddCondition or AddInterval, but its block changes only when Block or
 * DropRedundantConditions recomputes it from the examples, so each test calls one of them before
 * reading the block. The print tests share SmallTable through a fixture whose helper builds a rule
 * and computes its block.
 */
#include "rules/RSRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestTable.h"

namespace {

// Members are positions counted from 0, as ObjectSet::Add takes them, not the from-1 numbers the
// printed form shows.
ObjectSet Positions(unsigned size, std::initializer_list<unsigned> members) {
    ObjectSet set(size);
    for (unsigned m : members) set.Add(m);
    return set;
}

// Works for any set with a Print(FILE*) member; both ObjectSet and RCompactSet are passed here.
template <class Set>
std::string Members(const Set& set) {
    MemoryStream out;
    set.Print(out.Stream());
    return out.Text();
}

// A table of size examples with one integer attribute per block, 1 for the
// block's members (positions from 0) and 0 elsewhere, so that the condition
// "attribute i = 1" has block blocks[i].
std::unique_ptr<TestTable> TableOfBlocks(unsigned size, const std::vector<std::vector<unsigned>>& blocks) {
    // names has six entries, so a table may hold at most six blocks.
    static const char* const names[] = {"c0", "c1", "c2", "c3", "c4", "c5"};
    std::vector<TableColumn> columns;
    for (std::size_t i = 0; i < blocks.size(); ++i) columns.push_back({names[i], Integer});
    // Every cell starts at 0 and each member sets its column to 1, so row m has 1 in column i
    // exactly when m is in blocks[i]; every member must be below size.
    std::vector<std::vector<double>> rows(size, std::vector<double>(blocks.size(), 0));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (unsigned m : blocks[i]) rows[m][i] = 1;
    return std::make_unique<TestTable>(columns, rows);
}

// The selector "attribute = 1" of such a table, with its block.
RSSelector Condition(int attribute, const TestTable& table) {
    // Relation 0 is equality, so this is "attribute = 1"; ComputeBlock fills the block with the
    // rows holding 1.
    RSSelector selector(attribute, 1, 0, table.exampleCount);
    selector.ComputeBlock(table.examples.get(), table.exampleCount);
    return selector;
}

// The active flags of the rule's conditions, as a string of 0 and 1.
std::string Flags(const RSRule& rule) {
    std::string flags;
    for (const RuleCondition& c : rule.selectors) flags += c.active ? '1' : '0';
    return flags;
}

// Blocks {0,1,2,3} and {1,2,4} intersect in {1,2}, printed "{2, 3}"; switching off the first
// leaves {1,2,4}, printed "{2, 3, 5}", which lies in the goal {1,2,4} but not in {1,2}.
TEST(RSRuleTest, BlockIsIntersectionOfActiveConditions) {
    const auto table = TableOfBlocks(6, {{0, 1, 2, 3}, {1, 2, 4}});
    RSRule rule(6);
    EXPECT_EQ("{1, 2, 3, 4, 5, 6}", Members(rule.block));
    EXPECT_EQ(1, rule.active);
    RSSelector first = Condition(0, *table);
    // The selector's own flag is not carried over: AddSelector appends the condition active, as
    // the flags "11" show.
    first.active = 0;
    rule.AddSelector(first);
    rule.AddSelector(Condition(1, *table));
    EXPECT_EQ("11", Flags(rule));
    EXPECT_EQ("{1, 2, 3, 4, 5, 6}", Members(rule.block));  // until recomputed
    const TExample* examples = table->examples.get();
    EXPECT_EQ("{2, 3}", Members(rule.Block(examples, 6)));
    rule.selectors[0].active = 0;
    EXPECT_EQ("{2, 3, 5}", Members(rule.Block(examples, 6)));
    EXPECT_TRUE(rule.BlockIsSubsetOf(Positions(6, {1, 2, 4}), examples, 6));
    EXPECT_FALSE(rule.BlockIsSubsetOf(Positions(6, {1, 2}), examples, 6));
    // Positions beyond the examples given match no condition.
    EXPECT_EQ("{2}", Members(rule.Block(examples, 2)));
}

// In the first case, dropping {0,1} leaves {0,2} ∩ {0} = {0}, which lies in the goal {0}; dropping
// {0,2} then leaves {0}; dropping {0} as well would leave every example, so the flags are "001".
// In the second case the first goes, and after that each of the others is needed to exclude 1 or
// 2.
TEST(RSRuleTest, DropsRedundantConditionsInOrderAdded) {
    struct Case {
        const char* name;
        std::vector<std::vector<unsigned>> blocks;
        std::vector<unsigned> goal;
        const char* flags;
        const char* block;
    };
    const Case cases[] = {
        // The first two go one after the other; the last one alone suffices.
        {"first two dropped", {{0, 1}, {0, 2}, {0}}, {0}, "001", "{1}"},
        // Dropping the first makes the others necessary.
        {"first dropped, rest kept", {{0}, {0, 1}, {0, 2}}, {0}, "011", "{1}"},
        {"nothing redundant", {{0, 1, 2}, {0, 1, 3}}, {0, 1}, "11", "{1, 2}"},
        // The block without conditions is every example, a subset of a goal
        // holding every example.
        {"goal of every example", {{0, 1}}, {0, 1, 2, 3}, "0", "{1, 2, 3, 4}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = TableOfBlocks(4, c.blocks);
        RSRule rule(4);
        for (std::size_t i = 0; i < c.blocks.size(); ++i) rule.AddSelector(Condition(static_cast<int>(i), *table));
        ObjectSet goal(4);
        for (unsigned m : c.goal) goal.Add(m);
        // The returned block is the intersection of the conditions left on: {0}, printed "{1}", in
        // the first two cases.
        EXPECT_EQ(c.block, Members(rule.DropRedundantConditions(goal, table->examples.get(), table->exampleCount)));
        EXPECT_EQ(c.flags, Flags(rule));
    }
}

// Only active conditions are written, joined by " & ". An enumerated attribute's value is shown by
// its listed name (1 is "rain"), a missing value as "?", and an empty attribute name stays empty,
// hence the double space in " &  = 7". The selectors' blocks are never computed, because the text
// needs none.
TEST(RSRuleTest, PrintConditionsShowsActiveConditionsOnConsole) {
    TestTable table({{"a", Integer, false, {}}, {"", Integer, false, {}}, {"sky", Enlisted, false, {"sunny", "rain"}}},
                    {{1, 2, 0}});
    struct Case {
        std::vector<RSSelector> conditions;
        std::vector<int> inactive;
        const char* text;
    };
    const Case cases[] = {
        {{RSSelector(0, 1, 0, 1)}, {}, "a = 1"},
        {{RSSelector(0, 1, 0, 1), RSSelector(2, 1, 0, 1)}, {}, "a = 1 & sky = rain"},
        {{RSSelector(0, 1, 0, 1), RSSelector(2, 1, 0, 1), RSSelector(0, 3, 0, 1)}, {0}, "sky = rain & a = 3"},
        {{RSSelector(2, MissingValue, 0, 1), RSSelector(1, 7, 0, 1)}, {}, "sky = ? &  = 7"},
        {{RSSelector(0, 1, 0, 1)}, {0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RSRule rule(1);
        for (const RSSelector& s : c.conditions) rule.AddSelector(s);
        // In the third case, switching off entry 0 removes "a = 1" while the later "a = 3" stays.
        for (int i : c.inactive) rule.selectors[i].active = 0;
        testing::internal::CaptureStdout();
        rule.PrintConditions(table.infos.get());
        // stdout is buffered; flushing it before GetCapturedStdout makes the captured text
        // complete.
        std::fflush(stdout);
        EXPECT_EQ(c.text, testing::internal::GetCapturedStdout());
    }
}

// An interval condition is written "..cut", "cut.." or "cut1..cut2", each
// cut the shortest text that reads back as exactly it; its two entries go
// together. x holds 0, 1, ?, 3.
TEST(RSRuleTest, IntervalsAreWrittenByTheirCutsAndDroppedWhole) {
    // Column n (1, 1, 2, 2) gives "n = 2" the block {2, 3}, which is the goal of the pruning at
    // the end.
    TestTable table({{"x", Continuous}, {"n", Integer}}, {{0, 1}, {1, 1}, {MissingValue, 2}, {3, 2}});
    // HUGE_VAL is positive infinity for a double, the "no end" of AddInterval.
    const double inf = HUGE_VAL;
    struct Case {
        double lower, upper;
        const char* text;
        const char* block;
    };
    const Case cases[] = {
        {-inf, 99.5, "x = ..99.5", "{1, 2, 4}"},
        {1e-05, inf, "x = 1e-05..", "{2, 4}"},
        {9.7 / 2 + 10.1 / 2, inf, "x = 9.899999999999999..", "{}"},
        {0.5, 2.0000000000000004, "x = 0.5..2.0000000000000004", "{2}"},
        {-0.5, 123456789, "x = -0.5..123456789", "{1, 2, 4}"},
        {-1e22, -0.0001, "x = -1e+22..-1e-04", "{}"},
    };
    // Below 99.5 takes 0, 1 and 3 but not the missing value ("{1, 2, 4}"), and 1e-05 and above
    // takes 1 and 3. The double 9.7/2 + 10.1/2 prints as 9.899999999999999 because that is the
    // shortest text that reads back as it, and no value reaches it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RSRule rule(table.exampleCount);
        rule.AddInterval(0, c.lower, c.upper, true);
        EXPECT_EQ(c.text, rule.ConditionsText(table.infos.get()));
        EXPECT_EQ(c.block, Members(rule.Block(table.examples.get(), table.exampleCount)));
    }
    // (n = 2) & (x = 0.5..2.5): the interval alone lies in {x2}, so n
    // stays and the interval, both entries, goes with goal {x3, x4}.
    RSRule rule(table.exampleCount);
    rule.AddCondition(1, 2, true);
    rule.AddInterval(0, 0.5, 2.5, true);
    EXPECT_EQ("n = 2 & x = 0.5..2.5", rule.ConditionsText(table.infos.get()));
    // x in [0.5, 2.5) holds only at position 1 (x = 1), whose n is 1, so the two conditions share
    // no example.
    EXPECT_EQ("{}", Members(rule.Block(table.examples.get(), table.exampleCount)));
    EXPECT_EQ("{3, 4}", Members(rule.DropRedundantConditions(Positions(4, {2, 3}), table.examples.get(), 4)));
    // Three entries: n = 2, then the interval's at-or-above entry and its upper-end entry, both
    // switched off together.
    EXPECT_EQ("100", Flags(rule));
    EXPECT_EQ("n = 2", rule.ConditionsText(table.infos.get()));
}

// MergeIntervals takes the intersection of an attribute's intervals to the
// place of its first, leaving other conditions where they are.
TEST(RSRuleTest, MergeIntervalsKeepsThePlaceOfTheFirst) {
    TestTable table({{"x", Integer}, {"y", Integer}}, {{1, 1}, {2, 2}, {3, 3}});
    // The block taken before merging must come out the same after it. In "narrowest ends" the
    // lower ends 0.5 and 1.5 give the larger one, 1.5, and the upper ends 2.5 and 3.5 give the
    // smaller one, 2.5; y = 2 stays after the merged x.
    const struct { const char* name; std::vector<RSSelector> conditions; const char* text; } cases[] = {
        {"between",
         {RSSelector(1, 1.5, AtOrAboveRelation, 3), RSSelector(0, 2.5, BelowRelation, 3),
          RSSelector(1, 2.5, BelowRelation, 3)},
         "y = 1.5..2.5 & x = ..2.5"},
        {"narrowest ends",
         {RSSelector(0, 2.5, BelowRelation, 3), RSSelector(0, 0.5, AtOrAboveRelation, 3), RSSelector(1, 2, 0, 3),
          RSSelector(0, 1.5, AtOrAboveRelation, 3), RSSelector(0, 3.5, BelowRelation, 3)},
         "x = 1.5..2.5 & y = 2"},
        {"one end", {RSSelector(0, 0.5, AtOrAboveRelation, 3), RSSelector(0, 1.5, AtOrAboveRelation, 3)}, "x = 1.5.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RSRule rule(3);
        for (const RSSelector& s : c.conditions) rule.AddSelector(s);
        const std::string before = Members(rule.Block(table.examples.get(), 3));
        rule.MergeIntervals();
        EXPECT_EQ(c.text, rule.ConditionsText(table.infos.get()));
        EXPECT_EQ(before, Members(rule.Block(table.examples.get(), 3)));
    }
}

class RSRulePrintTest : public ::testing::Test {
protected:
    // A rule of the small table with the given conditions (attribute, value).
    std::unique_ptr<RSRule> Rule(std::initializer_list<std::pair<int, double>> conditions) {
        auto rule = std::make_unique<RSRule>(table.exampleCount);
        for (const auto& c : conditions) {
            RSSelector selector(c.first, c.second, 0, table.exampleCount);
            selector.ComputeBlock(table.examples.get(), table.exampleCount);
            rule->AddSelector(selector);
        }
        // Without this call the block would still be every example, the block of a rule with no
        // conditions.
        rule->Block(table.examples.get(), table.exampleCount);
        return rule;
    }
    ObjectSet Concepts(std::initializer_list<unsigned> members, unsigned size = 2) {
        ObjectSet set(size);
        for (unsigned m : members) set.Add(m);
        return set;
    }
    std::string Print(const RSRule& rule, const ObjectSet& x, const ObjectSet& concepts, const double* conceptValues) {
        MemoryStream out;
        EXPECT_TRUE(rule.Print(out.Stream(), table.infos.get(), SmallTable::decisionIndex, x, conceptValues, concepts,
                               table.examples.get()));
        return out.Text();
    }

    SmallTable table;
};

// The block {1, 2} has 2 examples, both in x = {1, 2, 4}, which gives 2/3 = 66.67% of x and 2/2 =
// 100.00% of the block. The distribution [2, 0] counts the block's examples per concept value and
// lists them on the next line.
TEST_F(RSRulePrintTest, ExactRuleTakesTwoLines) {
    auto rule = Rule({{0, 1}});
    EXPECT_EQ("(a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n",
              Print(*rule, table.Set({1, 2, 4}), Concepts({0}), table.conceptValues.data()));
}

TEST_F(RSRulePrintTest, DecisionPartListsConceptSetInOrder) {
    struct Case {
        std::vector<unsigned> concepts;
        unsigned size;
        const char* text;
    };
    const Case cases[] = {
        {{0, 1}, 2, "(a = 2) & (b = 2) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1]\n[{4}, {5}]\n"},
        {{1}, 2, "(a = 2) & (b = 2) => (d = no); [2, 2, 100.00%, 100.00%][1, 1]\n[{4}, {5}]\n"},
        // No concept at all: empty decision part and empty distribution.
        {{}, 0, "(a = 2) & (b = 2) => ; [2, 2, 100.00%, 100.00%][]\n[]\n"},
    };
    // a = 2 & b = 2 covers examples 4 and 5, one of each concept. Both two-concept cases print [1,
    // 1], even when only "no" is named, so the distribution spans every concept value and not just
    // the set's members.
    auto rule = Rule({{0, 2}, {1, 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ObjectSet concepts(c.size);
        for (unsigned m : c.concepts) concepts.Add(m);
        // With a concept set of size 0 the distribution is empty too, and the concept values are
        // passed as null.
        EXPECT_EQ(c.text, Print(*rule, table.Set({4, 5}), concepts, c.size ? table.conceptValues.data() : nullptr));
    }
}

// The third and fourth figures are |block ∩ x| / |x| and |block ∩ x| / |block| in percent with two
// decimals; either is 0.00% when its divisor is 0. For example, block {1, 2, 3} and x {1, 4}
// overlap in {1}, giving 1/2 = 50.00% and 1/3 = 33.33%.
TEST_F(RSRulePrintTest, StatisticsWriteZeroPercentForZeroDivisor) {
    struct Case {
        std::vector<unsigned> block;
        std::vector<unsigned> x;
        const char* text;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2, 4}, "[2, 2, 66.67%, 100.00%]"},
        {{1, 2, 3}, {1, 4}, "[3, 1, 50.00%, 33.33%]"},
        {{1, 2}, {}, "[2, 0, 0.00%, 0.00%]"},
        {{}, {1, 4}, "[0, 0, 0.00%, 0.00%]"},
        {{}, {}, "[0, 0, 0.00%, 0.00%]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ObjectSet block(table.exampleCount);
        // Cases list examples from 1 as they print, while ObjectSet counts from 0.
        for (unsigned m : c.block) block.Add(m - 1);
        // The extra parentheses make this a variable definition rather than a function
        // declaration.
        RSRule rule((RCompactSet(block)));
        ObjectSet x(table.exampleCount);
        for (unsigned m : c.x) x.Add(m - 1);
        MemoryStream out;
        EXPECT_TRUE(rule.PrintStatistics(out.Stream(), x));
        EXPECT_EQ(c.text, out.Text());
    }
}

// Block a = 1 is examples 1, 2, 3 and 5. Their decisions 0.5, 2.0, 0.5 and 3.0 put {1, 3} under
// 0.5, {2} under 2.0 and nothing under 4.0, and example 5 is counted nowhere.
TEST(RSRuleTest, DistributionCountsEveryConceptAndSkipsOthers) {
    // Decision values that match no concept value fall in no set.
    TestTable odd({{"a", Integer, false, {}}, {"d", Continuous, true, {}}},
                  {{1, 0.5}, {1, 2.0}, {1, 0.5}, {2, 0.5}, {1, 3.0}}, {0.5, 2.0, 4.0});
    RSRule rule(odd.exampleCount);
    RSSelector selector(0, 1, 0, odd.exampleCount);
    selector.ComputeBlock(odd.examples.get(), odd.exampleCount);
    rule.AddSelector(selector);
    rule.Block(odd.examples.get(), odd.exampleCount);
    MemoryStream out;
    // 3 is the number of concept values and 1 the index of the decision column d.
    EXPECT_TRUE(rule.PrintDistribution(out.Stream(), 3, odd.conceptValues.data(), 1, odd.examples.get()));
    EXPECT_EQ("[2, 1, 0]\n[{1, 3}, {2}, {}]\n", out.Text());
}

TEST_F(RSRulePrintTest, FailedWriteIsReported) {
    // A stream opened only for reading rejects writes and sets its error indicator, which Print
    // reports as false; the test relies on a POSIX /dev/null.
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(nullptr, readOnly);
    auto rule = Rule({{0, 1}});
    EXPECT_FALSE(rule->Print(readOnly, table.infos.get(), SmallTable::decisionIndex, table.Set({1, 2, 4}),
                             table.conceptValues.data(), Concepts({0}), table.examples.get()));
    std::fclose(readOnly);
}

}  // namespace
