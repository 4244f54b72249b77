#include "classify/BagVote.h"

const char* BagVoteSchemeName(BagVoteScheme scheme) {
    return scheme == BagVoteScheme::Soft ? "soft" : "majority";
}

bool ParseBagVoteScheme(const std::string& name, BagVoteScheme& scheme) {
    if (name == "majority")
        scheme = BagVoteScheme::Majority;
    else if (name == "soft")
        scheme = BagVoteScheme::Soft;
    else
        return false;
    return true;
}

BagVerdict VoteOfRuleSets(const std::vector<const Classification*>& verdicts, std::size_t classCount) {
    BagVerdict result;
    Classification& verdict = result.verdict;
    verdict.trueClass = verdicts.front()->trueClass;
    verdict.trueText = verdicts.front()->trueText;
    std::vector<std::size_t> votes(classCount, 0);
    for (const Classification* one : verdicts) {
        if (static_cast<int>(one->kind) < static_cast<int>(verdict.kind)) verdict.kind = one->kind;
        if (one->predicted < 0) continue;
        ++votes[static_cast<std::size_t>(one->predicted)];
        ++result.cast;
    }
    if (result.cast == 0) return result;
    std::size_t best = 0;
    for (std::size_t c = 1; c < classCount; ++c)
        if (votes[c] > votes[best]) best = c;
    verdict.predicted = static_cast<int>(best);
    result.votes = votes[best];
    verdict.support = static_cast<double>(result.votes);
    // How sure the vote was, in votes: the class with the most after the
    // winner (the first listed on a tie), the winner's share, and the rule
    // sets that voted; no single rule stands behind a vote of rule sets.
    for (std::size_t c = 0; c < classCount; ++c)
        if (c != best && votes[c] > 0 &&
            (verdict.runnerUp < 0 || votes[c] > votes[static_cast<std::size_t>(verdict.runnerUp)]))
            verdict.runnerUp = static_cast<int>(c);
    if (verdict.runnerUp >= 0)
        verdict.runnerUpSupport = static_cast<double>(votes[static_cast<std::size_t>(verdict.runnerUp)]);
    verdict.share = result.Share();
    verdict.rulesMatched = result.cast;
    return result;
}
