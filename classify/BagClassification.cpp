/*
 * Reads each rule file in turn, classifies one table with it, checks that its decision and classes
 * match the first rule set's, and then merges the per-example verdicts of all rule sets into one
 * vote per example. ClassifyTableByBag drives the loop and fills sets and decisions in step.
 * AgreesWithFirst compares entry i with entry 0, so it runs only after set i has been classified.
 * Vote then walks the examples in table order, appending each vote to bag.votes and its verdict to
 * the outcome's verdicts and sheet.
 */
#include "classify/BagClassification.h"

#include "classify/SoftBagVote.h"
#include "isf/LoadedTable.h"
#include "programs/RuleFileReader.h"

namespace {

// Joins the names with ", " inside brackets: {"c1", "c2"} gives "[c1, c2]", and an empty list
// gives "[]".
std::string ClassList(const std::vector<std::string>& classes) {
    std::string list;
    for (const std::string& name : classes) list += (list.empty() ? "" : ", ") + name;
    return "[" + list + "]";
}

// Whether the rule set i agrees with the first: the same decision and the
// same classes in the same order; false after an error otherwise.
bool AgreesWithFirst(const BagClassification& bag, const std::vector<TableClassification>& sets,
                     const std::vector<std::string>& decisions, std::size_t i, MessageSink& messages) {
    // For i == 0 the first set is compared with itself, so this check passes.
    if (decisions[i] == decisions[0] && sets[i].classes == sets[0].classes) return true;
    messages.Add(MessageKind::Error, bag.rulesPaths[i] + " has decision " + decisions[i] + " and classes " +
                                         ClassList(sets[i].classes) + ", " + bag.rulesPaths[0] + " decision " +
                                         decisions[0] + " and classes " + ClassList(sets[0].classes) +
                                         ": rule sets that vote together must have the same decision and "
                                         "classes, in the same order");
    return false;
}

// The vote of the rule sets on every example into bag.
void Vote(const std::vector<TableClassification>& sets, BagClassification& bag) {
    TableClassification& outcome = bag.outcome;
    // The classes are taken from the first set; the earlier agreement checks have made them equal
    // for every set.
    outcome.classes = sets.front().classes;
    outcome.sheet = ScoreSheet(outcome.classes);
    for (const TableClassification& set : sets) {
        outcome.ruleCount += set.ruleCount;
        outcome.inputFiles.insert(outcome.inputFiles.end(), set.inputFiles.begin(), set.inputFiles.end());
    }
    // These pointer vectors are refilled for each example and point into sets, which outlives the
    // loop.
    std::vector<const Classification*> verdicts(sets.size());
    std::vector<const std::vector<LongWhole>*> supports(sets.size());
    const bool soft = bag.bagVote == BagVoteScheme::Soft;
    // The first set's verdicts give the number of examples, and index j picks the same example in
    // every set.
    for (std::size_t j = 0; j < sets.front().verdicts.size(); ++j) {
        for (std::size_t i = 0; i < sets.size(); ++i) {
            verdicts[i] = &sets[i].verdicts[j];
            // Supports are read only under soft voting, the only case where keepSupports was
            // requested.
            if (soft) supports[i] = &sets[i].supports[j];
        }
        bag.votes.push_back(soft ? SoftVoteOfRuleSets(verdicts, supports, outcome.classes.size())
                                 : VoteOfRuleSets(verdicts, outcome.classes.size()));
        outcome.verdicts.push_back(bag.votes.back().verdict);
        outcome.sheet.Add(outcome.verdicts.back());
    }
}

}  // namespace

bool ClassifyTableByBag(const std::vector<std::string>& rulesPaths, const std::string& tablePath,
                        const std::vector<std::string>& trainingPaths, VoteScheme vote, BagClassification& bag,
                        MessageSink& messages, PartialScheme partial, BagVoteScheme bagVote) {
    // Resetting first means that nothing from an earlier call remains, even when this call returns
    // false early.
    bag = BagClassification();
    bag.bagVote = bagVote;
    bag.rulesPaths = rulesPaths;
    bag.trainingPaths = trainingPaths;
    std::vector<TableClassification> sets(rulesPaths.size());
    std::vector<std::string> decisions(rulesPaths.size());
    LoadedTable table;
    for (std::size_t i = 0; i < rulesPaths.size(); ++i) {
        TableClassification& set = sets[i];
        set.rulesPath = rulesPaths[i];
        set.tablePath = tablePath;
        // trainingPaths may be shorter than rulesPaths; rule sets beyond its end get an empty
        // path.
        set.trainingPath = i < trainingPaths.size() ? trainingPaths[i] : std::string();
        set.vote = vote;
        set.partial = partial;
        set.keepSupports = bagVote == BagVoteScheme::Soft;
        RuleFileContents rules;
        if (!ReadRuleSet(set, rules, messages)) return false;
        if (i == 0) {
            // The table is read only after the first rule file has been read, so a bad first rule
            // file stops the call before the table is touched.
            if (!ReadTableToClassify(tablePath, table, messages)) return false;
            bag.outcome.inputFiles = table.InputFiles();
        }
        if (!ClassifyWithRules(rules, table, set, messages)) return false;
        decisions[i] = rules.decision;
        if (!AgreesWithFirst(bag, sets, decisions, i, messages)) return false;
        bag.ruleCounts.push_back(set.ruleCount);
    }
    TableClassification& outcome = bag.outcome;
    outcome.rulesPath = rulesPaths.front();
    outcome.tablePath = tablePath;
    outcome.vote = vote;
    outcome.partial = partial;
    Vote(sets, bag);
    return true;
}
