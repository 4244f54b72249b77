#ifndef LEM_PROGRAMS_COMMANDLINE_H
#define LEM_PROGRAMS_COMMANDLINE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The command line of a companion program, read from one table of its
// options; the same table gives the option lines of its --help.

// What a companion program says of itself: its name (which opens every
// message), its version (--version prints "NAME VERSION"), the head of its
// --help, and how many operands its command line takes after the options.
struct ProgramInfo {
    const char* name;
    const char* version;
    // The forms of the command after the program's name, one "Usage:" line
    // each, then the lines that say what the program does.
    std::vector<const char*> synopses;
    const char* description;
    const char* operandNames;  // as "missing arguments: ..." names them: "TABLE K"
    std::size_t minOperands;
    std::size_t maxOperands;
};

// An option of a companion program: its long name, its short letter ('\0'
// when it has only the long form), the argument's name (nullptr for an
// option that takes none) and what the option does, as --help shows them
// ("\n" in help starts a line of its own), and what to do with the argument
// (nullptr for an option without one). take returns "" when it took the
// argument, else the usage error to report ("invalid seed '-1'").
struct ProgramOption {
    const char* name;
    char letter;
    const char* argument;
    std::string help;
    std::function<std::string(const char* argument)> take;
};

// What ParseCommandLine and a program's own option checks return when the
// run goes on; any other value is the exit status the run ends with.
constexpr int ContinueRun = -1;

// Reads argv as getopt_long does (options and operands in any order, "--"
// ends the options, a long name may be shortened while it stays unambiguous),
// with -h/--help and -V/--version added to options. ContinueRun when the run
// goes on, with the operands in order; otherwise the status it ends with:
// ExitSuccess after printing the help or the version, ExitUsage after
// reporting the first usage error (an unknown option, an option without its
// argument, an argument that take refused, too few or too many operands).
// Each call reads argv from its start, so a process may parse several.
int ParseCommandLine(const ProgramInfo& program, const std::vector<ProgramOption>& options, int argc, char** argv,
                     std::vector<std::string>& operands);

// A take that keeps the argument in target.
std::function<std::string(const char*)> StoreArgument(std::string& target);
// The same for an option whose argument names something (a file, a folder,
// an attribute): an empty argument is refused as "option '--NAME' needs a
// non-empty argument", never taken for the option left out.
std::function<std::string(const char*)> StoreName(std::string& target, const std::string& option);
// A take for an option without an argument: sets target.
std::function<std::string(const char*)> SetFlag(bool& target);

// A whole decimal number, digits alone (no sign, no blank, nothing after),
// that fits in 64 bits: true with the number in value.
bool ParseWholeNumber(const char* text, std::uint64_t& value);

#endif
