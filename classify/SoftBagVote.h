#ifndef LEM_CLASSIFY_SOFTBAGVOTE_H
#define LEM_CLASSIFY_SOFTBAGVOTE_H

#include <cstddef>
#include <vector>

#include "classify/BagVote.h"
#include "classify/LongWhole.h"

// The soft vote of several rule sets on one example: every rule set that
// classified it adds, for each class, its support for the class divided by
// the sum of its supports over all classes, so a rule set unsure between two
// classes gives each about half a vote. The largest sum wins, a tie going to
// the class listed first; a rule set that left the example unclassified
// adds nothing, and without any the example stays unclassified. The sums
// are compared exactly, as the fractions they are: first in floating point,
// then, among the classes that come close to the largest, over the product
// of the rule sets' totals.
//
// The verdict's support and runnerUpSupport are those sums, its share the
// winner's sum over the rule sets that voted; votes counts the rule sets
// whose own verdict was the winner, cast those that voted.
//
// verdicts: one per rule set, all on the same example and over the same
// classes, of which there are classCount; supports: per rule set, its
// supports of the classes in class order, as exact multiples of one common
// fraction (see VoteTally::ExactSupports), empty when it left the example
// unclassified.
BagVerdict SoftVoteOfRuleSets(const std::vector<const Classification*>& verdicts,
                              const std::vector<const std::vector<LongWhole>*>& supports, std::size_t classCount);

#endif
