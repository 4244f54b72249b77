/*
 * Keeps one run's output files in the order they were opened. Each file is an Entry owning an
 * OutputFile, plus the path and kind its messages name. Open appends the entry before opening, and
 * Complete and FailWriting work on files.back(), so a file is completed before the next one is
 * opened. Commit then puts all files in place, in the same order, with the stop signals held. Each
 * failure adds one error to the shared sink and returns false or null.
 */
#include "programs/OutputSet.h"

#include <cerrno>
#include <cstring>

namespace {

// "PATH" or "KIND PATH", as the messages name a file.
std::string Named(const std::string& kind, const std::string& path) {
    // Example: kind "predictions file" and path "out" give "predictions file out". An empty kind
    // gives the path alone.
    return kind.empty() ? path : kind + " " + path;
}

}  // namespace

bool OutputSet::RefuseOverwriting(const std::vector<std::string>& names, const std::vector<InputFile>& inputs,
                                  const std::string& kind) {
    // The text is empty when no name clashes with an input.
    const std::string overwritten = OverwrittenInput(names, inputs);
    if (overwritten.empty()) return true;
    messages.Add(MessageKind::Error, kind.empty() ? overwritten : kind + " " + overwritten);
    return false;
}

std::FILE* OutputSet::Open(const std::string& path, const std::string& kind) {
    // The entry is kept even when opening fails, so Size counts every Open call.
    files.push_back(Entry{path, kind, std::make_unique<OutputFile>()});
    if (files.back().file->Open(path)) return files.back().file->Stream();
    // errno is saved before the message is built, because building strings may change it.
    const int reason = errno;
    messages.Add(MessageKind::Error, "cannot create " + Named(kind, path) + ": " + std::strerror(reason));
    return nullptr;
}

bool OutputSet::Complete(bool written, const std::string& reason) {
    Entry& entry = files.back();
    if (!written) {
        // Abandon may change errno. Restoring it keeps the writer's failure for FailWriting's
        // strerror when reason is empty.
        const int saved = errno;
        entry.file->Abandon();
        errno = saved;
        return FailWriting(entry, reason);
    }
    // FailWriting runs only when completing fails, and then gives the system's reason.
    return entry.file->Complete() || FailWriting(entry, std::string());
}

bool OutputSet::Complete(bool written, const MessageSink& writer) {
    // The writer's first kept error becomes the reason. With none, errno supplies it.
    return Complete(written, writer.Errors().empty() ? std::string() : writer.Errors().front());
}

// The renames take milliseconds; a stop that arrives meanwhile ends the run
// once all are done.
bool OutputSet::Commit() {
    // The stop signals stay held until this object leaves scope at the end of Commit.
    const StopSignalsHeld held;
    for (Entry& entry : files)
        if (!entry.file->Commit()) return FailWriting(entry, std::string());
    return true;
}

bool OutputSet::FailWriting(const Entry& entry, const std::string& reason) {
    const std::string why = reason.empty() ? std::strerror(errno) : reason;
    messages.Add(MessageKind::Error, "cannot write " + Named(entry.kind, entry.path) + ": " + why);
    return false;
}
