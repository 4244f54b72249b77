/*
 * Classifies one table with one rule file and collects the result in a TableClassification.
 * ClassifyTable resets the outcome, then runs ReadRuleSet, ReadTableToClassify and
 * ClassifyWithRules in that order, stopping at the first failure. ClassifyWithRules binds a
 * Classifier to the table, decides whether the table can be scored, and refuses rules that cannot
 * fit it. Only then does it fill the verdicts, supports and score sheet through ClassifyEvery.
 * Each failure leaves errors in the caller's MessageSink, naming the file involved.
 */
#include "classify/TableClassification.h"

#include "classify/RuleProvenance.h"
#include "isf/LoadedTable.h"
#include "isf/TExample.h"
#include "programs/RuleFileReader.h"

namespace {

// Builds the refusal for rules that fit no example. The verb tells rules that cannot match at all
// from rules that matched nothing.
std::string NothingMatches(const std::string& rulesPath, const char* verb, const std::string& tablePath,
                           const std::string& cannotHold) {
    return "no rule of " + rulesPath + " " + verb + " an example of " + tablePath + ": " + cannotHold +
           "; were the rules induced from a table declared otherwise?";
}

// Every example's verdict into outcome; true when some rule matched some
// example, completely or in part.
bool ClassifyEvery(Classifier& classifier, const RuleFileContents& rules, const LoadedTable& table,
                   TableClassification& outcome) {
    // Rule count, classes and a fresh sheet come from the rule file, so the outcome describes the
    // rules it was scored with.
    outcome.ruleCount = rules.rules.size();
    outcome.classes = rules.classes;
    outcome.sheet = ScoreSheet(rules.classes);
    outcome.verdicts.reserve(static_cast<std::size_t>(table.ExampleCount()));
    bool anyMatch = false;
    for (int j = 0; j < table.ExampleCount(); ++j) {
        outcome.verdicts.push_back(classifier.Classify(table.Examples()[j]));
        // An unclassified example still gets an empty entry, keeping supports index-aligned with
        // verdicts.
        if (outcome.keepSupports)
            outcome.supports.push_back(outcome.verdicts.back().predicted >= 0 ? classifier.ExactSupports()
                                                                              : std::vector<LongWhole>());
        // For new data the true class is cleared before the verdict reaches the sheet, so nothing
        // is scored against the table's decision values.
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
    // One example with a known decision value is enough for scoring. The table counts as new data
    // only when every example has ? there, or there are no examples.
    for (int j = 0; j < table.ExampleCount(); ++j)
        if (!IsMissing(table.Examples()[j].GetValue(classifier.DecisionAttribute()))) return;
    outcome.scored = false;
    outcome.notScored = "every example of the table has ? for " + decision;
}

}  // namespace

bool ReadRuleSet(TableClassification& outcome, RuleFileContents& rules, MessageSink& messages) {
    // Both files are identified before the rule file is read, skipping an empty path, so they join
    // inputFiles even when a later step fails.
    for (const std::string& path : {outcome.rulesPath, outcome.trainingPath}) {
        InputFile file;
        if (!path.empty() && IdentifyFile(path.c_str(), file)) outcome.inputFiles.push_back(file);
    }
    if (!RuleFileReader().Read(outcome.rulesPath, rules, messages)) return false;
    // The induced-from check runs only when a training table was named.
    return outcome.trainingPath.empty() ||
           CheckRulesInducedFrom(outcome.rulesPath, rules, outcome.trainingPath, messages);
}

bool ReadTableToClassify(const std::string& tablePath, LoadedTable& table, MessageSink& messages) {
    const bool read = table.Read(tablePath);
    // Table warnings are passed on whether or not the read succeeded, errors only when it failed,
    // each prefixed with the table path.
    for (const std::string& warning : table.Messages().Warnings())
        messages.Add(MessageKind::Warning, tablePath + ": " + warning);
    if (!read) {
        for (const std::string& error : table.Messages().Errors())
            messages.Add(MessageKind::Error, tablePath + ": " + error);
        return false;
    }
    if (table.ExampleCount() > 0) return true;
    messages.Add(MessageKind::Error, tablePath + " holds no examples to classify");
    return false;
}

bool ClassifyWithRules(const RuleFileContents& rules, const LoadedTable& table, TableClassification& outcome,
                       MessageSink& messages) {
    Classifier classifier(rules, outcome.vote, outcome.partial);
    // Binding errors are kept apart so each can be passed on with both the table path and the
    // rules path attached.
    MessageSink binding = MessageSink::Keeping();
    if (!classifier.Bind(table.Infos(), table.AttributeCount(), table.Examples(), table.ExampleCount(), binding)) {
        for (const std::string& error : binding.Errors())
            messages.Add(MessageKind::Error,
                         outcome.tablePath + ": " + error + " (rules from " + outcome.rulesPath + ")");
        return false;
    }
    // Must run before ClassifyEvery, which clears the true classes when outcome.scored is false.
    CheckDecisionValues(classifier, rules, table, outcome);
    const UnmatchableConditions unmatchable = classifier.Unmatchable();
    // Shared by both refusals and the warning below, e.g. "2 of 40 conditions name values the
    // table cannot hold, such as ...".
    const std::string cannotHold = std::to_string(unmatchable.count) + " of " + std::to_string(unmatchable.total) +
                                   " conditions name values the table cannot hold, such as " + unmatchable.first;
    if (unmatchable.nothingCanMatch) {
        messages.Add(MessageKind::Error, NothingMatches(outcome.rulesPath, "can match", outcome.tablePath, cannotHold));
        return false;
    }
    // When the conditions that could hold met no example either, every
    // example is unclassified for want of rules that fit the table: that is
    // no measure of the rules.
    if (!ClassifyEvery(classifier, rules, table, outcome) && unmatchable.count > 0) {
        messages.Add(MessageKind::Error, NothingMatches(outcome.rulesPath, "matched", outcome.tablePath, cannotHold));
        return false;
    }
    // When some conditions cannot hold but others matched, the classification stands and the count
    // is only warned about.
    if (unmatchable.count > 0) messages.Add(MessageKind::Warning, outcome.rulesPath + ": " + cannotHold);
    return true;
}

bool ClassifyTable(const std::string& rulesPath, const std::string& tablePath, TableClassification& outcome,
                   MessageSink& messages, const std::string& trainingPath, VoteScheme vote, PartialScheme partial) {
    // Starts from a default outcome so nothing from an earlier classification survives, then
    // records the paths and schemes the later steps read from it.
    outcome = TableClassification();
    outcome.rulesPath = rulesPath;
    outcome.tablePath = tablePath;
    outcome.trainingPath = trainingPath;
    outcome.vote = vote;
    outcome.partial = partial;
    RuleFileContents rules;
    LoadedTable table;
    // The rule file is read and checked first, so a bad rule file stops the run before the table
    // is read.
    if (!ReadRuleSet(outcome, rules, messages) || !ReadTableToClassify(tablePath, table, messages)) return false;
    // The table's files follow the rule and training files in inputFiles.
    outcome.inputFiles.insert(outcome.inputFiles.end(), table.InputFiles().begin(), table.InputFiles().end());
    return ClassifyWithRules(rules, table, outcome, messages);
}
