#include "driver/LemMain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "config/NameTemplate.h"
#include "config/PassCount.h"
#include "config/PassFolder.h"
#include "driver/Banner.h"
#include "driver/CommandLine.h"
#include "driver/CommandWords.h"
#include "driver/LogMessage.h"
#include "driver/OutOfMemoryHandler.h"
#include "driver/PassQueue.h"
#include "driver/PassStages.h"
#include "driver/RunSettings.h"
#include "isf/RGenericParser.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"
#include "rules/CoverGoals.h"
#include "rules/Goal.h"
#include "rules/RuleFile.h"
#include "util/FileName.h"
#include "util/OutputFile.h"

namespace {

// A pass's rule file between its writing and its place under its name.
struct WrittenRules {
    OutputFile ruleFile;
    RXString name;
    bool written = false;  // written completely, not yet in place
    unsigned rules = 0;
};

// The work of one pass: read the table, build the data system, induce the
// rules, write the rule file (not yet in place). False after logging when
// the run must end with status 1. goalThreads: the threads that cover the
// pass's goals.
bool InducePass(const RunSettings& settings, unsigned pass, std::FILE* log, unsigned goalThreads,
                WrittenRules& result) {
    LogMessage(log, "Pass: %u...\n", pass);
    RXString inputName;
    if (!FormatName(log, settings.inputTemplate, pass, inputName)) return false;
    const RXString folder = PassFolder(settings.configName, inputName);
    MessageSink tableMessages = MessageSink::Live(log);
    RGenericParser<TExample> parser(InPassFolder(folder, inputName).c_str(), tableMessages);
    if (!ReadPassTable(parser)) return false;

    TNRSDataSystem data(parser);
    data.SetDecisionAttribute(settings.decision.c_str());
    CurrentDataSetScope current(DataSetValues(data));
    ObjectSet attributes(static_cast<unsigned>(data.GetAttributeCount()), true);
    if (settings.variablePrecision) data.SetVariablePrecision(settings.alpha, settings.beta, true);
    data.SetAttributeSubset(attributes);

    const auto start = std::chrono::steady_clock::now();
    const GoalList goals = ListGoals(data, settings.variablePrecision);
    if (!FormatName(log, settings.outputTemplate, pass, result.name)) return false;
    result.name = InPassFolder(folder, result.name);
    Progress("Generating exact rules...");
    if (!OpenRuleFile(result.name, parser, settings, log, result.ruleFile)) return false;
    PassRules rules = CoverGoals(goals, log, goalThreads, settings.numeric);
    const float elapsedSeconds = WholeSecondsSince(start);
    ConsoleOnly("The time was: %g s\n", static_cast<double>(elapsedSeconds));

    // Completed here, on the pass's thread: a pass waiting for its turn
    // holds no open stream.
    result.written = WriteRuleFile(result.ruleFile.Stream(), FileName(inputName), data, goals, rules, elapsedSeconds,
                                   result.rules, settings.numeric) &&
                     result.ruleFile.Complete();
    return true;
}

// The end of a pass, in pass order: its rule file put in place, its total logged.
bool FinishPass(WrittenRules& result, std::FILE* log) {
    if (!CloseRuleFile(result.ruleFile, result.written, result.name, log)) return false;
    LogMessage(log, "Total number of rules %u\n", result.rules);
    return true;
}

// True when a pass reads a table that an earlier pass of first..last writes
// (by the same name): such passes must run one after another.
bool PassesChained(const RunSettings& settings, unsigned first, unsigned last) {
    std::set<std::string> written;
    for (unsigned pass = first; pass <= last; ++pass) {
        RXString input, output;
        if (FormatPassName(settings.inputTemplate.c_str(), pass, input) && written.count(input.c_str())) return true;
        if (FormatPassName(settings.outputTemplate.c_str(), pass, output)) written.insert(output.c_str());
    }
    return false;
}

// Runs passes first..last: passes side by side on the run's threads, and the
// goals of each pass on the threads left over.
bool RunPasses(const RunSettings& settings, unsigned first, unsigned last, std::FILE* log) {
    const unsigned count = last - first + 1;
    unsigned passThreads = std::min(settings.threads, count);
    if (passThreads > 1 && PassesChained(settings, first, last)) passThreads = 1;
    const unsigned goalThreads = std::max(1u, settings.threads / passThreads);
    std::vector<std::unique_ptr<WrittenRules>> results(count);
    const PassPart work = [&](unsigned pass) {
        results[pass - first] = std::make_unique<WrittenRules>();
        return InducePass(settings, pass, log, goalThreads, *results[pass - first]);
    };
    const PassPart finish = [&](unsigned pass) {
        const bool ok = FinishPass(*results[pass - first], log);
        results[pass - first].reset();
        return ok;
    };
    return RunPassQueue(first, last, passThreads, work, finish);
}

// Ends a run whose command line cannot be followed: the fault and the usage
// on standard error, status 2.
int UsageError(const std::string& fault) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s", fault.c_str(), UsageLine);
    std::fflush(stderr);
    return 2;
}

// The fault of a pass range that the open configuration cannot give; empty
// when it fits or the configuration has no valid pass count (the run then
// reports that as without a range).
std::string RangeFault(ConfigFile& config, const PassRange& range) {
    if (!config.FindSection("*RIR")) return "";
    const int passes = ParsePasses(config.GetValue("passes").c_str());
    if (passes <= 0 || range.last <= static_cast<unsigned>(passes)) return "";
    return "Error: Pass range " + range.Text() + " lies outside the passes 1 to " + std::to_string(passes) +
           " of the configuration.\n";
}

}  // namespace

int LemMain(int argc, char** argv) {
    InstallOutOfMemoryHandler();
    InstallOutputCleanup();
    const CommandLine line = ParseCommandLine(argc, argv);
    SetQuietConsole(line.quiet);
    if (!line.quiet) PrintBanner("lem", "Tessaly", "2000-06-27", 1, 0);
    if (!line.usageError.empty()) return UsageError(line.usageError);
    if (line.commandWord) {
        RunCommandWord(line.commandWord);
        return 0;
    }
    if (!line.config) {
        std::printf("Missing configuration file\nUsage: RIR config_file[.cfg]\n");
        return 1;
    }
    FileName configName(line.config);
    configName.SetDefaultExtension("cfg");
    ConfigFile config;
    // A range is checked before its log is made; a whole run makes its log
    // first, so that it is there (empty) when the configuration is missing.
    if (!line.passes.All()) {
        config.Open(configName.c_str());
        const std::string fault = RangeFault(config, line.passes);
        if (!fault.empty()) return UsageError(fault);
    }
    const FileName logName = LogFileName(argv[0], configName, line.passes);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(OpenLogFile(logName), std::fclose);
    if (!log) return 1;
    if (line.passes.All()) config.Open(configName.c_str());
    RunSettings settings;
    bool ok = ReadSettings(config, configName, log.get(), settings);
    if (ok) {
        const unsigned first = line.passes.All() ? 1 : line.passes.first;
        const unsigned last = line.passes.All() ? static_cast<unsigned>(settings.passes) : line.passes.last;
        ok = RunPasses(settings, first, last, log.get());
    }
    config.Close();
    const bool logWritten = CloseLogFile(log.release(), logName);
    return ok && logWritten ? 0 : 1;
}
