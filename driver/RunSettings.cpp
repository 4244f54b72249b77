#include "driver/RunSettings.h"

#include <cstdlib>

#include "driver/LogMessage.h"
#include "driver/NameTemplate.h"
#include "driver/PassCount.h"

bool ReadTemplate(ConfigFile& config, std::FILE* log, const char* key, FileName& name) {
    RXString text = config.GetValue(key);
    if (!IsValidNameTemplate(text.c_str())) {
        LogMessage(log, "Error: Invalid template of %s parameter (%s).\n", key, text.c_str());
        return false;
    }
    name = TemplateFileName(text);
    return true;
}

FileName LogFileName(const char* programPath, const FileName& configName) {
    FileName logName(programPath);
    logName.SetExtension("log");
    logName.SetDirectory(configName.Directory());
    return logName;
}

bool ReadSettings(ConfigFile& config, const FileName& configName, std::FILE* log, RunSettings& settings) {
    InputFile configFile;
    if (IdentifyFile(configName.c_str(), configFile)) settings.configFiles.push_back(configFile);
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
