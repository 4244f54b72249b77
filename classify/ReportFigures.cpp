/*
 * Turns a table, a bagged table or a series into one ReportFigures value. Each entry point first
 * fills in the run's description and one PassFigures per pass. Summarise then copies the totals,
 * the matrix and the class figures from the score sheet, and averages the passes' error fractions,
 * so the passes must already be in place. A series given a repeat count also gets figures for each
 * repetition. ReadPageRules works on a finished value.
 */
#include "classify/ReportFigures.h"

#include <cmath>

#include "classify/SeriesScorer.h"

namespace {

// The mean and the sample standard deviation (n - 1; 0 for fewer than two)
// of values.
struct MeanDeviation {
    double mean = 0.0;
    double deviation = 0.0;
};

// {0.1, 0.3} gives mean 0.2 and deviation sqrt((0.01 + 0.01) / 1) ≈ 0.141. One value gives itself
// and 0, and none gives 0 and 0.
MeanDeviation MeanAndDeviation(const std::vector<double>& values) {
    MeanDeviation figures;
    if (values.empty()) return figures;
    double sum = 0.0;
    for (double value : values) sum += value;
    figures.mean = sum / static_cast<double>(values.size());
    // Stops here so that a single value never divides by n - 1 = 0.
    if (values.size() < 2) return figures;
    double squares = 0.0;
    for (double value : values) squares += (value - figures.mean) * (value - figures.mean);
    figures.deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
    return figures;
}

// An empty whole gives 0, so a pass with no examples has error fraction 0.
double Fraction(long part, long whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Errors are examples minus correct, so unclassified examples count as errors.
PassFigures PassOf(const TableClassification& table) {
    PassFigures pass;
    pass.rulesPath = table.rulesPath;
    pass.tablePath = table.tablePath;
    pass.trainingPath = table.trainingPath;
    pass.ruleCount = table.ruleCount;
    pass.examples = table.sheet.Examples();
    pass.correct = table.sheet.Correct();
    pass.unclassified = table.sheet.Unclassified();
    pass.errorFraction = Fraction(pass.Errors(), pass.examples);
    return pass;
}

// The totals, the matrix and the class figures of sheet; the mean and the
// deviation of the passes' error fractions.
void Summarise(const ScoreSheet& sheet, ReportFigures& figures) {
    figures.examples = sheet.Examples();
    figures.correct = sheet.Correct();
    figures.unclassified = sheet.Unclassified();
    figures.completeMatches = sheet.Decided(MatchKind::Complete);
    figures.partialMatches = sheet.Decided(MatchKind::Partial);
    figures.noMatches = sheet.Decided(MatchKind::None);
    figures.errorFraction = Fraction(sheet.Errors(), sheet.Examples());

    figures.classes = sheet.Classes();
    const std::size_t k = figures.classes.size();
    // The extra row and column hold true values that are no class and the unclassified
    // predictions, laid out as in the score sheet.
    figures.matrix.assign(k + 1, std::vector<long>(k + 1, 0));
    for (std::size_t t = 0; t <= k; ++t)
        for (std::size_t p = 0; p <= k; ++p) figures.matrix[t][p] = sheet.Cell(t, p);
    // A class's examples are row c summed over every column, and its predictions are column c
    // summed over every row. For example, with classes a and b and row a = {3, 1, 2}, class a has
    // 6 examples and 3 correct.
    for (std::size_t c = 0; c < k; ++c) {
        ClassFigures row;
        row.name = figures.classes[c];
        for (std::size_t i = 0; i <= k; ++i) {
            row.examples += figures.matrix[c][i];
            row.predicted += figures.matrix[i][c];
        }
        row.correct = figures.matrix[c][c];
        row.precision = sheet.Precision(c);
        row.recall = sheet.Recall(c);
        row.f1 = sheet.F1(c);
        figures.classFigures.push_back(row);
    }

    // Reads the passes already placed in figures; with one pass the deviation is 0.
    std::vector<double> passFractions;
    for (const PassFigures& pass : figures.passes) passFractions.push_back(pass.errorFraction);
    const MeanDeviation passes = MeanAndDeviation(passFractions);
    figures.meanErrorFraction = passes.mean;
    figures.errorFractionDeviation = passes.deviation;
}

// The figures of R repetitions of the passes, repetition r holding the
// passes (r - 1) K + 1 to r K.
void RepetitionFigures(int repeats, ReportFigures& figures) {
    // Leaves the repetition figures empty unless the passes split evenly, so 10 passes with 3
    // repeats give none.
    if (repeats < 1 || figures.passes.size() % static_cast<std::size_t>(repeats) != 0) return;
    // 10 passes in 2 repeats give 5 folds: repetition 0 takes passes 0–4 and repetition 1 takes
    // passes 5–9.
    const std::size_t folds = figures.passes.size() / static_cast<std::size_t>(repeats);
    for (std::size_t r = 0; r < static_cast<std::size_t>(repeats); ++r) {
        long examples = 0, errors = 0;
        for (std::size_t p = r * folds; p < (r + 1) * folds; ++p) {
            examples += figures.passes[p].examples;
            errors += figures.passes[p].Errors();
        }
        // Pooled over the repetition's examples. Passes of 10 examples with 1 error and 30 with 9
        // give 10 / 40 = 0.25, where the mean of their fractions would be 0.2.
        figures.repetitionErrorFractions.push_back(Fraction(errors, examples));
    }
    const MeanDeviation repetitions = MeanAndDeviation(figures.repetitionErrorFractions);
    figures.meanRepetitionErrorFraction = repetitions.mean;
    figures.repetitionErrorFractionDeviation = repetitions.deviation;
}

}  // namespace

double PassFigures::RulesPerSet() const {
    std::size_t rules = 0;
    for (const std::size_t count : bagRuleCounts) rules += count;
    return bagRuleCounts.empty() ? 0 : static_cast<double>(rules) / static_cast<double>(bagRuleCounts.size());
}

// Pools every rule set of every pass, so the pass counts {2, 4} and {9} give 15 / 3 = 5.
double ReportFigures::RulesPerSet() const {
    std::size_t rules = 0, sets = 0;
    for (const PassFigures& pass : passes) {
        for (const std::size_t count : pass.bagRuleCounts) rules += count;
        sets += pass.bagRuleCounts.size();
    }
    return sets == 0 ? 0 : static_cast<double>(rules) / static_cast<double>(sets);
}

long ReportFigures::NotAClass() const {
    long count = 0;
    if (!matrix.empty())
        for (long cell : matrix.back()) count += cell;
    return count;
}

ReportFigures TableFigures(const TableClassification& table, const std::vector<std::string>& commandLine) {
    ReportFigures figures;
    figures.commandLine = commandLine;
    figures.version = ClassifyVersion;
    figures.date = ReportDate();
    figures.vote = VoteSchemeName(table.vote);
    // The partial scheme is named only when it differs from the default.
    if (table.partial != DefaultPartialScheme) figures.partial = PartialSchemeName(table.partial);
    figures.passes.push_back(PassOf(table));
    figures.scored = table.scored;
    figures.notScored = table.notScored;
    Summarise(table.sheet, figures);
    return figures;
}

ReportFigures SeriesFigures(const SeriesScorer& series, const std::vector<std::string>& commandLine) {
    ReportFigures figures;
    figures.series = true;
    figures.commandLine = commandLine;
    figures.version = ClassifyVersion;
    figures.date = ReportDate();
    figures.configPath = series.ConfigName();
    figures.study = ReadStudyFacts(series.ConfigName());
    figures.vote = VoteSchemeName(series.Vote());
    if (series.Partial() != DefaultPartialScheme) figures.partial = PartialSchemeName(series.Partial());
    for (const TableClassification& pass : series.Passes()) figures.passes.push_back(PassOf(pass));
    figures.ruleSetsPerPass = series.BagSize();
    // The bag vote is named only when the series has bags; ruleSetsPerPass comes from BagSize
    // either way.
    if (!series.Bags().empty()) figures.bagVote = BagVoteSchemeName(series.BagVote());
    // Bag details are matched to passes by position, bounded by both sizes.
    for (std::size_t p = 0; p < series.Bags().size() && p < figures.passes.size(); ++p) {
        figures.passes[p].bagRulesPaths = series.Bags()[p].rulesPaths;
        figures.passes[p].bagRuleCounts = series.Bags()[p].ruleCounts;
        figures.passes[p].bagTrainingPaths = series.Bags()[p].trainingPaths;
    }
    Summarise(series.Total(), figures);
    // RepetitionFigures also requires the repeat count to divide the number of passes.
    if (series.RepeatGiven()) RepetitionFigures(series.Repeats(), figures);
    return figures;
}

ReportFigures BagFigures(const BagClassification& bag, const std::vector<std::string>& commandLine) {
    // Built as a single table first, so front() is its one pass, which then gets every rule set's
    // paths and counts.
    ReportFigures figures = TableFigures(bag.outcome, commandLine);
    figures.bagVote = BagVoteSchemeName(bag.bagVote);
    figures.passes.front().bagRulesPaths = bag.rulesPaths;
    figures.passes.front().bagRuleCounts = bag.ruleCounts;
    figures.passes.front().bagTrainingPaths = bag.trainingPaths;
    return figures;
}

// Resets first, so a call that lists no rules leaves none from an earlier call.
void ReadPageRules(ReportFigures& figures, std::size_t pass) {
    figures.rulesPass = 0;
    figures.rules = RuleFileContents();
    figures.rulesUnread.clear();
    // Passes count from 1. A pass out of range, or one with bags, keeps rulesPass at 0.
    if (pass < 1 || pass > figures.passes.size() || !figures.passes[pass - 1].bagRulesPaths.empty()) return;
    figures.rulesPass = pass;
    MessageSink messages = MessageSink::Keeping();
    if (RuleFileReader().Read(figures.passes[pass - 1].rulesPath, figures.rules, messages)) return;
    // Drops whatever the failed read left, and keeps the first error, or a generic reason, in
    // rulesUnread.
    figures.rules = RuleFileContents();
    figures.rulesUnread = messages.Errors().empty() ? "cannot be read" : messages.Errors().front();
}
