/*
 * Holds the steps around a pass's induction: reading and checking its table, opening its rule file
 * and later committing or abandoning it, opening and closing the log, and timing and progress
 * lines.
 */
#include "driver/PassStages.h"

#include <sys/stat.h>

#include "driver/LogMessage.h"
#include "driver/PassQueue.h"
#include "isf/ParsedTable.h"

namespace {

// True when name is written through rather than replaced once complete
// (OutputFile): a link or a file that is no regular file.
bool WrittenThrough(const RXString& name) {
    // lstat looks at a link itself, so any symbolic link counts as written through; a name that
    // does not exist yet gives false.
    struct stat existing {};
    return lstat(name.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
}

}  // namespace

bool ReadPassTable(RGenericParser<TExample>& parser) {
    if (!parser.ReadInformationSystem()) return false;
    CopyParsedTable(parser);
    // These warnings only report: once the read has succeeded, the pass goes on whatever they say.
    if (parser.warnMissing && parser.hasMissing) parser.messages.Warning("File contains missing value(s).");
    if (parser.warnContinuous && parser.hasContinuous)
        parser.messages.Warning("File contains continuous attribute(s).");
    if (parser.decisionCount == 0) parser.messages.Warning("There is no decision attribute.");
    parser.FreeLists();
    return true;
}

bool OpenRuleFile(const RXString& name, const RGenericParser<TExample>& parser, const RunSettings& settings,
                  std::FILE* log, OutputFile& ruleFile) {
    // Both the pass's input files and the configuration's files are checked, so a rule file never
    // replaces either.
    const InputFile* input = FindSameFile(name.c_str(), parser.InputFiles());
    if (!input) input = FindSameFile(name.c_str(), settings.configFiles);
    if (input) {
        LogMessage(log, "Error: Rule file %s would overwrite input file %s.\n", name.c_str(), input->name.c_str());
        return false;
    }
    // What is written through shows at once: not before the earlier passes.
    if (WrittenThrough(name) && !WaitForEarlierPasses()) return false;
    if (ruleFile.Open(name.c_str())) return true;
    LogMessage(log, "Error: Cannot create rule file %s.\n", name.c_str());
    return false;
}

bool CloseRuleFile(OutputFile& ruleFile, bool written, const RXString& name, std::FILE* log) {
    // An unwritten file is abandoned and still reported as an error, so a false written always
    // fails the pass.
    if (!written) ruleFile.Abandon();
    if (written && ruleFile.Commit()) return true;
    LogMessage(log, "Error: Cannot write rule file %s completely.\n", name.c_str());
    return false;
}

std::FILE* OpenLogFile(const FileName& logName) {
    std::FILE* log = std::fopen(logName.c_str(), "w");
    // The log is not open here, so the error goes to the console alone.
    if (!log) std::printf("Error: Cannot open RIR log file %s.\n", logName.c_str());
    return log;
}

bool CloseLogFile(std::FILE* log, const FileName& name) {
    // The flush and error state are checked before fclose, because the stream is gone afterwards;
    // either fault fails the close.
    const bool written = std::fflush(log) == 0 && !std::ferror(log);
    if (std::fclose(log) == 0 && written) return true;
    std::printf("Error: Cannot write log file %s completely.\n", name.c_str());
    std::fflush(stdout);
    return false;
}

float WholeSecondsSince(std::chrono::steady_clock::time_point start) {
    const long long milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Integer division drops the fraction: 2999 ms gives 2 s, and anything under a second gives 0.
    return static_cast<float>(milliseconds / 1000);
}

void Progress(const char* line) {
    ConsoleOnly("%s\n", line);
}
