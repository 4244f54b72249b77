/*
 * Tests RuleSet on rules built straight from blocks, so pruning is checked apart from any
 * covering. Prune is run on fixed cases and also compared with a plain prune that rebuilds the
 * union after each switch-off. PrintRules and Covered are checked on three rules of the small
 * table with the middle one switched off.
 */
#include "rules/RuleSet.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestTable.h"

namespace {

// A rule over size examples whose block is set directly.
RSRule* RuleWithBlock(unsigned size, const std::vector<unsigned>& members) {
    ObjectSet block(size);
    for (unsigned m : members) block.Add(m);
    return new RSRule(RCompactSet(block));
}

std::string Flags(const RuleSet& set) {
    std::string flags;
    // One character per rule, in the order found: '1' for active and '0' for off. A whole pruning
    // outcome then compares as one string.
    for (const RSRule* rule : set.rules) flags += rule->active ? '1' : '0';
    return flags;
}

TEST(RuleSetTest, PruneSwitchesOffRulesCoveredByOthersInOrderFound) {
    struct Case {
        const char* name;
        std::vector<std::vector<unsigned>> blocks;
        std::vector<unsigned> goal;
        const char* inactiveBefore;
        const char* flags;
    };
    // First case traced: the match counts of examples 0, 1 and 2 are 2, 2 and 1. Rule 0 has only
    // counts of 2, so it goes and the counts drop to 1, 1, 1. Rules 1 and 2 each then hold an
    // example with count 1, so they stay.
    const Case cases[] = {
        {"first covered by the later two", {{0, 1}, {1, 2}, {0}}, {0, 1, 2}, "", "011"},
        {"of two equal rules the first goes", {{0, 2}, {0, 2}}, {0, 2}, "", "01"},
        {"nothing spare", {{0}, {1}, {2}}, {0, 1, 2}, "", "111"},
        {"union misses the goal", {{0}, {0}}, {0, 1}, "", "11"},
        {"inactive rule stays off", {{0, 1}, {1}, {0}}, {0, 1}, "1", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleSet set(4);
        for (const auto& block : c.blocks) set.Add(RuleWithBlock(4, block));
        // Each digit of inactiveBefore is the index of a rule switched off before pruning. In the
        // last case rule 1 is off, rule 0 keeps example 1, and rule 2 goes because example 0 is
        // matched twice.
        for (const char* p = c.inactiveBefore; *p; ++p) set.rules[*p - '0']->active = 0;
        ObjectSet goal(4);
        for (unsigned m : c.goal) goal.Add(m);
        set.Prune(goal);
        EXPECT_EQ(c.flags, Flags(set));
    }
}

// Pruning from coverage counts must agree with its plain form: switch each
// rule off in turn and back on when the union is no longer the goal.
TEST(RuleSetTest, PruneAgreesWithRebuildingTheUnion) {
    const unsigned size = 12;
    // A fixed seed makes the 200 rounds the same on every run.
    std::uint32_t seed = 7;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ObjectSet goal(size);
        for (unsigned e = 0; e < size; ++e)
            if (next() % 3) goal.Add(e);
        RuleSet counted(size), plain(size);
        const unsigned ruleCount = 1 + next() % 6;
        for (unsigned r = 0; r < ruleCount; ++r) {
            std::vector<unsigned> block;
            for (unsigned e = 0; e < size; ++e)
                if (goal.IsMember(e) && next() % 3 == 0) block.push_back(e);
            counted.Add(RuleWithBlock(size, block));
            plain.Add(RuleWithBlock(size, block));
        }
        // Kept only so a failure message says which branch of Prune was met.
        const bool equal = plain.Covered().IsEqual(goal);
        // When the union starts short of the goal, switching a rule off cannot make it equal, so
        // every rule comes back on, which matches Prune's early return.
        for (RSRule* rule : plain.rules) {
            rule->active = 0;
            if (!plain.Covered().IsEqual(goal)) rule->active = 1;
        }
        counted.Prune(goal);
        EXPECT_EQ(Flags(plain), Flags(counted)) << (equal ? "union equal" : "union short");
        EXPECT_TRUE(plain.Covered().IsEqual(counted.Covered()));
    }
}

class RuleSetPrintTest : public ::testing::Test {
protected:
    // Rules a = 1, b = 1 & a = 2 and a = 2 & b = 2 of the small table; the
    // second is switched off.
    void SetUp() override {
        const std::vector<std::vector<std::pair<int, double>>> rules = {
            {{0, 1}}, {{1, 1}, {0, 2}}, {{0, 2}, {1, 2}}};
        for (const auto& conditions : rules) {
            RSRule* rule = new RSRule(table.exampleCount);
            for (const auto& c : conditions) {
                RSSelector selector(c.first, c.second, 0, table.exampleCount);
                selector.ComputeBlock(table.examples.get(), table.exampleCount);
                rule->AddSelector(selector);
            }
            rule->Block(table.examples.get(), table.exampleCount);
            set.Add(rule);
        }
        set.rules[1]->active = 0;
    }
    bool PrintRules(std::FILE* stream, unsigned& counter) {
        ObjectSet concepts(2);
        concepts.Add(0);
        return set.PrintRules(stream, counter, table.infos.get(), SmallTable::decisionIndex, table.Set({1, 2, 4}),
                              table.conceptValues.data(), concepts, table.examples.get());
    }

    SmallTable table;
    // Sized for the small table's five examples.
    RuleSet set{5};
};

TEST_F(RuleSetPrintTest, NumbersActiveRulesFromCounter) {
    MemoryStream out;
    // Starting from 4 with two active rules, numbers 4 and 5 are used and the counter ends at 6.
    // The inactive middle rule takes no number.
    unsigned counter = 4;
    EXPECT_TRUE(PrintRules(out.Stream(), counter));
    EXPECT_EQ(6u, counter);
    EXPECT_EQ("rule 4. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n"
              "[{1, 2}, {}]\n"
              "rule 5. (a = 2) & (b = 2) => (d = yes); [2, 1, 33.33%, 50.00%][1, 1]\n"
              "[{4}, {5}]\n",
              out.Text());
}

TEST_F(RuleSetPrintTest, FailedWriteGoesOnAndReportsFailure) {
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(nullptr, readOnly);
    unsigned counter = 1;
    EXPECT_FALSE(PrintRules(readOnly, counter));
    // Every write fails, yet both active rules are still tried and counted.
    EXPECT_EQ(3u, counter);
    std::fclose(readOnly);
}

TEST_F(RuleSetPrintTest, CoveredIsUnionOfActiveRules) {
    // Rules a = 1 and a = 2 & b = 2 match x1, x2 and x4, x5. The inactive rule adds nothing, and
    // Covered also leaves the result in the covered member.
    ObjectSet expected = table.Set({1, 2, 4, 5});
    EXPECT_TRUE(set.Covered().IsEqual(expected));
    EXPECT_TRUE(set.covered.IsEqual(expected));
}

}  // namespace
