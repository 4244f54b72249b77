#ifndef LEM_CLASSIFY_REPORTFIGURES_H
#define LEM_CLASSIFY_REPORTFIGURES_H

#include <optional>
#include <string>
#include <vector>

#include "classify/BagClassification.h"
#include "classify/StudyFacts.h"
#include "classify/TableClassification.h"
#include "programs/RuleFileReader.h"

class SeriesScorer;

// The figures of a classification run gathered once, in one plain value, for
// the reports written to files (the JSON report and the study page): those of
// one table, or those of every pass of a series with the sums over the
// passes. Rates are fractions of examples (0 to 1), computed from the counts
// and never rounded; the text report prints the same figures as percentages.
struct PassFigures {
    std::string rulesPath;
    // With bags, every rule set of the pass's vote and its rules (rulesPath
    // is the first, ruleCount their sum); empty otherwise.
    std::vector<std::string> bagRulesPaths;
    std::vector<std::size_t> bagRuleCounts;
    std::vector<std::string> bagTrainingPaths;  // with bags, the training table of each rule set
    std::string tablePath;
    std::string trainingPath;  // empty for one table
    std::size_t ruleCount = 0;
    long examples = 0;
    long correct = 0;
    long unclassified = 0;
    double errorFraction = 0;  // errors / examples; 0 when there are none
    long Errors() const { return examples - correct; }
    // With bags, the mean of the rules of its rule sets; 0 without.
    double RulesPerSet() const;
};

// One class of the (summed) confusion matrix. Precision, recall and F1 have
// no value where their denominator is 0 (see ScoreSheet).
struct ClassFigures {
    std::string name;
    long examples = 0;   // of this true class, however predicted
    long predicted = 0;  // predicted this class, of any true value
    long correct = 0;
    std::optional<double> precision;
    std::optional<double> recall;
    std::optional<double> f1;
};

struct ReportFigures {
    bool series = false;
    // One table of new data (without the rules' decision) is classified but
    // not scored: notScored says why, and only the counts of examples, of
    // matches and of predictions (classFigures' predicted) stand.
    bool scored = true;
    std::string notScored;
    std::vector<std::string> commandLine;  // the program's arguments, its name first
    std::string configPath;                // the series' configuration; empty for one table
    std::string vote;                      // the voting scheme's name
    std::string partial;                   // the partial scheme's name; empty for the default
    std::string bagVote;                   // with bags, the bag vote's name; empty without
    StudyFacts study;                      // how the series was made (lem-folds' record); empty for one table
    std::string version;                   // lem-classify's
    std::string date;                      // of the report, YYYY-MM-DD
    std::vector<PassFigures> passes;       // one for one table

    // Over all examples (of every pass).
    long examples = 0;
    long correct = 0;
    long unclassified = 0;
    long completeMatches = 0;
    long partialMatches = 0;
    long noMatches = 0;
    double errorFraction = 0;
    // The mean and the sample standard deviation (n - 1) of the passes'
    // error fractions; the deviation is 0 for a single pass.
    double meanErrorFraction = 0;
    double errorFractionDeviation = 0;
    // A series with bags: the rule sets voting in each pass (1 without).
    int ruleSetsPerPass = 1;
    // A repeated cross-validation (its configuration says "repeat", even
    // "repeat: 1"): each repetition's error fraction over all its test
    // examples, their mean and sample standard deviation (0 for one
    // repetition); empty otherwise.
    std::vector<double> repetitionErrorFractions;
    double meanRepetitionErrorFraction = 0;
    double repetitionErrorFractionDeviation = 0;

    // The confusion matrix: one row per class (true class), in the classes'
    // order, then a row for true values that are no class; one column per
    // class (predicted), then one for the unclassified.
    std::vector<std::string> classes;
    std::vector<std::vector<long>> matrix;  // (classes + 1) x (classes + 1)
    std::vector<ClassFigures> classFigures;

    // The rules the study page lists, those of one pass's rule file (see
    // ReadPageRules): rulesPass is that pass's number from 1, 0 when the
    // page lists none; rulesUnread says why the file could not be read.
    std::size_t rulesPass = 0;
    RuleFileContents rules;
    std::string rulesUnread;

    long Errors() const { return examples - correct; }
    // With bags, the mean of the rules of every rule set of every pass; 0
    // without.
    double RulesPerSet() const;
    // The examples whose true value is no class (the last row's sum).
    long NotAClass() const;
};

// The figures of one table classified with one rule file.
ReportFigures TableFigures(const TableClassification& table, const std::vector<std::string>& commandLine);
// The figures of one table classified by the vote of several rule sets: its
// pass names every rule set.
ReportFigures BagFigures(const BagClassification& bag, const std::vector<std::string>& commandLine);
// The figures of a series that has run: each pass, and the matrix summed
// over the passes.
ReportFigures SeriesFigures(const SeriesScorer& series, const std::vector<std::string>& commandLine);
// Reads the rule file of pass (from 1, at most the passes) again for the page
// to list its rules. A pass voted on by several rule sets lists none. When
// the file cannot be read now, rulesUnread says why and no rule is listed.
void ReadPageRules(ReportFigures& figures, std::size_t pass);

#endif
