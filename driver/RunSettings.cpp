/*
 * Turns the opened configuration file and the environment into a RunSettings before the first
 * pass. ReadSettings records the configuration file's identity, requires the *RIR section, then
 * reads the in and out templates through ReadTemplate, then passes, decision and numeric; each
 * fault is logged and ends the read. An optional *VPM section then adds the variable precision
 * thresholds, and the thread count is read last through RunThreads. FormatName and LogFileName
 * later turn the templates and the program path into file names.
 */
#include "driver/RunSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "config/NameTemplate.h"
#include "config/PassCount.h"
#include "driver/LogMessage.h"

// The text is checked before TemplateFileName adds the default extension, so name keeps its old
// value when the check fails.
bool ReadTemplate(ConfigFile& config, std::FILE* log, const char* key, FileName& name) {
    RXString text = config.GetValue(key);
    if (!IsValidNameTemplate(text.c_str())) {
        LogMessage(log, "Error: Invalid template of %s parameter (%s).\n", key, text.c_str());
        return false;
    }
    name = TemplateFileName(text);
    return true;
}

// For a partial range the extension is range.Text() followed by ".log", giving "lem.3-5.log"; for
// all passes it is just "log". The directory is set last, from the configuration file's name.
FileName LogFileName(const char* programPath, const FileName& configName, const PassRange& range) {
    FileName logName(programPath);
    const std::string extension = range.All() ? "log" : range.Text() + ".log";
    logName.SetExtension(extension.c_str());
    logName.SetDirectory(configName.Directory());
    return logName;
}

bool ReadSettings(ConfigFile& config, const FileName& configName, std::FILE* log, RunSettings& settings) {
    settings.configName = configName;
    InputFile configFile;
    // The configuration file is identified before any check, so configFiles holds it even when a
    // later fault ends the read; a file that cannot be identified is simply left out.
    if (IdentifyFile(configName.c_str(), configFile)) settings.configFiles.push_back(configFile);
    if (!config.FindSection("*RIR")) {
        LogMessage(log, "Error: *RIR section not found\n");
        return false;
    }
    if (!ReadTemplate(config, log, "in", settings.inputTemplate)) return false;
    if (!ReadTemplate(config, log, "out", settings.outputTemplate)) return false;
    settings.passes = ParsePasses(config.GetValue("passes").c_str());
    // Any value that ParsePasses gives as zero or less stops the run here.
    if (settings.passes <= 0) {
        LogMessage(log, "Invalid value of %s parameter (%i).\n", "passes", settings.passes);
        return false;
    }
    settings.decision = config.GetValue("decision");
    const RXString numeric = config.GetValue("numeric");
    if (!ParseNumericConditions(numeric.c_str(), settings.numeric)) {
        LogMessage(log, "Error: Invalid value of numeric parameter (%s).\n", numeric.c_str());
        return false;
    }
    // *VPM is looked up only after the *RIR keys are read. atof gives 0 for an empty or
    // non-numeric value, so a *VPM section with only beta logs ALFA=0.
    if (config.FindSection("*VPM")) {
        settings.variablePrecision = true;
        settings.alpha = static_cast<float>(std::atof(config.GetValue("alpha").c_str()));
        settings.beta = static_cast<float>(std::atof(config.GetValue("beta").c_str()));
        LogMessage(log, "Using VPM with ALFA=%g, BETA=%g\n", static_cast<double>(settings.alpha),
                   static_cast<double>(settings.beta));
    }
    // threads is set only on a successful read, so an early false leaves its default of 1.
    settings.threads = RunThreads();
    return true;
}

unsigned RunThreads() {
    const char* text = std::getenv("LEM_THREADS");
    if (text && *text) {
        unsigned long n = 0;
        const char* p = text;
        // The loop stops at the first non-digit, or once n exceeds MaxRunThreads, so n stays
        // small: for "257" n reaches 257 at the end of the text, and the range check below refuses
        // it.
        for (; *p >= '0' && *p <= '9' && n <= MaxRunThreads; ++p) n = n * 10 + static_cast<unsigned long>(*p - '0');
        // Accepted only when every character was a digit, so signs, blanks, "0" and trailing text
        // all fall through to the warning.
        if (*p == '\0' && n > 0 && n <= MaxRunThreads) return static_cast<unsigned>(n);
        std::fprintf(stderr, "Warning: LEM_THREADS=%s is not a whole number from 1 to %u; ignored.\n", text,
                     MaxRunThreads);
    }
    // hardware_concurrency gives 0 when it cannot tell, and one thread is used then.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? std::min(cores, MaxRunThreads) : 1;
}

bool FormatName(std::FILE* log, const FileName& nameTemplate, unsigned pass, RXString& name) {
    if (FormatPassName(nameTemplate.c_str(), pass, name)) return true;
    LogMessage(log, "Error: File name made from template %s for pass %u is longer than %u characters.\n",
               nameTemplate.c_str(), pass, MaxFileNameLength);
    return false;
}
