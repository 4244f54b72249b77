#include "folds/FoldsMain.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "discretize/CutOptions.h"
#include "discretize/CutsFile.h"
#include "discretize/StoredTable.h"
#include "discretize/TableCuts.h"
#include "folds/FoldSplitter.h"
#include "impute/FillsFile.h"
#include "impute/TableFills.h"
#include "isf/LoadedTable.h"
#include "isf/TableWriter.h"
#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "util/FileName.h"
#include "util/OutputFile.h"

namespace fs = std::filesystem;

namespace {

const char* const Program = "lem-folds";

const ProgramInfo Info{
    Program,
    "1.0",
    {"[--seed N] [--decision NAME] [--out DIR] [--impute M] [--discretize M [--bins B] | --intervals] TABLE[.isf] "
     "K"},
    "Splits TABLE into K folds, stratified by the decision attribute, and writes\n"
    "NAME_foldk_train.isf and NAME_foldk_test.isf for k = 1..K and NAME_cv.cfg, so that\n"
    "'lem NAME_cv.cfg' then 'lem-classify NAME_cv.cfg', run from this folder, run the\n"
    "cross-validation (after --out DIR: 'lem DIR/NAME_cv.cfg', from this folder too).\n",
    "TABLE K",
    2,
    2,
};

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

// What the command line asks for.
struct FoldsOptions {
    std::uint64_t seed = 1;
    std::string decision;    // --decision, or ""
    std::string outDir;      // --out, or "" for the current directory
    CutOptions cutting;      // --discretize and --bins
    bool intervals = false;  // --intervals
    bool impute = false;     // --impute, with its method
    FillMethod fillMethod = FillMethod::Mode;
    std::string tablePath;   // the table, its default extension added
    std::uint64_t folds = 0;   // K, at least 2

