/*
 * Runs lem-classify: it parses the command line into ClassifyOptions, checks that the options go
 * together, and then dispatches to one of four runs. These are a comparison of two series, a bag
 * of rule sets voting on one table, one rule file against one table, or a cross-validation series
 * read from a configuration. Each classifying run gathers warnings and errors in a keeping
 * MessageSink, prints the warnings, and stops on any error. It then builds the report figures and
 * writes every requested output through one OutputSet, refusing names that would replace an input
 * or each other. Only after the outputs are written does it print its report to standard output.
 */
#include "classify/ClassifyMain.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "classify/BagClassification.h"
#include "classify/PredictionColumns.h"
#include "classify/ReportFiles.h"
#include "classify/ReportWidth.h"
#include "classify/SeriesComparisonRun.h"
#include "classify/SeriesScorer.h"
#include "classify/StudyFacts.h"
#include "classify/SummaryLine.h"
#include "classify/TableClassification.h"
#include "classify/UnscoredReport.h"
#include "programs/CommandLine.h"
#include "programs/OutputSet.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "util/CsvField.h"

namespace {

// The name every usage error, warning and run error is reported under.
const char* const Program = "lem-classify";

// Usage lines for the four modes, the help text, the operand description and the operand counts.
// The range of 1 to SIZE_MAX is only the outer bound; CheckCombinations enforces each mode's exact
// count.
const ProgramInfo Info{
    Program,
    ClassifyVersion,
    {"[--vote SCHEME] [--partial SCHEME] [--predictions FILE] [--json FILE] [--html FILE] RULES[.isf] TABLE[.isf]",
     "[--vote SCHEME] [--partial SCHEME] [--bag-vote SCHEME] [--predictions FILE] [--json FILE] [--html FILE] "
     "[--page-fold K] CONFIG[.cfg]",
     "[--vote SCHEME] [--partial SCHEME] [--bag-vote SCHEME] [--predictions FILE] [--json FILE] [--html FILE] --bag "
     "RULES[.isf]... TABLE[.isf]",
     "[--vote SCHEME] [--partial SCHEME] [--html FILE] --compare A B"},
    "Classifies the examples of TABLE with the rules of RULES and reports the error rate,\n"
    "the confusion matrix and each class's precision, recall and F1; with one argument,\n"
    "classifies the test table of every pass of a cross-validation series (the \"test\"\n"
    "key of the *RIR section) with that pass's rule file and summarises the series.\n"
    "The rules that match an example completely vote for each class with their counts\n"
    "times their number of conditions (--vote conditions) or with their counts alone\n"
    "(--vote counts); only when none does, the rules that match in part vote so, times\n"
    "the share of their conditions matched (with --partial closest, only those whose\n"
    "share is the largest). The largest support wins; a tie goes to\n"
    "the class listed first. A table without the rules' decision (or with ? there for\n"
    "every example) is new data: its predictions are counted, not scored.\n"
    "With --bag, or a series whose configuration has the key \"bag\", several rule sets\n"
    "classify each example so and each that classifies it adds, for every class, its\n"
    "support divided by the sum of its supports (--bag-vote soft), or one vote for its\n"
    "class (--bag-vote majority); the largest sum wins, a tie going to the class listed\n"
    "first.\n"
    "With --compare, A and B are two series on the same folds, each a configuration\n"
    "(scored as above) or the --json report of one: prints both error rates, their\n"
    "difference and the corrected resampled t-test over the passes (with the exact\n"
    "sign test over the folds of a single cross-validation); --html writes them as a page.\n"
    "A confusion matrix wider than COLUMNS (else the terminal's width, else 120) is\n"
    "printed as one line per true class listing its non-zero cells.\n"
    "--json writes the figures as one JSON object; --html writes a study page, one\n"
    "HTML file with the figures drawn (no scripts, nothing read from elsewhere).\n",
    "RULES TABLE or CONFIG",
    1,
    SIZE_MAX,
};

// What the command line asks for.
struct ClassifyOptions {
    // Each field starts at the default the help text names, so an option left out keeps that
    // behaviour.
    VoteScheme vote = DefaultVoteScheme;
    PartialScheme partial = DefaultPartialScheme;
    std::string predictions;                       // --predictions, or ""
    ReportFileNames reports;                       // --json and --html, or ""
    bool bag = false;                              // --bag
    bool compare = false;                          // --compare
    BagVoteScheme bagVote = DefaultBagVoteScheme;  // --bag-vote
    // Set by the --bag-vote handler, because bagVote always holds a value and cannot show by
    // itself whether the option was given.
    bool bagVoteGiven = false;
    std::size_t pageFold = 0;  // --page-fold: the pass whose rules the page lists; 0 for the first
    bool summary = false;      // --summary or --format: one line instead of the report
    // Only read when summary is set; --format sets both.
    SummaryFormat format = SummaryFormat::Text;
    // The whole argv, copied in LemClassifyMain and handed to the report figures.
    std::vector<std::string> commandLine;
    std::vector<std::string> operands;  // RULES TABLE, or CONFIG
};

// Whether two file names name one file: the same path once made absolute
// and normal, links of the folders followed.
bool SameFileName(const std::string& a, const std::string& b) {
    // An empty name means that output was not asked for, so it never clashes with anything.
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    // weakly_canonical resolves links along the part of the path that exists and normalises the
    // rest lexically, so an output file that does not exist yet can still be compared. On any
    // filesystem error the two names are compared as typed.
    const std::filesystem::path first = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
    if (error) return a == b;
    // The same error_code is reused; a successful call clears it, so only a failure here falls
    // back to comparing text.
    const std::filesystem::path second = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
    return error ? a == b : first == second;
}

// --page-fold K: digits alone, from 1 to 1000000000; a pass past the
// series' is refused once its passes are known.
std::function<std::string(const char*)> StorePageFold(ClassifyOptions& options) {
    // The handler keeps a reference to options, so the option table must not outlive it. An empty
    // string means accepted and any other text is the error. For example "12" stores 12, while
    // "0", "1e3" and "1000000001" store 0 and are refused.
    return [&options](const char* text) {
        std::uint64_t value = 0;
        const bool fits = ParseWholeNumber(text, value) && value >= 1 && value <= 1000000000;
        options.pageFold = fits ? static_cast<std::size_t>(value) : 0;
        return fits ? std::string() : std::string("K must be a whole number of at least 1, not '") + text + "'";
    };
}

// The options of lem-classify, each storing what it is given into options.
std::vector<ProgramOption> OptionTable(ClassifyOptions& options) {
    // Each entry holds the long name, a short letter or '\0', the argument name or nullptr for a
    // flag, the help text, and a handler. The handler returns "" on success or the error to
    // report.
    return {
        {"vote", 'v', "SCHEME",
         std::string("how matching rules vote: conditions or counts (default ") + VoteSchemeName(DefaultVoteScheme) +
             ")",
         [&options](const char* name) {
             // ParseVoteScheme fills options.vote only on a known name; its failure becomes the
             // error text.
             return ParseVoteScheme(name, options.vote)
                        ? std::string()
                        : std::string("unknown voting scheme '") + name + "' (expected conditions or counts)";
         }},
        {"partial", '\0', "SCHEME",
         std::string("which rules vote when none matches completely: all with some\n"
                     "matching condition, or the closest, those with the largest share\n"
                     "of their conditions matched (default ") +
             PartialSchemeName(DefaultPartialScheme) + ")",
         [&options](const char* name) {
             return ParsePartialScheme(name, options.partial)
                        ? std::string()
                        : std::string("unknown partial-match scheme '") + name + "' (expected all or closest)";
         }},
        {"predictions", 'p', "FILE", "write one CSV row per example to FILE", StoreArgument(options.predictions)},
        {"bag", '\0', nullptr,
         "classify TABLE by the vote of the rule sets RULES..., one vote\n"
         "each (the rule sets of the bags of one training set)",
         SetFlag(options.bag)},
        {"compare", '\0', nullptr,
         "compare two series A and B on the same folds, each a\n"
         "configuration or a --json report of one",
         SetFlag(options.compare)},
        {"bag-vote", '\0', "SCHEME",
         std::string("how the rule sets of a bag vote: majority (one vote each)\n"
                     "or soft (each its supports as shares of their sum) (default ") +
             BagVoteSchemeName(DefaultBagVoteScheme) + ")",
         [&options](const char* name) {
             // Recorded before the name is checked; an unknown name is refused in the same call
             // anyway.
             options.bagVoteGiven = true;
             return ParseBagVoteScheme(name, options.bagVote)
                        ? std::string()
                        : std::string("unknown bag vote '") + name + "' (expected majority or soft)";
         }},
        {"json", '\0', "FILE", "write the figures as JSON to FILE", StoreArgument(options.reports.json)},
        {"html", '\0', "FILE", "write a study page (HTML) to FILE", StoreArgument(options.reports.html)},
        {"page-fold", '\0', "K",
         "list on the study page the rules of pass K of the series (1 to\n"
         "the passes; default 1)",
         StorePageFold(options)},
        {"summary", '\0', nullptr,
         "print, in place of a series' report, one line a paper can quote:\n"
         "the study, the error rate's mean and standard deviation, the rules",
         SetFlag(options.summary)},
        {"format", '\0', "FORMAT",
         "the summary as text (the default), or as a table row: markdown or\nlatex (implies --summary)",
         [&options](const char* name) {
             // --format implies --summary, so "--format latex" alone is enough to get the one-line
             // row.
             options.summary = true;
             return ParseSummaryFormat(name, options.format)
                        ? std::string()
                        : std::string("unknown format '") + name + "' (expected text, markdown or latex)";
         }},
    };
}

// A usage error when the options given do not go together; ContinueRun
// when they do.
int CheckCombinations(const ClassifyOptions& options) {
    // --compare takes its own path in LemClassifyMain, so everything it cannot use is refused here
    // first.
    if (options.compare) {
        if (options.bag) return UsageError(Program, "--compare and --bag exclude each other");
        if (!options.predictions.empty() || !options.reports.json.empty())
            return UsageError(Program, "--compare writes no --predictions or --json: they are for one series");
        if (options.operands.size() != 2) return UsageError(Program, "--compare needs two series: --compare A B");
    }
    // A nonzero pageFold means a valid K was given. It only chooses page rules, so it needs an
    // HTML page and a single CONFIG operand, and no bag.
    if (options.pageFold > 0 && (options.reports.html.empty() || options.bag || options.operands.size() != 1))
        return UsageError(Program,
                          "--page-fold chooses the rules a series' page lists: give it with --html and CONFIG");
    // --bag needs at least one rule file plus the table, that is two operands or more.
    if (options.bag && options.operands.size() < 2)
        return UsageError(Program, "--bag needs rule files and a table: --bag RULES... TABLE");
    // Without --bag the only shapes are CONFIG (one operand) and RULES TABLE (two operands).
    if (!options.bag && options.operands.size() > 2) return UsageError(Program, "too many arguments");
    // A lone CONFIG may be a bag series, so --bag-vote is allowed there; with RULES TABLE it would
    // have nothing to act on.
    if (options.bagVoteGiven && !options.bag && options.operands.size() != 1)
        return UsageError(Program, "--bag-vote needs --bag or a series");
    // The summary line is built from series figures, so only a single CONFIG can have one.
    if (options.summary && (options.bag || options.operands.size() != 1))
        return UsageError(Program, "--summary and --format sum up a series: give its CONFIG alone");
    // Two outputs in one file: the later would replace the earlier.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--predictions", &options.predictions}, {"--json", &options.reports.json}, {"--html", &options.reports.html}};
    // Each pair is checked once. For example "--json out.txt --html ./out.txt" is refused because
    // both resolve to one path.
    for (std::size_t i = 0; i < std::size(outputs); ++i)
        for (std::size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[i].second->empty() && SameFileName(*outputs[i].second, *outputs[j].second))
                return UsageError(Program, std::string(outputs[i].first) + " and " + outputs[j].first +
                                               " name the same file: " + *outputs[i].second);
    // ContinueRun tells the caller that parsing succeeded and the run should go on.
    return ContinueRun;
}

int ParseOptions(int argc, char** argv, ClassifyOptions& options) {
    // Any status other than ContinueRun (help shown, version shown, usage error) ends the run
    // before the combination checks.
    if (const int status = ParseCommandLine(Info, OptionTable(options), argc, argv, options.operands);
        status != ContinueRun)
        return status;
    return CheckCombinations(options);
}

// Turns the match kind of a verdict into the word used in the predictions file's match column.
const char* KindName(MatchKind kind) {
    return kind == MatchKind::Complete ? "complete" : kind == MatchKind::Partial ? "partial" : "none";
}

// The partial column follows the vote only when the scheme is not the
// default, so that files of the default run stay as they were.
std::string PartialField(PartialScheme partial) {
    // A non-default scheme yields a comma and the scheme's name, matching the ",partial" column
    // that WritePredictions adds to the header in that case.
    return partial == DefaultPartialScheme ? std::string() : std::string(",") + PartialSchemeName(partial);
}

// One row per verdict. Examples are numbered from 1, and a pass column is prefixed only when pass
// is above 0, that is, in a series.
void WritePredictionRows(std::FILE* out, const TableClassification& table, int pass) {
    for (std::size_t j = 0; j < table.verdicts.size(); ++j) {
        const Classification& verdict = table.verdicts[j];
        if (pass > 0) std::fprintf(out, "%d,", pass);
        // A negative predicted index means no class was chosen, which leaves the predicted field
        // empty.
        const std::string predicted =
            verdict.predicted < 0 ? "" : table.classes[static_cast<std::size_t>(verdict.predicted)];
        // The true text and predicted class go through CsvField so that commas or quotes in class
        // names keep the row's shape. Support is printed with up to six significant digits.
        std::fprintf(out, "%zu,%s,%s,%s,%.6g,%s%s%s\n", j + 1, CsvField(verdict.trueText).c_str(),
                     CsvField(predicted).c_str(), KindName(verdict.kind), verdict.support, VoteSchemeName(table.vote),
                     PartialField(table.partial).c_str(), ConfidenceFields(verdict, table.classes).c_str());
    }
}

// Writes the predictions of every table into outputs; pass numbers when
// there are several. With bags the support is the winner's votes, and the
// confidence columns are the vote's.
bool WritePredictions(OutputSet& outputs, const std::string& path,
                      const std::vector<const TableClassification*>& tables, bool series) {
    std::FILE* out = outputs.Open(path, "predictions file");
    if (!out) return false;
    // Whether the header gets a partial column follows the first table's scheme; an empty list
    // writes the default header.
    const PartialScheme partial = tables.empty() ? DefaultPartialScheme : tables.front()->partial;
    std::fprintf(out, "%sexample,true,predicted,match,support,vote%s%s\n", series ? "pass," : "",
                 partial == DefaultPartialScheme ? "" : ",partial", ConfidenceHeader());
    // Pass numbers follow the order of tables, starting at 1.
    for (std::size_t t = 0; t < tables.size(); ++t)
        WritePredictionRows(out, *tables[t], series ? static_cast<int>(t + 1) : 0);
    // The result is whether the output set accepted the finished file; a failure here stops the
    // remaining outputs.
    return outputs.Complete();
}

// Writes every output asked for, put in place together once all are
// complete: the predictions of tables and the reports of figures. Refuses
// first any that would replace one of the inputs (the configuration, a
// rule file, a table). Errors go to standard error at once.
bool WriteOutputs(const ClassifyOptions& options, const std::vector<const TableClassification*>& tables, bool series,
                  std::vector<InputFile> inputs, const ReportFigures& figures) {
    // inputs is taken by value, so the rule and table files of each classification are added
    // without changing the caller's list.
    for (const TableClassification* table : tables)
        inputs.insert(inputs.end(), table->inputFiles.begin(), table->inputFiles.end());
    // A reporting sink, so each error reaches standard error as it happens instead of being kept.
    MessageSink messages = MessageSink::Reporting(Program);
    OutputSet outputs(messages);
    // All refusals and writes happen before Commit. A failure at any step returns before Commit,
    // so no output is put in place.
    if (!RefuseReportFiles(outputs, options.reports, inputs)) return false;
    if (!options.predictions.empty() &&
        (!outputs.RefuseOverwriting({options.predictions}, inputs, "predictions file") ||
         !WritePredictions(outputs, options.predictions, tables, series)))
        return false;
    return WriteReportFiles(outputs, options.reports, figures) && outputs.Commit();
}

// The width the confusion matrix may take on standard output.
std::size_t MatrixWidth() {
    // COLUMNS wins, then the width of the terminal on standard output, then the fallback described
    // in the help text.
    return ReportWidth(std::getenv("COLUMNS"), STDOUT_FILENO);
}

// withRules: the rules line, which the report of a bag replaces by its own.
void PrintTableReport(const TableClassification& outcome, bool withRules = true) {
    // A table without the decision has no sheet to score, so it gets the unscored report instead.
    if (!outcome.scored) return PrintUnscoredReport(stdout, outcome);
    // A bag passes false here, because PrintBagReport has already listed each of its rule sets.
    if (withRules) std::printf("rules:           %s (%zu rules)\n", outcome.rulesPath.c_str(), outcome.ruleCount);
    std::printf("table:           %s\n", outcome.tablePath.c_str());
    std::printf("vote:            %s\n", VoteSchemeName(outcome.vote));
    if (outcome.partial != DefaultPartialScheme)
        std::printf("partial matches: %s\n", PartialSchemeName(outcome.partial));
    outcome.sheet.PrintSummary(stdout);
    std::printf("\n");
    outcome.sheet.PrintMatrix(stdout, MatrixWidth());
    std::printf("\n");
    outcome.sheet.PrintClassFigures(stdout);
}

// The lines of a bag's report that name its rule sets.
void PrintBagReport(const BagClassification& bag) {
    std::printf("rule sets:       %zu, %zu rules\n", bag.rulesPaths.size(), bag.outcome.ruleCount);
    for (std::size_t n = 0; n < bag.rulesPaths.size(); ++n)
        std::printf("                 %s (%zu rules)\n", bag.rulesPaths[n].c_str(), bag.ruleCounts[n]);
    std::printf("bag vote:        %s\n", BagVoteSchemeName(bag.bagVote));
}

// RULES TABLE: classifies the table with the rules, writes the predictions
// and reports.
int ClassifyOneTable(const ClassifyOptions& options) {
    TableClassification outcome;
    // Messages are kept rather than printed, so warnings come out first and errors are reported
    // together by RunErrors.
    MessageSink messages = MessageSink::Keeping();
    const bool ok = ClassifyTable(IsfPath(options.operands[0]), IsfPath(options.operands[1]), outcome, messages,
                                  std::string(), options.vote, options.partial);
    // Warnings are printed even when classification failed.
    Warnings(Program, messages.Warnings());
    if (!ok) return RunErrors(Program, messages.Errors());
    ReportFigures figures = TableFigures(outcome, options.commandLine);
    // A single rule file is pass 1 for the page's rule listing.
    if (!options.reports.html.empty()) ReadPageRules(figures, 1);
    // Outputs are written before the report is printed, so a failed write leaves standard output
    // empty and exits with failure.
    if (!WriteOutputs(options, {&outcome}, false, {}, figures)) return ExitFailure;
    PrintTableReport(outcome);
    return ReportStatus(Program);
}

// --bag RULES... TABLE: classifies the table by the vote of the rule sets,
// writes the predictions and reports.
int ClassifyByBag(const ClassifyOptions& options) {
    BagClassification bag;
    std::vector<std::string> rules;
    // Every operand but the last is a rule file; the last is the table. For example "--bag a b c
    // t" gives three rule sets and table t.
    for (std::size_t n = 0; n + 1 < options.operands.size(); ++n) rules.push_back(IsfPath(options.operands[n]));
    MessageSink messages = MessageSink::Keeping();
    const bool ok = ClassifyTableByBag(rules, IsfPath(options.operands.back()), {}, options.vote, bag, messages,
                                       options.partial, options.bagVote);
    Warnings(Program, messages.Warnings());
    if (!ok) return RunErrors(Program, messages.Errors());
    // No page rules are read for a bag; its page gives the rule counts of the sets.
    if (!WriteOutputs(options, {&bag.outcome}, false, {}, BagFigures(bag, options.commandLine))) return ExitFailure;
    PrintBagReport(bag);
    PrintTableReport(bag.outcome, false);
    return ReportStatus(Program);
}

// CONFIG: classifies the test table of every pass with its rules, writes the
// predictions and reports the series.
int ScoreSeries(const ClassifyOptions& options) {
    MessageSink messages = MessageSink::Keeping();
    SeriesScorer series(messages, options.vote, options.partial);
    series.SetBagVote(options.bagVote);
    // Run is only reached when the configuration was read.
    const bool ok = series.ReadConfiguration(options.operands[0]) && series.Run();
    Warnings(Program, messages.Warnings());
    if (!ok) return RunErrors(Program, messages.Errors());
    std::vector<const TableClassification*> tables;
    // The pointers refer into series' passes and stay valid while series lives, which covers
    // WriteOutputs.
    for (const TableClassification& pass : series.Passes()) tables.push_back(&pass);
    std::vector<InputFile> configFile(1);
    // The configuration is added to the inputs so no output replaces it; if it cannot be
    // identified it is simply not guarded.
    if (!IdentifyFile(series.ConfigName().c_str(), configFile.front())) configFile.clear();
    ReportFigures figures = SeriesFigures(series, options.commandLine);
    // K can only be checked now that the passes are known. A 10-pass series refuses --page-fold
    // 11, and a bag series refuses any K, since several rule sets vote on each fold.
    if (options.pageFold > figures.passes.size() || (options.pageFold > 0 && figures.ruleSetsPerPass > 1))
        return UsageError(Program, "--page-fold " + std::to_string(options.pageFold) + ": " +
                                       (figures.ruleSetsPerPass > 1
                                            ? std::string("the folds of a bag series are voted on by several rule "
                                                          "sets; its page gives their rule counts")
                                            : "the series has " + std::to_string(figures.passes.size()) + " passes"));
    // A bag series has no single rule set to list, so its page reads no rules.
    if (!options.reports.html.empty() && figures.ruleSetsPerPass == 1)
        ReadPageRules(figures, options.pageFold > 0 ? options.pageFold : 1);
    if (!WriteOutputs(options, tables, true, configFile, figures)) return ExitFailure;
    // --summary replaces the full series report with one line in the chosen format.
    if (options.summary)
        std::fputs(SummaryLine(figures, options.format).c_str(), stdout);
    else
        series.Print(stdout, MatrixWidth());
    return ReportStatus(Program);
}

}  // namespace

int LemClassifyMain(int argc, char** argv) {
    ClassifyOptions options;
    // The whole command line is kept for the reports' figures.
    options.commandLine.assign(argv, argv + argc);
    if (const int status = ParseOptions(argc, argv, options); status != ContinueRun) return status;
    // CheckCombinations has already ensured exactly two operands and no --bag here.
    if (options.compare)
        return RunSeriesComparison(Program, options.operands[0], options.operands[1], options.vote, options.partial,
                                   options.reports.html, options.commandLine);
    if (options.bag) return ClassifyByBag(options);
    // With bag and compare handled, two operands mean RULES TABLE and one means CONFIG; more than
    // two were refused earlier.
    return options.operands.size() == 2 ? ClassifyOneTable(options) : ScoreSeries(options);
}
