#ifndef LEM_CLASSIFY_BAGVOTE_H
#define LEM_CLASSIFY_BAGVOTE_H

#include <cstddef>
#include <string>
#include <vector>

#include "classify/Classifier.h"

// The vote of several rule sets on one example, each having classified it
// as it does alone (its own scheme inside it): every rule set casts one vote
// for the class it predicted, and a rule set that left the example
// unclassified casts none. The class with the most votes wins; a tie goes to
// the class listed first; without any vote the example stays unclassified.
struct BagVerdict {
    // The verdict of the vote: its support is the winner's number of votes,
    // its match the closest any rule set found (complete before partial).
    Classification verdict;
    std::size_t votes = 0;  // for the winner
    std::size_t cast = 0;   // by all rule sets together

    // The winner's share of the votes cast, 0 to 1; 0 without votes.
    double Share() const { return cast == 0 ? 0.0 : static_cast<double>(votes) / static_cast<double>(cast); }
};

// How the rule sets of a bag vote: one vote each for its class (majority),
// or each its supports as shares of its total (soft, see SoftVoteOfRuleSets).
enum class BagVoteScheme { Majority, Soft };
constexpr BagVoteScheme DefaultBagVoteScheme = BagVoteScheme::Soft;
// "majority" or "soft".
const char* BagVoteSchemeName(BagVoteScheme scheme);
// False when name is neither.
bool ParseBagVoteScheme(const std::string& name, BagVoteScheme& scheme);

// verdicts: one per rule set, all on the same example and over the same
// classes, of which there are classCount; at least one verdict.
BagVerdict VoteOfRuleSets(const std::vector<const Classification*>& verdicts, std::size_t classCount);

#endif
