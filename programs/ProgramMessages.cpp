/*
 * Writes the companion programs' stderr lines, "PROGRAM: error: MESSAGE" and "PROGRAM: warning:
 * MESSAGE", each returning the exit status or false a stage passes on. A usage error adds a second
 * line that points to --help. The sink overloads put the same messages into a MessageSink instead
 * of stderr. ReportStatus checks that standard output was written before the run reports success.
 */
#include "programs/ProgramMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int UsageError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", program, message.c_str());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", program);
    return ExitUsage;
}

int OptionError(const char* program, int result, const char* option) {
    // getopt_long returns ':' for a missing argument only because the short-option string begins
    // with ':'. Any other value, such as '?', is reported as an unknown option.
    if (result == ':') return UsageError(program, std::string("option '") + option + "' needs an argument");
    return UsageError(program, std::string("unknown option '") + option + "'");
}

int RunError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", program, message.c_str());
    return ExitFailure;
}

bool Fail(const char* program, const std::string& message) {
    // RunError's status is dropped, and only its line is wanted here.
    RunError(program, message);
    return false;
}

void Warning(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: warning: %s\n", program, message.c_str());
}

bool Fail(MessageSink& messages, const std::string& message) {
    messages.Add(MessageKind::Error, message);
    return false;
}

bool Fail(MessageSink& messages, const MessageSink& found, const std::string& lead) {
    // AddKept puts lead before each of found's messages.
    messages.AddKept(found, lead);
    return false;
}

void Warning(MessageSink& messages, const std::string& message) {
    messages.Add(MessageKind::Warning, message);
}

int RunErrors(const char* program, const std::vector<std::string>& messages) {
    // The lines keep the list's order. An empty list still returns ExitFailure.
    for (const std::string& message : messages) RunError(program, message);
    return ExitFailure;
}

void Warnings(const char* program, const std::vector<std::string>& messages) {
    for (const std::string& message : messages) Warning(program, message);
}

std::string SystemError(const std::string& what, const std::string& path) {
    // errno is copied first, because building the string could change it.
    const int reason = errno;
    return what + " " + path + ": " + std::strerror(reason);
}

int ReportStatus(const char* program) {
    // fflush sends what is still buffered. ferror also catches an earlier failed write that left
    // the stream's error flag set even when this flush succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return ExitSuccess;
    return RunError(program, std::string("cannot write to standard output: ") + std::strerror(errno));
}
