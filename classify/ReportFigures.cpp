#include "classify/ReportFigures.h"

#include <cmath>

#include "classify/SeriesScorer.h"

namespace {

double Fraction(long part, long whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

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
    figures.matrix.assign(k + 1, std::vector<long>(k + 1, 0));
    for (std::size_t t = 0; t <= k; ++t)
        for (std::size_t p = 0; p <= k; ++p) figures.matrix[t][p] = sheet.Cell(t, p);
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

    const std::size_t n = figures.passes.size();
    if (n == 0) return;
    double sum = 0;
    for (const PassFigures& pass : figures.passes) sum += pass.errorFraction;
    figures.meanErrorFraction = sum / static_cast<double>(n);
    if (n < 2) return;
    double squares = 0;
    for (const PassFigures& pass : figures.passes) {
        const double d = pass.errorFraction - figures.meanErrorFraction;
        squares += d * d;
    }
    figures.errorFractionDeviation = std::sqrt(squares / static_cast<double>(n - 1));
}

// The figures of R repetitions of the passes, repetition r holding the
// passes (r - 1) K + 1 to r K; nothing for one repetition.
void RepetitionFigures(int repeats, ReportFigures& figures) {
    if (repeats < 2 || figures.passes.size() % static_cast<std::size_t>(repeats) != 0) return;
    const std::size_t folds = figures.passes.size() / static_cast<std::size_t>(repeats);
    for (std::size_t r = 0; r < static_cast<std::size_t>(repeats); ++r) {
        long examples = 0, errors = 0;
        for (std::size_t p = r * folds; p < (r + 1) * folds; ++p) {
            examples += figures.passes[p].examples;
            errors += figures.passes[p].Errors();
        }
        figures.repetitionErrorFractions.push_back(
            examples == 0 ? 0.0 : static_cast<double>(errors) / static_cast<double>(examples));
    }
    const std::vector<double>& rates = figures.repetitionErrorFractions;
    double sum = 0;
    for (double rate : rates) sum += rate;
    figures.meanRepetitionErrorFraction = sum / static_cast<double>(rates.size());
    double squares = 0;
    for (double rate : rates)
        squares += (rate - figures.meanRepetitionErrorFraction) * (rate - figures.meanRepetitionErrorFraction);
    figures.repetitionErrorFractionDeviation = std::sqrt(squares / static_cast<double>(rates.size() - 1));
}

}  // namespace

long ReportFigures::NotAClass() const {
    long count = 0;
    if (!matrix.empty())
        for (long cell : matrix.back()) count += cell;
    return count;
}

ReportFigures TableFigures(const TableClassification& table, const std::vector<std::string>& commandLine) {
    ReportFigures figures;
    figures.commandLine = commandLine;
    figures.vote = VoteSchemeName(table.vote);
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
    figures.configPath = series.ConfigName();
    figures.vote = VoteSchemeName(series.Vote());
    for (const TableClassification& pass : series.Passes()) figures.passes.push_back(PassOf(pass));
    figures.ruleSetsPerPass = series.BagSize();
    for (std::size_t p = 0; p < series.Bags().size() && p < figures.passes.size(); ++p) {
        figures.passes[p].bagRulesPaths = series.Bags()[p].rulesPaths;
        figures.passes[p].bagRuleCounts = series.Bags()[p].ruleCounts;
    }
    Summarise(series.Total(), figures);
    RepetitionFigures(series.Repeats(), figures);
    return figures;
}
