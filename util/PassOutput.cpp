/*
 * Sends each line of output either straight to its stream, flushed, or into the PassOutput
 * installed on the calling thread, which holds the text until Release. A thread installs one
 * through PassOutputScope, and WriteOutput and WriteFormatted find it through a thread-local
 * pointer. Release and Write share one mutex, so a write that comes after release cannot reach a
 * stream before the text kept earlier.
 */
#include "util/PassOutput.h"

namespace {

// Each thread has its own pointer, so a scope on one pass thread never redirects the writes of
// another thread.
thread_local PassOutput* threadOutput = nullptr;

void WriteNow(std::FILE* stream, const char* text, std::size_t size) {
    std::fwrite(text, 1, size, stream);
    std::fflush(stream);
}

}  // namespace

void PassOutput::Release() {
    std::lock_guard<std::mutex> lock(mutex);
    // Runs under the lock, so a Write that arrives meanwhile waits and lands after all kept text.
    for (const Piece& piece : kept) WriteNow(piece.stream, piece.text.data(), piece.text.size());
    kept.clear();
    // Nothing is kept after release, so the buffer's memory is given back.
    kept.shrink_to_fit();
    released = true;
}

void PassOutput::Write(std::FILE* stream, const char* text, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex);
    if (released) {
        WriteNow(stream, text, size);
        return;
    }
    // Consecutive pieces for one stream are joined: a pass writes many short
    // lines, mostly to standard output.
    if (!kept.empty() && kept.back().stream == stream)
        kept.back().text.append(text, size);
    else
        kept.push_back(Piece{stream, std::string(text, size)});
}

PassOutputScope::PassOutputScope(PassOutput* output) {
    // Replaces any installed output, and the destructor clears it rather than restoring the
    // earlier one, which is why scopes do not nest.
    threadOutput = output;
}

PassOutputScope::~PassOutputScope() {
    threadOutput = nullptr;
}

void WriteOutput(std::FILE* stream, const char* text, std::size_t size) {
    if (threadOutput)
        threadOutput->Write(stream, text, size);
    else
        WriteNow(stream, text, size);
}

void WriteOutput(std::FILE* stream, const std::string& text) {
    WriteOutput(stream, text.data(), text.size());
}

void WriteFormatted(std::FILE* stream, const char* format, std::va_list args) {
    if (!threadOutput) {
        std::vfprintf(stream, format, args);
        std::fflush(stream);
        return;
    }
    const std::string text = FormattedText(format, args);
    threadOutput->Write(stream, text.data(), text.size());
}

std::string FormattedText(const char* format, std::va_list args) {
    std::va_list again;
    // The measuring call uses up args, so the copy feeds the second call.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // size()+1 lets vsnprintf put its terminating NUL in the slot std::string keeps past the end.
    // A negative length (an encoding error) leaves the text empty.
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}
