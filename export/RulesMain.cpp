/*
 * Runs the lem-rules program. ParseOptions fills RulesOptions from the command line, the rule file
 * is read with RuleFileReader, and the text from RulesCsv or RulesJson goes to standard output or,
 * through WriteFile, to a file. Warnings from reading are shown whether or not the read succeeds.
 * A failed read ends with the reader's errors before any output is made.
 */
#include "export/RulesMain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "export/RuleExport.h"
#include "programs/CommandLine.h"
#include "programs/OutputSet.h"
#include "programs/ProgramMessages.h"
#include "programs/ProgramTable.h"
#include "programs/RuleFileReader.h"
#include "util/TextFile.h"

namespace {

const char* const Program = "lem-rules";

const ProgramInfo Info{
    Program,
    "1.0",
    {"[--format csv|json] [--out FILE] RULES[.isf]"},
    "Writes every rule of the rule file RULES, as lem writes them, in a form that\n"
    "spreadsheets and scripts load: CSV (the default; a header row, then one row per\n"
    "rule) or JSON (one object: the header's fields and an array \"rules\"). Each rule\n"
    "gives its number, its kind (exact or approximate), its conditions (intervals\n"
    "also as lower and upper bounds), its decision classes, n, m, p, q and its count\n"
    "of examples per class. The manual page gives the columns and fields.\n",
    "RULES",
    1,
    1,
};

enum class Format { Csv, Json };

struct RulesOptions {
    Format format = Format::Csv;
    std::string out;        // --out, or "" for standard output
    std::string rulesPath;  // its default extension added
};

int ParseOptions(int argc, char** argv, RulesOptions& options) {
    const std::vector<ProgramOption> table = {
        {"format", 'f', "FORMAT", "csv (default) or json",
         [&options](const char* name) {
             const std::string format = name;
             if (format == "csv")
                 options.format = Format::Csv;
             else if (format == "json")
                 options.format = Format::Json;
             else
                 return "unknown format '" + format + "' (expected csv or json)";
             return std::string();
         }},
        {"out", 'o', "FILE", "write to FILE instead of standard output", StoreArgument(options.out)},
    };
    std::vector<std::string> operands;
    // Any status other than ContinueRun is returned at once as the program's status.
    if (const int status = ParseCommandLine(Info, table, argc, argv, operands); status != ContinueRun) return status;
    // rulesPath gets its default extension here; WriteFile later checks --out against this same
    // path.
    options.rulesPath = IsfPath(operands[0]);
    return ContinueRun;
}

// Writes text to the file named, which must not be the rule file read; the
// file appears only once complete. Errors go to standard error at once.
bool WriteFile(const std::string& path, const std::string& rulesPath, const std::string& text) {
    std::vector<InputFile> inputs(1);
    // The rule file's identity lets RefuseOverwriting reject an --out that names it; when the file
    // cannot be identified, the list is emptied.
    if (!IdentifyFile(rulesPath.c_str(), inputs.front())) inputs.clear();
    MessageSink messages = MessageSink::Reporting(Program);
    OutputSet outputs(messages);
    if (!outputs.RefuseOverwriting({path}, inputs)) return false;
    std::FILE* out = outputs.Open(path);
    if (!out) return false;
    std::fwrite(text.data(), 1, text.size(), out);
    // The && keeps Commit from running when Complete fails.
    return outputs.Complete() && outputs.Commit();
}

}  // namespace

int LemRulesMain(int argc, char** argv) {
    RulesOptions options;
    if (const int status = ParseOptions(argc, argv, options); status != ContinueRun) return status;

    RuleFileContents rules;
    MessageSink messages = MessageSink::Keeping();
    const bool read = RuleFileReader().Read(options.rulesPath, rules, messages);
    // Warnings are shown before the read's result is tested, so they appear even when the read
    // fails.
    Warnings(Program, messages.Warnings());
    if (!read) return RunErrors(Program, messages.Errors());

    bool replacedBytes = false;
    const std::string text = options.format == Format::Csv ? RulesCsv(rules) : RulesJson(rules, replacedBytes);
    // Only RulesJson can set replacedBytes, so this warning never appears for CSV.
    if (replacedBytes)
        Warning(Program, options.rulesPath + " holds bytes that are not UTF-8 text; the JSON shows each as U+FFFD");

    // With --out, the exit status depends only on WriteFile's result.
    if (!options.out.empty()) return WriteFile(options.out, options.rulesPath, text) ? ExitSuccess : ExitFailure;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return ReportStatus(Program);
}
