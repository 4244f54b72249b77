#include "folds/FoldsMain.h"

#include <getopt.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "folds/FoldSplitter.h"
#include "discretize/CutOptions.h"
#include "discretize/CutsFile.h"
#include "discretize/StoredTable.h"
#include "discretize/TableCuts.h"
#include "isf/LoadedTable.h"
#include "isf/TableWriter.h"
#include "util/FileName.h"
#include "util/OutputFile.h"
#include "programs/ProgramMessages.h"

namespace fs = std::filesystem;

namespace {

const char* const Program = "lem-folds";
const char* const Version = "1.0";

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--seed N] [--decision NAME] [--out DIR] [--discretize M [--bins B]] TABLE[.isf] K\n"
                 "Splits TABLE into K folds, stratified by the decision attribute, and writes\n"
                 "NAME_foldk_train.isf and NAME_foldk_test.isf for k = 1..K and NAME_cv.cfg, so that\n"
                 "'lem NAME_cv.cfg' then 'lem-classify NAME_cv.cfg', run from this folder, run the\n"
                 "cross-validation (after --out DIR: 'lem DIR/NAME_cv.cfg', from this folder too).\n"
                 "\n"
                 "  -s, --seed N         seed of the shuffle (default 1)\n"
                 "  -d, --decision NAME  the decision attribute, when the table declares none or several\n"
                 "  -o, --out DIR        write the files into DIR (default: the current directory)\n"
                 "      --discretize M   cut the numeric attributes of each fold into intervals learned\n"
                 "                       on its training set alone: entropy, frequency, width or\n"
                 "                       discernibility (as lem-discretize --method M), and save\n"
                 "                       them in NAME_foldk.cuts (as lem-discretize --cuts-out)\n"
                 "  -b, --bins B         intervals per attribute for frequency and width (default %d)\n"
                 "  -h, --help           show this help and exit\n"
                 "  -V, --version        show the version and exit\n",
                 Program, CutOptions::DefaultBins);
}

int Usage(const std::string& message) {
    return UsageError(Program, message);
}

int Failure(const std::string& message) {
    return RunError(Program, message);
}

// A whole unsigned decimal number, nothing else.
bool ParseUnsigned(const char* text, std::uint64_t& value) {
    if (!*text || !(*text >= '0' && *text <= '9')) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || *end) return false;
    value = parsed;
    return true;
}

// The table's name without directory and extension: "data/Income.isf" gives
// "Income"; a name that is all extension (".isf") stays whole.
std::string BaseName(const std::string& path) {
    const FileName name(path.c_str());
    const RXString bare = name.Name(false);
    return bare.empty() ? name.NameWithExtension() : bare;
}

// Doubles every '%' so the text stands for itself in a name template.
std::string TemplateText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return escaped;
}

// Writes the given rows of table to out, opened on path, after a comment
// line for each of comments, and completes it (see OutputFile::Complete).
// With cuts, every numeric condition attribute is written as the ordered list
// of its intervals and its values as their names. Nothing is created when the
// cuts do not fit the table.
bool WriteFoldTable(OutputFile& out, const std::string& path, const LoadedTable& table, const std::vector<int>& rows,
                    const std::vector<std::string>& comments, const std::vector<AttributeCuts>* cuts, int decision,
                    std::string& error) {
    StoredTable intervals;
    if (cuts) {
        intervals.Assign(table.Infos(), table.AttributeCount(), table.Examples(), rows);
        if (!TableCuts::Apply(intervals, *cuts, decision, error)) return false;
    }
    if (!out.Open(path)) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string why;
    bool written;
    if (cuts) {
        written = intervals.Write(out.Stream(), comments, why);
    } else {
        TableWriter writer(table.Infos(), table.AttributeCount());
        for (const std::string& comment : comments) writer.AddComment(comment);
        written = writer.Write(out.Stream(), table.Examples(), rows);
        why = writer.Error();
    }
    if (!written || !out.Complete()) {
        error = "cannot write " + path + ": " + (why.empty() ? std::strerror(errno) : why);
        return false;
    }
    return true;
}

