/*
 * Plans a cross-validation run as a chain of steps that each fill part of one FoldPlan and stop
 * the run on the first failure: choose the decision, deal the folds, check the names and rows can
 * be written, then learn the fills and the cuts of each group. The order is needed, because each
 * step reads what the earlier ones stored: the fold split needs plan.decision, and the fills and
 * cuts walk plan.Groups() and plan.Rows(), which need k, repeats and foldOf. Training, test and
 * bag rows are never stored; Rows, BagPositions and BagAttributes compute them again from foldOf
 * and the seeds whenever they are asked.
 */
#include "folds/FoldPlan.h"

#include <climits>
#include <cstring>

#include "cuts/TableCuts.h"
#include "fills/FillsFile.h"
#include "folds/BagSampler.h"
#include "folds/FoldSplitter.h"
#include "isf/LoadedTable.h"
#include "isf/TableWriter.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "programs/StoredTable.h"
#include "util/FileName.h"

// With k = 3, group 4 is fold 1 of repetition 1, so every example j with foldOf[1][j] == 1 goes to
// test and the rest to train. Both vectors are cleared first so callers can reuse them across
// groups, and they come out ascending because j only grows.
void FoldPlan::Rows(int g, std::vector<int>& train, std::vector<int>& test) const {
    const std::vector<int>& folds = foldOf[static_cast<std::size_t>(Repetition(g))];
    const int f = Fold(g);
    train.clear();
    test.clear();
    for (std::size_t j = 0; j < folds.size(); ++j) (folds[j] == f ? test : train).push_back(static_cast<int>(j));
}

std::vector<int> FoldPlan::BagPositions(int g, int b, std::size_t trainingRows) const {
    // The fold and bag are passed counted from 1, and the seed is bagSeed plus the repetition.
    // With bagSeed 5 and k = 3, group 4 draws with seed 6, fold 2 and bag b + 1, so the same fold
    // and bag differ between repetitions only by seed.
    return DrawBag(trainingRows, DrawSeed(g), Fold(g) + 1, b + 1);
}

std::vector<int> FoldPlan::BagAttributes(int g, int b, std::size_t trainingRows) const {
    // trainingRows must equal the one given to BagPositions, because the generator skips exactly
    // that many row draws before picking attributes. The draw yields positions into conditions,
    // which are mapped to table indices below.
    std::vector<int> kept = DrawKeptAttributes(trainingRows, static_cast<int>(conditions.size()), this->kept,
                                               DrawSeed(g), Fold(g) + 1, b + 1);
    for (int& a : kept) a = conditions[static_cast<std::size_t>(a)];
    return kept;
}

std::string FoldPlan::SeedText() const {
    // This reports seed, not bagSeed: with repeats 3 and seed 5 the text is "seeds 5 to 7".
    if (repeats == 1) return "seed " + std::to_string(seed);
    return "seeds " + std::to_string(seed) + " to " + std::to_string(seed + static_cast<std::uint64_t>(repeats - 1));
}

