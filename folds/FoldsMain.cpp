#include "folds/FoldsMain.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cuts/CutOptions.h"
#include "cuts/CutsFile.h"
#include "programs/StoredTable.h"
#include "cuts/TableCuts.h"
#include "folds/BagSampler.h"
#include "folds/FoldSplitter.h"
#include "fills/FillsFile.h"
#include "fills/TableFills.h"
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
    {"[--seed N] [--decision NAME] [--out DIR] [--repeat R] [--bag B] [--impute M] [--discretize M [--bins B] | "
     "--intervals] TABLE[.isf] K"},
    "Splits TABLE into K folds, stratified by the decision attribute, and writes\n"
    "NAME_foldk_train.isf and NAME_foldk_test.isf for k = 1..K and NAME_cv.cfg, so that\n"
    "'lem NAME_cv.cfg' then 'lem-classify NAME_cv.cfg', run from this folder, run the\n"
    "cross-validation (after --out DIR: 'lem DIR/NAME_cv.cfg', from this folder too).\n"
    "With --repeat R the K folds are dealt R times, with seeds N to N+R-1, and numbered\n"
    "on (repetition r's folds are (r-1)K+1 to rK); with --bag B every training set is\n"
    "written as B bootstrap samples NAME_bagp_train.isf (bags (k-1)B+1 to kB belong to\n"
    "fold k), which lem-classify lets vote.\n",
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
    std::uint64_t repeats = 1;   // --repeat R
    bool repeatGiven = false;
    std::uint64_t bags = 1;      // --bag B
    bool bagGiven = false;

    bool Discretize() const { return cutting.methodGiven; }
    bool Bagged() const { return bags > 1; }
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
        {"repeat", '\0', "R",
         "deal the K folds R times (1 to 1000), with seeds N, N+1, ...,\n"
         "N+R-1: R x K passes of one series, for which lem-classify also\n"
         "gives the mean and sd of the repetitions' error rates",
         [&options](const char* text) {
             options.repeatGiven = true;
             return ParseUnsigned(text, options.repeats) && options.repeats >= 1 && options.repeats <= 1000
                        ? std::string()
                        : std::string("R must be a whole number from 1 to 1000, not '") + text + "'";
         }},
        {"bag", '\0', "B",
         "write each training set as B bootstrap samples (2 to 1000), as\n"
         "many rows as the set drawn with replacement: lem induces a rule\n"
         "set of each, and lem-classify lets the B rule sets of a fold vote",
         [&options](const char* text) {
             options.bagGiven = true;
             return ParseUnsigned(text, options.bags) && options.bags >= 2 && options.bags <= 1000
                        ? std::string()
                        : std::string("B must be a whole number from 2 to 1000, not '") + text + "'";
         }},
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
    if (options.seed + (options.repeats - 1) < options.seed)
        return UsageError(Program, "the seeds of " + std::to_string(options.repeats) + " repetitions from " +
                                       std::to_string(options.seed) + " pass the largest seed");
    options.tablePath = IsfPath(operands[0]);
    return ContinueRun;
}

// The split of a run, settled before anything is written. A group is one
// fold of one repetition, numbered from 0 over the run: group g is fold
// g % k of repetition g / k, and its files carry the number g + 1.
struct FoldPlan {
    int decision = -1;          // the attribute the folds are stratified by
    std::string decisionName;
    int k = 0;
    int repeats = 1;
    int bags = 1;
    std::vector<std::vector<int>> foldOf;   // per repetition, the fold (0..k-1) of every example
    std::string name;           // the table's name without directory and extension
    std::string stem;           // the files' names before "_fold": DIR/NAME
    std::vector<std::vector<AttributeFill>> fills;   // the table-wide fills of every group, with --impute
    std::vector<std::size_t> filled;                  // the "?" each group's tables fill, with --impute
    std::vector<std::vector<AttributeCuts>> cuts;   // of every group, with --discretize

