#include "classify/TableClassification.h"

#include "isf/LoadedTable.h"
#include "classify/RuleFileReader.h"

bool ClassifyTable(const std::string& rulesPath, const std::string& tablePath, TableClassification& outcome,
                   std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    outcome = TableClassification();
    outcome.rulesPath = rulesPath;
    outcome.tablePath = tablePath;
    RuleFileContents rules;
    RuleFileReader reader;
    if (!reader.Read(rulesPath, rules)) {
        errors.push_back(reader.Error());
        return false;
    }
    LoadedTable table;
    const bool read = table.Read(tablePath);
    for (const std::string& warning : table.Warnings()) warnings.push_back(tablePath + ": " + warning);
    if (!read) {
        for (const std::string& error : table.Errors()) errors.push_back(tablePath + ": " + error);
        return false;
    }
    Classifier classifier(rules);
    if (!classifier.Bind(table.Infos(), table.AttributeCount(), table.Examples(), table.ExampleCount())) {
        errors.push_back(tablePath + ": " + classifier.Error() + " (rules from " + rulesPath + ")");
        return false;
    }
    outcome.ruleCount = rules.rules.size();
    outcome.classes = rules.classes;
    outcome.sheet = ScoreSheet(rules.classes);
    outcome.verdicts.reserve(static_cast<std::size_t>(table.ExampleCount()));
    for (int j = 0; j < table.ExampleCount(); ++j) {
        outcome.verdicts.push_back(classifier.Classify(table.Examples()[j]));
        outcome.sheet.Add(outcome.verdicts.back());
    }
    return true;
}
