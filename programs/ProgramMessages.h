#ifndef LEM_PROGRAMS_PROGRAMMESSAGES_H
#define LEM_PROGRAMS_PROGRAMMESSAGES_H

#include <string>
#include <vector>

#include "util/MessageSink.h"

// The lines the companion programs write on standard error, in the forms
// "PROGRAM: error: MESSAGE" and "PROGRAM: warning: MESSAGE", and the exit
// statuses that go with them. Each error function returns its status, so a
// stage can end with `return RunError(...)`.

// The run did what was asked (--help and --version too).
constexpr int ExitSuccess = 0;
// The run failed: an input that cannot be read or does not fit, an output
// that cannot be written or would replace an input.
constexpr int ExitFailure = 1;
// The command line was wrong: nothing was read or written.
constexpr int ExitUsage = 2;

// A usage error, followed by a pointer to --help: returns ExitUsage.
int UsageError(const char* program, const std::string& message);
// What getopt_long returned for an option it could not take (':' for a
// missing argument, '?' for an unknown option), as a usage error: returns
// ExitUsage.
int OptionError(const char* program, int result, const char* option);
// A failed run: returns ExitFailure.
int RunError(const char* program, const std::string& message);
// The same error line, for a stage that returns false when the run fails:
// returns false.
bool Fail(const char* program, const std::string& message);
void Warning(const char* program, const std::string& message);

// The same for a stage that reports to the program's sink: adds message as
// an error (returns false) or a warning.
bool Fail(MessageSink& messages, const std::string& message);
void Warning(MessageSink& messages, const std::string& message);
// The messages a step kept in found, each after lead ("PATH: "), added to
// messages: returns false, for a step that failed.
bool Fail(MessageSink& messages, const MessageSink& found, const std::string& lead);

// Every message as an error line (returns ExitFailure), or as a warning.
int RunErrors(const char* program, const std::vector<std::string>& messages);
void Warnings(const char* program, const std::vector<std::string>& messages);

// The text of a failed system call on path, with the system's reason:
// "cannot create out.isf: Permission denied". what is "cannot create",
// "cannot write", ...; errno must still be the call's.
std::string SystemError(const std::string& what, const std::string& path);

// The exit status once the report has gone to standard output: flushed,
// ExitSuccess; ExitFailure after an error line with the system's reason when
// writing it failed (a full disk).
int ReportStatus(const char* program);

#endif
