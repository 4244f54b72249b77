#include "classify/SoftBagVote.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The verdict and supports of one rule set: supports per class, all 0 for a
// rule set that left the example unclassified; predicted is the first
// largest, as a rule set's own vote picks it.
struct RuleSet {
    Classification verdict;
    std::vector<LongWhole> supports;
};

RuleSet Set(const std::vector<unsigned> supports) {
    RuleSet set;
    set.verdict.trueClass = 0;
    for (std::size_t c = 0; c < supports.size(); ++c)
        if (supports[c] > 0 && (set.verdict.predicted < 0 || supports[c] > supports[set.verdict.predicted]))
            set.verdict.predicted = static_cast<int>(c);
    set.verdict.kind = set.verdict.predicted < 0 ? MatchKind::None : MatchKind::Complete;
    if (set.verdict.predicted >= 0)
        for (unsigned s : supports) set.supports.push_back(LongWhole(s));
    return set;
}

BagVerdict Soft(const std::vector<RuleSet>& sets, std::size_t classes) {
    std::vector<const Classification*> verdicts;
    std::vector<const std::vector<LongWhole>*> supports;
    for (const RuleSet& set : sets) {
        verdicts.push_back(&set.verdict);
        supports.push_back(&set.supports);
    }
    return SoftVoteOfRuleSets(verdicts, supports, classes);
}

BagVerdict Majority(const std::vector<RuleSet>& sets, std::size_t classes) {
    std::vector<const Classification*> verdicts;
    for (const RuleSet& set : sets) verdicts.push_back(&set.verdict);
    return VoteOfRuleSets(verdicts, classes);
}

// Two rule sets barely for b outvote one sure of a by majority; their shares
// (0.49 + 0.49 + 1 for a, 0.51 + 0.51 for b) give a the soft vote.
TEST(SoftBagVoteTest, SharesOutweighCountedVotes) {
    const std::vector<RuleSet> sets{Set({49, 51}), Set({98, 102}), Set({7, 0})};
    EXPECT_EQ(1, Majority(sets, 2).verdict.predicted);
    const BagVerdict soft = Soft(sets, 2);
    EXPECT_EQ(0, soft.verdict.predicted);
    EXPECT_DOUBLE_EQ(1.98, soft.verdict.support);
    EXPECT_EQ(1, soft.verdict.runnerUp);
    EXPECT_DOUBLE_EQ(1.02, soft.verdict.runnerUpSupport);
    EXPECT_DOUBLE_EQ(0.66, soft.verdict.share);
    EXPECT_EQ(3u, soft.cast);
    EXPECT_EQ(1u, soft.votes);  // one rule set's own verdict was a
    EXPECT_EQ(3u, soft.verdict.rulesMatched);
}

// Ties are exact: ten shares of 1/10 equal one share of 1 (in floating
// point they fall short), and a tie goes to the class listed first;
// abstaining rule sets add nothing; without any the example stays
// unclassified.
TEST(SoftBagVoteTest, ExactSumsTiesAndAbstentions) {
    struct Case {
        const char* name;
        std::vector<RuleSet> sets;
        std::size_t classes;
        int winner, runnerUp;
        std::size_t cast;
    };
    std::vector<RuleSet> tenths(10, Set({1, 0, 9}));
    tenths.push_back(Set({0, 1, 0}));
    std::vector<RuleSet> tenthsFirst{Set({0, 1, 0})};
    tenthsFirst.insert(tenthsFirst.end(), 10, Set({1, 0, 9}));
    const Case cases[] = {
        {"a third each way is a tie", {Set({1, 2}), Set({2, 1})}, 2, 0, 1, 2},
        {"ten tenths tie one whole: the first class runs up", tenths, 3, 2, 0, 11},
        {"the order of the rule sets does not matter", tenthsFirst, 3, 2, 0, 11},
        {"an abstention adds nothing", {Set({0, 0}), Set({1, 3}), Set({0, 0})}, 2, 1, 0, 1},
        {"no support at all", {Set({0, 0, 0}), Set({0, 0, 0})}, 3, -1, -1, 0},
        {"a class without support is no runner-up", {Set({0, 5, 0}), Set({0, 2, 0})}, 3, 1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BagVerdict soft = Soft(c.sets, c.classes);
        EXPECT_EQ(c.winner, soft.verdict.predicted);
        EXPECT_EQ(c.runnerUp, soft.verdict.runnerUp);
        EXPECT_EQ(c.cast, soft.cast);
        if (c.winner < 0) {
            EXPECT_EQ(MatchKind::None, soft.verdict.kind);
        }
    }
}

// Against a second computation: random small supports, the sums compared
// as fractions over the product of the rule sets' totals in 128 bits.
TEST(SoftBagVoteTest, AgreesWithSumsOfFractionsOnRandomCases) {
    std::mt19937 generator(42);  // the same sequence with every library
    const auto below = [&generator](unsigned bound) { return static_cast<unsigned>(generator() % bound); };
    int disagreements = 0;  // with the majority, to show the cases differ
    for (int trial = 0; trial < 2000; ++trial) {
        const std::size_t classes = 2 + below(3);
        const std::size_t count = 1 + below(7);
        std::vector<std::vector<unsigned>> supports(count, std::vector<unsigned>(classes));
        std::vector<RuleSet> sets;
        for (std::vector<unsigned>& one : supports) {
            for (unsigned& s : one) s = static_cast<unsigned>(below(4));
            sets.push_back(Set(one));
        }
        unsigned __int128 product = 1;
        for (const std::vector<unsigned>& one : supports) {
            unsigned total = 0;
            for (unsigned s : one) total += s;
            if (total > 0) product *= total;
        }
        std::vector<unsigned __int128> sum(classes, 0);
        std::vector<bool> some(classes, false);
        for (const std::vector<unsigned>& one : supports) {
            unsigned total = 0;
            for (unsigned s : one) total += s;
            for (std::size_t c = 0; c < classes && total > 0; ++c) {
                sum[c] += product / total * one[c];
                some[c] = some[c] || one[c] > 0;
            }
        }
        int expected = -1;
        for (std::size_t c = 0; c < classes; ++c)
            if (some[c] && (expected < 0 || sum[c] > sum[static_cast<std::size_t>(expected)]))
                expected = static_cast<int>(c);
        const BagVerdict soft = Soft(sets, classes);
        ASSERT_EQ(expected, soft.verdict.predicted) << "trial " << trial;
        disagreements += soft.verdict.predicted != Majority(sets, classes).verdict.predicted;
    }
    EXPECT_GT(disagreements, 0);
}

}  // namespace
