/*
 * Runs a comparison of two series: each side is read either as a JSON report or by scoring its
 * configuration. The two sides are checked for matching folds and compared, an optional page is
 * written, and the comparison is printed on standard output. Errors go to standard error and lead
 * to a failing exit status.
 */
#include "classify/SeriesComparisonRun.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

#include "classify/ReportFigures.h"
#include "classify/SeriesComparison.h"
#include "classify/SeriesScorer.h"
#include "classify/StudyPage.h"
#include "programs/OutputSet.h"
#include "programs/ProgramMessages.h"

namespace {

// Whether the file opens with "{": a JSON report rather than a configuration.
bool IsJsonReport(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char c = 0;
    // Skips leading white space. An empty or unreadable file is not a report, so it is then read
    // as a configuration.
    while (in.get(c))
        if (!std::isspace(static_cast<unsigned char>(c))) return c == '{';
    return false;
}

// One side into series; false after errors on standard error.
bool ReadSide(const char* program, const std::string& path, VoteScheme vote, PartialScheme partial,
              ComparedSeries& series) {
    if (IsJsonReport(path)) {
        std::string why;
        return ReadComparedReport(path, series, why) || Fail(program, why);
    }
    // Messages are kept instead of printed at once, so warnings appear even on success and errors
    // appear only when reading or scoring failed.
    MessageSink messages = MessageSink::Keeping();
    SeriesScorer scorer(messages, vote, partial);
    const bool ok = scorer.ReadConfiguration(path) && scorer.Run();
    Warnings(program, messages.Warnings());
    if (!ok) {
        RunErrors(program, messages.Errors());
        return false;
    }
    series = ComparedFromFigures(SeriesFigures(scorer, {}), scorer.ConfigName());
    return true;
}

// Writes the comparison's page to path; false after the error.
bool WriteComparisonPage(const char* program, const std::string& path, const std::vector<std::string>& sides,
                         const std::string& page) {
    std::vector<InputFile> inputs;
    for (const std::string& side : sides) {
        InputFile input;
        // Sides that cannot be identified as files are left out, so the overwrite check guards
        // only the sides it found.
        if (IdentifyFile(side.c_str(), input)) inputs.push_back(input);
    }
    MessageSink messages = MessageSink::Reporting(program);
    OutputSet outputs(messages);
    if (!outputs.RefuseOverwriting({path}, inputs, "comparison page")) return false;
    std::FILE* out = outputs.Open(path, "comparison page");
    if (!out) return false;
    std::fwrite(page.data(), 1, page.size(), out);
    // Commits only after Complete succeeds, since && stops at the first failure.
    return outputs.Complete() && outputs.Commit();
}

}  // namespace

int RunSeriesComparison(const char* program, const std::string& a, const std::string& b, VoteScheme vote,
                        PartialScheme partial, const std::string& page, const std::vector<std::string>& commandLine) {
    ComparedSeries first, second;
    // B is read only when A was read.
    if (!ReadSide(program, a, vote, partial, first) || !ReadSide(program, b, vote, partial, second)) return ExitFailure;
    std::string why;
    if (!SameFolds(first, second, why)) return RunError(program, "cannot compare " + a + " and " + b + ": " + why);
    const SeriesComparison comparison = CompareSeries(first, second);
    // The page is written before the comparison is printed, so a page that cannot be written
    // leaves standard output empty.
    if (!page.empty() && !WriteComparisonPage(program, page, {first.source, second.source},
                                              ComparisonPage(first, second, comparison, commandLine)))
        return ExitFailure;
    PrintComparison(stdout, first, second, comparison);
    return ReportStatus(program);
}
