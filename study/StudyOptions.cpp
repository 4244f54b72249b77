/*
 * Reads lem-study's command line with ParseCommandLine. Each option's take either stores into
 * StudyOptions or appends the option and its argument to lem-folds' or lem-classify's argument
 * list in the order given. Report files are gathered first and appended only after the operands
 * are read, because a relative name goes into the study folder, which --out or the table's name
 * decides. The default study folder is filled in here as well.
 */
#include "study/StudyOptions.h"

#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "util/FileName.h"

const char* const StudyProgram = "lem-study";

namespace {

const ProgramInfo Info{
    StudyProgram,
    "1.0",
    {"[--out DIR] [--seed N] [--decision NAME] [--repeat R] [--bag B] [--impute M] [--discretize M [--bins B] | "
     "--intervals] [--vote SCHEME] [--predictions FILE] [--json FILE] [--html FILE] TABLE[.isf] K"},
    "Runs a K-fold cross-validation of TABLE in one command: lem-folds writes the folds\n"
    "into the study folder (--out DIR, default NAME_study), lem induces the rules of\n"
    "every pass there (its log is DIR/lem.log) and lem-classify scores the series and\n"
    "prints its report, the same report as the three programs run by hand. The report\n"
    "files of --predictions, --json and --html go into the study folder unless their\n"
    "names are absolute. Progress goes to standard error when it is a terminal. A stage\n"
    "that fails ends the run with its own message and exit status. The programs are\n"
    "found beside lem-study, else on PATH.\n",
    "TABLE K",
    2,
    2,
};

// A take that hands the option, and its argument, on to a stage.
std::function<std::string(const char*)> HandOn(std::vector<std::string>& stage, const char* option,
                                               std::string* kept = nullptr) {
    // The take holds a reference to stage, so the list must outlive it; here it is a member of
    // options.
    return [&stage, option, kept](const char* argument) {
        stage.push_back(option);
        // A null argument adds the option alone, as for an option that takes none.
        if (argument) stage.push_back(argument);
        // kept holds the last value given, so with --repeat twice both go to lem-folds while
        // repeats keeps the later one.
        if (kept && argument) *kept = argument;
        return std::string();
    };
}

// A report file of lem-classify: relative names land in the study folder,
// which is known only once the command line is read.
std::function<std::string(const char*)> ReportFile(std::vector<std::pair<std::string, std::string>>& files,
                                                   const char* option) {
    return [&files, option](const char* argument) {
        // The returned text is the error; an empty string means the argument was taken.
        if (!*argument) return std::string("option '") + option + "' needs a non-empty argument";
        // Only recorded here; its path is settled once the study folder is known.
        files.emplace_back(option, argument);
        return std::string();
    };
}

}  // namespace

int ParseStudyOptions(int argc, char** argv, StudyOptions& options) {
    // folds and classify alias the options' lists, so the takes write straight into the options.
    std::vector<std::string>& folds = options.foldsArguments;
    std::vector<std::string>& classify = options.classifyArguments;
    std::vector<std::pair<std::string, std::string>> reports;
    const std::vector<ProgramOption> table = {
        {"out", 'o', "DIR", "the study folder (default: NAME_study, NAME the table's name)",
         StoreName(options.studyDir, "out")},
        {"seed", 's', "N", "seed of the shuffle (default 1), as lem-folds takes it", HandOn(folds, "--seed")},
        {"decision", 'd', "NAME", "the decision attribute, when the table declares none or several",
         HandOn(folds, "--decision")},
        {"repeat", 'r', "R", "deal the K folds R times (lem-folds --repeat)",
         HandOn(folds, "--repeat", &options.repeats)},
        {"bag", 'b', "B", "B bootstrap samples of every training set, which vote (lem-folds --bag)",
         HandOn(folds, "--bag", &options.bags)},
        {"impute", 'i', "M", "fill missing values by the method M, mode (recommended) or concept",
         HandOn(folds, "--impute")},
        {"discretize", '\0', "M", "cut the numeric attributes by the method M (lem-folds --discretize)",
         HandOn(folds, "--discretize")},
        {"bins", '\0', "B", "intervals of the frequency and width methods (lem-folds --bins)", HandOn(folds, "--bins")},
        {"intervals", '\0', nullptr, "let lem choose intervals of the raw numbers (lem-folds --intervals)",
         HandOn(folds, "--intervals")},
        {"vote", 'v', "SCHEME", "how matching rules vote: conditions or counts (lem-classify --vote)",
         HandOn(classify, "--vote")},
        {"predictions", 'p', "FILE", "write one CSV row per example to FILE", ReportFile(reports, "--predictions")},
        {"json", '\0', "FILE", "write the figures as JSON to FILE", ReportFile(reports, "--json")},
        {"html", '\0', "FILE", "write a study page (HTML) to FILE", ReportFile(reports, "--html")},
    };
    std::vector<std::string> operands;
    if (const int status = ParseCommandLine(Info, table, argc, argv, operands); status != ContinueRun) return status;
    // TABLE and K are kept as given; K is checked by lem-folds, not here.
    options.tablePath = operands[0];
    options.folds = operands[1];
    // Without --out the folder is the table's name without extension plus "_study"; an empty name
    // gives "study_study".
    if (options.studyDir.empty()) {
        const FileName name(options.tablePath.c_str());
        const RXString bare = name.Name(false);
        options.studyDir = std::string(bare.empty() ? "study" : bare.c_str()) + "_study";
    }
    // Report options follow any --vote, in the order given, each as the option and then its path.
    for (const auto& report : reports) {
        classify.push_back(report.first);
        // A path beginning with '/' is kept; any other goes under the study folder, e.g. out.json
        // with folder iris_study gives iris_study/out.json.
        classify.push_back(report.second[0] == '/' ? report.second : options.studyDir + "/" + report.second);
    }
    return ContinueRun;
}
