/*
 * Runs lem-folds from start to end: it parses the options, reads the table, builds the fold plan,
 * prepares the outputs and writes every file, stopping at the first step that fails with
 * ExitFailure, since each step has already reported why to the message sink. Only after every file
 * is in place does it print the report. The report describes the plan as groups, one per
 * repetition and fold. PrintFoldTable gives each group a row, taking the training and test counts
 * from the plan's fold of each example.
 */
#include "folds/FoldsMain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "folds/FoldPlan.h"
#include "folds/FoldWriter.h"
#include "folds/FoldsOptions.h"
#include "folds/SlurmScripts.h"
#include "isf/LoadedTable.h"
#include "programs/CommandLine.h"
#include "programs/OutputSet.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"

namespace {

// Refuses files of the plan that would replace an input, then makes the
// folder of --out.
bool PrepareOutputs(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan,
                    MessageSink& messages) {
    // The plan's paths are checked against the table's input files before any folder is made, so a
    // run that would replace an input creates nothing at all.
    std::vector<std::string> names;
    for (const FoldFile& file : plan.files) names.push_back(file.path);
    if (!OutputSet(messages).RefuseOverwriting(names, table.InputFiles())) return false;
    // An empty outDir means the current directory, which needs no creating.
    if (options.outDir.empty()) return true;
    std::error_code failed;
    std::filesystem::create_directories(options.outDir, failed);
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is not an error. The result is true on success, else what Fail returns after naming
    // the folder.
    return !failed || Fail(messages, "cannot create directory " + options.outDir + ": " + failed.message());
}

// Each optional column appears only with the option that gives it meaning. The header and the rows
// use the same widths, so they line up.
void PrintFoldTable(const FoldsOptions& options, const FoldPlan& plan) {
    if (options.repeatGiven) std::printf("%4s  ", "rep");
    std::printf("%4s  %8s  %8s", "fold", "training", "test");
    if (options.Bagged()) std::printf("  %8s  %8s", "bags", "bag rows");
    if (options.impute) std::printf("  %15s  %11s", "filled training", "filled test");
    if (options.FoldCuts()) std::printf("  %8s", "cuts");
    std::printf("\n");
    for (int g = 0; g < plan.Groups(); ++g) {
        // The group's repetition selects the row of foldOf that maps each example to its fold. The
        // test count is the number of examples dealt to this fold, and training is the rest. For
        // example, with 8 examples and fold 1 holding 3, training is 5 and test is 3.
        const std::vector<int>& foldOf = plan.foldOf[static_cast<std::size_t>(plan.Repetition(g))];
        const std::size_t test = static_cast<std::size_t>(std::count(foldOf.begin(), foldOf.end(), plan.Fold(g)));
        const std::size_t train = foldOf.size() - test;
        if (options.repeatGiven) std::printf("%4d  ", plan.Repetition(g) + 1);
        std::printf("%4d  %8zu  %8zu", plan.Fold(g) + 1, train, test);
        // Bag rows print the training count, since each bag draws as many rows as its fold's
        // training set.
        if (options.Bagged()) std::printf("  %8d  %8zu", plan.bags, train);
        if (options.impute) {
            const FoldPlan::Filled& filled = plan.filled[static_cast<std::size_t>(g)];
            std::printf("  %15zu  %11zu", filled.training, filled.test);
        }
        if (options.FoldCuts()) {
            // The cuts column sums the cuts over every attribute of this group.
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
    // The repetition count is shown whenever --repeat was given, even --repeat 1.
    if (options.repeatGiven) std::printf(", %d repetition%s", plan.repeats, plan.repeats == 1 ? "" : "s");
    std::printf(", %s", plan.SeedText().c_str());
    if (options.Bagged()) std::printf(", %d bags per fold", plan.bags);
    if (options.bagSeedGiven) std::printf(", bag seed %llu", static_cast<unsigned long long>(options.bagSeed));
    std::printf("\n");
    if (options.impute) {
        // The first group's fills give the number of condition attributes that the line reports
        // for all groups.
        const std::size_t attributes = plan.fills.front().size();
        if (attributes == 0)
            std::printf("filled: no condition attribute, the values stay as they are\n");
        else
            std::printf("filled: %s fills of %zu condition attribute%s learned on each training set\n",
                        FillMethodName(options.fillMethod), attributes, attributes == 1 ? "" : "s");
    }
    if (options.cutsPerBag)
        std::printf("discretized: numeric attributes, %s cuts learned on each bag alone; test sets kept raw\n",
                    CutMethodName(options.cutting.method));
    if (options.Subspace())
        std::printf("subspace: each bag keeps %d of the %zu condition attributes\n", plan.kept, plan.conditions.size());
    if (options.FoldCuts()) {
        const std::size_t numeric = plan.cuts.front().size();
        if (numeric == 0)
            std::printf("discretized: no numeric condition attribute, the values stay as they are\n");
        else
            std::printf("discretized: %zu numeric attribute%s, %s cuts learned on each training set\n", numeric,
                        numeric == 1 ? "" : "s", CutMethodName(options.cutting.method));
    }
    PrintFoldTable(options, plan);
    // Fold numbers run on across repetitions. With K = 3, repetition 2 is folds 4 to 6.
    if (plan.repeats > 1)
        std::printf("repetition r: %s_fold((r-1) x %d + 1) to %s_fold(r x %d)\n", stem, plan.k, stem, plan.k);
    // With B = 3, fold 2 owns bags 4 to 6, and the last bag is named from the last group and its
    // last bag.
    if (options.Bagged())
        std::printf("bags: %s to %s, fold f in bags (f-1) x %d + 1 to f x %d\n", plan.BagName(0, 0).c_str(),
                    plan.BagName(groups - 1, plan.bags - 1).c_str(), plan.bags, plan.bags);
    if (options.impute) std::printf("fills files: %s_fold1.fills to %s_fold%d.fills\n", stem, stem, groups);
    if (options.FoldCuts()) std::printf("cuts files: %s_fold1.cuts to %s_fold%d.cuts\n", stem, stem, groups);
    // There is one cuts file per bag. For example, 2 folds times 3 bags gives 6 files.
    if (options.cutsPerBag) std::printf("cuts files: %s_bag1.cuts to %s_bag%d.cuts\n", stem, stem, groups * plan.bags);
    std::printf("configuration: %s_cv.cfg%s\n", stem, options.intervals ? " (numeric: intervals)" : "");
    if (options.slurm) {
        // Passes are groups times bags, and bags is 1 without --bag. The empty configuration name
        // does not matter here, because only the task count is read. For example, 9 passes with 4
        // per task give 3 array tasks.
        const SlurmStudy study{plan.name, "", groups * plan.bags, static_cast<int>(options.perTask)};
        std::printf("slurm: %s_study.sbatch (%d array tasks) and %s_score.sbatch, to submit from their folder\n", stem,
                    SlurmTaskCount(study), stem);
    }
}

}  // namespace

int LemFoldsMain(int argc, char** argv) {
    FoldsOptions options;
    // Help, version and usage errors end the run here with the status the parser chose.
    if (const int status = ParseFoldsOptions(argc, argv, options); status != ContinueRun) return status;
    MessageSink messages = MessageSink::Reporting(FoldsProgram);
    LoadedTable table;
    FoldPlan plan;
    // The order matters: PrepareOutputs must refuse any overwrite of an input and make the folder
    // before WriteFoldPlan puts files there.
    if (!ReadTable(options.tablePath, table, messages) || !MakeFoldPlan(options, table, messages, plan) ||
        !PrepareOutputs(options, table, plan, messages) || !WriteFoldPlan(options, table, plan, messages))
        return ExitFailure;
    PrintReport(options, table, plan);
    const int status = ReportStatus(FoldsProgram);
    // The note on numeric values comes only after a successful run, following the report.
    if (status == ExitSuccess) NoteNumericValues(options, table, plan, messages);
    return status;
}
