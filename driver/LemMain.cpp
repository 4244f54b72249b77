#include "driver/LemMain.h"

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "config/ConfigFile.h"
#include "driver/Banner.h"
#include "driver/CurrentDataSet.h"
#include "driver/LogMessage.h"
#include "driver/NameTemplate.h"
#include "driver/OutOfMemoryHandler.h"
#include "driver/ParsedTable.h"
#include "isf/RGenericParser.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"
#include "rules/LocalCovering.h"
#include "rules/RuleFile.h"
#include "rules/RuleSet.h"
#include "util/FileName.h"
#include "util/TextFile.h"

namespace {

// The run parameters, settled once before the first pass.
struct RunSettings {
    FileName inputTemplate;
    FileName outputTemplate;
    int passes = 0;
    RXString decision;
    bool variablePrecision = false;
    float alpha = 0.0f;
    float beta = 0.0f;
    std::vector<InputFile> configFiles;   // the configuration file, when it could be identified
};

// atoi's reading (blanks, sign, digits up to the first other character; none
// gives 0), except that a number outside the 32-bit range gives 0 instead of
// undefined behaviour, so that it is rejected like any other bad count.
int ParsePasses(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

// A template from key (in or out) with the default extension; false after
// logging when it is not a safe pass-number format.
bool ReadTemplate(ConfigFile& config, std::FILE* log, const char* key, FileName& name) {
    RXString text = config.GetValue(key);
    if (!IsValidNameTemplate(text.c_str())) {
        LogMessage(log, "Error: Invalid template of %s parameter (%s).\n", key, text.c_str());
        return false;
    }
    name = FileName(text);
    name.SetDefaultExtension("isf");
    return true;
}

bool ReadSettings(ConfigFile& config, std::FILE* log, RunSettings& settings) {
    if (!config.FindSection("*RIR")) {
        LogMessage(log, "Error: *RIR section not found\n");
        return false;
    }
    if (!ReadTemplate(config, log, "in", settings.inputTemplate)) return false;
    if (!ReadTemplate(config, log, "out", settings.outputTemplate)) return false;
    settings.passes = ParsePasses(config.GetValue("passes").c_str());
    if (settings.passes <= 0) {
        LogMessage(log, "Invalid value of %s parameter (%i).\n", "passes", settings.passes);
        return false;
    }
    settings.decision = config.GetValue("decision");
    if (config.FindSection("*VPM")) {
        settings.variablePrecision = true;
        settings.alpha = static_cast<float>(std::atof(config.GetValue("alpha").c_str()));
        settings.beta = static_cast<float>(std::atof(config.GetValue("beta").c_str()));
        LogMessage(log, "Using VPM with ALFA=%g, BETA=%g\n", static_cast<double>(settings.alpha),
                   static_cast<double>(settings.beta));
    }
    return true;
}

bool FormatName(std::FILE* log, const FileName& nameTemplate, unsigned pass, RXString& name) {
    if (FormatPassName(nameTemplate.c_str(), pass, name)) return true;
    LogMessage(log, "Error: File name made from template %s for pass %u is longer than %u characters.\n",
               nameTemplate.c_str(), pass, MaxFileNameLength);
    return false;
}

void ReportIncomplete(std::FILE* log, const RuleSet& rules, const char* goalKind, unsigned number) {
    if (rules.incomplete)
        LogMessage(log, "Warning: No condition left to cover the rest of %s %u; its rules are kept unpruned.\n",
                   goalKind, number);
}

// The input of this pass that a rule file named ruleName would replace: the
// data file, a file it included or the configuration file; null when the rule
// file does not exist yet or is none of them.
const InputFile* OverwrittenInput(const RXString& ruleName, const std::vector<InputFile>& passInputs,
                                  const std::vector<InputFile>& configFiles) {
    InputFile rule;
    if (!IdentifyFile(ruleName.c_str(), rule)) return nullptr;
    for (const std::vector<InputFile>* inputs : {&passInputs, &configFiles})
        for (const InputFile& input : *inputs)
            if (input.SameFileAs(rule)) return &input;
    return nullptr;
}

void Progress(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// One pass: read the table, build the data system, induce the rules, write the
// rule file. False after logging when the run must end with status 1.
bool RunPass(const RunSettings& settings, unsigned pass, std::FILE* log) {
    LogMessage(log, "Pass: %u...\n", pass);
    RXString inputName;
    if (!FormatName(log, settings.inputTemplate, pass, inputName)) return false;

    RGenericParser<TExample> parser(inputName.c_str(), log);
    if (!parser.ReadInformationSystem()) return false;
    CopyParsedTable(parser);
    if (parser.warnMissing && parser.hasMissing) LogMessage(log, "Warning: File contains missing value(s).\n");
    if (parser.warnContinuous && parser.hasContinuous)
        LogMessage(log, "Warning: File contains continuous attribute(s).\n");
    if (parser.decisionCount == 0) LogMessage(log, "Warning: There is no decision attribute.\n");
    parser.FreeLists();

    CurrentDataSet.examples = parser.examples;
    CurrentDataSet.attributeCount = parser.attributeCount;
    CurrentDataSet.descriptors = parser.infos;
    CurrentDataSet.exampleCount = parser.exampleCount;

    TNRSDataSystem data(parser);
    data.SetDecisionAttribute(settings.decision.c_str());
    const int decisionIndex = data.GetDecisionAttribute();
    const int conceptCount = data.GetConceptCount();
    CurrentDataSet.conceptCount = conceptCount;
    CurrentDataSet.conceptValues = data.GetConceptValues();

    ObjectSet attributes(static_cast<unsigned>(parser.attributeCount));
    attributes.Fill();
    if (settings.variablePrecision) data.SetVariablePrecision(settings.alpha, settings.beta, true);
    data.SetAttributeSubset(attributes);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<RuleSet>> exactRules(conceptCount);
    RXString outputName;
    if (!FormatName(log, settings.outputTemplate, pass, outputName)) return false;
    Progress("Generating exact rules...");
    if (const InputFile* input = OverwrittenInput(outputName, parser.InputFiles(), settings.configFiles)) {
        LogMessage(log, "Error: Rule file %s would overwrite input file %s.\n", outputName.c_str(),
                   input->name.c_str());
        return false;
    }
    std::FILE* ruleFile = std::fopen(outputName.c_str(), "w");
    if (!ruleFile) {
        LogMessage(log, "Error: Cannot create rule file %s.\n", outputName.c_str());
        return false;
    }
    for (int i = 0; i < conceptCount; ++i) {
        ObjectSet goal = data.GetLowerApproximation(i);
        if (goal.IsEmpty()) continue;
        std::printf("Concept %d\n", i + 1);
        std::fflush(stdout);
        exactRules[i].reset(LocalCovering(goal, i));
        ReportIncomplete(log, *exactRules[i], "concept", static_cast<unsigned>(i + 1));
    }

    unsigned boundaryCount = 0;
    std::vector<std::unique_ptr<RuleSet>> approximateRules;
    if (!settings.variablePrecision) {
        boundaryCount = static_cast<unsigned>(data.ComputeBoundaries());
        if (boundaryCount > 1) {
            Progress("Generating approximate rules...");
            approximateRules.resize(boundaryCount);
            for (unsigned k = 1; k < boundaryCount; ++k) {
                ObjectSet goal = data.GetBoundaryObjects(static_cast<int>(k));
                if (goal.IsEmpty()) continue;
                LogMessage(log, "Boundary %u\n", k);
                approximateRules[k].reset(LocalCovering(goal, static_cast<int>(k)));
                ReportIncomplete(log, *approximateRules[k], "boundary", k);
            }
        }
    }

    const long long elapsedMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const float elapsedSeconds = static_cast<float>(elapsedMilliseconds / 1000);
    std::printf("The time was: %g s\n", static_cast<double>(elapsedSeconds));
    std::fflush(stdout);

    AttributeInfo* infos = data.GetDescriptors();
    const TExample* examples = data.GetExamples();
    const char* decisionName = decisionIndex >= 0 ? infos[decisionIndex].GetName() : "";
    PrintRuleFileHeader(ruleFile, FileName(inputName), decisionName, decisionIndex, elapsedSeconds);
    unsigned counter = 1;
    for (int i = 0; i < conceptCount; ++i) {
        if (!exactRules[i]) continue;
        ObjectSet concept(static_cast<unsigned>(conceptCount));
        concept.Add(static_cast<unsigned>(i));
        ObjectSet conceptObjects = data.GetConceptObjects(i);
        exactRules[i]->PrintRules(ruleFile, counter, infos, decisionIndex, conceptObjects, data.GetConceptValues(),
                                  concept, examples);
        exactRules[i].reset();
    }
    if (boundaryCount > 1) {
        std::fprintf(ruleFile, "! Approximate rules\n");
        for (unsigned k = 1; k < boundaryCount; ++k) {
            if (!approximateRules[k]) continue;
            ObjectSet concepts = data.GetBoundaryConcepts(static_cast<int>(k));
            ObjectSet objects = data.GetBoundaryObjects(static_cast<int>(k));
            approximateRules[k]->PrintRules(ruleFile, counter, infos, decisionIndex, objects,
                                            data.GetConceptValues(), concepts, examples);
            approximateRules[k].reset();
        }
    }
    std::fprintf(ruleFile, "**END\n");
    const bool written = !std::ferror(ruleFile);
    if (std::fclose(ruleFile) != 0 || !written) {
        LogMessage(log, "Error: Cannot write rule file %s completely.\n", outputName.c_str());
        return false;
    }
    LogMessage(log, "Total number of rules %u\n", counter - 1);
    CurrentDataSet = CurrentDataSetValues();
    return true;
}

void PrintHelp() {
    std::printf(
        "Usage: lem config_file[.cfg]\n"
        "Induces decision rules with LEM2 from each table that the configuration file names\n"
        "and writes one rule file per pass; the log file lem.log goes beside the configuration.\n"
        "\n"
        "Configuration keys, one per line as \"key: value\":\n"
        "  *RIR       section of the keys below (required)\n"
        "  in         table file name template, given the pass number (as data%%d; default .isf)\n"
        "  out        rule file name template, given the pass number (as rules%%d; default .isf)\n"
        "  passes     number of passes, 1 or more\n"
        "  decision   name of the decision attribute\n"
        "  *VPM       section that turns on variable precision (optional)\n"
        "  alpha      logged only\n"
        "  beta       share of an atom that must lie in a concept for it to enter the lower approximation\n"
        "\n"
        "lem --help shows this text, lem --version the version. The manual: man lem\n");
}

}  // namespace

int LemMain(int argc, char** argv) {
    InstallOutOfMemoryHandler();
    PrintBanner("lem", "Tessaly", "2000-06-27", 1, 0);
    if (argc < 2) {
        std::printf("Missing configuration file\nUsage: RIR config_file[.cfg]\n");
        return 1;
    }
    const RXString firstArgument(argv[1]);
    if (firstArgument == "--help" || firstArgument == "-h") {
        PrintHelp();
        return 0;
    }
    if (firstArgument == "--version") return 0;
    FileName configName(argv[1]);
    configName.SetDefaultExtension("cfg");
    FileName logName(argv[0]);
    logName.SetExtension("log");
    logName.SetDirectory(configName.Directory());

    std::FILE* log = std::fopen(logName.c_str(), "w");
    if (!log) {
        std::printf("Error: Cannot open RIR log file %s.\n", logName.c_str());
        return 1;
    }
    ConfigFile config;
    config.Open(configName.c_str());

    RunSettings settings;
    InputFile configFile;
    if (IdentifyFile(configName.c_str(), configFile)) settings.configFiles.push_back(configFile);
    bool ok = ReadSettings(config, log, settings);
    for (unsigned pass = 1; ok && pass <= static_cast<unsigned>(settings.passes); ++pass)
        ok = RunPass(settings, pass, log);
    config.Close();
    std::fclose(log);
    CurrentDataSet = CurrentDataSetValues();
    return ok ? 0 : 1;
}
