/*
 * Computes the summary figures of a repeated cross-validation: a mean with its sample deviation,
 * and one pooled error rate per repetition.
 */
#include "classify/SeriesRepetitions.h"

#include <cmath>

MeanDeviation MeanAndDeviation(const std::vector<double>& values) {
    MeanDeviation figures;
    // No values leave both figures at 0; a single value leaves the deviation at 0.
    if (values.empty()) return figures;
    double sum = 0.0;
    for (double value : values) sum += value;
    figures.mean = sum / static_cast<double>(values.size());
    if (values.size() < 2) return figures;
    double squares = 0.0;
    for (double value : values) squares += (value - figures.mean) * (value - figures.mean);
    figures.deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
    return figures;
}

std::vector<double> RepetitionErrorRates(const std::vector<TableClassification>& passes, int repeats) {
    std::vector<double> rates;
    if (repeats <= 0 || passes.empty()) return rates;
    // With 6 passes and 3 repeats, each repetition holds 2 passes, and repetition r starts at pass
    // 2r.
    const std::size_t folds = passes.size() / static_cast<std::size_t>(repeats);
    for (std::size_t r = 0; r < static_cast<std::size_t>(repeats); ++r) {
        // The sheet starts with the classes of the repetition's first pass; Add matches the other
        // passes by name and appends any new classes.
        ScoreSheet sheet(passes[r * folds].classes);
        for (std::size_t f = 0; f < folds; ++f) sheet.Add(passes[r * folds + f].sheet);
        rates.push_back(sheet.ErrorRate());
    }
    return rates;
}
