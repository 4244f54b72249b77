#include "classify/BagClassification.h"

#include "programs/RuleFileReader.h"

namespace {

std::string ClassList(const std::vector<std::string>& classes) {
    std::string list;
    for (const std::string& name : classes) list += (list.empty() ? "" : ", ") + name;
    return "[" + list + "]";
}

// The decision attribute a rule file names: its classes alone do not say it.
bool ReadDecision(const std::string& rulesPath, std::string& decision, std::vector<std::string>& errors) {
    RuleFileContents contents;
    MessageSink messages = MessageSink::Keeping();
    if (!RuleFileReader().Read(rulesPath, contents, messages)) {
        errors.insert(errors.end(), messages.Errors().begin(), messages.Errors().end());
        return false;
    }
    decision = contents.decision;
    return true;
}

}  // namespace

bool ClassifyTableByBag(const std::vector<std::string>& rulesPaths, const std::string& tablePath,
                        const std::vector<std::string>& trainingPaths, VoteScheme vote, BagClassification& bag,
                        std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    bag = BagClassification();
    bag.rulesPaths = rulesPaths;
    std::vector<TableClassification> sets(rulesPaths.size());
    std::string firstDecision;
    for (std::size_t i = 0; i < rulesPaths.size(); ++i) {
        const std::string training = i < trainingPaths.size() ? trainingPaths[i] : std::string();
        std::vector<std::string> setWarnings;
        if (!ClassifyTable(rulesPaths[i], tablePath, sets[i], errors, setWarnings, training, vote)) return false;
        // The table's own warnings once, not once per rule set.
        for (const std::string& warning : setWarnings)
            if (i == 0 || warning.compare(0, tablePath.size() + 1, tablePath + ":") != 0) warnings.push_back(warning);
        std::string decision;
        if (!ReadDecision(rulesPaths[i], decision, errors)) return false;
        if (i == 0) {
            firstDecision = decision;
        } else if (decision != firstDecision || sets[i].classes != sets[0].classes) {
            errors.push_back(rulesPaths[i] + " has decision " + decision + " and classes " +
                             ClassList(sets[i].classes) + ", " + rulesPaths[0] + " decision " + firstDecision +
                             " and classes " + ClassList(sets[0].classes) +
                             ": rule sets that vote together must have the same decision and classes, in the "
                             "same order");
            return false;
        }
        bag.ruleCounts.push_back(sets[i].ruleCount);
    }
    TableClassification& outcome = bag.outcome;
    outcome.rulesPath = rulesPaths.front();
    outcome.tablePath = tablePath;
    outcome.vote = vote;
    outcome.classes = sets.front().classes;
    outcome.sheet = ScoreSheet(outcome.classes);
    for (const TableClassification& set : sets) {
        outcome.ruleCount += set.ruleCount;
        outcome.inputFiles.insert(outcome.inputFiles.end(), set.inputFiles.begin(), set.inputFiles.end());
    }
    std::vector<const Classification*> verdicts(sets.size());
    for (std::size_t j = 0; j < sets.front().verdicts.size(); ++j) {
        for (std::size_t i = 0; i < sets.size(); ++i) verdicts[i] = &sets[i].verdicts[j];
        bag.votes.push_back(VoteOfRuleSets(verdicts, outcome.classes.size()));
        outcome.verdicts.push_back(bag.votes.back().verdict);
        outcome.sheet.Add(outcome.verdicts.back());
    }
    return true;
}