    int Groups() const { return repeats * k; }
    int Repetition(int g) const { return g / k; }
    int Fold(int g) const { return g % k; }
    std::string GroupStem(int g) const { return stem + "_fold" + std::to_string(g + 1); }
    // The training table of bag b (0..bags-1) of group g.
    std::string BagName(int g, int b) const {
        return stem + "_bag" + std::to_string(static_cast<long long>(g) * bags + b + 1) + "_train.isf";
    }
};

bool ChooseDecision(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    const DecisionChoice choice{options.decision, true, "name one with --decision"};
    if (!ResolveDecision(Program, options.tablePath, table, choice, plan.decision)) return false;
    plan.decisionName = table.Infos()[plan.decision].GetName();
    return true;
}

// The seed of repetition r (from 0).
std::uint64_t RepetitionSeed(const FoldsOptions& options, int r) {
    return options.seed + static_cast<std::uint64_t>(r);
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

// Deals the examples to the folds of every repetition and checks that the
// run's files can be written: every row as the table writer writes it, the
// names as a configuration file holds them, their number as the rule
// learner counts passes.
bool SplitFolds(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    const int exampleCount = table.ExampleCount();
    if (options.folds > static_cast<std::uint64_t>(exampleCount))
        return Fail(Program, options.tablePath + ": " + std::to_string(options.folds) +
                                 " folds need at least as many examples; the table has " +
                                 std::to_string(exampleCount));
    const std::uint64_t passes = options.folds * options.repeats * options.bags;
    if (passes > static_cast<std::uint64_t>(INT_MAX))
        return Fail(Program, std::to_string(passes) + " passes are more than a configuration can run (" +
                                 std::to_string(INT_MAX) + ")");
    plan.k = static_cast<int>(options.folds);
    plan.repeats = static_cast<int>(options.repeats);
    plan.bags = static_cast<int>(options.bags);
    const std::vector<std::uint64_t> classOf = ClassKeys(table, plan.decision);
    for (int r = 0; r < plan.repeats; ++r) plan.foldOf.push_back(AssignFolds(classOf, plan.k, RepetitionSeed(options, r)));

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

// The training rows (all but the group's fold) and test rows (the fold), in
// table order.
void FoldRows(const FoldPlan& plan, int g, std::vector<int>& train, std::vector<int>& test) {
    const std::vector<int>& foldOf = plan.foldOf[static_cast<std::size_t>(plan.Repetition(g))];
    const int f = plan.Fold(g);
    train.clear();
    test.clear();
    for (std::size_t j = 0; j < foldOf.size(); ++j) (foldOf[j] == f ? test : train).push_back(static_cast<int>(j));
}

// With --impute, the table-wide fills of every group, learned on its
// training rows alone, and the number of "?" they fill in the group's tables.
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
    for (int g = 0; g < plan.Groups(); ++g) {
        FoldRows(plan, g, train, test);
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
                Warning(Program, options.tablePath + ": fold " + std::to_string(g + 1) +
                                     ": every value of attribute '" + fill.attribute +
                                     "' in the training set is ?; they are kept");
        }
        plan.filled.push_back(filled);
    }
    return true;
}

// Fills the "?" of a table of group g with --impute: the training set by the
// method, the test set by the training set's table-wide fills.
void FillFoldTable(const FoldsOptions& options, const FoldPlan& plan, int g, bool training, StoredTable& foldTable) {
    if (!options.impute) return;
    TableFills::Apply(foldTable, plan.fills[static_cast<std::size_t>(g)],
                      training ? options.fillMethod : FillMethod::Mode, plan.decision);
}

