/*
 * Builds lem-folds' option table from five groups whose handlers only record values and "given"
 * flags into one FoldsOptions. ParseCommandLine then runs those handlers, and CheckOptions checks
 * the options that depend on each other and parses the operand K. Because the cross-checks wait
 * until every option has been read, the order of options on the command line does not change which
 * combinations are refused. The result is ContinueRun, or the exit status of help, version or a
 * usage error.
 */
#include "folds/FoldsOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"

const char* const FoldsProgram = "lem-folds";

namespace {

const char* const Program = FoldsProgram;

const ProgramInfo Info{
    Program,
    "1.0",
    {"[--seed N] [--decision NAME] [--out DIR] [--repeat R] [--bag B [--bag-seed S] [--subspace F] [--cuts-per-bag]] "
     "[--impute M] [--discretize M [--bins B] | --intervals] [--slurm [--per-task M]] TABLE[.isf] K"},
    "Splits TABLE into K folds, stratified by the decision attribute, and writes\n"
    "NAME_foldk_train.isf and NAME_foldk_test.isf for k = 1..K and NAME_cv.cfg, so that\n"
    "'lem NAME_cv.cfg' then 'lem-classify NAME_cv.cfg' run the cross-validation (after\n"
    "--out DIR: 'lem DIR/NAME_cv.cfg', or 'lem NAME_cv.cfg' inside DIR: the names in the\n"
    "configuration are relative to its folder, which may be moved).\n"
    "With --repeat R the K folds are dealt R times, with seeds N to N+R-1, and numbered\n"
    "on (repetition r's folds are (r-1)K+1 to rK); with --bag B every training set is\n"
    "written as B bootstrap samples NAME_bagp_train.isf (bags (k-1)B+1 to kB belong to\n"
    "fold k), which lem-classify lets vote; --bag-seed S draws other bags on the same\n"
    "folds.\n",
    "TABLE K",
    2,
    2,
};

// The handler of an option that takes a whole number from least to most:
// marks the option given and stores the number, or says what is wrong with
// the text, naming the number by the option's argument placeholder.
std::function<std::string(const char*)> StoreWholeNumber(const char* placeholder, std::uint64_t least,
                                                         std::uint64_t most, std::uint64_t& value, bool& given) {
    // The handler captures value and given by reference, so they must outlive parsing; here they
    // are fields of the caller's options. For example, --bag 1 against the range 2 to 1000 yields
    // "B must be a whole number from 2 to 1000, not '1'".
    return [placeholder, least, most, &value, &given](const char* text) {
        // The flag is set even when the text is refused; the error string ends the run anyway.
        given = true;
        return ParseWholeNumber(text, value) && value >= least && value <= most
                   ? std::string()
                   : std::string(placeholder) + " must be a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not '" + text + "'";
    };
}

// The options of the split: its seed, decision and folder.
std::vector<ProgramOption> SplitOptions(FoldsOptions& options) {
    return {
        {"seed", 's', "N", "seed of the shuffle (default 1)",
         [&options](const char* text) {
             // The seed has no range of its own. CheckOptions later refuses seeds whose
             // repetitions would wrap past the largest value.
             return ParseWholeNumber(text, options.seed) ? std::string() : std::string("invalid seed '") + text + "'";
         }},
        {"decision", 'd', "NAME", "the decision attribute, when the table declares none or several",
         StoreName(options.decision, "decision")},
        {"out", 'o', "DIR", "write the files into DIR (default: the current directory)",
         StoreName(options.outDir, "out")},
    };
}

// The options that change the tables written: fills and cuts.
std::vector<ProgramOption> TableOptions(FoldsOptions& options) {
    return {
        {"impute", '\0', "M",
         "fill the ? of the condition attributes of each fold: mode or\n"
         "concept fills learned on its training set alone (as lem-impute\n"
         "--method M), its test set given the table-wide ones; saved in\n"
         "NAME_foldk.fills (as lem-impute --fills-out); before any cuts",
         [&options](const char* name) {
             // The flag is set before the method is parsed; an unknown name ends the run with the
             // returned message.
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
    };
}

// The options of the series the configuration runs: repetitions, bags and
// intervals.
std::vector<ProgramOption> SeriesOptions(FoldsOptions& options) {
    return {
        {"repeat", '\0', "R",
         "deal the K folds R times (1 to 1000), with seeds N, N+1, ...,\n"
         "N+R-1: R x K passes of one series, for which lem-classify also\n"
         "gives the mean and sd of the repetitions' error rates",
         StoreWholeNumber("R", 1, 1000, options.repeats, options.repeatGiven)},
        {"bag", '\0', "B",
         "write each training set as B bootstrap samples (2 to 1000), as\n"
         "many rows as the set drawn with replacement: lem induces a rule\n"
         "set of each, and lem-classify lets the B rule sets of a fold vote",
         StoreWholeNumber("B", 2, 1000, options.bags, options.bagGiven)},
        {"intervals", '\0', nullptr,
         "keep the numbers raw and write 'numeric: intervals' into the\n"
         "configuration, so that lem chooses intervals of the numeric\n"
         "attributes as it induces the rules: a far lower error rate than\n"
         "raw values, a few points above --discretize entropy",
         SetFlag(options.intervals)},
        {"slurm", '\0', nullptr,
         "also write NAME_study.sbatch, a Slurm job array inducing the\n"
         "passes (lem --passes), and NAME_score.sbatch, which scores the\n"
         "series when the array is done; submit both from the study folder:\n"
         "sbatch --dependency=afterok:$(sbatch --parsable NAME_study.sbatch)\n"
         "NAME_score.sbatch",
         SetFlag(options.slurm)},
        {"per-task", '\0', "M",
         "with --slurm, M passes to each task of the array (1 to 100000;\n"
         "default 1)",
         StoreWholeNumber("M", 1, 100000, options.perTask, options.perTaskGiven)},
    };
}

// The option that draws other bags on the same folds.
std::vector<ProgramOption> DrawOptions(FoldsOptions& options) {
    return {
        {"bag-seed", '\0', "S",
         "draw the bags with seed S (repetition r with S+r-1) instead of\n"
         "the seed of the folds: the same folds, other bags (default N)",
         [&options](const char* text) {
             options.bagSeedGiven = true;
             return ParseWholeNumber(text, options.bagSeed) ? std::string()
                                                            : std::string("invalid bag seed '") + text + "'";
         }},
    };
}

// The checks of --bag-seed.
std::string CheckDrawOptions(const FoldsOptions& options) {
    // Without --bag-seed, nothing here applies.
    if (!options.bagSeedGiven) return std::string();
    // Since --bag only accepts 2 to 1000, a given --bag always makes Bagged true.
    if (!options.Bagged()) return "--bag-seed needs --bag";
    // The unsigned sum wraps below bagSeed when the last repetition's seed would pass the maximum.
    // For example, the largest seed with 2 repetitions gives 0. Since repeats is at least 1,
    // repeats - 1 cannot wrap.
    if (options.bagSeed + (options.repeats - 1) < options.bagSeed)
        return "the bag seeds of " + std::to_string(options.repeats) + " repetitions from " +
               std::to_string(options.bagSeed) + " pass the largest seed";
    return std::string();
}

// A fraction in (0, 1], written as a decimal number and nothing else.
bool ParseFraction(const char* text, double& value) {
    // strtod would skip leading whitespace, so empty text and text starting with a space are
    // refused first.
    if (!*text || std::isspace(static_cast<unsigned char>(*text))) return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // A nonzero *end refuses trailing text such as "half" or "0.5x". The negated range test also
    // refuses NaN, because every comparison with NaN is false, and it refuses infinity and 0.
    if (errno != 0 || *end || !(parsed > 0 && parsed <= 1)) return false;
    value = parsed;
    return true;
}

// The options that make the bags of a fold differ more from each other:
// part of the attributes, and cuts of their own.
std::vector<ProgramOption> ForestOptions(FoldsOptions& options) {
    return {
        {"subspace", '\0', "F",
         "with --bag: each bag keeps F (0 < F <= 1, default 1) of the\n"
         "condition attributes, rounded up, drawn with its rows; the\n"
         "others are declared (omit) in its training table",
         [&options](const char* text) {
             // subspaceGiven records any --subspace, even 1, so that "--subspace needs --bag"
             // applies to it; Subspace() itself needs a value below 1.
             options.subspaceGiven = true;
             return ParseFraction(text, options.subspace)
                        ? std::string()
                        : std::string("F must be a number above 0 and at most 1, not '") + text + "'";
         }},
        {"cuts-per-bag", '\0', nullptr,
         "with --bag and --discretize: learn the cuts on each bag alone\n"
         "and save them in NAME_bagp.cuts; the test sets keep their\n"
         "numbers, which the rules' intervals match",
         SetFlag(options.cutsPerBag)},
    };
}

// The checks of options that depend on each other and of the operands.
int CheckOptions(const std::vector<std::string>& operands, FoldsOptions& options) {
    // The checks run in a fixed order, so only the first broken rule is reported.
    if (options.cutting.binsGiven && !options.Discretize())
        return UsageError(Program, "--bins needs --discretize frequency or width");
    if (options.intervals && options.Discretize())
        return UsageError(Program,
                          "--intervals and --discretize exclude each other: discretized folds hold no "
                          "numbers to choose intervals of");
    if (options.subspaceGiven && !options.bagGiven) return UsageError(Program, "--subspace needs --bag");
    // Per-bag cuts need both bags to learn on and a method to learn with.
    if (options.cutsPerBag && !(options.bagGiven && options.Discretize()))
        return UsageError(Program, "--cuts-per-bag needs --bag and --discretize");
    if (const std::string error = options.cutting.CheckBins(); !error.empty()) return UsageError(Program, error);
    if (options.perTaskGiven && !options.slurm) return UsageError(Program, "--per-task needs --slurm");
    if (const std::string error = CheckDrawOptions(options); !error.empty()) return UsageError(Program, error);
    // K is parsed only after the option checks pass. It has a lower bound of 2 and no upper bound
    // here.
    if (!ParseWholeNumber(operands[1].c_str(), options.folds) || options.folds < 2)
        return UsageError(Program, "K must be a whole number of at least 2, not '" + operands[1] + "'");
    // This applies the same wrap test as the bag seeds to the fold seeds N through N+R-1.
    if (options.seed + (options.repeats - 1) < options.seed)
        return UsageError(Program, "the seeds of " + std::to_string(options.repeats) + " repetitions from " +
                                       std::to_string(options.seed) + " pass the largest seed");
    options.tablePath = IsfPath(operands[0]);
    return ContinueRun;
}

}  // namespace

int ParseFoldsOptions(int argc, char** argv, FoldsOptions& options) {
    // Each group's handlers capture options by reference, so the table is only valid while the
    // caller's options live.
    std::vector<ProgramOption> table = SplitOptions(options);
    for (auto part : {TableOptions, SeriesOptions, DrawOptions, ForestOptions}) {
        std::vector<ProgramOption> more = part(options);
        table.insert(table.end(), more.begin(), more.end());
    }
    std::vector<std::string> operands;
    // Only when parsing lets the run continue are the operands checked.
    if (const int status = ParseCommandLine(Info, table, argc, argv, operands); status != ContinueRun) return status;
    return CheckOptions(operands, options);
}
