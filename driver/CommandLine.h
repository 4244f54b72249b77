#ifndef LEM_DRIVER_COMMANDLINE_H
#define LEM_DRIVER_COMMANDLINE_H

#include <string>

// The passes of a configuration that one run makes, K to L; 0 to 0 means all.
struct PassRange {
    unsigned first = 0;
    unsigned last = 0;

    bool All() const { return first == 0; }
    // "K" for one pass, "K-L" for more: how the range names its log file.
    std::string Text() const;
};

// Reads "K" or "K-L" (digits alone, 1 <= K <= L); false when text is none.
bool ParsePassRange(const char* text, PassRange& range);

// What the arguments of lem ask for. Options may stand before or after the
// configuration file, and "--" ends them: -q or --quiet; --passes K[-L] (or
// --passes=K[-L]); --help, -h and --version, which stand in for a run. The
// first other argument names the configuration file; later ones are ignored.
// An argument that starts with '-' and is no option is a usage error.
struct CommandLine {
    bool quiet = false;
    const char* commandWord = nullptr;  // --help, -h or --version; null for a run
    const char* config = nullptr;       // null when none was given
    PassRange passes;
    std::string usageError;  // the first fault, a whole line; empty when none
};

CommandLine ParseCommandLine(int argc, char** argv);

// The usage line that follows a usage error on standard error.
extern const char* const UsageLine;

#endif
