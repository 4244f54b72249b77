#ifndef LEM_DRIVER_RUNSETTINGS_H
#define LEM_DRIVER_RUNSETTINGS_H

#include <cstdio>
#include <vector>

#include "config/ConfigFile.h"
#include "driver/CommandLine.h"
#include "rules/NumericConditions.h"
#include "util/FileName.h"
#include "util/RXString.h"
#include "util/TextFile.h"

// The run parameters, settled once before the first pass: from the
// configuration file the input and output name templates (default extension
// "isf"), the number of passes, the decision attribute's name, what numeric
// attributes give the covering and the variable precision thresholds; from
// the environment the number of threads of the run, which make passes side
// by side and cover the goals of each pass on those left over.
struct RunSettings {
    FileName configName;  // as given, its default extension added: its folder is the passes' (see PassFolder)
    FileName inputTemplate;
    FileName outputTemplate;
    int passes = 0;
    RXString decision;
    NumericConditions numeric = NumericConditions::Values;
    bool variablePrecision = false;
    float alpha = 0.0f;
    float beta = 0.0f;
    std::vector<InputFile> configFiles;  // the configuration file, when it could be identified
    unsigned threads = 1;
};

// The threads of a run: LEM_THREADS when it is a whole
// number from 1 to MaxRunThreads (digits alone), otherwise one per core
// (at most MaxRunThreads); any other value that is not empty is named in
// a warning on standard error. Read once a run, by ReadSettings.
constexpr unsigned MaxRunThreads = 256;
unsigned RunThreads();

// The log file's name: the program's path as invoked, with the extension
// "log", in the configuration file's directory; for a run of part of the
// passes the range goes before the extension ("lem.3-5.log", "lem.4.log"),
// so that ranges run at once never share a log.
FileName LogFileName(const char* programPath, const FileName& configName, const PassRange& range = PassRange());

// Reads the *RIR keys and the optional *VPM section of config, the open file
// configName, logging "Using VPM ..." when present, then the thread count
// (RunThreads). False after logging the first fault of the
// configuration: no *RIR section, an unsafe template, passes not above 0, a
// value of numeric that names no setting.
bool ReadSettings(ConfigFile& config, const FileName& configName, std::FILE* log, RunSettings& settings);

// A template from key (such as in or out) with the default extension; false
// after logging when it is not a safe pass-number format.
bool ReadTemplate(ConfigFile& config, std::FILE* log, const char* key, FileName& name);

// The name a template gives for a pass; false after logging when it is too long.
bool FormatName(std::FILE* log, const FileName& nameTemplate, unsigned pass, RXString& name);

#endif
