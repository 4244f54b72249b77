/*
 * Either sends each of a goal's lines out at once (live) or keeps them for Emit, which replays
 * them through Write in the order they were made. Console drops its text straight away when the
 * console is quiet; Logged and Progress format their text through Keep.
 */
#include "rules/GoalMessages.h"

#include <cstdarg>

#include "driver/LogMessage.h"
#include "util/PassOutput.h"

void GoalMessages::Console(const std::string& text) {
    if (QuietConsole()) return;
    Line line{ConsoleLine, text};
    if (live)
        Write(line);
    else
        kept.push_back(std::move(line));
}

void GoalMessages::Logged(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Keep(LoggedLine, format, args);
    va_end(args);
}

void GoalMessages::Progress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Keep(ProgressLine, format, args);
    va_end(args);
}

void GoalMessages::Keep(Kind kind, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    // The first vsnprintf only measures and uses up args, so the copy again drives the second
    // call, which writes into the string with room for the null. A negative length leaves the text
    // empty.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    Line line{kind, std::string(length > 0 ? static_cast<std::size_t>(length) : 0, '\0')};
    if (length > 0) std::vsnprintf(&line.text[0], line.text.size() + 1, format, again);
    va_end(again);
    if (live)
        Write(line);
    else
        kept.push_back(std::move(line));
}

void GoalMessages::Emit() {
    for (const Line& line : kept) Write(line);
    kept.clear();
}

void GoalMessages::Write(const Line& line) const {
    if (line.kind == ConsoleLine) {
        WriteOutput(stdout, line.text);
    } else if (line.kind == ProgressLine && QuietConsole()) {
        if (log) WriteOutput(log, line.text);
    } else {
        LogMessage(log, "%s", line.text.c_str());
    }
}
