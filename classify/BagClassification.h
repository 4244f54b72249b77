#ifndef LEM_CLASSIFY_BAGCLASSIFICATION_H
#define LEM_CLASSIFY_BAGCLASSIFICATION_H

#include <string>
#include <vector>

#include "classify/BagVote.h"
#include "classify/TableClassification.h"

// One table classified by the vote of several rule sets (see BagVerdict):
// the rule sets induced from the bootstrap samples of one training set, say.
struct BagClassification {
    // The outcome of the vote: its verdicts and sheet are the vote's, its
    // ruleCount the rules of all rule sets, its rulesPath the first rule
    // file, its inputFiles those of every rule set.
    TableClassification outcome;
    std::vector<std::string> rulesPaths;
    std::vector<std::string> trainingPaths;  // per rule set the table it was checked against; empty when none
    std::vector<std::size_t> ruleCounts;     // per rule set
    std::vector<BagVerdict> votes;           // per example, in table order
    BagVoteScheme bagVote = DefaultBagVoteScheme;
};

// Classifies the table with every rule file as ClassifyTable does (the
// rules voting by the schemes vote and partial inside each rule set, the rule file
// checked against trainingPaths[i] when that is given) and lets the rule
// sets vote on each example by bagVote. The table and each rule file are read once, the
// table after the first rule file, so its warnings come once. The rule
// files must name the same decision attribute and the same classes in the
// same order. False after errors to messages naming the file when a rule set
// cannot classify the table or does not agree with the first one.
bool ClassifyTableByBag(const std::vector<std::string>& rulesPaths, const std::string& tablePath,
                        const std::vector<std::string>& trainingPaths, VoteScheme vote, BagClassification& bag,
                        MessageSink& messages, PartialScheme partial = DefaultPartialScheme,
                        BagVoteScheme bagVote = DefaultBagVoteScheme);

#endif
