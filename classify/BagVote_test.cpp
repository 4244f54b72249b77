#include "classify/BagVote.h"

#include <gtest/gtest.h>

namespace {

Classification Verdict(int predicted, MatchKind kind) {
    Classification verdict;
    verdict.trueClass = 1;
    verdict.trueText = "b";
    verdict.predicted = predicted;
    verdict.kind = predicted < 0 ? MatchKind::None : kind;
    return verdict;
}

// Each rule set casts one vote for its class, whatever its support; one
// that left the example unclassified casts none; a tie goes to the class
// listed first, and no vote at all leaves the example unclassified.
TEST(BagVoteTest, MostVotesWinTiesGoToTheFirstClass) {
    const MatchKind P = MatchKind::Partial, C = MatchKind::Complete;
    struct Case {
        const char* name;
        std::vector<int> predicted;  // per rule set, -1: unclassified
        int winner;
        std::size_t votes, cast;
        MatchKind kind;
    };
    const Case cases[] = {
        {"majority", {2, 1, 2}, 2, 2, 3, C},
        {"tie to the first class", {2, 1, 1, 2}, 1, 2, 4, C},
        {"tie of three", {2, 0, 1}, 0, 1, 3, C},
        {"abstaining rule sets cast no vote", {-1, 2, -1, -1, 1, 2}, 2, 2, 3, C},
        {"an abstention breaks no tie", {1, -1, 0}, 0, 1, 2, P},
        {"one vote", {-1, -1, 1}, 1, 1, 1, P},
        {"no vote", {-1, -1}, -1, 0, 0, MatchKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Classification> verdicts;
        for (std::size_t i = 0; i < c.predicted.size(); ++i)
            verdicts.push_back(Verdict(c.predicted[i], i % 2 == 0 ? P : C));  // even rule sets match in part
        std::vector<const Classification*> pointers;
        for (const Classification& verdict : verdicts) pointers.push_back(&verdict);
        const BagVerdict vote = VoteOfRuleSets(pointers, 3);
        EXPECT_EQ(c.winner, vote.verdict.predicted);
        EXPECT_EQ(c.votes, vote.votes);
        EXPECT_EQ(c.cast, vote.cast);
        EXPECT_DOUBLE_EQ(static_cast<double>(c.votes), vote.verdict.support);
        EXPECT_DOUBLE_EQ(c.cast == 0 ? 0.0 : static_cast<double>(c.votes) / static_cast<double>(c.cast), vote.Share());
        EXPECT_EQ(c.kind, vote.verdict.kind);  // the closest match of any rule set
        EXPECT_EQ(1, vote.verdict.trueClass);
        EXPECT_EQ("b", vote.verdict.trueText);
    }
}

}  // namespace
