#include "classify/ClassifyMain.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "programs/ProgramMessages.h"
#include "classify/ReportWidth.h"
#include "classify/SeriesScorer.h"
#include "classify/TableClassification.h"
#include "util/FileName.h"
#include "util/OutputFile.h"

namespace {

const char* const Program = "lem-classify";
const char* const Version = "1.0";

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--predictions FILE] RULES[.isf] TABLE[.isf]\n"
                 "       %s [--predictions FILE] CONFIG[.cfg]\n"
                 "Classifies the examples of TABLE with the rules of RULES and reports the error rate,\n"
                 "the confusion matrix and each class's precision, recall and F1; with one argument,\n"
                 "classifies the test table of every pass of a cross-validation series (the \"test\"\n"
                 "key of the *RIR section) with that pass's rule file and summarises the series.\n"
                 "A confusion matrix wider than COLUMNS (else the terminal's width, else 120) is\n"
                 "printed as one line per true class listing its non-zero cells.\n"
                 "\n"
                 "  -p, --predictions FILE  write one CSV row per example to FILE\n"
                 "  -h, --help              show this help and exit\n"
                 "  -V, --version           show the version and exit\n",
                 Program, Program);
}

void Report(const char* kind, const std::vector<std::string>& messages) {
    for (const std::string& message : messages) std::fprintf(stderr, "%s: %s: %s\n", Program, kind, message.c_str());
}

std::string WithDefaultExtension(const char* path) {
    FileName name(path);
    name.SetDefaultExtension("isf");
    return name.c_str();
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
        std::fprintf(out, "%zu,%s,%s,%s,%.6g\n", j + 1, CsvField(verdict.trueText).c_str(), CsvField(predicted).c_str(),
                     KindName(verdict.kind), verdict.support);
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
        RunError(Program, "predictions file " + overwritten);
        return false;
    }
    OutputFile out;
    if (!out.Open(path)) {
        RunError(Program, "cannot create predictions file " + path + ": " + std::strerror(errno));
        return false;
    }
    std::fprintf(out.Stream(), "%sexample,true,predicted,match,support\n", series ? "pass," : "");
    for (std::size_t t = 0; t < tables.size(); ++t)
        WritePredictionRows(out.Stream(), *tables[t], series ? static_cast<int>(t + 1) : 0);
    if (!out.Commit()) {
        RunError(Program, "cannot write predictions file " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int LemClassifyMain(int argc, char** argv) {
    static const option options[] = {
        {"predictions", required_argument, nullptr, 'p'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    std::string predictions;
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":p:hV", options, nullptr)) != -1;) {
        switch (c) {
        case 'p':
            predictions = optarg;
            break;
        case 'h':
            PrintUsage(stdout);
            return 0;
        case 'V':
            std::printf("%s %s\n", Program, Version);
            return 0;
        default:
            return OptionError(Program, c, argv[optind - 1]);
        }
    }
    const int arguments = argc - optind;
    if (arguments < 1 || arguments > 2)
        return UsageError(Program, arguments < 1 ? "missing arguments: RULES TABLE or CONFIG" : "too many arguments");

    const std::size_t width = ReportWidth(std::getenv("COLUMNS"), STDOUT_FILENO);
    std::vector<std::string> errors, warnings;
    if (arguments == 2) {
        TableClassification outcome;
        const bool ok = ClassifyTable(WithDefaultExtension(argv[optind]), WithDefaultExtension(argv[optind + 1]),
                                      outcome, errors, warnings);
        Report("warning", warnings);
        if (!ok) {
            Report("error", errors);
            return 1;
        }
        if (!predictions.empty() && !WritePredictions(predictions, {&outcome}, false, {})) return 1;
        std::printf("rules:           %s (%zu rules)\n", outcome.rulesPath.c_str(), outcome.ruleCount);
        std::printf("table:           %s\n", outcome.tablePath.c_str());
        outcome.sheet.PrintSummary(stdout);
        std::printf("\n");
        outcome.sheet.PrintMatrix(stdout, width);
        std::printf("\n");
        outcome.sheet.PrintClassFigures(stdout);
        return std::ferror(stdout) ? 1 : 0;
    }

    SeriesScorer series;
    const bool ok = series.ReadConfiguration(argv[optind]) && series.Run();
    Report("warning", series.Warnings());
    if (!ok) {
        Report("error", series.Errors());
        return 1;
    }
    std::vector<const TableClassification*> tables;
    for (const TableClassification& pass : series.Passes()) tables.push_back(&pass);
    std::vector<InputFile> configFile(1);
    if (!IdentifyFile(series.ConfigName().c_str(), configFile.front())) configFile.clear();
    if (!predictions.empty() && !WritePredictions(predictions, tables, true, configFile)) return 1;
    series.Print(stdout, width);
    return std::ferror(stdout) ? 1 : 0;
}
