/*
 * Routes each message either straight out to standard output and an optional log (live) or into
 * per-kind lists (keeping), and a reporting sink also echoes errors and warnings to standard
 * error. The printf-style entry points gather their arguments and pass them to Report. Report
 * either writes prefix, formatted text and line end to each stream, or formats the text once and
 * hands it to Keep. Add does the same for text already complete. AddKept replays another sink's
 * kept lists through Add, so they take on this sink's behaviour, and Quoted escapes control bytes
 * only where messages are kept.
 */
#include "util/MessageSink.h"

#include <cstring>
#include <initializer_list>

#include "util/PassOutput.h"

namespace {

// Notes and unmarked errors fall to the default and get no prefix.
const char* LivePrefix(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error:
        return "Error: ";
    case MessageKind::Warning:
        return "Warning: ";
    default:
        return "";
    }
}

}  // namespace

MessageSink MessageSink::Live(std::FILE* log) {
    return MessageSink(log, true);
}

MessageSink MessageSink::Keeping() {
    return MessageSink(nullptr, false);
}

MessageSink MessageSink::Reporting(const char* program) {
    return MessageSink(nullptr, false, program);
}

void MessageSink::Add(MessageKind kind, const std::string& text) {
    if (live) {
        // Standard output comes first, then the log; a null log is skipped, so the same line
        // reaches each stream present.
        const std::string line = LivePrefix(kind) + text + '\n';
        for (std::FILE* stream : {stdout, log})
            if (stream) WriteOutput(stream, line);
        return;
    }
    Keep(kind, text);
}

void MessageSink::AddKept(const MessageSink& other, const std::string& lead) {
    // The other sink's unmarked errors were kept among its errors, so they come back here as Error
    // and, in a live sink, gain "Error: ".
    for (const std::string& error : other.errors) Add(MessageKind::Error, lead + error);
    for (const std::string& warning : other.warnings) Add(MessageKind::Warning, lead + warning);
    for (const std::string& note : other.notes) Add(MessageKind::Note, lead + note);
}

// Live, the message is formatted straight into the streams, allocating
// nothing (unless a pass keeps its output), as LogMessage writes.
void MessageSink::Report(MessageKind kind, const char* format, std::va_list args) {
    if (!live) {
        Keep(kind, FormattedText(format, args));
        return;
    }
    // Each stream gets its own copy of the arguments, since formatting consumes a va_list and
    // reusing args for the log would be undefined.
    for (std::FILE* stream : {stdout, log}) {
        if (!stream) continue;
        std::va_list again;
        va_copy(again, args);
        const char* prefix = LivePrefix(kind);
        WriteOutput(stream, prefix, std::strlen(prefix));
        WriteFormatted(stream, format, again);
        va_end(again);
        WriteOutput(stream, "\n", 1);
    }
}

void MessageSink::Keep(MessageKind kind, const std::string& text) {
    // Notes never reach standard error; an unmarked error is shown with ": error: ", as the
    // conditional below picks "warning" only for Warning.
    if (program && kind != MessageKind::Note) {
        const std::string line =
            std::string(program) + (kind == MessageKind::Warning ? ": warning: " : ": error: ") + text + '\n';
        // fwrite with the string's size writes an embedded NUL whole instead of stopping at it.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    switch (kind) {
    case MessageKind::Error:
    case MessageKind::UnmarkedError:
        // Unmarked errors share the error list, so Errors() counts both kinds in the order given.
        errors.push_back(text);
        break;
    case MessageKind::Warning:
        warnings.push_back(text);
        break;
    case MessageKind::Note:
        notes.push_back(text);
        break;
    }
}

void MessageSink::Error(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    Report(MessageKind::Error, format, args);
    va_end(args);
}

void MessageSink::Warning(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    Report(MessageKind::Warning, format, args);
    va_end(args);
}

void MessageSink::Note(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    Report(MessageKind::Note, format, args);
    va_end(args);
}

void MessageSink::UnmarkedError(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    Report(MessageKind::UnmarkedError, format, args);
    va_end(args);
}

std::string MessageSink::Quoted(const std::string& text) const {
    // Live text is returned unchanged, so a %s argument still ends at its first NUL.
    if (live) return text;
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\0':
            shown += "\\0";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            // Bytes of 0x80 and above fail both tests whether char is signed or not, so UTF-8
            // passes through.
            if ((c > '\0' && c < ' ') || c == '\x7f') {
                static const char digits[] = "0123456789abcdef";
                const unsigned char byte = static_cast<unsigned char>(c);
                shown += "\\x";
                // For ESC (0x1b) the high nibble picks digits[1] and the low one digits[11],
                // giving "\x1b".
                shown += digits[byte >> 4];
                shown += digits[byte & 15];
            } else {
                shown += c;
            }
        }
    }
    return shown;
}

// Only the kept texts go; the mode, log and program name stay.
void MessageSink::Clear() {
    errors.clear();
    warnings.clear();
    notes.clear();
}

std::string ShowNulBytes(const std::string& text) {
    // Without a NUL the text comes back as is, skipping the rebuild.
    if (text.find('\0') == std::string::npos) return text;
    std::string shown;
    // The eight extra bytes leave room for a few escapes before the string must grow.
    shown.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}
