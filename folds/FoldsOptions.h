#ifndef LEM_FOLDS_FOLDSOPTIONS_H
#define LEM_FOLDS_FOLDSOPTIONS_H

#include <cstdint>
#include <string>

#include "cuts/CutOptions.h"
#include "fills/TableFills.h"

// The name lem-folds gives itself in its messages.
extern const char* const FoldsProgram;

// What the command line asks for.
struct FoldsOptions {
    std::uint64_t seed = 1;
    std::string decision;    // --decision, or ""
    std::string outDir;      // --out, or "" for the current directory
    CutOptions cutting;      // --discretize and --bins
    bool intervals = false;  // --intervals
    bool impute = false;     // --impute, with its method
    FillMethod fillMethod = FillMethod::Mode;
    std::string tablePath;      // the table, its default extension added
    std::uint64_t folds = 0;    // K, at least 2
    std::uint64_t repeats = 1;  // --repeat R
    bool repeatGiven = false;
    std::uint64_t bags = 1;  // --bag B
    bool bagGiven = false;
    bool slurm = false;         // --slurm: the batch scripts of a Slurm job array too
    std::uint64_t perTask = 1;  // --per-task M: passes of one array task
    bool perTaskGiven = false;
    // --bag-seed S: the bags' draws use S where they would use the seed of
    // the folds, so that other bags are drawn on the same folds.
    std::uint64_t bagSeed = 1;
    bool bagSeedGiven = false;
    double subspace = 1;  // --subspace F: the fraction of the condition attributes each bag keeps
    bool subspaceGiven = false;
    bool cutsPerBag = false;  // --cuts-per-bag

    bool Discretize() const { return cutting.methodGiven; }
    bool Bagged() const { return bags > 1; }
    // Bags keep part of the condition attributes only.
    bool Subspace() const { return Bagged() && subspace < 1; }
    // The cuts are learned once per fold (not per bag).
    bool FoldCuts() const { return Discretize() && !cutsPerBag; }
};

// Reads the command line of lem-folds into options: ContinueRun when the
// run goes on, else the exit status after the help, the version or a usage
// error.
int ParseFoldsOptions(int argc, char** argv, FoldsOptions& options);

#endif
