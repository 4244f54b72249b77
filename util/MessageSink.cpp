#include "util/MessageSink.h"

#include <initializer_list>

namespace {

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

// The text printf would write for format and args.
std::string FormattedText(const char* format, std::va_list args) {
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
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
        const std::string line = LivePrefix(kind) + text + '\n';
        for (std::FILE* stream : {stdout, log}) {
            if (!stream) continue;
            std::fwrite(line.data(), 1, line.size(), stream);
            std::fflush(stream);
        }
        return;
    }
    Keep(kind, text);
}

void MessageSink::AddKept(const MessageSink& other, const std::string& lead) {
    for (const std::string& error : other.errors) Add(MessageKind::Error, lead + error);
    for (const std::string& warning : other.warnings) Add(MessageKind::Warning, lead + warning);
    for (const std::string& note : other.notes) Add(MessageKind::Note, lead + note);
}

// Live, the message is formatted straight into the streams, allocating
// nothing, as LogMessage writes.
void MessageSink::Report(MessageKind kind, const char* format, std::va_list args) {
    if (!live) {
        Keep(kind, FormattedText(format, args));
        return;
    }
    for (std::FILE* stream : {stdout, log}) {
        if (!stream) continue;
        std::va_list again;
        va_copy(again, args);
        std::fputs(LivePrefix(kind), stream);
        std::vfprintf(stream, format, again);
        va_end(again);
        std::fputc('\n', stream);
        std::fflush(stream);
    }
}

void MessageSink::Keep(MessageKind kind, const std::string& text) {
    if (program && kind != MessageKind::Note) {
        const std::string line =
            std::string(program) + (kind == MessageKind::Warning ? ": warning: " : ": error: ") + text + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    switch (kind) {
    case MessageKind::Error:
    case MessageKind::UnmarkedError:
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
        default:
            shown += c;
        }
    }
    return shown;
}

void MessageSink::Clear() {
    errors.clear();
    warnings.clear();
    notes.clear();
}

std::string ShowNulBytes(const std::string& text) {
    if (text.find('\0') == std::string::npos) return text;
    std::string shown;
    shown.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}
