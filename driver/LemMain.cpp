#include "driver/LemMain.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "config/ConfigFile.h"
#include "driver/Banner.h"
#include "driver/CommandWords.h"
#include "driver/LogMessage.h"
#include "driver/OutOfMemoryHandler.h"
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

// One pass: read the table, build the data system, induce the rules, write the
// rule file. False after logging when the run must end with status 1.
bool RunPass(const RunSettings& settings, unsigned pass, std::FILE* log) {
    LogMessage(log, "Pass: %u...\n", pass);
    RXString inputName, outputName;
    if (!FormatName(log, settings.inputTemplate, pass, inputName)) return false;
    MessageSink tableMessages = MessageSink::Live(log);
    RGenericParser<TExample> parser(inputName.c_str(), tableMessages);
    if (!ReadPassTable(parser)) return false;

    TNRSDataSystem data(parser);
    data.SetDecisionAttribute(settings.decision.c_str());
    CurrentDataSetScope current(DataSetValues(data));
    ObjectSet attributes(static_cast<unsigned>(data.GetAttributeCount()), true);
    if (settings.variablePrecision) data.SetVariablePrecision(settings.alpha, settings.beta, true);
    data.SetAttributeSubset(attributes);

    const auto start = std::chrono::steady_clock::now();
    const GoalList goals = ListGoals(data, settings.variablePrecision);
    if (!FormatName(log, settings.outputTemplate, pass, outputName)) return false;
    Progress("Generating exact rules...");
    OutputFile ruleFile;
    if (!OpenRuleFile(outputName, parser, settings, log, ruleFile)) return false;
    PassRules rules = CoverGoals(goals, log, settings.coveringThreads, settings.numeric);
    const float elapsedSeconds = WholeSecondsSince(start);
    ConsoleOnly("The time was: %g s\n", static_cast<double>(elapsedSeconds));

    unsigned rulesWritten = 0;
    const bool written =
        WriteRuleFile(ruleFile.Stream(), FileName(inputName), data, goals, rules, elapsedSeconds, rulesWritten);
    if (!CloseRuleFile(ruleFile, written, outputName, log)) return false;
    LogMessage(log, "Total number of rules %u\n", rulesWritten);
    return true;
}

}  // namespace

int LemMain(int argc, char** argv) {
    InstallOutOfMemoryHandler();
    InstallOutputCleanup();
    const bool quiet = argc >= 2 && IsQuietWord(argv[1]);
    SetQuietConsole(quiet);
    if (!quiet) PrintBanner("lem", "Tessaly", "2000-06-27", 1, 0);
    const int configArgument = quiet ? 2 : 1;
    if (argc <= configArgument) {
        std::printf("Missing configuration file\nUsage: RIR config_file[.cfg]\n");
        return 1;
    }
    if (!quiet && IsCommandWord(argv[1])) {
        RunCommandWord(argv[1]);
        return 0;
    }
    FileName configName(argv[configArgument]);
    configName.SetDefaultExtension("cfg");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(OpenLogFile(argv[0], configName), std::fclose);
    if (!log) return 1;
    ConfigFile config;
    config.Open(configName.c_str());
    RunSettings settings;
    bool ok = ReadSettings(config, configName, log.get(), settings);
    for (unsigned pass = 1; ok && pass <= static_cast<unsigned>(settings.passes); ++pass)
        ok = RunPass(settings, pass, log.get());
    config.Close();
    const bool logWritten = CloseLogFile(log.release(), LogFileName(argv[0], configName));
    return ok && logWritten ? 0 : 1;
}
