#include "classify/TableClassification.h"

#include "isf/LoadedTable.h"
#include "classify/RuleFileReader.h"
#include "classify/RuleProvenance.h"

bool ClassifyTable(const std::string& rulesPath, const std::string& tablePath, TableClassification& outcome,
                   std::vector<std::string>& errors, std::vector<std::string>& warnings,
                   const std::string& trainingPath) {
    outcome = TableClassification();
    outcome.rulesPath = rulesPath;
    outcome.tablePath = tablePath;
    for (const std::string& path : {rulesPath, trainingPath}) {
        InputFile file;
        if (!path.empty() && IdentifyFile(path.c_str(), file)) outcome.inputFiles.push_back(file);
    }
    RuleFileContents rules;
    RuleFileReader reader;
    if (!reader.Read(rulesPath, rules)) {
        errors.push_back(reader.Error());
        return false;
    }
    if (!trainingPath.empty() && !CheckRulesInducedFrom(rulesPath, rules, trainingPath, errors)) return false;
    LoadedTable table;
    const bool read = table.Read(tablePath);
    for (const std::string& warning : table.Warnings()) warnings.push_back(tablePath + ": " + warning);
    if (!read) {
        for (const std::string& error : table.Errors()) errors.push_back(tablePath + ": " + error);
        return false;
    }
    outcome.inputFiles.insert(outcome.inputFiles.end(), table.InputFiles().begin(), table.InputFiles().end());
    if (table.ExampleCount() == 0) {
        errors.push_back(tablePath + " holds no examples to classify");
        return false;
    }
    Classifier classifier(rules);
    if (!classifier.Bind(table.Infos(), table.AttributeCount(), table.Examples(), table.ExampleCount())) {
        errors.push_back(tablePath + ": " + classifier.Error() + " (rules from " + rulesPath + ")");
        return false;
    }
    const UnmatchableConditions unmatchable = classifier.Unmatchable();
    const std::string cannotHold = std::to_string(unmatchable.count) + " of " + std::to_string(unmatchable.total) +
                                   " conditions name values the table cannot hold, such as " + unmatchable.first;
    if (unmatchable.nothingCanMatch) {
        errors.push_back("no rule of " + rulesPath + " can match an example of " + tablePath + ": " + cannotHold +
                         "; were the rules induced from a table declared otherwise?");
        return false;
    }
    outcome.ruleCount = rules.rules.size();
    outcome.classes = rules.classes;
    outcome.sheet = ScoreSheet(rules.classes);
    outcome.verdicts.reserve(static_cast<std::size_t>(table.ExampleCount()));
    bool anyMatch = false;
    for (int j = 0; j < table.ExampleCount(); ++j) {
        outcome.verdicts.push_back(classifier.Classify(table.Examples()[j]));
        outcome.sheet.Add(outcome.verdicts.back());
        anyMatch = anyMatch || outcome.verdicts.back().kind != MatchKind::None;
    }
    // The conditions that could hold met no example either: every example
    // is unclassified for want of rules that fit the table, not a measure of
    // the rules.
    if (unmatchable.count > 0 && !anyMatch) {
        errors.push_back("no rule of " + rulesPath + " matched an example of " + tablePath + ": " + cannotHold +
                         "; were the rules induced from a table declared otherwise?");
        return false;
    }
    if (unmatchable.count > 0) warnings.push_back(rulesPath + ": " + cannotHold);
    return true;
}