// Saves the cuts of a fold as lem-discretize --cuts-out does, completed.
bool WriteFoldCuts(OutputFile& out, const std::string& path, const std::vector<AttributeCuts>& cuts,
                   std::string& error) {
    if (!out.Open(path)) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!CutsFile::Write(out.Stream(), cuts) || !out.Complete()) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The names of the files a run writes: per fold its training and test
// tables (and cuts), then the configuration.
std::vector<std::string> OutputNames(const std::string& stem, int k, bool cuts) {
    std::vector<std::string> names;
    for (int f = 1; f <= k; ++f) {
        const std::string fold = stem + "_fold" + std::to_string(f);
        names.push_back(fold + "_train.isf");
        names.push_back(fold + "_test.isf");
        if (cuts) names.push_back(fold + ".cuts");
    }
    names.push_back(stem + "_cv.cfg");
    return names;
}

// The comment line of the configuration that says where to run it from: the
// names in it are relative to the folder lem-folds runs in, unless they are
// absolute.
std::string RunFromLine(const std::string& stem) {
    if (!stem.empty() && stem.front() == '/') return "Run from any folder (the file names below are absolute):";
    std::error_code failed;
    const std::string here = fs::current_path(failed).string();
    if (failed || here.find_first_of("\r\n") != std::string::npos)
        return "Run from the folder lem-folds ran in (the file names below are relative to it):";
    return "Run from " + here + " (the file names below are relative to it):";
}

// The training rows (all but fold f) and test rows (fold f), in table order.
void FoldRows(const std::vector<int>& foldOf, int f, std::vector<int>& train, std::vector<int>& test) {
    train.clear();
    test.clear();
    for (std::size_t j = 0; j < foldOf.size(); ++j) (foldOf[j] == f ? test : train).push_back(static_cast<int>(j));
}

}  // namespace

