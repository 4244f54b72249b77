#ifndef LEM_RULES_GOALMESSAGES_H
#define LEM_RULES_GOALMESSAGES_H

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// The lines a goal's covering shows: those for standard output alone (the
// concept's heading, each rule's conditions), messages of record (written
// with LogMessage to the console and the log) and progress of record (a
// boundary class's heading: logged, and shown unless the console is quiet). Live, each line goes out at
// once; otherwise the lines are kept, so that goals covered at the same time
// on several threads can show theirs one goal after another, in the order a
// single thread would, with Emit.
class GoalMessages {
public:
    GoalMessages(std::FILE* log, bool live) : log(log), live(live) {}

    // text to standard output; dropped at once when the console is quiet.
    void Console(const std::string& text);
    // A message of record, printf-formatted.
    void Logged(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Progress of record, printf-formatted: always in the log, on the
    // console only when it is not quiet.
    void Progress(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Writes the lines kept, in order, and forgets them.
    void Emit();

private:
    enum Kind { ConsoleLine, LoggedLine, ProgressLine };
    struct Line {
        Kind kind;
        std::string text;
    };
    void Keep(Kind kind, const char* format, va_list args);
    void Write(const Line& line) const;

    std::FILE* log;
    bool live;
    std::vector<Line> kept;
};

#endif