    bool Discretize() const { return cutting.methodGiven; }
};

int ParseOptions(int argc, char** argv, FoldsOptions& options) {
    const std::vector<ProgramOption> table = {
        {"seed", 's', "N", "seed of the shuffle (default 1)",
         [&options](const char* text) {
             return ParseUnsigned(text, options.seed) ? std::string() : std::string("invalid seed '") + text + "'";
         }},
        {"decision", 'd', "NAME", "the decision attribute, when the table declares none or several",
         StoreArgument(options.decision)},
        {"out", 'o', "DIR", "write the files into DIR (default: the current directory)",
         StoreArgument(options.outDir)},
        {"impute", '\0', "M",
         "fill the ? of the condition attributes of each fold: mode or\n"
         "concept fills learned on its training set alone (as lem-impute\n"
         "--method M), its test set given the table-wide ones; saved in\n"
         "NAME_foldk.fills (as lem-impute --fills-out); before any cuts",
         [&options](const char* name) {
             options.impute = true;
             return ParseFillMethod(name, options.fillMethod)
                        ? std::string()
                        : std::string("unknown fill method '") + name + "' (expected mode or concept)";
         }},
        {"discretize", '\0', "M",
         "cut the numeric attributes of each fold into intervals learned\n"
         "on its training set alone: entropy, frequency, width or\n"
         "discernibility (as lem-discretize --method M), and save\n"
         "them in NAME_foldk.cuts (as lem-discretize --cuts-out)",
         [&options](const char* name) { return options.cutting.TakeMethod(name); }},
        {"bins", 'b', "B", CutOptions::BinsHelp(),
         [&options](const char* count) { return options.cutting.TakeBins(count); }},
        {"intervals", '\0', nullptr,
         "keep the numbers raw and write 'numeric: intervals' into the\n"
         "configuration, so that lem chooses intervals of the numeric\n"
         "attributes as it induces the rules: a far lower error rate than\n"
         "raw values, a few points above --discretize entropy",
         SetFlag(options.intervals)},
    };
    std::vector<std::string> operands;
    if (const int status = ParseCommandLine(Info, table, argc, argv, operands); status != ContinueRun) return status;
    if (options.cutting.binsGiven && !options.Discretize())
        return UsageError(Program, "--bins needs --discretize frequency or width");
    if (options.intervals && options.Discretize())
        return UsageError(Program, "--intervals and --discretize exclude each other: discretized folds hold no "
                                   "numbers to choose intervals of");
    if (const std::string error = options.cutting.CheckBins(); !error.empty()) return UsageError(Program, error);
    if (!ParseUnsigned(operands[1].c_str(), options.folds) || options.folds < 2)
        return UsageError(Program, "K must be a whole number of at least 2, not '" + operands[1] + "'");
    options.tablePath = IsfPath(operands[0]);
    return ContinueRun;
}

// The split of a run, settled before anything is written.
struct FoldPlan {
    int decision = -1;          // the attribute the folds are stratified by
    std::string decisionName;
    int k = 0;
    std::vector<int> foldOf;    // the fold (0..k-1) of every example
    std::string name;           // the table's name without directory and extension
    std::string stem;           // the files' names before "_fold": DIR/NAME
    std::vector<std::vector<AttributeFill>> fills;   // the table-wide fills of every fold, with --impute
    std::vector<std::size_t> filled;                  // the "?" each fold's tables fill, with --impute
    std::vector<std::vector<AttributeCuts>> cuts;   // of every fold, with --discretize
};

bool ChooseDecision(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    const DecisionChoice choice{options.decision, true, "name one with --decision"};
    if (!ResolveDecision(Program, options.tablePath, table, choice, plan.decision)) return false;
    plan.decisionName = table.Infos()[plan.decision].GetName();
    return true;
}

// The class of every example: its decision value's bits, so that each
// distinct value (a number, a list position, "?") is a class of its own.
std::vector<std::uint64_t> ClassKeys(const LoadedTable& table, int decision) {
    std::vector<std::uint64_t> classOf(static_cast<std::size_t>(table.ExampleCount()));
    for (int j = 0; j < table.ExampleCount(); ++j) {
        const double value = table.Examples()[j].GetValue(decision);
        std::memcpy(&classOf[static_cast<std::size_t>(j)], &value, sizeof value);
    }
    return classOf;
}

// Deals the examples to the folds and checks that the run's files can be
// written: every row as the table writer writes it, the names as a
// configuration file holds them.
bool SplitFolds(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    const int exampleCount = table.ExampleCount();
    if (options.folds > static_cast<std::uint64_t>(exampleCount))
        return Fail(Program, options.tablePath + ": " + std::to_string(options.folds) +
                                 " folds need at least as many examples; the table has " +
                                 std::to_string(exampleCount));
    plan.k = static_cast<int>(options.folds);
    plan.foldOf = AssignFolds(ClassKeys(table, plan.decision), plan.k, options.seed);

    TableWriter writer(table.Infos(), table.AttributeCount());
    std::vector<int> all(static_cast<std::size_t>(exampleCount));
    for (int j = 0; j < exampleCount; ++j) all[static_cast<std::size_t>(j)] = j;
    if (!writer.Check(table.Examples(), all)) return Fail(Program, options.tablePath + ": " + writer.Error());

    const std::string& dir = options.outDir;
    plan.name = BaseName(options.tablePath);
    plan.stem = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + plan.name;
    if ((plan.stem + "_fold%d_train.isf").find_first_of("!#|") != std::string::npos ||
        plan.stem.find_first_of(" \t") == 0)
        return Fail(Program, "the file names '" + plan.stem +
                                 "_...' cannot stand in a configuration file (they hold '!', '#', '|' or start "
                                 "with a blank)");
    return true;
}

// The training rows (all but fold f) and test rows (fold f), in table order.
void FoldRows(const std::vector<int>& foldOf, int f, std::vector<int>& train, std::vector<int>& test) {
    train.clear();
    test.clear();
    for (std::size_t j = 0; j < foldOf.size(); ++j) (foldOf[j] == f ? test : train).push_back(static_cast<int>(j));
}

// With --impute, the table-wide fills of every fold, learned on its
// training rows alone, and the number of "?" they fill in the fold's tables.
// An attribute without a value in a training set keeps its "?" there, with a
// warning (one for the whole table when it holds no value at all).
bool LearnFoldFills(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    if (!options.impute) return true;
    const int attributeCount = table.AttributeCount();
    std::vector<std::size_t> missing(static_cast<std::size_t>(attributeCount), 0);
    for (int j = 0; j < table.ExampleCount(); ++j)
        for (int a = 0; a < attributeCount; ++a)
            missing[static_cast<std::size_t>(a)] += IsMissing(table.Examples()[j].GetValue(a));
    const std::size_t examples = static_cast<std::size_t>(table.ExampleCount());
    for (int a = 0; a < attributeCount; ++a)
        if (TableFills::IsFilled(table.Infos()[a], plan.decision) && missing[static_cast<std::size_t>(a)] == examples)
            Warning(Program, options.tablePath + ": every value of attribute '" + table.Infos()[a].GetName() +
                                 "' is ?; they are kept");
    std::vector<int> train, test;
    for (int f = 0; f < plan.k; ++f) {
        FoldRows(plan.foldOf, f, train, test);
        StoredTable training;
        training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
        plan.fills.push_back(TableFills::Learn(training, plan.decision));
        if (const std::string unwritable = FillsFile::Unwritable(plan.fills.back()); !unwritable.empty())
            return Fail(Program, options.tablePath + ": " + unwritable);
        std::size_t filled = 0;
        for (const AttributeFill& fill : plan.fills.back()) {
            const std::size_t count = missing[static_cast<std::size_t>(fill.index)];
            if (fill.Known())
                filled += count;
            else if (count < examples)
                Warning(Program, options.tablePath + ": fold " + std::to_string(f + 1) +
                                     ": every value of attribute '" + fill.attribute +
                                     "' in the training set is ?; they are kept");
        }
        plan.filled.push_back(filled);
    }
    return true;
}

// Fills the "?" of a table of fold f with --impute: the training set by the
// method, the test set by the training set's table-wide fills.
void FillFoldTable(const FoldsOptions& options, const FoldPlan& plan, int f, bool training, StoredTable& foldTable) {
    if (!options.impute) return;
    TableFills::Apply(foldTable, plan.fills[static_cast<std::size_t>(f)],
                      training ? options.fillMethod : FillMethod::Mode, plan.decision);
}

// With --discretize, the cuts of every fold, learned on its training rows
// alone (filled first, with --impute) and tried on them, before anything is
// written.
bool LearnFoldCuts(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    if (!options.Discretize()) return true;
    const CutMethod method = options.cutting.method;
    std::vector<int> train, test;
    std::string error;
    for (int f = 0; f < plan.k; ++f) {
        FoldRows(plan.foldOf, f, train, test);
        StoredTable training;
        training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
        FillFoldTable(options, plan, f, true, training);
        if (!TableCuts::CanLearn(training, method, plan.decision, error))
            return Fail(Program, options.tablePath + ": fold " + std::to_string(f + 1) + ": " + error);
        plan.cuts.push_back(TableCuts::Learn(training, method, options.cutting.bins, plan.decision));
        if (!TableCuts::Apply(training, plan.cuts.back(), plan.decision, error))
            return Fail(Program, options.tablePath + ": " + error);
    }
    return true;
}

// The files of a run, each written under a temporary name and put in place
// once all of them are complete, so that a run cut short leaves the folds of
// an earlier run whole, never a mixture.
struct FoldOutputs {
    std::vector<std::string> names;   // see OutputNames
    std::vector<std::unique_ptr<OutputFile>> files;
};

// The names of the files a run writes: per fold its training and test
// tables (and cuts, and fills), then the configuration.
std::vector<std::string> OutputNames(const std::string& stem, int k, bool cuts, bool fills) {
    std::vector<std::string> names;
    for (int f = 1; f <= k; ++f) {
        const std::string fold = stem + "_fold" + std::to_string(f);
        names.push_back(fold + "_train.isf");
        names.push_back(fold + "_test.isf");
        if (cuts) names.push_back(fold + ".cuts");
        if (fills) names.push_back(fold + ".fills");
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

// Refuses outputs that would replace an input, then makes the folder of
// --out.
bool PrepareOutputs(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan,
                    FoldOutputs& outputs) {
    outputs.names = OutputNames(plan.stem, plan.k, options.Discretize(), options.impute);
    if (const std::string overwritten = OverwrittenInput(outputs.names, table.InputFiles()); !overwritten.empty())
        return Fail(Program, overwritten);
    for (std::size_t n = 0; n < outputs.names.size(); ++n) outputs.files.push_back(std::make_unique<OutputFile>());
    if (options.outDir.empty()) return true;
    std::error_code failed;
    fs::create_directories(options.outDir, failed);
    return !failed || Fail(Program, "cannot create directory " + options.outDir + ": " + failed.message());
}

// Writes the given rows of table, a training set or the test set of fold f,
// to out, opened on path, after a comment line for each of comments, and
// completes it (see OutputFile::Complete). With --impute their "?" are
// filled first (see FillFoldTable); with --discretize every numeric condition
// attribute is then written as the ordered list of its intervals and its
// values as their names. Nothing is created when the cuts do not fit the
// table.
bool WriteFoldTable(OutputFile& out, const std::string& path, const LoadedTable& table, const std::vector<int>& rows,
                    const std::vector<std::string>& comments, const FoldsOptions& options, const FoldPlan& plan,
                    int f, bool training) {
    const bool stored = options.impute || options.Discretize();
    StoredTable changed;
    std::string error;
    if (stored) {
        changed.Assign(table.Infos(), table.AttributeCount(), table.Examples(), rows);
        FillFoldTable(options, plan, f, training, changed);
        if (options.Discretize() &&
            !TableCuts::Apply(changed, plan.cuts[static_cast<std::size_t>(f)], plan.decision, error))
            return Fail(Program, error);
    }
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create", path));
    bool written;
    if (stored) {
        written = changed.Write(out.Stream(), comments, error);
    } else {
        TableWriter writer(table.Infos(), table.AttributeCount());
        for (const std::string& comment : comments) writer.AddComment(comment);
        written = writer.Write(out.Stream(), table.Examples(), rows);
        error = writer.Error();
    }
    if (written && out.Complete()) return true;
    return Fail(Program, error.empty() ? SystemError("cannot write", path) : "cannot write " + path + ": " + error);
}

// Saves the cuts of a fold as lem-discretize --cuts-out does, completed.
bool WriteFoldCuts(OutputFile& out, const std::string& path, const std::vector<AttributeCuts>& cuts) {
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create", path));
    return (CutsFile::Write(out.Stream(), cuts) && out.Complete()) || Fail(Program, SystemError("cannot write", path));
}

// Saves the table-wide fills of a fold as lem-impute --fills-out does,
// completed.
bool WriteFoldFills(OutputFile& out, const std::string& path, const std::vector<AttributeFill>& fills) {
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create", path));
    return (FillsFile::Write(out.Stream(), fills) && out.Complete()) ||
           Fail(Program, SystemError("cannot write", path));
}

// The comment lines of a table of fold f: which set of which fold it is, and
// how it was made.
std::vector<std::string> FoldComments(const FoldsOptions& options, const FoldPlan& plan, int f, const char* set,
                                      std::size_t examples) {
    const std::string number = std::to_string(f + 1);
    std::vector<std::string> comments{
        plan.name + ".isf, fold " + number + " of " + std::to_string(plan.k) + ": " + set + " (" +
            std::to_string(examples) + " examples)",
        "written by lem-folds (seed " + std::to_string(options.seed) + ", stratified by " + plan.decisionName + ")"};
    if (options.impute && std::strcmp(set, "test set") == 0)
        comments.push_back("missing values filled by the table-wide fills of this fold's training set, saved in " +
                           plan.name + "_fold" + number + ".fills");
    else if (options.impute)
        comments.push_back(std::string("missing values filled by ") + FillMethodName(options.fillMethod) +
                           " fills learned on this fold's training set, its table-wide fills saved in " + plan.name +
                           "_fold" + number + ".fills");
    if (options.Discretize())
        comments.push_back(std::string("numeric attributes cut into intervals by ") +
                           CutMethodName(options.cutting.method) +
                           " cuts learned on this fold's training set, saved in " + plan.name + "_fold" + number +
                           ".cuts");
    return comments;
}

// Writes the training and test tables of fold f and, with --discretize, its
// cuts, with --impute its fills.
bool WriteFold(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, int f,
               FoldOutputs& outputs) {
    std::vector<int> train, test;
    FoldRows(plan.foldOf, f, train, test);
    const bool cuts = options.Discretize();
    const std::size_t perFold = 2 + cuts + options.impute;   // see OutputNames
    std::size_t n = static_cast<std::size_t>(f) * perFold;
    if (!WriteFoldTable(*outputs.files[n], outputs.names[n], table, train,
                        FoldComments(options, plan, f, "training set", train.size()), options, plan, f, true) ||
        !WriteFoldTable(*outputs.files[n + 1], outputs.names[n + 1], table, test,
                        FoldComments(options, plan, f, "test set", test.size()), options, plan, f, false))
        return false;
    n += 2;
    if (cuts && !WriteFoldCuts(*outputs.files[n], outputs.names[n], plan.cuts[static_cast<std::size_t>(f)]))
        return false;
    n += cuts;
    return !options.impute ||
           WriteFoldFills(*outputs.files[n], outputs.names[n], plan.fills[static_cast<std::size_t>(f)]);
}

// Writes the configuration of the series, last of the run's files.
bool WriteConfiguration(const FoldsOptions& options, const FoldPlan& plan, FoldOutputs& outputs) {
    OutputFile& configFile = *outputs.files.back();
    const std::string& configPath = outputs.names.back();
    if (!configFile.Open(configPath)) return Fail(Program, SystemError("cannot create", configPath));
    std::FILE* config = configFile.Stream();
    const std::string stemTemplate = TemplateText(plan.stem);
    const int k = plan.k;
    std::string filled;
    if (options.impute)
        filled = std::string("! Missing values filled by ") + FillMethodName(options.fillMethod) +
                 " fills learned on each training set (" + plan.stem + "_fold1.fills to " + plan.stem + "_fold" +
                 std::to_string(k) + ".fills).\n";
    std::fprintf(config,
                 "! %d-fold cross-validation of %s.isf, %s (seed %llu).\n"
                 "! %s\n"
                 "! lem %s induces the rules of every training set;\n"
                 "! lem-classify %s then classifies every test set with them.\n"
                 "%s"
                 "*RIR\n"
                 "in:       %s_fold%%d_train.isf\n"
                 "out:      %s_fold%%d_rules.isf\n"
                 "test:     %s_fold%%d_test.isf\n"
                 "passes:   %d\n"
                 "decision: %s\n",
                 k, plan.name.c_str(), "written by lem-folds", static_cast<unsigned long long>(options.seed),
                 RunFromLine(plan.stem).c_str(), configPath.c_str(), configPath.c_str(), filled.c_str(),
                 stemTemplate.c_str(), stemTemplate.c_str(), stemTemplate.c_str(), k, plan.decisionName.c_str());
    if (options.intervals) std::fprintf(config, "numeric: intervals\n");
    return configFile.Complete() || Fail(Program, SystemError("cannot write", configPath));
}

// Writes every file of the run, then puts them all in place.
bool WriteFolds(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, FoldOutputs& outputs) {
    for (int f = 0; f < plan.k; ++f)
        if (!WriteFold(options, table, plan, f, outputs)) return false;
    if (!WriteConfiguration(options, plan, outputs)) return false;
    for (std::size_t n = 0; n < outputs.files.size(); ++n)
        if (!outputs.files[n]->Commit()) return Fail(Program, SystemError("cannot write", outputs.names[n]));
    return true;
}

void PrintFoldTable(const FoldsOptions& options, const FoldPlan& plan) {
    std::printf("%4s  %8s  %8s", "fold", "training", "test");
    if (options.impute) std::printf("  %8s", "filled");
    if (options.Discretize()) std::printf("  %8s", "cuts");
    std::printf("\n");
    std::vector<std::size_t> testSize(static_cast<std::size_t>(plan.k));
    for (int fold : plan.foldOf) ++testSize[static_cast<std::size_t>(fold)];
    for (int f = 0; f < plan.k; ++f) {
        const std::size_t test = testSize[static_cast<std::size_t>(f)];
        const std::size_t train = plan.foldOf.size() - test;
        std::printf("%4d  %8zu  %8zu", f + 1, train, test);
        if (options.impute) std::printf("  %8zu", plan.filled[static_cast<std::size_t>(f)]);
        if (options.Discretize()) {
            std::size_t cutCount = 0;
            for (const AttributeCuts& attribute : plan.cuts[static_cast<std::size_t>(f)])
                cutCount += attribute.cuts.size();
            std::printf("  %8zu", cutCount);
        }
        std::printf("\n");
    }
}

// The report, once every file is in place.
void PrintReport(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan) {
    const char* stem = plan.stem.c_str();
    std::printf("%s: %d examples, decision %s, %d folds, seed %llu\n", options.tablePath.c_str(),
                table.ExampleCount(), plan.decisionName.c_str(), plan.k, static_cast<unsigned long long>(options.seed));
    if (options.impute) {
        const std::size_t attributes = plan.fills.front().size();
        if (attributes == 0)
            std::printf("filled: no condition attribute, the values stay as they are\n");
        else
            std::printf("filled: %s fills of %zu condition attribute%s learned on each training set\n",
                        FillMethodName(options.fillMethod), attributes, attributes == 1 ? "" : "s");
    }
    if (options.Discretize()) {
        const std::size_t numeric = plan.cuts.front().size();
        if (numeric == 0)
            std::printf("discretized: no numeric condition attribute, the values stay as they are\n");
        else
            std::printf("discretized: %zu numeric attribute%s, %s cuts learned on each training set\n", numeric,
                        numeric == 1 ? "" : "s", CutMethodName(options.cutting.method));
    }
    PrintFoldTable(options, plan);
    if (options.impute) std::printf("fills files: %s_fold1.fills to %s_fold%d.fills\n", stem, stem, plan.k);
    if (options.Discretize()) std::printf("cuts files: %s_fold1.cuts to %s_fold%d.cuts\n", stem, stem, plan.k);
    std::printf("configuration: %s_cv.cfg%s\n", stem, options.intervals ? " (numeric: intervals)" : "");
}

}  // namespace

int LemFoldsMain(int argc, char** argv) {
    FoldsOptions options;
    if (const int status = ParseOptions(argc, argv, options); status != ContinueRun) return status;
    LoadedTable table;
    FoldPlan plan;
    if (!ReadTable(Program, options.tablePath, table) || !ChooseDecision(options, table, plan)) return ExitFailure;
    if (!SplitFolds(options, table, plan) || !LearnFoldFills(options, table, plan) ||
        !LearnFoldCuts(options, table, plan))
        return ExitFailure;
    FoldOutputs outputs;
    if (!PrepareOutputs(options, table, plan, outputs) || !WriteFolds(options, table, plan, outputs))
        return ExitFailure;
    PrintReport(options, table, plan);
    return ReportStatus(Program);
}
