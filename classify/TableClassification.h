#ifndef LEM_CLASSIFY_TABLECLASSIFICATION_H
#define LEM_CLASSIFY_TABLECLASSIFICATION_H

#include <string>
#include <vector>

#include "classify/Classifier.h"
#include "classify/ScoreSheet.h"
#include "util/MessageSink.h"
#include "util/TextFile.h"

class LoadedTable;

// The outcome of classifying one table with one rule file.
struct TableClassification {
    std::string rulesPath;
    std::string tablePath;
    std::string trainingPath;  // the table the rules were checked against; empty when none
    std::size_t ruleCount = 0;
    VoteScheme vote = DefaultVoteScheme;
    PartialScheme partial = DefaultPartialScheme;
    ScoreSheet sheet;
    std::vector<Classification> verdicts;  // one per example, in table order
    std::vector<std::string> classes;      // of the rule file, concept order
    // With keepSupports, per example every class's exact support (see
    // Classifier::ExactSupports); empty for an example left unclassified.
    bool keepSupports = false;
    std::vector<std::vector<LongWhole>> supports;
    // False for new data: a table without the decision attribute of the
    // rules, or with "?" there for every example. Its verdicts then have no
    // true class (trueText empty), and notScored says why in a few words.
    bool scored = true;
    std::string notScored;
    // The files read: the rule file, the table with its includes and the
    // training table checked, for refusing outputs that would replace them.
    std::vector<InputFile> inputFiles;
};

// Reads the rule file, then the table, and classifies every example, the
// rules voting by the scheme vote, partial matches by partial. False when either cannot be read or they
// do not fit together, after errors to messages, each naming its file; the
// warnings of the rule file and of the table go there either way, the
// table's each after "TABLE: ".
//
// Refused as not fitting: a table without examples (there is nothing to
// score), rules of which no example can match any condition, every
// condition naming a value the table cannot hold (rules of discretized
// tables on raw numbers, say), and rules some of whose conditions cannot
// hold while the others matched no example at all (every example left
// unclassified). When only some conditions cannot hold, one warning counts
// them. A trainingPath that is not empty names the table the
// rules must have been induced from (see CheckRulesInducedFrom); it is
// checked before the table is read.
//
// A table that lacks the decision attribute of the rules, or has "?" there
// for every example, is new data: classified, but not scored (see scored).
bool ClassifyTable(const std::string& rulesPath, const std::string& tablePath, TableClassification& outcome,
                   MessageSink& messages, const std::string& trainingPath = std::string(),
                   VoteScheme vote = DefaultVoteScheme, PartialScheme partial = DefaultPartialScheme);

// The steps of ClassifyTable, for classifying one table with several rule
// files while reading it once. Each step is false after errors to messages.
//
// Reads outcome.rulesPath into rules and checks it against
// outcome.trainingPath when that is not empty; the files read join
// outcome.inputFiles.
bool ReadRuleSet(TableClassification& outcome, RuleFileContents& rules, MessageSink& messages);
// Reads the table to classify; false too when it holds no examples.
bool ReadTableToClassify(const std::string& tablePath, LoadedTable& table, MessageSink& messages);
// Classifies every example of table, read from outcome.tablePath, with
// rules, read from outcome.rulesPath, by outcome.vote and outcome.partial.
bool ClassifyWithRules(const RuleFileContents& rules, const LoadedTable& table, TableClassification& outcome,
                       MessageSink& messages);

#endif