namespace {

// The table's name without directory and extension: "data/Income.isf" gives
// "Income"; a name that is all extension (".isf") stays whole.
std::string BaseName(const std::string& path) {
    const FileName name(path.c_str());
    const RXString bare = name.Name(false);
    return bare.empty() ? name.NameWithExtension() : bare;
}

bool ChooseDecision(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan) {
    const DecisionChoice choice{options.decision, true, "name one with --decision"};
    if (!ResolveDecision(options.tablePath, table, choice, plan.decision, messages)) return false;
    // plan.decision has been set by ResolveDecision by the time it indexes Infos.
    plan.decisionName = table.Infos()[plan.decision].GetName();
    return true;
}

// The class of every example: its decision value's bits, so that each
// distinct value (a number, a list position, "?") is a class of its own.
std::vector<std::uint64_t> ClassKeys(const LoadedTable& table, int decision) {
    std::vector<std::uint64_t> classOf(static_cast<std::size_t>(table.ExampleCount()));
    for (int j = 0; j < table.ExampleCount(); ++j) {
        const double value = table.Examples()[j].GetValue(decision);
        // Classes compare by bit pattern, so doubles that are equal but stored with different bits
        // (0.0 and -0.0) land in separate classes.
        std::memcpy(&classOf[static_cast<std::size_t>(j)], &value, sizeof value);
    }
    return classOf;
}

// Deals the examples to the folds of every repetition, after checking that
// the run's passes fit the count the rule learner keeps.
bool SplitFolds(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan) {
    const int exampleCount = table.ExampleCount();
    // This is checked before anything is dealt: asking for more folds than examples fails with
    // both counts named.
    if (options.folds > static_cast<std::uint64_t>(exampleCount))
        return Fail(messages, options.tablePath + ": " + std::to_string(options.folds) +
                                  " folds need at least as many examples; the table has " +
                                  std::to_string(exampleCount));
    const std::uint64_t passes = options.folds * options.repeats * options.bags;
    // When no factor is zero, keeping the product within INT_MAX means each factor fits in the int
    // casts below, and so do Groups() and the bag numbers g * bags + b + 1.
    if (passes > static_cast<std::uint64_t>(INT_MAX))
        return Fail(messages, std::to_string(passes) + " passes are more than a configuration can run (" +
                                  std::to_string(INT_MAX) + ")");
    plan.seed = options.seed;
    // Without a bag seed of its own, one seed drives both the folds and the bags.
    plan.bagSeed = options.bagSeedGiven ? options.bagSeed : options.seed;
    plan.k = static_cast<int>(options.folds);
    plan.repeats = static_cast<int>(options.repeats);
    plan.bags = static_cast<int>(options.bags);
    const std::vector<std::uint64_t> classOf = ClassKeys(table, plan.decision);
    for (int r = 0; r < plan.repeats; ++r)
        plan.foldOf.push_back(AssignFolds(classOf, plan.k, options.seed + static_cast<std::uint64_t>(r)));
    return true;
}

// Checks that the run's files can be written: every row as the table writer
// writes it, the names as a configuration file holds them.
bool CheckWritable(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan) {
    TableWriter writer(table.Infos(), table.AttributeCount());
    std::vector<int> all(static_cast<std::size_t>(table.ExampleCount()));
    for (std::size_t j = 0; j < all.size(); ++j) all[j] = static_cast<int>(j);
    // Every row of the table is checked at once, before any file is written, so a bad value fails
    // the whole run instead of the file it would land in.
    if (MessageSink found = MessageSink::Keeping(); !writer.Check(table.Examples(), all, found))
        return Fail(messages, found, options.tablePath + ": ");
    const std::string& dir = options.outDir;
    plan.name = BaseName(options.tablePath);
    // An empty directory leaves just the name, and a trailing slash is not doubled: outDir "out"
    // and table "data/Income.isf" give "out/Income".
    plan.stem = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + plan.name;
    // The stem is checked together with a sample suffix for the characters a configuration cannot
    // hold. A position of 0 from find_first_of means the stem starts with a blank or a tab.
    if ((plan.stem + "_fold%d_train.isf").find_first_of("!#|") != std::string::npos ||
        plan.stem.find_first_of(" \t") == 0)
        return Fail(messages, "the file names '" + plan.stem +
                                  "_...' cannot stand in a configuration file (they hold '!', '#', '|' or start "
                                  "with a blank)");
    return true;
}

// The number of "?" of every attribute in the given rows of table.
std::vector<std::size_t> MissingCounts(const LoadedTable& table, const std::vector<int>& rows) {
    std::vector<std::size_t> missing(static_cast<std::size_t>(table.AttributeCount()), 0);
    for (const int j : rows)
        for (std::size_t a = 0; a < missing.size(); ++a)
            missing[a] += IsMissing(table.Examples()[j].GetValue(static_cast<int>(a)));
    return missing;
}

// With --impute, the table-wide fills of every group, learned on its
// training rows alone, and the number of "?" they fill in the group's
// training and test sets. An attribute without a value in a training set
// keeps its "?" there, with a warning (one for the whole table when it
// holds no value at all).
bool LearnFoldFills(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan) {
    if (!options.impute) return true;
    std::vector<int> all(static_cast<std::size_t>(table.ExampleCount()));
    for (std::size_t j = 0; j < all.size(); ++j) all[j] = static_cast<int>(j);
    // These counts over the whole table separate an attribute that is "?" everywhere (warned once
    // here) from one that is "?" only in some fold's training set (warned per fold below).
    const std::vector<std::size_t> missing = MissingCounts(table, all);
    const std::size_t examples = all.size();
    for (int a = 0; a < table.AttributeCount(); ++a)
        if (TableFills::IsFilled(table.Infos()[a], plan.decision) && missing[static_cast<std::size_t>(a)] == examples)
            Warning(messages, options.tablePath + ": every value of attribute '" + table.Infos()[a].GetName() +
                                  "' is ?; they are kept");
    std::vector<int> train, test;
    for (int g = 0; g < plan.Groups(); ++g) {
        plan.Rows(g, train, test);
        StoredTable training;
        training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
        // Fills are appended in group order, so plan.fills[g] belongs to group g, which is how
        // FillFoldTable looks them up.
        plan.fills.push_back(TableFills::Learn(training, plan.decision));
        if (MessageSink found = MessageSink::Keeping(); !FillsFile::Writable(plan.fills.back(), found))
            return Fail(messages, found, options.tablePath + ": ");
        const std::vector<std::size_t> trainMissing = MissingCounts(table, train);
        const std::vector<std::size_t> testMissing = MissingCounts(table, test);
        FoldPlan::Filled filled;
        for (const AttributeFill& fill : plan.fills.back()) {
            const std::size_t a = static_cast<std::size_t>(fill.index);
            // With a known fill, every "?" of the attribute in both sets counts as filled. With an
            // unknown fill, the warning is given only when the table has some value, since an
            // attribute that is all "?" was already warned about.
            if (fill.Known()) {
                filled.training += trainMissing[a];
                filled.test += testMissing[a];
            } else if (missing[a] < examples) {
                Warning(messages, options.tablePath + ": fold " + std::to_string(g + 1) +
                                      ": every value of attribute '" + fill.attribute +
                                      "' in the training set is ?; they are kept");
            }
        }
        // A group gets its entry even when nothing was filled, so filled stays indexed by group.
        plan.filled.push_back(filled);
    }
    return true;
}

// With --discretize, the cuts of every group, learned on its training rows
// alone (filled first, with --impute) and tried on them.
bool LearnFoldCuts(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan) {
    if (!options.FoldCuts()) return true;
    const CutMethod method = options.cutting.method;
    std::vector<int> train, test;
    // The same sink collects the findings of every group.
    MessageSink found = MessageSink::Keeping();
    for (int g = 0; g < plan.Groups(); ++g) {
        plan.Rows(g, train, test);
        StoredTable training;
        training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
        // Filling comes before learning, with the training fill method, so the cuts see the values
        // the written training set will hold.
        FillFoldTable(options, plan, g, true, training);
        if (!TableCuts::CanLearn(training, method, plan.decision, found))
            return Fail(messages, found, options.tablePath + ": fold " + std::to_string(g + 1) + ": ");
        plan.cuts.push_back(TableCuts::Learn(training, method, options.cutting.bins, plan.decision));
        // Applying the cuts to the training copy only tests them; the copy is dropped at the end
        // of the iteration.
        if (!TableCuts::Apply(training, plan.cuts.back(), plan.decision, found))
            return Fail(messages, found, options.tablePath + ": ");
    }
    return true;
}

// The files of the run, in the order they are written.
std::vector<FoldFile> PlanFiles(const FoldsOptions& options, const FoldPlan& plan) {
    std::vector<FoldFile> files;
    for (int g = 0; g < plan.Groups(); ++g) {
        const std::string group = plan.GroupStem(g);
        // With bags, the bag files take the place of the group's training file. Bags are numbered
        // across the whole run by BagName.
        if (options.Bagged())
            for (int b = 0; b < plan.bags; ++b) {
                files.push_back({FoldFile::Bag, plan.BagName(g, b), g, b});
                if (options.cutsPerBag) files.push_back({FoldFile::Cuts, plan.BagCutsName(g, b), g, b});
            }
        else
            files.push_back({FoldFile::Training, group + "_train.isf", g});
        files.push_back({FoldFile::Test, group + "_test.isf", g});
        if (options.FoldCuts()) files.push_back({FoldFile::Cuts, group + ".cuts", g});
        if (options.impute) files.push_back({FoldFile::Fills, group + ".fills", g});
    }
    // The configuration comes after every group's files, and the batch scripts come last.
    files.push_back({FoldFile::Configuration, plan.stem + "_cv.cfg"});
    if (options.slurm) {
        files.push_back({FoldFile::StudyScript, plan.stem + "_study.sbatch"});
        files.push_back({FoldFile::ScoreScript, plan.stem + "_score.sbatch"});
    }
    return files;
}

}  // namespace

