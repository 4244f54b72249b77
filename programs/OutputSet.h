#ifndef LEM_PROGRAMS_OUTPUTSET_H
#define LEM_PROGRAMS_OUTPUTSET_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "util/MessageSink.h"
#include "util/OutputFile.h"

// The files one run of a companion program writes, put in place together.
// A run first refuses names that would replace one of its inputs, then
// opens, writes and completes its files one after the other (each under a
// temporary name beside its own, see OutputFile), and commits the set once
// every file is complete: until then every name keeps what it held, and a
// run that fails or is stopped leaves no file of its own behind. Each step
// reports its failure to the sink with the text the programs have always
// given: "OUTPUT would overwrite input file INPUT", "cannot create PATH:
// REASON", "cannot write PATH: REASON". A kind given to a step ("predictions
// file") goes before the path of its messages.
class OutputSet {
public:
    explicit OutputSet(MessageSink& messages) : messages(messages) {}
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // False after "[KIND ]OUTPUT would overwrite input file INPUT" when one
    // of names is one of inputs (by any name or link). Nothing is opened.
    bool RefuseOverwriting(const std::vector<std::string>& names, const std::vector<InputFile>& inputs,
                           const std::string& kind = std::string());

    // Opens path as the next file of the set: its stream, or null after
    // "cannot create [KIND ]PATH: REASON".
    std::FILE* Open(const std::string& path, const std::string& kind = std::string());
    // Completes the file opened last: flushed to the disk and closed, still
    // under its temporary name. written says whether the writer succeeded;
    // when it did not, reason is its own account ("cannot write PATH:
    // REASON"), or empty for the system's. False after the message; the
    // file is abandoned then.
    bool Complete(bool written = true, const std::string& reason = std::string());
    // The same, the reason the writer's first error in writer, if any.
    bool Complete(bool written, const MessageSink& writer);
    // Puts every completed file under its name, in the order opened, with
    // the stop signals held (see StopSignalsHeld): a stop leaves the old
    // files or the new ones. False after "cannot write [KIND ]PATH: REASON"
    // for a file that could not be put in place.
    bool Commit();

    // The number of files opened so far.
    std::size_t Size() const { return files.size(); }

private:
    struct Entry {
        std::string path;
        std::string kind;
        std::unique_ptr<OutputFile> file;
    };
    bool FailWriting(const Entry& entry, const std::string& reason);

    MessageSink& messages;
    std::vector<Entry> files;
};

#endif
