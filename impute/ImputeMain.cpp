/*
 * Runs lem-impute: it parses the command line, loads the table and chooses its decision attribute,
 * then learns the fills or reads and matches saved ones. It fills the table, writes it (and the
 * fills when --fills-out is given) and prints a report. Whether --fills was given, as Learns
 * tells, decides which method is applied, which decision is needed and how warnings, the comment
 * and the report are worded. Each failing step has already reported through the MessageSink, and
 * LemImputeMain returns ExitFailure.
 */
#include "impute/ImputeMain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "fills/FillsFile.h"
#include "fills/TableFills.h"
#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "programs/StoredTable.h"
#include "programs/TableJob.h"
#include "util/MessageSink.h"

namespace {

const char* const Program = "lem-impute";

const ProgramInfo Info{
    Program,
    "1.0",
    {"[OPTION]... TABLE[.isf] OUT.isf"},
    "Replaces every missing value (?) of the condition attributes of TABLE and\n"
    "writes the table to OUT.isf: the ? of a list attribute by its most common\n"
    "value, those of a numeric attribute by the mean of its values (integer and\n"
    "numbercoded: rounded to a whole number, halves away from zero). Decision\n"
    "and (omit) attributes stay as they are.\n",
    "TABLE OUT.isf",
    2,
    2,
};

// What the command line asks for.
struct ImputeOptions {
    FillMethod method = FillMethod::Mode;
    // This flag is kept apart from method because the Mode default cannot show whether --method
    // was typed at all.
    bool methodGiven = false;
    std::string decision;   // --decision, or ""
    std::string fillsOut;   // --fills-out: the table-wide fills are written there too
    std::string fillsIn;    // --fills: the fills are read from there, not learned
    std::string tablePath;  // the table, its default extension added
    std::string outPath;

    bool Learns() const { return fillsIn.empty(); }
};

int ParseOptions(int argc, char** argv, ImputeOptions& options) {
    const std::vector<ProgramOption> table = {
        {"method", 'm', "M",
         "mode (default): fills learned on the whole table;\n"
         "concept: on the examples of each decision value",
         [&options](const char* name) {
             // The flag is set even for an unknown method name, and that run fails on the name
             // anyway.
             options.methodGiven = true;
             return ParseFillMethod(name, options.method)
                        ? std::string()
                        : std::string("unknown method '") + name + "' (expected mode or concept)";
         }},
        {"decision", 'd', "NAME",
         "the decision attribute (never filled; the classes of\n"
         "concept), when the table declares none or several",
         StoreName(options.decision, "decision")},
        {"fills-out", 'o', "FILE", "also write the table-wide fills to FILE", StoreName(options.fillsOut, "fills-out")},
        {"fills", 'f', "FILE", "apply the fills saved in FILE instead of learning them",
         StoreName(options.fillsIn, "fills")},
    };
    std::vector<std::string> operands;
    if (const int status = ParseCommandLine(Info, table, argc, argv, operands); status != ContinueRun) return status;
    // The check uses methodGiven, so --fills with an explicit --method mode is refused too.
    if (!options.Learns() && options.methodGiven)
        return UsageError(Program, "--fills applies saved fills; it takes no --method");
    options.tablePath = IsfPath(operands[0]);
    options.outPath = operands[1];
    return ContinueRun;
}

// The concept method takes its classes from the decision attribute; the
// other runs only keep it from being filled.
DecisionChoice ChooseDecision(const ImputeOptions& options) {
    DecisionChoice choice;
    choice.name = options.decision;
    // A decision is required only when learning by concept. Saved fills are applied with Mode, so
    // the method then needs no classes.
    choice.needed = options.Learns() && options.method == FillMethod::Concept;
    choice.hint = "name the classes of the concept method with --decision";
    return choice;
}

// Learns the table-wide fills on the table or reads the saved ones.
bool FindFills(const ImputeOptions& options, const StoredTable& table, int decision, std::vector<AttributeFill>& fills,
               MessageSink& messages) {
    if (options.Learns()) {
        fills = TableFills::Learn(table, decision);
    } else {
        if (!FillsFile::Read(options.fillsIn.c_str(), fills, messages)) return false;
        if (!TableFills::Match(table, fills, decision, options.fillsIn, messages)) return false;
    }
    // Writability is checked only when --fills-out is given, before anything is written. The
    // reasons are gathered in a separate sink and passed on with the table's path in front.
    if (MessageSink found = MessageSink::Keeping(); !options.fillsOut.empty() && !FillsFile::Writable(fills, found))
        return Fail(messages, found, options.tablePath + ": ");
    return true;
}

// Fills the table and warns of every attribute whose "?" stay.
std::vector<int> FillTable(const ImputeOptions& options, StoredTable& table, int decision,
                           const std::vector<AttributeFill>& fills, MessageSink& messages) {
    // Saved fills hold one fill per attribute, so they are always applied table-wide, with Mode.
    const FillMethod method = options.Learns() ? options.method : FillMethod::Mode;
    const std::vector<int> missing = TableFills::Apply(table, fills, method, decision);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        // The warning covers only attributes that have no known fill and still have ?, such as an
        // attribute whose every value is ? when learning.
        if (fills[i].Known() || missing[i] == 0) continue;
        const std::string name = fills[i].attribute;
        Warning(messages, options.Learns()
                              ? options.tablePath + ": every value of attribute '" + name + "' is ?; they are kept"
                              : options.fillsIn + " gives attribute '" + name + "' no fill; its ? in " +
                                    options.tablePath + " are kept");
    }
    return missing;
}