bool MakeFoldPlan(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan) {
    // Stops at the first step that fails. Each later step relies on what the earlier ones stored
    // in plan.
    if (!ChooseDecision(options, table, messages, plan) || !SplitFolds(options, table, messages, plan) ||
        !CheckWritable(options, table, messages, plan) || !LearnFoldFills(options, table, messages, plan) ||
        !LearnFoldCuts(options, table, messages, plan))
        return false;
    if (options.Subspace()) {
        for (int a = 0; a < table.AttributeCount(); ++a)
            if (a != plan.decision && GivesConditions(table.Infos()[a])) plan.conditions.push_back(a);
        plan.kept = KeptAttributeCount(options.subspace, static_cast<int>(plan.conditions.size()));
    }
    // The file list is built last, because it reads stem, bags and the Groups() count settled
    // above.
    plan.files = PlanFiles(options, plan);
    return true;
}

void FillFoldTable(const FoldsOptions& options, const FoldPlan& plan, int g, bool training, StoredTable& foldTable) {
    if (!options.impute) return;
    // The training set (or a bag) is filled by the chosen method, while the test set always uses
    // Mode with the fills learned on the training set. g must be a group planned with --impute,
    // since plan.fills has an entry only then.
    TableFills::Apply(foldTable, plan.fills[static_cast<std::size_t>(g)],
                      training ? options.fillMethod : FillMethod::Mode, plan.decision);
}

void NoteNumericValues(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan,
                       MessageSink& messages) {
    // Nothing is said when the numbers are already cut or left to lem's intervals.
    if (options.Discretize() || options.intervals) return;
    int numeric = 0;
    for (int a = 0; a < table.AttributeCount(); ++a)
        numeric += TableCuts::IsDiscretized(table.Infos()[a], plan.decision);
    if (numeric == 0) return;
    Warning(messages, options.tablePath + ": " + std::to_string(numeric) + " numeric attribute" +
                          (numeric == 1 ? " is" : "s are") +
                          " used value by value (one condition per value met); --discretize METHOD cuts the numbers "
                          "into intervals learned on each training set, --intervals lets lem choose intervals");
}