// With --discretize, the cuts of every group, learned on its training rows
// alone (filled first, with --impute) and tried on them, before anything is
// written.
bool LearnFoldCuts(const FoldsOptions& options, const LoadedTable& table, FoldPlan& plan) {
    if (!options.Discretize()) return true;
    const CutMethod method = options.cutting.method;
    std::vector<int> train, test;
    std::string error;
    for (int g = 0; g < plan.Groups(); ++g) {
        FoldRows(plan, g, train, test);
        StoredTable training;
        training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
        FillFoldTable(options, plan, g, true, training);
        if (!TableCuts::CanLearn(training, method, plan.decision, error))
            return Fail(Program, options.tablePath + ": fold " + std::to_string(g + 1) + ": " + error);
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

// The number of files of a group: its training table or its bags, its test
// table, its cuts and its fills.
std::size_t FilesPerGroup(const FoldsOptions& options, const FoldPlan& plan) {
    return (options.Bagged() ? static_cast<std::size_t>(plan.bags) : 1) + 1 + options.Discretize() + options.impute;
}

// The names of the files a run writes: per group its training table (or its
// bags), test table (and cuts, and fills), then the configuration.
std::vector<std::string> OutputNames(const FoldsOptions& options, const FoldPlan& plan) {
    std::vector<std::string> names;
    for (int g = 0; g < plan.Groups(); ++g) {
        const std::string group = plan.GroupStem(g);
        if (options.Bagged())
            for (int b = 0; b < plan.bags; ++b) names.push_back(plan.BagName(g, b));
        else
            names.push_back(group + "_train.isf");
        names.push_back(group + "_test.isf");
        if (options.Discretize()) names.push_back(group + ".cuts");
        if (options.impute) names.push_back(group + ".fills");
    }
    names.push_back(plan.stem + "_cv.cfg");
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
    outputs.names = OutputNames(options, plan);
    if (const std::string overwritten = OverwrittenInput(outputs.names, table.InputFiles()); !overwritten.empty())
        return Fail(Program, overwritten);
    for (std::size_t n = 0; n < outputs.names.size(); ++n) outputs.files.push_back(std::make_unique<OutputFile>());
    if (options.outDir.empty()) return true;
    std::error_code failed;
    fs::create_directories(options.outDir, failed);
    return !failed || Fail(Program, "cannot create directory " + options.outDir + ": " + failed.message());
}

// The given rows of table, a training set or the test set of group g, as
// they are written with --impute or --discretize: their "?" filled (see
// FillFoldTable), then every numeric condition attribute cut into the
// intervals of the group. False after an error when the cuts do not fit.
bool ChangedRows(const LoadedTable& table, const std::vector<int>& rows, const FoldsOptions& options,
                 const FoldPlan& plan, int g, bool training, StoredTable& changed) {
    std::string error;
    changed.Assign(table.Infos(), table.AttributeCount(), table.Examples(), rows);
    FillFoldTable(options, plan, g, training, changed);
    return !options.Discretize() ||
           TableCuts::Apply(changed, plan.cuts[static_cast<std::size_t>(g)], plan.decision, error) ||
           Fail(Program, error);
}

// Writes a table to out, opened on path, after a comment line for each of
// comments, and completes it (see OutputFile::Complete): changed when it is
// not null, else the given rows of table as they are.
bool WriteTableFile(OutputFile& out, const std::string& path, const LoadedTable& table, const std::vector<int>& rows,
                    const StoredTable* changed, const std::vector<std::string>& comments) {
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create", path));
    bool written;
    std::string error;
    if (changed) {
        written = changed->Write(out.Stream(), comments, error);
    } else {
        TableWriter writer(table.Infos(), table.AttributeCount());
        for (const std::string& comment : comments) writer.AddComment(comment);
        written = writer.Write(out.Stream(), table.Examples(), rows);
        error = writer.Error();
    }
    if (written && out.Complete()) return true;
    return Fail(Program, error.empty() ? SystemError("cannot write", path) : "cannot write " + path + ": " + error);
}

// Writes the given rows of table, a training set or the test set of group g,
// as WriteTableFile does; with --impute or --discretize as ChangedRows
// changes them. Nothing is created when the cuts do not fit the table.
bool WriteFoldTable(OutputFile& out, const std::string& path, const LoadedTable& table, const std::vector<int>& rows,
                    const std::vector<std::string>& comments, const FoldsOptions& options, const FoldPlan& plan,
                    int g, bool training) {
    if (!options.impute && !options.Discretize()) return WriteTableFile(out, path, table, rows, nullptr, comments);
    StoredTable changed;
    return ChangedRows(table, rows, options, plan, g, training, changed) &&
           WriteTableFile(out, path, table, rows, &changed, comments);
}

// Saves the cuts of a group as lem-discretize --cuts-out does, completed.
bool WriteFoldCuts(OutputFile& out, const std::string& path, const std::vector<AttributeCuts>& cuts) {
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create", path));
    return (CutsFile::Write(out.Stream(), cuts) && out.Complete()) || Fail(Program, SystemError("cannot write", path));
}

// Saves the table-wide fills of a group as lem-impute --fills-out does,
// completed.
bool WriteFoldFills(OutputFile& out, const std::string& path, const std::vector<AttributeFill>& fills) {
    if (!out.Open(path)) return Fail(Program, SystemError("cannot create", path));
    return (FillsFile::Write(out.Stream(), fills) && out.Complete()) ||
           Fail(Program, SystemError("cannot write", path));
}

// The comment lines of a table of group g: which set of which fold (and
// repetition, and bag) it is, and how it was made. set is "training set",
// "test set" or "bag N of B".
std::vector<std::string> FoldComments(const FoldsOptions& options, const FoldPlan& plan, int g,
                                      const std::string& set, std::size_t examples) {
    const std::string number = std::to_string(g + 1);
    const bool bag = set.compare(0, 4, "bag ") == 0;
    std::string which = plan.name + ".isf, ";
    if (options.repeatGiven)
        which += "repetition " + std::to_string(plan.Repetition(g) + 1) + " of " + std::to_string(plan.repeats) + ", ";
    which += "fold " + std::to_string(plan.Fold(g) + 1) + " of " + std::to_string(plan.k) + ": " + set;
    if (bag) which += ", a bootstrap sample of its training set";
    std::vector<std::string> comments{
        which + " (" + std::to_string(examples) + " examples)",
        "written by lem-folds (seed " + std::to_string(RepetitionSeed(options, plan.Repetition(g))) +
            ", stratified by " + plan.decisionName + ")"};
    const std::string files = plan.name + "_fold" + number;
    if (options.impute && set == "test set")
        comments.push_back("missing values filled by the table-wide fills of this fold's training set, saved in " +
                           files + ".fills");
    else if (options.impute)
        comments.push_back(std::string("missing values filled by ") + FillMethodName(options.fillMethod) +
                           " fills learned on this fold's training set, its table-wide fills saved in " + files +
                           ".fills");
    if (options.Discretize())
        comments.push_back(std::string("numeric attributes cut into intervals by ") +
                           CutMethodName(options.cutting.method) +
                           " cuts learned on this fold's training set, saved in " + files + ".cuts");
    return comments;
}

// Writes the bags of group g: each drawn from the training rows train, and
// with --impute or --discretize from those rows filled and cut as the whole
// training set is, so that fills and cuts are learned once per fold.
bool WriteBags(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, int g,
               const std::vector<int>& train, FoldOutputs& outputs, std::size_t n) {
    const bool changed = options.impute || options.Discretize();
    StoredTable training;
    if (changed && !ChangedRows(table, train, options, plan, g, true, training)) return false;
    const std::uint64_t seed = RepetitionSeed(options, plan.Repetition(g));
    for (int b = 0; b < plan.bags; ++b, ++n) {
        const std::vector<int> drawn = DrawBag(train.size(), seed, plan.Fold(g) + 1, b + 1);
        std::vector<int> rows;
        for (int position : drawn) rows.push_back(train[static_cast<std::size_t>(position)]);
        const std::vector<std::string> comments = FoldComments(
            options, plan, g, "bag " + std::to_string(b + 1) + " of " + std::to_string(plan.bags), rows.size());
        StoredTable bag;
        if (changed) {
            bag.attributes = training.attributes;
            const std::size_t width = training.attributes.size();
            for (int position : drawn)
                bag.values.insert(bag.values.end(), training.values.begin() + static_cast<std::ptrdiff_t>(position * width),
                                  training.values.begin() + static_cast<std::ptrdiff_t>((position + 1) * width));
        }
        if (!WriteTableFile(*outputs.files[n], outputs.names[n], table, rows, changed ? &bag : nullptr, comments))
            return false;
    }
    return true;
}

// Writes the training table (or the bags) and the test table of group g and,
// with --discretize, its cuts, with --impute its fills.
bool WriteFold(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, int g,
               FoldOutputs& outputs) {
    std::vector<int> train, test;
    FoldRows(plan, g, train, test);
    std::size_t n = static_cast<std::size_t>(g) * FilesPerGroup(options, plan);
    if (options.Bagged()) {
        if (!WriteBags(options, table, plan, g, train, outputs, n)) return false;
        n += static_cast<std::size_t>(plan.bags);
    } else {
        if (!WriteFoldTable(*outputs.files[n], outputs.names[n], table, train,
                            FoldComments(options, plan, g, "training set", train.size()), options, plan, g, true))
            return false;
        ++n;
    }
    if (!WriteFoldTable(*outputs.files[n], outputs.names[n], table, test,
                        FoldComments(options, plan, g, "test set", test.size()), options, plan, g, false))
        return false;
    ++n;
    const bool cuts = options.Discretize();
    if (cuts && !WriteFoldCuts(*outputs.files[n], outputs.names[n], plan.cuts[static_cast<std::size_t>(g)]))
        return false;
    n += cuts;
    return !options.impute ||
           WriteFoldFills(*outputs.files[n], outputs.names[n], plan.fills[static_cast<std::size_t>(g)]);
}

// The seeds of the run as the reports give them: "seed 5" or "seeds 5 to 7".
std::string SeedText(const FoldsOptions& options, const FoldPlan& plan) {
    if (plan.repeats == 1) return "seed " + std::to_string(options.seed);
    return "seeds " + std::to_string(options.seed) + " to " + std::to_string(RepetitionSeed(options, plan.repeats - 1));
}

// Writes the configuration of the series, last of the run's files.
bool WriteConfiguration(const FoldsOptions& options, const FoldPlan& plan, FoldOutputs& outputs) {
    OutputFile& configFile = *outputs.files.back();
    const std::string& configPath = outputs.names.back();
    if (!configFile.Open(configPath)) return Fail(Program, SystemError("cannot create", configPath));
    std::FILE* config = configFile.Stream();
    const std::string stemTemplate = TemplateText(plan.stem);
    const int k = plan.k;
    const int groups = plan.Groups();
    std::string study = std::to_string(k) + "-fold cross-validation";
    if (plan.repeats > 1) study = std::to_string(plan.repeats) + " x " + study;
    if (options.Bagged()) study += " with " + std::to_string(plan.bags) + " bags per fold";
    std::string notes;
    if (plan.repeats > 1)
        notes += "! Repetition r holds folds (r-1) x " + std::to_string(k) + " + 1 to r x " + std::to_string(k) +
                 ", dealt with seed " + std::to_string(options.seed) + " + r - 1.\n";
    if (options.Bagged())
        notes += "! Bags (f-1) x " + std::to_string(plan.bags) + " + 1 to f x " + std::to_string(plan.bags) +
                 " sample the training set of fold f; \"test\" is numbered by fold.\n";
    if (options.impute)
        notes += std::string("! Missing values filled by ") + FillMethodName(options.fillMethod) +
                 " fills learned on each training set (" + plan.stem + "_fold1.fills to " + plan.stem + "_fold" +
                 std::to_string(groups) + ".fills).\n";
    const std::string trainingTemplate =
        stemTemplate + (options.Bagged() ? "_bag%d_train.isf" : "_fold%d_train.isf");
    const std::string rulesTemplate = stemTemplate + (options.Bagged() ? "_bag%d_rules.isf" : "_fold%d_rules.isf");
    std::fprintf(config,
                 "! %s of %s.isf, %s (%s).\n"
                 "! %s\n"
                 "! lem %s induces the rules of every %s;\n"
                 "! lem-classify %s then classifies every test set with %s.\n"
                 "%s"
                 "*RIR\n"
                 "in:       %s\n"
                 "out:      %s\n"
                 "test:     %s_fold%%d_test.isf\n"
                 "passes:   %d\n"
                 "decision: %s\n",
                 study.c_str(), plan.name.c_str(), "written by lem-folds", SeedText(options, plan).c_str(),
                 RunFromLine(plan.stem).c_str(), configPath.c_str(), options.Bagged() ? "bag" : "training set",
                 configPath.c_str(), options.Bagged() ? "the vote of its fold's bags" : "them", notes.c_str(),
                 trainingTemplate.c_str(), rulesTemplate.c_str(), stemTemplate.c_str(), groups * plan.bags,
                 plan.decisionName.c_str());
    if (options.intervals) std::fprintf(config, "numeric: intervals\n");
    if (options.repeatGiven) std::fprintf(config, "repeat:   %d\n", plan.repeats);
    if (options.bagGiven) std::fprintf(config, "bag:      %d\n", plan.bags);
    return configFile.Complete() || Fail(Program, SystemError("cannot write", configPath));
}

// Writes every file of the run, then puts them all in place.
bool WriteFolds(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, FoldOutputs& outputs) {
    for (int g = 0; g < plan.Groups(); ++g)
        if (!WriteFold(options, table, plan, g, outputs)) return false;
    if (!WriteConfiguration(options, plan, outputs)) return false;
    for (std::size_t n = 0; n < outputs.files.size(); ++n)
        if (!outputs.files[n]->Commit()) return Fail(Program, SystemError("cannot write", outputs.names[n]));
    return true;
}

void PrintFoldTable(const FoldsOptions& options, const FoldPlan& plan) {
    if (options.repeatGiven) std::printf("%4s  ", "rep");
    std::printf("%4s  %8s  %8s", "fold", "training", "test");
    if (options.Bagged()) std::printf("  %8s  %8s", "bags", "bag rows");
    if (options.impute) std::printf("  %8s", "filled");
    if (options.Discretize()) std::printf("  %8s", "cuts");
    std::printf("\n");
    for (int g = 0; g < plan.Groups(); ++g) {
        const std::vector<int>& foldOf = plan.foldOf[static_cast<std::size_t>(plan.Repetition(g))];
        const std::size_t test = static_cast<std::size_t>(std::count(foldOf.begin(), foldOf.end(), plan.Fold(g)));
        const std::size_t train = foldOf.size() - test;
        if (options.repeatGiven) std::printf("%4d  ", plan.Repetition(g) + 1);
        std::printf("%4d  %8zu  %8zu", plan.Fold(g) + 1, train, test);
        if (options.Bagged()) std::printf("  %8d  %8zu", plan.bags, train);
        if (options.impute) std::printf("  %8zu", plan.filled[static_cast<std::size_t>(g)]);
        if (options.Discretize()) {
            std::size_t cutCount = 0;
            for (const AttributeCuts& attribute : plan.cuts[static_cast<std::size_t>(g)])
                cutCount += attribute.cuts.size();
            std::printf("  %8zu", cutCount);
        }
        std::printf("\n");
    }
}

// The report, once every file is in place.
void PrintReport(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan) {
    const char* stem = plan.stem.c_str();
    const int groups = plan.Groups();
    std::printf("%s: %d examples, decision %s, %d folds", options.tablePath.c_str(), table.ExampleCount(),
                plan.decisionName.c_str(), plan.k);
    if (options.repeatGiven) std::printf(", %d repetition%s", plan.repeats, plan.repeats == 1 ? "" : "s");
    std::printf(", %s", SeedText(options, plan).c_str());
    if (options.Bagged()) std::printf(", %d bags per fold", plan.bags);
    std::printf("\n");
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
    if (plan.repeats > 1)
        std::printf("repetition r: %s_fold((r-1) x %d + 1) to %s_fold(r x %d)\n", stem, plan.k, stem, plan.k);
    if (options.Bagged())
        std::printf("bags: %s to %s, fold f in bags (f-1) x %d + 1 to f x %d\n", plan.BagName(0, 0).c_str(),
                    plan.BagName(groups - 1, plan.bags - 1).c_str(), plan.bags, plan.bags);
    if (options.impute) std::printf("fills files: %s_fold1.fills to %s_fold%d.fills\n", stem, stem, groups);
    if (options.Discretize()) std::printf("cuts files: %s_fold1.cuts to %s_fold%d.cuts\n", stem, stem, groups);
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
