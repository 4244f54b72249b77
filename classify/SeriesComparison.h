#ifndef LEM_CLASSIFY_SERIESCOMPARISON_H
#define LEM_CLASSIFY_SERIESCOMPARISON_H

#include <cstdio>
#include <string>
#include <vector>

#include "classify/PairedTests.h"

struct ReportFigures;

// Two series scored on the same folds (the same table, seed, number of folds
// and repetitions), compared pass by pass: their error rates, the mean
// difference, the corrected resampled t-test over the passes and, for a
// single cross-validation, the exact sign test over its folds. A side is read
// from a scored series or from the JSON report lem-classify wrote of one.
struct ComparedSeries {
    std::string source;  // the configuration or report it was read from
    // What identifies the folds, from the first comment line lem-folds writes
    // into a configuration ("10-fold cross-validation of glass.isf (seed
    // 1)", bags left out: they do not change the folds); empty when unknown.
    std::string folds;
    int repetitions = 1;
    std::vector<long> examples;  // of each pass's test table, in pass order
    std::vector<long> errors;
    long TotalExamples() const;
    long TotalErrors() const;
};

ComparedSeries ComparedFromFigures(const ReportFigures& figures, const std::string& source);
// A report written by lem-classify --json of a series; false with why set
// when the file cannot be read or is not such a report.
bool ReadComparedReport(const std::string& path, ComparedSeries& series, std::string& why);
// The folds line of a configuration that lem-folds wrote (see
// ComparedSeries::folds); empty when the file has none.
std::string FoldsOfConfiguration(const std::string& path);

// False, with why saying what differs, when the two were not scored on the
// same folds: their number of passes, repetitions, test examples per pass, or
// (where both are known) their folds lines differ.
bool SameFolds(const ComparedSeries& a, const ComparedSeries& b, std::string& why);

struct SeriesComparison {
    CorrectedTTest t;
    double testOverTrain = 0;  // mean over the passes of n_test / n_train
    bool signTestApplies = false;
    SignTest sign;
};
// a and b on the same folds (SameFolds).
SeriesComparison CompareSeries(const ComparedSeries& a, const ComparedSeries& b);
void PrintComparison(std::FILE* out, const ComparedSeries& a, const ComparedSeries& b,
                     const SeriesComparison& comparison);

#endif
