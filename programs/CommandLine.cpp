/*
 * Turns one table of ProgramOption into the two forms getopt_long reads, a long-option array and a
 * short-option string, then runs getopt_long over argv and maps each code it returns back to the
 * option whose take receives the argument. Each option's code is its letter, or LongOnlyCode plus
 * its position in the table. LongOptions and FindOption both compute it through OptionCode, so the
 * table must be the same one for both. Help and version end the parse at once. Otherwise the words
 * left after the options are checked against the program's operand counts. The --help text is
 * built from the same table.
 */
#include "programs/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "programs/ProgramMessages.h"

namespace {

// Help and version use their letters as codes, so -h and --help return the same value, and the
// loop checks these two before FindOption.
const int HelpCode = 'h';
const int VersionCode = 'V';
// getopt_long returns this plus its position for an option without a short
// letter: above every character, so that no letter is taken for it.
const int LongOnlyCode = 256;

// Example: a long-only option at position 1 gets 257, while an option with letter 'x' gets 'x'
// wherever it stands.
int OptionCode(const ProgramOption& option, std::size_t position) {
    return option.letter ? option.letter : LongOnlyCode + static_cast<int>(position);
}

// The flag field is nullptr, so getopt_long returns each entry's val, the option's code. Help and
// version follow the table's options, and a zeroed entry ends the array.
std::vector<option> LongOptions(const std::vector<ProgramOption>& options) {
    std::vector<option> table;
    for (std::size_t n = 0; n < options.size(); ++n)
        table.push_back({options[n].name, options[n].argument ? required_argument : no_argument, nullptr,
                         OptionCode(options[n], n)});
    table.push_back({"help", no_argument, nullptr, HelpCode});
    table.push_back({"version", no_argument, nullptr, VersionCode});
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// The leading ':' makes getopt_long tell a missing argument (':') from an
// unknown option ('?').
std::string ShortOptions(const std::vector<ProgramOption>& options) {
    std::string letters = ":";
    for (const ProgramOption& option : options) {
        if (!option.letter) continue;
        // A ':' after a letter makes its argument required, so both -x1 and -x 1 give "1".
        letters += option.letter;
        if (option.argument) letters += ':';
    }
    // For a table with x (argument) and f (flag) this gives ":x:fhV". The letters h and V take no
    // argument.
    return letters + static_cast<char>(HelpCode) + static_cast<char>(VersionCode);
}

// --help: the synopses, the description, then a line for every option, its
// help in a column past the longest "-x, --name ARGUMENT".
void PrintHelp(const ProgramInfo& program, const std::vector<ProgramOption>& options) {
    // "Usage:" and the six blanks are the same width, so the program names of later synopses line
    // up under the first.
    for (std::size_t n = 0; n < program.synopses.size(); ++n)
        std::printf("%s %s %s\n", n == 0 ? "Usage:" : "      ", program.name, program.synopses[n]);
    std::printf("%s\n", program.description);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const ProgramOption& option : options)
        rows.emplace_back((option.letter ? std::string("-") + option.letter + ", " : std::string("    ")) + "--" +
                              option.name + (option.argument ? std::string(" ") + option.argument : std::string()),
                          option.help);
    rows.emplace_back("-h, --help", "show this help and exit");
    rows.emplace_back("-V, --version", "show the version and exit");
    std::size_t width = 0;
    // Example: "-o, --cuts-out F" is 16 characters, so width is 18 and every help text starts at
    // column 20, after the two leading blanks.
    for (const auto& row : rows) width = std::max(width, row.first.size() + 2);
    for (const auto& row : rows) {
        std::string text = "  " + row.first + std::string(width - row.first.size(), ' ');
        // Each newline in the help restarts the line with 2 + width blanks, so a continuation line
        // sits under the help column.
        for (char c : row.second) text += c == '\n' ? "\n  " + std::string(width, ' ') : std::string(1, c);
        std::printf("%s\n", text.c_str());
    }
}

// Recomputes every option's code to find the one getopt_long returned. The result is null for a
// code no option has, such as the ':' or '?' returned for an error.
const ProgramOption* FindOption(const std::vector<ProgramOption>& options, int code) {
    for (std::size_t n = 0; n < options.size(); ++n)
        if (OptionCode(options[n], n) == code) return &options[n];
    return nullptr;
}

// The operands after the options, if there are as many as the program takes.
int TakeOperands(const ProgramInfo& program, int argc, char** argv, std::vector<std::string>& operands) {
    // Once getopt_long returns -1, GNU getopt_long has moved the operands to the end of argv, with
    // optind at the first of them, so they are taken in their given order.
    operands.assign(argv + optind, argv + argc);
    // The minimum is checked first. With minOperands 1 and maxOperands 2, no operand is reported
    // missing and three are too many.
    if (operands.size() < program.minOperands)
        return UsageError(program.name, std::string("missing arguments: ") + program.operandNames);
    if (operands.size() > program.maxOperands) return UsageError(program.name, "too many arguments");
    return ContinueRun;
}

}  // namespace

