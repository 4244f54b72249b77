/*
 * Reads two scored series, either from a scorer's figures or from a JSON report, checks that they
 * were made on the same folds and compares their error rates pass by pass. Each side becomes a
 * ComparedSeries holding one example count and one error count per pass, in pass order. SameFolds
 * must accept the pair before CompareSeries runs, because CompareSeries indexes b by a's passes.
 * CompareSeries builds the per-pass differences and the mean test-to-training ratio and hands them
 * to the paired tests. PrintComparison then writes both sides and the results.
 */
#include "classify/SeriesComparison.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "classify/ReportFigures.h"

namespace {

// Gives an error fraction from 0 to 1, not a percentage; a pass with no examples counts as 0
// instead of dividing by zero.
double Rate(long errors, long examples) {
    return examples > 0 ? static_cast<double>(errors) / examples : 0;
}

// Returns 0 for no values instead of computing 0 / 0.
double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Divides by n - 1 for the sample deviation; fewer than two values give 0, since n - 1 would then
// be 0.
double SampleDeviation(const std::vector<double>& values) {
    if (values.size() < 2) return 0;
    const double mean = Mean(values);
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// Builds each pass's own error fraction in pass order; pass j pairs examples[j] with errors[j], so
// both vectors must be equally long.
std::vector<double> PassRates(const ComparedSeries& series) {
    std::vector<double> rates;
    for (std::size_t j = 0; j < series.examples.size(); ++j)
        rates.push_back(Rate(series.errors[j], series.examples[j]));
    return rates;
}

void PrintSide(std::FILE* out, const char* label, const ComparedSeries& series) {
    const std::vector<double> rates = PassRates(series);
    std::fprintf(out, "%s: %s\n", label, series.source.c_str());
    // The first rate pools all passes (total errors over total examples), while the mean weights
    // each pass alike, so the two differ when pass sizes do: passes of 10 with 2 errors and 11
    // with 3 give 5/21 = 23.81% pooled but (20% + 27.27%) / 2 = 23.64% as the mean.
    std::fprintf(out, "   error rate %.2f%% (%ld errors in %ld examples); mean of %zu passes %.2f%%, sd %.2f%%\n",
                 100 * Rate(series.TotalErrors(), series.TotalExamples()), series.TotalErrors(), series.TotalExamples(),
                 rates.size(), 100 * Mean(rates), 100 * SampleDeviation(rates));
}

}  // namespace

long ComparedSeries::TotalExamples() const {
    long total = 0;
    for (long n : examples) total += n;
    return total;
}

long ComparedSeries::TotalErrors() const {
    long total = 0;
    for (long n : errors) total += n;
    return total;
}

// The folds come from the first line of the configuration file, so they stay empty when that line
// is not in lem-folds's form. The repetitions are the number of repetition error fractions, or 1
// when there are none.
ComparedSeries ComparedFromFigures(const ReportFigures& figures, const std::string& source) {
    ComparedSeries series;
    series.source = source;
    series.folds = FoldsOfConfiguration(figures.configPath);
    series.repetitions =
        figures.repetitionErrorFractions.empty() ? 1 : static_cast<int>(figures.repetitionErrorFractions.size());
    for (const PassFigures& pass : figures.passes) {
        series.examples.push_back(pass.examples);
        series.errors.push_back(pass.Errors());
    }
    return series;
}

bool ReadComparedReport(const std::string& path, ComparedSeries& series, std::string& why) {
    using Json = nlohmann::json;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    // Parsing with exceptions turned off yields a discarded value for malformed text instead of
    // throwing, so bad input ends in a why message.
    const Json report = Json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.is_object()) {
        why = path + " is not a JSON report of lem-classify";
        return false;
    }
    if (report.value("report", std::string()) != "series" || !report.contains("passes") ||
        !report["passes"].is_array()) {
        why = path + " is not the report of a series (lem-classify --json CONFIG)";
        return false;
    }
    // A report without a scored key counts as scored; only an explicit false is refused.
    if (!report.value("scored", true)) {
        why = path + " reports a series that was not scored";
        return false;
    }
    // Resets series so no figure of an earlier read carries over; if a pass below is bad, series
    // keeps the passes read before it.
    series = ComparedSeries();
    series.source = path;
    for (const Json& pass : report["passes"]) {
        // A pass needs integer examples and errors, neither negative, with errors no more than
        // examples. The pass number in the message counts from 1.
        if (!pass.is_object() || !pass.contains("examples") || !pass.contains("errors") ||
            !pass["examples"].is_number_integer() || !pass["errors"].is_number_integer() ||
            pass["examples"].get<long>() < 0 || pass["errors"].get<long>() < 0 ||
            pass["errors"].get<long>() > pass["examples"].get<long>()) {
            why = path + ": pass " + std::to_string(series.examples.size() + 1) + " has no valid examples and errors";
            return false;
        }
        series.examples.push_back(pass["examples"].get<long>());
        series.errors.push_back(pass["errors"].get<long>());
    }
    if (series.examples.empty()) {
        why = path + " reports no pass";
        return false;
    }
    // Both keys are optional. Without a well-formed repetitions count the series keeps 1
    // repetition, and without a configuration path its folds stay empty, so SameFolds then skips
    // the folds check. The folds are read from the file the report names, so they are found only
    // while that file still exists.
    if (report.contains("repetitions") && report["repetitions"].is_object() &&
        report["repetitions"].contains("count") && report["repetitions"]["count"].is_number_integer())
        series.repetitions = report["repetitions"]["count"].get<int>();
    if (report.contains("configuration") && report["configuration"].is_string())
        series.folds = FoldsOfConfiguration(report["configuration"].get<std::string>());
    return true;
}