// Where the fills came from, as the written table's comment and the report
// say it.
std::string FillsSource(const ImputeOptions& options, const StoredTable& table, int decision) {
    if (!options.Learns()) return "the fills of " + options.fillsIn;
    if (options.method == FillMethod::Mode) return "mode fills";
    // Only the concept method reaches this line, and ChooseDecision marked a decision as needed
    // for it.
    return std::string("concept fills by decision ") + table.attributes[decision].GetName();
}

void PrintReport(const ImputeOptions& options, const StoredTable& table, const std::string& source,
                 const std::vector<AttributeFill>& fills, const std::vector<int>& missing) {
    std::printf("%s: %d examples, %s\n", options.tablePath.c_str(), table.RowCount(), source.c_str());
    if (fills.empty()) std::printf("no condition attribute: the table is copied unchanged\n");
    // With concept fills each ? is filled from its class, so the table-wide fill is printed only
    // for reference.
    const bool byClass = options.Learns() && options.method == FillMethod::Concept;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const char* name = fills[i].attribute.c_str();
        const char* text = fills[i].text.c_str();
        if (!fills[i].Known())
            std::printf(missing[i] == 0 ? "%s: no ?, no fill\n" : "%s: %d ? kept, no fill\n", name, missing[i]);
        else if (missing[i] == 0)
            std::printf("%s: no ?, fill %s\n", name, text);
        else if (byClass)
            std::printf("%s: %d ? filled by class (table-wide fill %s)\n", name, missing[i], text);
        else
            std::printf("%s: %d ? filled with %s\n", name, missing[i], text);
    }
    const std::string& fillsOut = options.fillsOut;
    // The line reads "written: out.isf" or, with --fills-out, "written: out.isf, fills.txt".
    std::printf("written: %s%s%s\n", options.outPath.c_str(), fillsOut.empty() ? "" : ", ", fillsOut.c_str());
}

}  // namespace

int LemImputeMain(int argc, char** argv) {
    ImputeOptions options;
    if (const int status = ParseOptions(argc, argv, options); status != ContinueRun) return status;
    MessageSink messages = MessageSink::Reporting(Program);
    StoredTable table;
    int decision = -1;
    // Loading and the overwrite check both run before any fills are learned or read, so a run that
    // must stop does no work first.
    if (!LoadStoredTable(options.tablePath, ChooseDecision(options), table, decision, messages) ||
        !RefuseOverwriting(table, options.fillsIn, options.outPath, options.fillsOut, messages))
        return ExitFailure;
    std::vector<AttributeFill> fills;
    if (!FindFills(options, table, decision, fills, messages)) return ExitFailure;
    const std::vector<int> missing = FillTable(options, table, decision, fills, messages);
    const std::string source = FillsSource(options, table, decision);
    // The comment reads, for example, "glass.isf filled by lem-impute with mode fills".
    const std::string comment = options.tablePath + " filled by " + Program + " with " + source;
    // The lambda writes the fills as the side file and captures fills by reference, which stays
    // alive through the call.
    if (!WriteTableAndSide(
            table, options.outPath, comment, options.fillsOut,
            [&fills](std::FILE* stream) { return FillsFile::Write(stream, fills); }, messages))
        return ExitFailure;
    PrintReport(options, table, source, fills, missing);
    return ReportStatus(Program);
}
