#ifndef LEM_UTIL_PASSOUTPUT_H
#define LEM_UTIL_PASSOUTPUT_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// What one pass writes to the console and the log while it runs beside
// earlier passes. Every line of a run goes out through WriteOutput; on a
// thread that has a PassOutput installed (PassOutputScope) the text is kept,
// in order and by stream, until Release writes it and lets the rest through
// at once. So the passes of a run show their lines one pass after another,
// as a run of one pass at a time would, however their threads interleave.
// Messages that end the process at once (exhausted memory) bypass it.
class PassOutput {
public:
    PassOutput() = default;
    PassOutput(const PassOutput&) = delete;
    PassOutput& operator=(const PassOutput&) = delete;

    // Writes the text kept, in order, and from then on each write goes out
    // at once. Call it from any thread, while the pass still runs or after.
    void Release();

    // text for stream: kept, or written and flushed once released.
    void Write(std::FILE* stream, const char* text, std::size_t size);

private:
    struct Piece {
        std::FILE* stream;
        std::string text;
    };

    std::mutex mutex;
    bool released = false;
    std::vector<Piece> kept;
};

// Installs output on the calling thread while it lives; null installs none.
// Scopes do not nest.
class PassOutputScope {
public:
    explicit PassOutputScope(PassOutput* output);
    ~PassOutputScope();
    PassOutputScope(const PassOutputScope&) = delete;
    PassOutputScope& operator=(const PassOutputScope&) = delete;
};

// Writes text to stream (standard output, standard error or a log) and
// flushes it, or gives it to the PassOutput of the calling thread.
void WriteOutput(std::FILE* stream, const char* text, std::size_t size);
void WriteOutput(std::FILE* stream, const std::string& text);
// The same, printf-formatted: straight into the stream, allocating nothing,
// when the thread has no PassOutput.
void WriteFormatted(std::FILE* stream, const char* format, std::va_list args);

// The text printf would write for format and args.
std::string FormattedText(const char* format, std::va_list args);

#endif
