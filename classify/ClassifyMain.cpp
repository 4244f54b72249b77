#include "classify/ClassifyMain.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "classify/ReportFiles.h"
#include "classify/ReportWidth.h"
#include "classify/SeriesScorer.h"
#include "classify/TableClassification.h"
#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "util/OutputFile.h"

namespace {

const char* const Program = "lem-classify";

const ProgramInfo Info{
    Program,
    "1.0",
    {"[--vote SCHEME] [--predictions FILE] [--json FILE] [--html FILE] RULES[.isf] TABLE[.isf]",
     "[--vote SCHEME] [--predictions FILE] [--json FILE] [--html FILE] CONFIG[.cfg]"},
    "Classifies the examples of TABLE with the rules of RULES and reports the error rate,\n"
    "the confusion matrix and each class's precision, recall and F1; with one argument,\n"
    "classifies the test table of every pass of a cross-validation series (the \"test\"\n"
    "key of the *RIR section) with that pass's rule file and summarises the series.\n"
    "The rules that match an example completely vote for each class with their counts\n"
    "times their number of conditions (--vote conditions) or with their counts alone\n"
    "(--vote counts); only when none does, the rules that match in part vote so, times\n"
    "the share of their conditions matched. The largest support wins; a tie goes to\n"
    "the class listed first.\n"
    "A confusion matrix wider than COLUMNS (else the terminal's width, else 120) is\n"
    "printed as one line per true class listing its non-zero cells.\n"
    "--json writes the figures as one JSON object; --html writes a study page, one\n"
    "HTML file with the figures drawn (no scripts, nothing read from elsewhere).\n",
    "RULES TABLE or CONFIG",
    1,
    2,
};

// What the command line asks for.
struct ClassifyOptions {
    VoteScheme vote = DefaultVoteScheme;
    std::string predictions;             // --predictions, or ""
    ReportFileNames reports;             // --json and --html, or ""
    std::vector<std::string> commandLine;
    std::vector<std::string> operands;   // RULES TABLE, or CONFIG
};

int ParseOptions(int argc, char** argv, ClassifyOptions& options) {
    const std::vector<ProgramOption> table = {
        {"vote", 'v', "SCHEME",
         std::string("how matching rules vote: conditions or counts (default ") + VoteSchemeName(DefaultVoteScheme) +
             ")",
         [&options](const char* name) {
             return ParseVoteScheme(name, options.vote)
                        ? std::string()
                        : std::string("unknown voting scheme '") + name + "' (expected conditions or counts)";
         }},
        {"predictions", 'p', "FILE", "write one CSV row per example to FILE", StoreArgument(options.predictions)},
        {"json", '\0', "FILE", "write the figures as JSON to FILE", StoreArgument(options.reports.json)},
        {"html", '\0', "FILE", "write a study page (HTML) to FILE", StoreArgument(options.reports.html)},
    };
    return ParseCommandLine(Info, table, argc, argv, options.operands);
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

const char* KindName(MatchKind kind) {
    return kind == MatchKind::Complete ? "complete" : kind == MatchKind::Partial ? "partial" : "none";
}

void WritePredictionRows(std::FILE* out, const TableClassification& table, int pass) {
    for (std::size_t j = 0; j < table.verdicts.size(); ++j) {
        const Classification& verdict = table.verdicts[j];
        if (pass > 0) std::fprintf(out, "%d,", pass);
        const std::string predicted = verdict.predicted < 0 ? "" : table.classes[static_cast<std::size_t>(verdict.predicted)];
        std::fprintf(out, "%zu,%s,%s,%s,%.6g,%s\n", j + 1, CsvField(verdict.trueText).c_str(),
                     CsvField(predicted).c_str(), KindName(verdict.kind), verdict.support, VoteSchemeName(table.vote));
    }
}

// Writes the predictions of every table; pass numbers when there are several.
// Refuses a file that is one of the inputs (the configuration, a rule file, a
// table); the file appears only once complete.
bool WritePredictions(const std::string& path, const std::vector<const TableClassification*>& tables, bool series,
                      std::vector<InputFile> inputs) {
    for (const TableClassification* table : tables)
        inputs.insert(inputs.end(), table->inputFiles.begin(), table->inputFiles.end());
    if (const std::string overwritten = OverwrittenInput({path}, inputs); !overwritten.empty()) {
        return Fail(Program, "predictions file " + overwritten);
    }
    OutputFile out;
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create predictions file", path));
    std::fprintf(out.Stream(), "%sexample,true,predicted,match,support,vote\n", series ? "pass," : "");
    for (std::size_t t = 0; t < tables.size(); ++t)
        WritePredictionRows(out.Stream(), *tables[t], series ? static_cast<int>(t + 1) : 0);
    return out.Commit() || Fail(Program, SystemError("cannot write predictions file", path));
}

// The width the confusion matrix may take on standard output.
std::size_t MatrixWidth() {
    return ReportWidth(std::getenv("COLUMNS"), STDOUT_FILENO);
}

void PrintTableReport(const TableClassification& outcome) {
    std::printf("rules:           %s (%zu rules)\n", outcome.rulesPath.c_str(), outcome.ruleCount);
    std::printf("table:           %s\n", outcome.tablePath.c_str());
    std::printf("vote:            %s\n", VoteSchemeName(outcome.vote));
    outcome.sheet.PrintSummary(stdout);
    std::printf("\n");
    outcome.sheet.PrintMatrix(stdout, MatrixWidth());
    std::printf("\n");
    outcome.sheet.PrintClassFigures(stdout);
}

// RULES TABLE: classifies the table with the rules, writes the predictions
// and reports.
int ClassifyOneTable(const ClassifyOptions& options) {
    TableClassification outcome;
    std::vector<std::string> errors, warnings;
    const bool ok = ClassifyTable(IsfPath(options.operands[0]), IsfPath(options.operands[1]), outcome, errors, warnings,
                                  std::string(), options.vote);
    Warnings(Program, warnings);
    if (!ok) return RunErrors(Program, errors);
    if (!CheckReportFiles(Program, options.reports, outcome.inputFiles)) return ExitFailure;
    if (!options.predictions.empty() && !WritePredictions(options.predictions, {&outcome}, false, {}))
        return ExitFailure;
    if (!WriteReportFiles(Program, options.reports, TableFigures(outcome, options.commandLine))) return ExitFailure;
    PrintTableReport(outcome);
    return ReportStatus(Program);
}

// CONFIG: classifies the test table of every pass with its rules, writes the
// predictions and reports the series.
int ScoreSeries(const ClassifyOptions& options) {
    SeriesScorer series(options.vote);
    const bool ok = series.ReadConfiguration(options.operands[0]) && series.Run();
    Warnings(Program, series.Warnings());
    if (!ok) return RunErrors(Program, series.Errors());
    std::vector<const TableClassification*> tables;
    for (const TableClassification& pass : series.Passes()) tables.push_back(&pass);
    std::vector<InputFile> configFile(1);
    if (!IdentifyFile(series.ConfigName().c_str(), configFile.front())) configFile.clear();
    std::vector<InputFile> inputs(configFile);
    for (const TableClassification* table : tables)
        inputs.insert(inputs.end(), table->inputFiles.begin(), table->inputFiles.end());
    if (!CheckReportFiles(Program, options.reports, inputs)) return ExitFailure;
    if (!options.predictions.empty() && !WritePredictions(options.predictions, tables, true, configFile))
        return ExitFailure;
    if (!WriteReportFiles(Program, options.reports, SeriesFigures(series, options.commandLine))) return ExitFailure;
    series.Print(stdout, MatrixWidth());
    return ReportStatus(Program);
}

}  // namespace

int LemClassifyMain(int argc, char** argv) {
    ClassifyOptions options;
    options.commandLine.assign(argv, argv + argc);
    if (const int status = ParseOptions(argc, argv, options); status != ContinueRun) return status;
    return options.operands.size() == 2 ? ClassifyOneTable(options) : ScoreSeries(options);
}
