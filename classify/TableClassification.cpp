#include "classify/TableClassification.h"

#include "classify/RuleProvenance.h"
#include "isf/LoadedTable.h"
#include "isf/TExample.h"
#include "programs/RuleFileReader.h"
#include "util/MessageSink.h"

namespace {

// Reads the rule file, checks it against its training table when there is
// one, and reads the table; false with errors set.
bool ReadRulesAndTable(const std::string& rulesPath, const std::string& tablePath, const std::string& trainingPath,
                       RuleFileContents& rules, LoadedTable& table, TableClassification& outcome,
                       std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    for (const std::string& path : {rulesPath, trainingPath}) {
        InputFile file;
        if (!path.empty() && IdentifyFile(path.c_str(), file)) outcome.inputFiles.push_back(file);
    }
    MessageSink messages = MessageSink::Keeping();
    const bool read = RuleFileReader().Read(rulesPath, rules, messages);
    warnings.insert(warnings.end(), messages.Warnings().begin(), messages.Warnings().end());
    if (!read) {
        errors.insert(errors.end(), messages.Errors().begin(), messages.Errors().end());
        return false;
    }
    if (!trainingPath.empty() && !CheckRulesInducedFrom(rulesPath, rules, trainingPath, errors)) return false;
    const bool tableRead = table.Read(tablePath);
    for (const std::string& warning : table.Messages().Warnings()) warnings.push_back(tablePath + ": " + warning);
    if (!tableRead) {
        for (const std::string& error : table.Messages().Errors()) errors.push_back(tablePath + ": " + error);
        return false;
    }
    outcome.inputFiles.insert(outcome.inputFiles.end(), table.InputFiles().begin(), table.InputFiles().end());
    if (table.ExampleCount() > 0) return true;
    errors.push_back(tablePath + " holds no examples to classify");
    return false;
}

std::string NothingMatches(const std::string& rulesPath, const char* verb, const std::string& tablePath,
                           const std::string& cannotHold) {
    return "no rule of " + rulesPath + " " + verb + " an example of " + tablePath + ": " + cannotHold +
           "; were the rules induced from a table declared otherwise?";
}

// Every example's verdict into outcome; true when some rule matched some
// example, completely or in part.
bool ClassifyEvery(Classifier& classifier, const RuleFileContents& rules, const LoadedTable& table,
                   TableClassification& outcome) {
    outcome.ruleCount = rules.rules.size();
    outcome.classes = rules.classes;
    outcome.sheet = ScoreSheet(rules.classes);
    outcome.verdicts.reserve(static_cast<std::size_t>(table.ExampleCount()));
    bool anyMatch = false;
    for (int j = 0; j < table.ExampleCount(); ++j) {
        outcome.verdicts.push_back(classifier.Classify(table.Examples()[j]));
        if (!outcome.scored) {
            outcome.verdicts.back().trueText.clear();
            outcome.verdicts.back().trueClass = -1;
        }
        outcome.sheet.Add(outcome.verdicts.back());
        anyMatch = anyMatch || outcome.verdicts.back().kind != MatchKind::None;
    }
    return anyMatch;
}

// Whether the table is new data, to be classified without scoring; if so,
// outcome says why.
void CheckDecisionValues(const Classifier& classifier, const RuleFileContents& rules, const LoadedTable& table,
                         TableClassification& outcome) {
    const std::string decision = "'" + ShowNulBytes(rules.decision) + "' (the decision of the rules)";
    if (!classifier.HasDecision()) {
        outcome.scored = false;
        outcome.notScored = "the table has no attribute " + decision;
        return;
    }
    for (int j = 0; j < table.ExampleCount(); ++j)
        if (!IsMissing(table.Examples()[j].GetValue(classifier.DecisionAttribute()))) return;
    outcome.scored = false;
    outcome.notScored = "every example of the table has ? for " + decision;
}

}  // namespace

bool ClassifyTable(const std::string& rulesPath, const std::string& tablePath, TableClassification& outcome,
                   std::vector<std::string>& errors, std::vector<std::string>& warnings,
                   const std::string& trainingPath, VoteScheme vote) {
    outcome = TableClassification();
    outcome.rulesPath = rulesPath;
    outcome.tablePath = tablePath;
    outcome.trainingPath = trainingPath;
    outcome.vote = vote;
    RuleFileContents rules;
    LoadedTable table;
    if (!ReadRulesAndTable(rulesPath, tablePath, trainingPath, rules, table, outcome, errors, warnings)) return false;
    Classifier classifier(rules, vote);
    if (!classifier.Bind(table.Infos(), table.AttributeCount(), table.Examples(), table.ExampleCount())) {
        errors.push_back(tablePath + ": " + classifier.Error() + " (rules from " + rulesPath + ")");
        return false;
    }
    CheckDecisionValues(classifier, rules, table, outcome);
    const UnmatchableConditions unmatchable = classifier.Unmatchable();
    const std::string cannotHold = std::to_string(unmatchable.count) + " of " + std::to_string(unmatchable.total) +
                                   " conditions name values the table cannot hold, such as " + unmatchable.first;
    if (unmatchable.nothingCanMatch) {
        errors.push_back(NothingMatches(rulesPath, "can match", tablePath, cannotHold));
        return false;
    }
    // When the conditions that could hold met no example either, every
    // example is unclassified for want of rules that fit the table: that is
    // no measure of the rules.
    if (!ClassifyEvery(classifier, rules, table, outcome) && unmatchable.count > 0) {
        errors.push_back(NothingMatches(rulesPath, "matched", tablePath, cannotHold));
        return false;
    }
    if (unmatchable.count > 0) warnings.push_back(rulesPath + ": " + cannotHold);
    return true;
}
