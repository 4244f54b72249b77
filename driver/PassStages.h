#ifndef LEM_DRIVER_PASSSTAGES_H
#define LEM_DRIVER_PASSSTAGES_H

#include <chrono>
#include <cstdio>

#include "driver/RunSettings.h"
#include "isf/RGenericParser.h"
#include "util/OutputFile.h"

// The driver's own steps of a pass, around the stages of the libraries.

// Reads the pass's table with parser, fills the descriptor and example arrays
// from it, gives the parser's sink the warnings about what was read and frees
// the parser's lists. False after the parser's message.
bool ReadPassTable(RGenericParser<TExample>& parser);

// Opens the rule file name of a pass for writing, unless it would replace
// one of the pass's inputs (the table, a file it included, the configuration
// file); false after logging why not. The file appears under its name only
// when CloseRuleFile completes it: until then a rule file of an earlier run
// stays as it was.
bool OpenRuleFile(const RXString& name, const RGenericParser<TExample>& parser, const RunSettings& settings,
                  std::FILE* log, OutputFile& ruleFile);

// Completes a rule file that was written (written: no write failed); false
// after logging that it could not be written completely, the name then
// keeping what it held.
bool CloseRuleFile(OutputFile& ruleFile, bool written, const RXString& name, std::FILE* log);

// Opens the log file logName (LogFileName) for writing; null after saying on
// the console that it cannot be opened.
std::FILE* OpenLogFile(const FileName& logName);

// Closes the log file name; false after saying on the console that a write
// to it failed (a full disk), so that the run ends with status 1.
bool CloseLogFile(std::FILE* log, const FileName& name);

// Whole seconds since start, the fraction dropped before the conversion to
// float, as the rule file header and the console report them.
float WholeSecondsSince(std::chrono::steady_clock::time_point start);

// Writes line and a line end to standard output at once (ConsoleOnly: not
// when the console is quiet).
void Progress(const char* line);

#endif