std::string FoldsOfConfiguration(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // An unreadable or empty file gives no folds.
    if (!in || !std::getline(in, line)) return std::string();
    // Capture 1 is the cross-validation with its optional "R x" prefix, 2 the table name and 3 the
    // seed or seed range; the bags clause and a trailing carriage return are matched but dropped.
    // For example, "! 10-fold cross-validation with 25 bags per fold of glass.isf, written by
    // lem-folds (seed 1)." gives "10-fold cross-validation of glass.isf (seed 1)".
    static const std::regex first(
        R"(^! ((?:\d+ x )?\d+-fold cross-validation)(?: with \d+ bags per fold)? of (.*), written by lem-folds \((seeds? [0-9][0-9 to]*)\)\.\r?$)");
    std::smatch match;
    if (!std::regex_match(line, match, first)) return std::string();
    return match[1].str() + " of " + match[2].str() + " (" + match[3].str() + ")";
}

bool SameFolds(const ComparedSeries& a, const ComparedSeries& b, std::string& why) {
    // Folds lines are compared only when both are known; a side with an unknown folds line is
    // checked by the counts below alone.
    if (!a.folds.empty() && !b.folds.empty() && a.folds != b.folds) {
        why = "the two series were made on other folds: " + a.folds + " and " + b.folds;
        return false;
    }
    // Pass counts are checked before the per-pass loop, which indexes b by a's positions.
    if (a.examples.size() != b.examples.size()) {
        why = "the two series have " + std::to_string(a.examples.size()) + " and " + std::to_string(b.examples.size()) +
              " passes";
        return false;
    }
    if (a.repetitions != b.repetitions) {
        why = "the two series have " + std::to_string(a.repetitions) + " and " + std::to_string(b.repetitions) +
              " repetitions";
        return false;
    }
    // Equal test sizes in every pass are the remaining sign of the same folds when a folds line is
    // missing, though equal sizes alone do not prove it.
    for (std::size_t j = 0; j < a.examples.size(); ++j) {
        if (a.examples[j] != b.examples[j]) {
            why = "pass " + std::to_string(j + 1) + " tests " + std::to_string(a.examples[j]) + " and " +
                  std::to_string(b.examples[j]) + " examples: the series were not made on the same folds";
            return false;
        }
    }
    return true;
}

