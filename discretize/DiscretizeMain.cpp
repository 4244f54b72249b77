/*
 * Command-line entry of the discretizing program. It parses options, loads the table together with
 * its decision index, and reads the cuts from a file or learns them. It then recodes the table,
 * writes it with the cuts as an optional side file, and prints a short report. LemDiscretizeMain
 * runs these steps in order and returns ExitFailure at the first one that fails. Recoding happens
 * inside CutTable before the table is written, so the output holds interval codes.
 */
#include "discretize/DiscretizeMain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cuts/CutOptions.h"
#include "cuts/CutsFile.h"
#include "cuts/TableCuts.h"
#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "programs/StoredTable.h"
#include "programs/TableJob.h"

namespace {

const char* const Program = "lem-discretize";

const ProgramInfo Info{
    Program,
    "1.0",
    {"[OPTION]... TABLE[.isf] OUT.isf"},
    "Cuts every continuous, integer and numbercoded attribute of TABLE that is no\n"
    "decision into intervals and writes the table to OUT.isf with each of them an\n"
    "ordered list of intervals (..2.5, 2.5..7, 7..). A value on a cut belongs to\n"
    "the interval above it; \"?\" stays \"?\".\n",
    "TABLE OUT.isf",
    2,
    2,
};

// What the command line asks for.
struct DiscretizeOptions {
    CutOptions cutting;
    std::string decision;   // --decision, or ""
    std::string cutsOut;    // --cuts-out: the cuts are written there too
    std::string cutsIn;     // --cuts: the cuts are read from there, not learned
    std::string tablePath;  // the table, its default extension added
    std::string outPath;
};

// Returns ContinueRun when the run should go on; otherwise it returns the status to exit with.
int ParseOptions(int argc, char** argv, DiscretizeOptions& options) {
    const std::vector<ProgramOption> table = {
        {"method", 'm', "M", "entropy (default), frequency, width or discernibility",
         [&options](const char* name) { return options.cutting.TakeMethod(name); }},
        {"bins", 'b', "K", CutOptions::BinsHelp(),
         [&options](const char* count) { return options.cutting.TakeBins(count); }},
        {"decision", 'd', "NAME",
         "the class of entropy and discernibility, when the table\n"
         "declares none or several decision attributes",
         StoreName(options.decision, "decision")},
        {"cuts-out", 'o', "FILE", "also write the cuts to FILE", StoreName(options.cutsOut, "cuts-out")},
        {"cuts", 'c', "FILE", "apply the cuts saved in FILE instead of learning them",
         StoreName(options.cutsIn, "cuts")},
    };
    std::vector<std::string> operands;
    if (const int status = ParseCommandLine(Info, table, argc, argv, operands); status != ContinueRun) return status;
    // Saved cuts already hold their points, so combining --method or --bins with --cuts is a usage
    // error.
    if (!options.cutsIn.empty() && (options.cutting.methodGiven || options.cutting.binsGiven))
        return UsageError(Program, "--cuts applies saved cuts; it takes no --method or --bins");
    // CheckBins gives an empty text when the bin count is acceptable.
    if (const std::string error = options.cutting.CheckBins(); !error.empty()) return UsageError(Program, error);
    // operands[0] is TABLE and operands[1] is OUT.isf, in the order the usage line gives.
    options.tablePath = IsfPath(operands[0]);
    options.outPath = operands[1];
    return ContinueRun;
}

// The decision is the class that entropy and discernibility learn from; saved
// cuts and the other methods need none.
DecisionChoice ChooseDecision(const DiscretizeOptions& options) {
    DecisionChoice choice;
    choice.name = options.decision;
    // A decision is required only when the cuts are learned by a supervised method.
    choice.needed = options.cutsIn.empty() && CutOptions::IsSupervised(options.cutting.method);
    // The hint names the method actually chosen, for example "entropy".
    choice.hint =
        std::string("name the class of the ") + CutMethodName(options.cutting.method) + " method with --decision";
    return choice;
}

// Reads the saved cuts or learns them on the table, then puts the table's
// numeric values into their intervals.
bool CutTable(const DiscretizeOptions& options, StoredTable& table, int decision, std::vector<AttributeCuts>& cuts,
              MessageSink& messages) {
    const CutMethod method = options.cutting.method;
    // found collects the errors of CanLearn and Apply, so Fail can pass them on to messages behind
    // the prefix of the file at fault.
    MessageSink found = MessageSink::Keeping();
    if (!options.cutsIn.empty()) {
        if (!CutsFile::Read(options.cutsIn.c_str(), cuts, messages)) return false;
    } else {
        // The pair bound is checked before Learn, so the discernibility method never starts on a
        // table it cannot hold.
        if (!TableCuts::CanLearn(table, method, decision, found))
            return Fail(messages, found, options.tablePath + ": ");
        cuts = TableCuts::Learn(table, method, options.cutting.bins, decision);
    }
    if (!TableCuts::Apply(table, cuts, decision, found))
        return Fail(messages, found, (options.cutsIn.empty() ? options.tablePath : options.cutsIn) + ": ");
    return true;
}

// Where the cuts came from, as the written table's comment and the report
// say it.
std::string CutsSource(const DiscretizeOptions& options) {
    // This text goes both into the written table's comment and into the first report line.
    if (!options.cutsIn.empty()) return "the cuts of " + options.cutsIn;
    return std::string(CutMethodName(options.cutting.method)) + " cuts";
}

void PrintReport(const DiscretizeOptions& options, const StoredTable& table, const std::vector<AttributeCuts>& cuts) {
    std::printf("%s: %d examples, %s\n", options.tablePath.c_str(), table.RowCount(), CutsSource(options).c_str());
    // Apply succeeded before this point and needs an entry for every discretized attribute, so an
    // empty list means the table had none.
    if (cuts.empty()) std::printf("no numeric condition attribute: the table is copied unchanged\n");
    for (const AttributeCuts& attribute : cuts) {
        const std::size_t n = attribute.cuts.size();
        if (n == 0)
            std::printf("%s: no cut, a single interval\n", attribute.attribute.c_str());
        else
            std::printf("%s: %zu cut%s, %zu intervals\n", attribute.attribute.c_str(), n, n == 1 ? "" : "s", n + 1);
    }
    const std::string& cutsOut = options.cutsOut;
    // ", FILE" is printed only when --cuts-out was given.
    std::printf("written: %s%s%s\n", options.outPath.c_str(), cutsOut.empty() ? "" : ", ", cutsOut.c_str());
}

}  // namespace

