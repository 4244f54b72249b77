#ifndef LEM_FOLDS_FOLDPLAN_H
#define LEM_FOLDS_FOLDPLAN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cuts/AttributeCuts.h"
#include "fills/TableFills.h"
#include "folds/FoldsOptions.h"
#include "util/MessageSink.h"

class LoadedTable;
struct StoredTable;

// A file of a lem-folds run: what it holds, its name, and the group (and
// bag) it belongs to.
struct FoldFile {
    enum Kind { Training, Bag, Test, Cuts, Fills, Configuration, StudyScript, ScoreScript };
    Kind kind;
    std::string path;
    int group = -1;  // -1: the configuration, of the whole run
    int bag = -1;    // of a Bag: 0..bags-1
};

// What a lem-folds run writes, settled before anything is written: the
// fold of every example in every repetition, the rows of each training
// set, test set and bag, the fills and cuts learned on each training set,
// and the names of the files in the order they are written. A group is one
// fold of one repetition, numbered from 0 over the run: group g is fold
// g % k of repetition g / k, and its files carry the number g + 1.
struct FoldPlan {
    int decision = -1;  // the attribute the folds are stratified by
    std::string decisionName;
    std::uint64_t seed = 1;     // of the first repetition; repetition r has seed + r
    std::uint64_t bagSeed = 1;  // the bags' seed of the first repetition, as seed
    int k = 0;
    int repeats = 1;
    int bags = 1;
    std::vector<std::vector<int>> foldOf;           // per repetition, the fold (0..k-1) of every example
    std::string name;                               // the table's name without directory and extension
    std::string stem;                               // the files' names before "_fold": DIR/NAME
    std::vector<std::vector<AttributeFill>> fills;  // the table-wide fills of every group, with --impute
    // The "?" filled in a group's training set (each row once, before any
    // bag is drawn) and in its test set.
    struct Filled {
        std::size_t training = 0;
        std::size_t test = 0;
    };
    std::vector<Filled> filled;                    // of every group, with --impute
    std::vector<std::vector<AttributeCuts>> cuts;  // of every group, with --discretize (not --cuts-per-bag)
    std::vector<int> conditions;                   // with --subspace, the condition attributes bags draw from
    int kept = 0;                                  // with --subspace, how many of them each bag keeps
    // Per group its training table or its bags, its test table, its cuts
    // and its fills; then the configuration; with --slurm, the two batch
    // scripts last.
    std::vector<FoldFile> files;

    int Groups() const { return repeats * k; }
    int Repetition(int g) const { return g / k; }
    int Fold(int g) const { return g % k; }
    std::uint64_t Seed(int g) const { return seed + static_cast<std::uint64_t>(Repetition(g)); }
    std::uint64_t DrawSeed(int g) const { return bagSeed + static_cast<std::uint64_t>(Repetition(g)); }
    std::string GroupStem(int g) const { return stem + "_fold" + std::to_string(g + 1); }
    // The training table of bag b (0..bags-1) of group g.
    std::string BagName(int g, int b) const {
        return stem + "_bag" + std::to_string(static_cast<long long>(g) * bags + b + 1) + "_train.isf";
    }
    // The cuts file of bag b of group g, with --cuts-per-bag.
    std::string BagCutsName(int g, int b) const {
        return stem + "_bag" + std::to_string(static_cast<long long>(g) * bags + b + 1) + ".cuts";
    }
    // The training rows (all but the group's fold) and test rows (the
    // fold), in table order.
    void Rows(int g, std::vector<int>& train, std::vector<int>& test) const;
    // The positions in the training set of group g of the rows of its bag b
    // (0..bags-1), ascending, one for each time a row was drawn.
    std::vector<int> BagPositions(int g, int b, std::size_t trainingRows) const;
    // With --subspace, the attributes (table indices, ascending) that bag b
    // of group g keeps of conditions: drawn after its rows, by their
    // generator.
    std::vector<int> BagAttributes(int g, int b, std::size_t trainingRows) const;
    // The seeds of the run as the reports give them: "seed 5" or "seeds 5
    // to 7".
    std::string SeedText() const;
};

// Plans the run options ask for on table: chooses the decision, deals the
// folds, learns the fills and cuts of every training set and checks that
// every file can be written. False after reporting why to messages; its
// warnings (attributes whose "?" stay) go there too.
bool MakeFoldPlan(const FoldsOptions& options, const LoadedTable& table, MessageSink& messages, FoldPlan& plan);

// Numeric condition attributes left as they are give lem one condition per
// value met, rules that often cover one or two examples: when the table has
// any and neither --discretize nor --intervals is given, a warning to
// messages says so and names the two options. Given once, after a run whose
// files are written.
void NoteNumericValues(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan,
                       MessageSink& messages);

// Fills the "?" of a table of group g with --impute: the training set (or
// a bag) by the method, the test set by the training set's table-wide
// fills.
void FillFoldTable(const FoldsOptions& options, const FoldPlan& plan, int g, bool training, StoredTable& foldTable);

#endif