int ParseCommandLine(const ProgramInfo& program, const std::vector<ProgramOption>& options, int argc, char** argv,
                     std::vector<std::string>& operands) {
    const std::vector<option> longOptions = LongOptions(options);
    const std::string shortOptions = ShortOptions(options);
    // Setting opterr to 0 keeps getopt_long from printing, so every error reaches stderr in the
    // program's own words through OptionError.
    opterr = 0;
    // 0, not 1: getopt_long starts afresh, forgetting the place in a group of
    // letters and the operands passed over in an argv read before.
    optind = 0;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        // The first help or version met ends the parse, so the options after it are never read: "a
        // --help --frob" prints the help with no error.
        if (c == HelpCode) {
            PrintHelp(program, options);
            return ReportStatus(program.name);
        }
        if (c == VersionCode) {
            std::printf("%s %s\n", program.name, program.version);
            return ReportStatus(program.name);
        }
        const ProgramOption* taken = FindOption(options, c);
        // argv[optind - 1] is the word just read, quoted as given, such as "--frob" or "-l".
        if (!taken) return OptionError(program.name, c, argv[optind - 1]);
        // A non-empty string from take is the usage error. It ends the parse before any later
        // option is taken.
        if (const std::string error = taken->take(optarg); !error.empty()) return UsageError(program.name, error);
    }
    return TakeOperands(program, argc, argv, operands);
}

std::function<std::string(const char*)> StoreArgument(std::string& target) {
    // target is captured by reference, so it must outlive every call of the returned function.
    return [&target](const char* argument) {
        target = argument;
        return std::string();
    };
}

std::function<std::string(const char*)> StoreName(std::string& target, const std::string& option) {
    // option is captured by copy, so the message's name stays valid after the caller's string is
    // gone.
    return [&target, option](const char* argument) {
        // Both "-o ''" and "--cuts-out=" arrive here as "" and are refused, rather than read as
        // the option left out.
        if (!*argument) return "option '--" + option + "' needs a non-empty argument";
        target = argument;
        return std::string();
    };
}

std::function<std::string(const char*)> SetFlag(bool& target) {
    return [&target](const char*) {
        target = true;
        return std::string();
    };
}

bool ParseWholeNumber(const char* text, std::uint64_t& value) {
    // strtoull itself skips leading blanks and accepts a sign, negating "-1" into a huge value.
    // Requiring a digit first refuses " 1", "+1" and "-1".
    if (!text || !(*text >= '0' && *text <= '9')) return false;
    // strtoull sets errno only on failure, so errno is cleared first. ERANGE then marks a number
    // past 18446744073709551615.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // A non-zero *end means text follows the digits, as in "2x" or "1 ".
    if (errno != 0 || *end) return false;
    // value is written only on success, so the caller's earlier value survives a refused text.
    value = parsed;
    return true;
}