int LemDiscretizeMain(int argc, char** argv) {
    DiscretizeOptions options;
    if (const int status = ParseOptions(argc, argv, options); status != ContinueRun) return status;
    MessageSink messages = MessageSink::Reporting(Program);
    StoredTable table;
    int decision = -1;
    // Loading also resolves the decision index that CutTable uses for learning and applying, so
    // both steps here must succeed before any cut is computed.
    if (!LoadStoredTable(options.tablePath, ChooseDecision(options), table, decision, messages) ||
        !RefuseOverwriting(table, options.cutsIn, options.outPath, options.cutsOut, messages))
        return ExitFailure;
    std::vector<AttributeCuts> cuts;
    if (!CutTable(options, table, decision, cuts, messages)) return ExitFailure;
    // The comment records the source table, the program and where the cuts came from.
    const std::string comment = options.tablePath + " discretized by " + Program + " with " + CutsSource(options);
    // The callback writes the cuts in CutsFile's format to the --cuts-out stream, after the
    // table's path and comment.
    if (!WriteTableAndSide(
            table, options.outPath, comment, options.cutsOut,
            [&cuts](std::FILE* stream) { return CutsFile::Write(stream, cuts); }, messages))
        return ExitFailure;
    PrintReport(options, table, cuts);
    return ReportStatus(Program);
}
