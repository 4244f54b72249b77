#ifndef LEM_UTIL_OUTPUTFILE_H
#define LEM_UTIL_OUTPUTFILE_H

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "util/TextFile.h"

struct PendingOutput;

// An output file that appears under its name only once it is complete.
//
// A name that is free or holds a regular file is written to a temporary file
// beside it (".NAME.XXXXXX" in the same folder, so that the rename stays on
// one file system), which Commit flushes to the disk and renames over the
// name. Until then the name keeps what it held; a write that fails, an
// OutputFile destroyed without Commit, a process that exits (any exit, also
// from the out-of-memory handler) or is stopped by SIGINT, SIGTERM or SIGHUP
// removes the temporary file and leaves nothing behind.
//
// A name that is a symbolic link, or a file that is no regular file (a
// device, a pipe), is written through, as fopen would: such a name is never
// replaced, and never removed on a failure.
//
// The replacing file keeps the mode of the file it replaces (a new one gets
// the mode the umask leaves of 0666), and its owner where the process may set
// it.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Abandons a file that was not committed.
    ~OutputFile();

    // Opens name for writing in text mode; false (errno saying why) when the
    // file or its temporary file cannot be created. An existing file that the
    // process may not write is refused, as fopen would refuse it.
    bool Open(const std::string& name);
    // The stream to write; null unless open.
    std::FILE* Stream() const { return stream; }
    // Flushes, closes and puts the file under its name. False (errno saying
    // why) when a write failed or the file could not be completed; the name
    // then keeps what it held.
    bool Commit();
    // The first half of Commit: flushes the file to the disk and closes it,
    // keeping it under its temporary name, so that a program writing several
    // files can put them all in place once all of them are complete. False
    // (errno saying why, the file abandoned) when a write failed.
    bool Complete();
    // Closes and removes the temporary file; the name keeps what it held. A
    // file written through stays as far as it was written. Destroying an
    // OutputFile that was not committed abandons it.
    void Abandon();

    // True when the output goes to a temporary file (and not through).
    bool Replaces() const { return !temporary.empty(); }

private:
    std::string name;
    std::string temporary;  // empty when written through
    std::FILE* stream = nullptr;
    bool completed = false;            // closed by Complete, not yet committed
    PendingOutput* pending = nullptr;  // the temporary file's entry in the list of pending files
};

// Holds back the signals that stop a run (SIGINT, SIGTERM, SIGHUP) in the
// calling thread while it lives; one that arrives meanwhile takes effect
// when it ends. OutputFile holds them while it creates a temporary file, so
// that the file is never there without being on the list of pending ones;
// a program holds them while it puts a set of files in place, so that a
// stop leaves the old set or the new one, never a mixture.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous;
};

// "OUTPUT would overwrite input file INPUT" for the first of outputs that is
// the same file as one of inputs (by any name or link); empty when none is.
// Programs refuse such an output before they write anything.
std::string OverwrittenInput(const std::vector<std::string>& outputs, const std::vector<InputFile>& inputs);

// Removes every temporary file of an OutputFile not yet committed. Safe in a
// signal handler. Runs by itself at exit and on the signals above.
void RemovePendingOutputs();

// Sets up the clean-up at exit and on the signals above, and lets a write
// beyond the file size limit fail (to be reported like a full disk) rather
// than end the process. The first OutputFile does it too; a program calls it
// at its start so that its other files (a log) are covered from the first
// write.
void InstallOutputCleanup();

#endif