int LemFoldsMain(int argc, char** argv) {
    static const option options[] = {
        {"seed", required_argument, nullptr, 's'},     {"decision", required_argument, nullptr, 'd'},
        {"out", required_argument, nullptr, 'o'},      {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},        {"discretize", required_argument, nullptr, 'z'},
        {"bins", required_argument, nullptr, 'b'},     {nullptr, 0, nullptr, 0},
    };
    std::uint64_t seed = 1;
    std::string decision, outDir;
    CutOptions cutting;
    opterr = 0;
    optind = 1;
    // --discretize has no short form: its 'z' is left out of the short options.
    for (int c; (c = getopt_long(argc, argv, ":s:d:o:b:hV", options, nullptr)) != -1;) {
        switch (c) {
        case 's':
            if (!ParseUnsigned(optarg, seed)) return Usage(std::string("invalid seed '") + optarg + "'");
            break;
        case 'd':
            decision = optarg;
            break;
        case 'o':
            outDir = optarg;
            break;
        case 'z':
            if (const std::string error = cutting.TakeMethod(optarg); !error.empty()) return Usage(error);
            break;
        case 'b':
            if (const std::string error = cutting.TakeBins(optarg); !error.empty()) return Usage(error);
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
    if (argc - optind != 2)
        return Usage(argc - optind < 2 ? "missing arguments: TABLE K" : "too many arguments");
    if (cutting.binsGiven && !cutting.methodGiven) return Usage("--bins needs --discretize frequency or width");
    if (const std::string error = cutting.CheckBins(); !error.empty()) return Usage(error);
    const bool discretize = cutting.methodGiven;
    std::uint64_t folds = 0;
    if (!ParseUnsigned(argv[optind + 1], folds) || folds < 2)
        return Usage(std::string("K must be a whole number of at least 2, not '") + argv[optind + 1] + "'");

    FileName tableName(argv[optind]);
    tableName.SetDefaultExtension("isf");
    const std::string tablePath = tableName.c_str();
    LoadedTable table;
    const bool read = table.Read(tablePath);
    for (const std::string& warning : table.Warnings())
        std::fprintf(stderr, "%s: warning: %s: %s\n", Program, tablePath.c_str(), warning.c_str());
    if (!read) {
        for (const std::string& error : table.Errors()) Failure(tablePath + ": " + error);
        return 1;
    }

    int decisionIndex = -1;
    if (!decision.empty()) {
        decisionIndex = table.FindAttribute(decision);
        if (decisionIndex < 0) return Failure(tablePath + ": no attribute named '" + decision + "'");
    } else {
        const std::vector<int> declared = table.DecisionAttributes();
        if (declared.size() != 1)
            return Failure(tablePath + (declared.empty() ? ": the table declares no decision attribute"
                                                         : ": the table declares several decision attributes") +
                           "; name one with --decision");
        decisionIndex = declared.front();
        decision = table.Infos()[decisionIndex].GetName();
    }
    const int exampleCount = table.ExampleCount();
    if (folds > static_cast<std::uint64_t>(exampleCount))
        return Failure(tablePath + ": " + std::to_string(folds) + " folds need at least as many examples; the table has " +
                       std::to_string(exampleCount));
    const int k = static_cast<int>(folds);

    std::vector<std::uint64_t> classOf(static_cast<std::size_t>(exampleCount));
    for (int j = 0; j < exampleCount; ++j) {
        const double value = table.Examples()[j].GetValue(decisionIndex);
        std::memcpy(&classOf[static_cast<std::size_t>(j)], &value, sizeof value);
    }
    const std::vector<int> foldOf = AssignFolds(classOf, k, seed);

    TableWriter writer(table.Infos(), table.AttributeCount());
    std::vector<int> all(static_cast<std::size_t>(exampleCount));
    for (int j = 0; j < exampleCount; ++j) all[static_cast<std::size_t>(j)] = j;
    if (!writer.Check(table.Examples(), all)) return Failure(tablePath + ": " + writer.Error());

    const std::string name = BaseName(tablePath);
    std::string prefix;
    if (!outDir.empty()) prefix = outDir.back() == '/' ? outDir : outDir + "/";
    const std::string stem = prefix + name;
    const std::string configPath = stem + "_cv.cfg";
    if ((stem + "_fold%d_train.isf").find_first_of("!#|") != std::string::npos || stem.find_first_of(" \t") == 0)
        return Failure("the file names '" + stem + "_...' cannot stand in a configuration file (they hold '!', '#', '|' or start with a blank)");

    // The cuts of every fold, learned on its training rows alone and tried
    // on them, before anything is written.
    std::vector<std::vector<AttributeCuts>> foldCuts;
    std::vector<int> train, test;
    std::string error;
    if (discretize) {
        for (int f = 0; f < k; ++f) {
            FoldRows(foldOf, f, train, test);
            StoredTable training;
            training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
            if (!TableCuts::CanLearn(training, cutting.method, decisionIndex, error))
                return Failure(tablePath + ": fold " + std::to_string(f + 1) + ": " + error);
            foldCuts.push_back(TableCuts::Learn(training, cutting.method, cutting.bins, decisionIndex));
            if (!TableCuts::Apply(training, foldCuts.back(), decisionIndex, error))
                return Failure(tablePath + ": " + error);
        }
    }

    const std::vector<std::string> outputNames = OutputNames(stem, k, discretize);
    if (const std::string overwritten = OverwrittenInput(outputNames, table.InputFiles()); !overwritten.empty())
        return Failure(overwritten);

    if (!outDir.empty()) {
        std::error_code failed;
        fs::create_directories(outDir, failed);
        if (failed) return Failure("cannot create directory " + outDir + ": " + failed.message());
    }

    // Every file is written under a temporary name and put in place once all
    // of them are complete, so that a run cut short leaves the folds of an
    // earlier run whole, never a mixture. The report goes out at the end.
    std::vector<std::unique_ptr<OutputFile>> outputs;
    for (std::size_t n = 0; n < outputNames.size(); ++n) outputs.push_back(std::make_unique<OutputFile>());
    std::size_t nextOutput = 0;
    std::string report;
    char line[256];
    std::snprintf(line, sizeof line, discretize ? "%4s  %8s  %8s  %8s\n" : "%4s  %8s  %8s\n", "fold", "training",
                  "test", "cuts");
    report += line;
    for (int f = 0; f < k; ++f) {
        FoldRows(foldOf, f, train, test);
        const std::string number = std::to_string(f + 1);
        const std::string about = name + ".isf, fold " + number + " of " + std::to_string(k);
        std::vector<std::string> made{"written by lem-folds (seed " + std::to_string(seed) + ", stratified by " +
                                      decision + ")"};
        const std::vector<AttributeCuts>* cuts = discretize ? &foldCuts[static_cast<std::size_t>(f)] : nullptr;
        std::size_t cutCount = 0;
        if (cuts) {
            for (const AttributeCuts& attribute : *cuts) cutCount += attribute.cuts.size();
            made.push_back(std::string("numeric attributes cut into intervals by ") + CutMethodName(cutting.method) +
                           " cuts learned on this fold's training set, saved in " + name + "_fold" + number + ".cuts");
        }
        std::vector<std::string> trainComments{about + ": training set (" + std::to_string(train.size()) +
                                               " examples)"};
        std::vector<std::string> testComments{about + ": test set (" + std::to_string(test.size()) + " examples)"};
        trainComments.insert(trainComments.end(), made.begin(), made.end());
        testComments.insert(testComments.end(), made.begin(), made.end());
        const std::size_t first = nextOutput;
        nextOutput += cuts ? 3 : 2;
        if (!WriteFoldTable(*outputs[first], outputNames[first], table, train, trainComments, cuts, decisionIndex,
                            error) ||
            !WriteFoldTable(*outputs[first + 1], outputNames[first + 1], table, test, testComments, cuts,
                            decisionIndex, error) ||
            (cuts && !WriteFoldCuts(*outputs[first + 2], outputNames[first + 2], *cuts, error)))
            return Failure(error);
        if (cuts)
            std::snprintf(line, sizeof line, "%4d  %8zu  %8zu  %8zu\n", f + 1, train.size(), test.size(), cutCount);
        else
            std::snprintf(line, sizeof line, "%4d  %8zu  %8zu\n", f + 1, train.size(), test.size());
        report += line;
    }

    OutputFile& configFile = *outputs[nextOutput];
    if (!configFile.Open(configPath)) return Failure("cannot create " + configPath + ": " + std::strerror(errno));
    std::FILE* config = configFile.Stream();
    const std::string stemTemplate = TemplateText(stem);
    std::fprintf(config,
                 "! %d-fold cross-validation of %s.isf, %s (seed %llu).\n"
                 "! %s\n"
                 "! lem %s induces the rules of every training set;\n"
                 "! lem-classify %s then classifies every test set with them.\n"
                 "*RIR\n"
                 "in:       %s_fold%%d_train.isf\n"
                 "out:      %s_fold%%d_rules.isf\n"
                 "test:     %s_fold%%d_test.isf\n"
                 "passes:   %d\n"
                 "decision: %s\n",
                 k, name.c_str(), "written by lem-folds", static_cast<unsigned long long>(seed),
                 RunFromLine(stem).c_str(), configPath.c_str(), configPath.c_str(), stemTemplate.c_str(),
                 stemTemplate.c_str(), stemTemplate.c_str(), k, decision.c_str());
    if (!configFile.Complete()) return Failure("cannot write " + configPath + ": " + std::strerror(errno));
    for (std::size_t n = 0; n < outputs.size(); ++n)
        if (!outputs[n]->Commit()) return Failure("cannot write " + outputNames[n] + ": " + std::strerror(errno));
    std::printf("%s: %d examples, decision %s, %d folds, seed %llu\n", tablePath.c_str(), exampleCount,
                decision.c_str(), k, static_cast<unsigned long long>(seed));
    if (discretize) {
        const std::size_t numeric = foldCuts.front().size();
        if (numeric == 0)
            std::printf("discretized: no numeric condition attribute, the values stay as they are\n");
        else
            std::printf("discretized: %zu numeric attribute%s, %s cuts learned on each training set\n", numeric,
                        numeric == 1 ? "" : "s", CutMethodName(cutting.method));
    }
    std::fputs(report.c_str(), stdout);
    if (discretize) std::printf("cuts files: %s_fold1.cuts to %s_fold%d.cuts\n", stem.c_str(), stem.c_str(), k);
    std::printf("configuration: %s\n", configPath.c_str());
    return std::ferror(stdout) ? 1 : 0;
}
