#ifndef LEM_UTIL_MESSAGESINK_H
#define LEM_UTIL_MESSAGESINK_H

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define LEM_PRINTF_FORMAT __attribute__((format(printf, 2, 3)))
#else
#define LEM_PRINTF_FORMAT
#endif

// Where a reader's messages go. The readers (table, configuration, rule file,
// cuts file) report every fault here and return false; what a failure means
// for the run is for the program to decide. Two behaviours:
// - live (the rule learner's): each message goes out at once as a message of
//   record, to standard output and then to the log when there is one, both
//   flushed; an error after "Error: ", a warning after "Warning: ", a note
//   (a progress line of record: a table's summary, an included file) and an
//   unmarked error as they stand.
// - keeping (the companion programs'): each message's text is kept by kind,
//   without prefix or line end, for the program to report in its own form
//   ("PROGRAM: error: ..."), one line each; unmarked errors count as errors.
// - reporting (a companion program's own): kept as a keeping sink keeps
//   them, and each error and warning also written at once to standard error
//   as "PROGRAM: error: TEXT" or "PROGRAM: warning: TEXT", so that a
//   program's lines come out in the order its stages met them. Notes are
//   only kept.
// Messages are given without their line end; the sink adds it.
enum class MessageKind { Error, Warning, Note, UnmarkedError };

class MessageSink {
public:
    // log null: standard output alone. The log must stay open while the
    // sink is in use.
    static MessageSink Live(std::FILE* log);
    static MessageSink Keeping();
    // program names the lines; it must outlive the sink (a literal).
    static MessageSink Reporting(const char* program);

    // A message of each kind, printf-formatted. The arguments are read as
    // printf reads them: a %s argument ends at its first NUL byte (see
    // Quoted).
    void Error(const char* format, ...) LEM_PRINTF_FORMAT;
    void Warning(const char* format, ...) LEM_PRINTF_FORMAT;
    void Note(const char* format, ...) LEM_PRINTF_FORMAT;
    // An error the rule learner has always written without "Error: ".
    void UnmarkedError(const char* format, ...) LEM_PRINTF_FORMAT;
    // A message whose text is complete already, written or kept whole.
    void Add(MessageKind kind, const std::string& text);
    // The messages another sink keeps, each after lead (a file name and ": ",
    // say): its errors, then its warnings, then its notes.
    void AddKept(const MessageSink& other, const std::string& lead = std::string());

    // text as the messages of this sink quote a value, a name or a type word:
    // kept messages show each NUL byte as \0, each line end as \n (a lone
    // carriage return as \r), a tab as \t and every other control character
    // of ASCII (DEL too) as \x and two hex digits, so that the text is shown
    // whole, the message stays one line and no byte of it acts on a
    // terminal; live ones take it unchanged, as the rule learner's messages
    // always have (a %s argument then ends at its first NUL byte).
    std::string Quoted(const std::string& text) const;

    // The messages kept, in the order given; always empty when live.
    const std::vector<std::string>& Errors() const { return errors; }
    const std::vector<std::string>& Warnings() const { return warnings; }
    const std::vector<std::string>& Notes() const { return notes; }
    void Clear();

private:
    MessageSink(std::FILE* log, bool live, const char* program = nullptr) : log(log), live(live), program(program) {}
    void Report(MessageKind kind, const char* format, std::va_list args);
    void Keep(MessageKind kind, const std::string& text);

    std::FILE* log;
    bool live;
    const char* program;  // reporting: the name its lines begin with
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> notes;
};

#undef LEM_PRINTF_FORMAT

// text for a companion program's message built outside a sink: each NUL byte
// written as the two characters \0, so that a value holding one is shown
// whole, not cut where a C string would end.
std::string ShowNulBytes(const std::string& text);

#endif