SeriesComparison CompareSeries(const ComparedSeries& a, const ComparedSeries& b) {
    SeriesComparison comparison;
    const std::size_t passes = a.examples.size();
    std::vector<double> differences;
    // Each difference is A's fraction minus B's, so a negative mean means A erred less.
    for (std::size_t j = 0; j < passes; ++j)
        differences.push_back(Rate(a.errors[j], a.examples[j]) - Rate(b.errors[j], b.examples[j]));
    // Each repetition's passes test every example of the table once, so a
    // pass trains on the rest of its repetition's examples.
    const std::size_t perRepetition = passes / static_cast<std::size_t>(a.repetitions > 0 ? a.repetitions : 1);
    double shares = 0;
    for (std::size_t j = 0; j < passes; ++j) {
        // With 4 passes and 2 repetitions, perRepetition is 2. Pass j = 2 finds first = 2, table =
        // 21 + 20 = 41 and training = 41 - 21 = 20, so it adds 21 / 20.
        const std::size_t first = perRepetition > 0 ? j / perRepetition * perRepetition : 0;
        long table = 0;
        for (std::size_t i = first; i < first + perRepetition && i < passes; ++i) table += a.examples[i];
        const long training = table - a.examples[j];
        // A pass whose repetition has no other examples adds nothing but still counts in the
        // divisor below.
        if (training > 0) shares += static_cast<double>(a.examples[j]) / static_cast<double>(training);
    }
    comparison.testOverTrain = passes > 0 ? shares / static_cast<double>(passes) : 0;
    comparison.t = CorrectedResampledTTest(differences, comparison.testOverTrain);
    // The sign test pairs the folds of one cross-validation, so it runs only for a single
    // repetition with at least two passes; otherwise sign keeps its default.
    comparison.signTestApplies = a.repetitions == 1 && passes > 1;
    if (comparison.signTestApplies) {
        // Copies the counts into long long vectors, the element type ExactSignTest takes.
        std::vector<long long> errorsA(a.errors.begin(), a.errors.end());
        std::vector<long long> errorsB(b.errors.begin(), b.errors.end());
        comparison.sign = ExactSignTest(errorsA, errorsB);
    }
    return comparison;
}

void PrintComparison(std::FILE* out, const ComparedSeries& a, const ComparedSeries& b,
                     const SeriesComparison& comparison) {
    // Prints the folds line from A alone, as SameFolds has checked that B's, where known, is the
    // same.
    if (!a.folds.empty()) std::fprintf(out, "folds: %s\n", a.folds.c_str());
    PrintSide(out, "A", a);
    PrintSide(out, "B", b);
    const CorrectedTTest& t = comparison.t;
    // Fractions are multiplied by 100 to print percentage points.
    std::fprintf(out, "difference A - B: %.2f points of error rate (mean over the %d passes, sd %.2f)\n",
                 100 * t.meanDifference, t.passes, 100 * t.sdDifference);
    std::fprintf(out, "corrected resampled t-test (n_test/n_train %.4f): ", comparison.testOverTrain);
    // An undefined statistic with two or more passes is reported as every pass differing by the
    // same amount.
    if (t.defined)
        std::fprintf(out, "t = %.6g, df = %d, p = %.6g (two-sided)\n", t.t, t.df, t.p);
    else if (t.passes < 2)
        std::fprintf(out, "no statistic with a single pass\n");
    else
        std::fprintf(out, "no statistic: every pass differs by the same %.2f points\n", 100 * t.meanDifference);
    if (comparison.signTestApplies) {
        const SignTest& s = comparison.sign;
        std::fprintf(out, "exact sign test over the %zu folds: A lower in %d, higher in %d, equal in %d: p = %.6g\n",
                     a.examples.size(), s.lower, s.higher, s.equal, s.p);
    }
}
