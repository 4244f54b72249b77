/*
 * Parses lem's arguments in one pass over argv. Options may stand anywhere until "--"; the first
 * other argument becomes the configuration file. Only the first fault is kept, and parsing goes on
 * after it. The --passes value is split at its first dash, and each side is read by
 * ParsePassNumber.
 */
#include "driver/CommandLine.h"

#include <climits>
#include <cstring>

const char* const UsageLine = "Usage: lem [-q | --quiet] [--passes K[-L]] config_file[.cfg]\n";

namespace {

// Digits alone, at most INT_MAX (the largest number of passes).
bool ParsePassNumber(const char* begin, const char* end, unsigned& number) {
    // An empty side, as in "3-" or "-3", fails here.
    if (begin == end) return false;
    // Checking after each digit keeps the 64-bit value no larger than INT_MAX*10+9, so it cannot
    // overflow. "2147483648" fails at its last digit.
    unsigned long long value = 0;
    for (const char* p = begin; p != end; ++p) {
        // Any non-digit, such as '+', a space or a second dash, fails.
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > INT_MAX) return false;
    }
    number = static_cast<unsigned>(value);
    return true;
}

bool IsCommandWord(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
           std::strcmp(argument, "--version") == 0;
}

}  // namespace

std::string PassRange::Text() const {
    // A single-pass range like "4-4" is named "4".
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

bool ParsePassRange(const char* text, PassRange& range) {
    const char* end = text + std::strlen(text);
    // Only the first dash splits; in "1-2-3" the right side "2-3" holds a dash and fails.
    const char* dash = std::strchr(text, '-');
    PassRange parsed;
    if (!ParsePassNumber(text, dash ? dash : end, parsed.first)) return false;
    parsed.last = parsed.first;
    if (dash && !ParsePassNumber(dash + 1, end, parsed.last)) return false;
    // K = 0 is refused, since a range from 0 stands for all passes, and so is a descending range
    // such as 5-4. last >= first >= 1 then holds.
    if (parsed.first == 0 || parsed.last < parsed.first) return false;
    // range is written only when the whole text is valid.
    range = parsed;
    return true;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool options = true;
    bool rangeGiven = false;
    // Keeps only the first fault; later ones are dropped while parsing goes on.
    auto fault = [&line](const std::string& text) {
        if (line.usageError.empty()) line.usageError = text;
    };
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // After "--", or for any argument not starting with '-', the argument is positional, and
        // only the first becomes config. A lone "-" is handled as an unknown option.
        if (!options || argument[0] != '-') {
            if (!line.config) line.config = argument;
            continue;
        }
        if (std::strcmp(argument, "--") == 0) {
            options = false;
        } else if (std::strcmp(argument, "-q") == 0 || std::strcmp(argument, "--quiet") == 0) {
            line.quiet = true;
        } else if (IsCommandWord(argument)) {
            // The first command word is kept, so "--version --help" runs --version.
            if (!line.commandWord) line.commandWord = argument;
        } else if (std::strcmp(argument, "--passes") == 0 || std::strncmp(argument, "--passes=", 9) == 0) {
            // argument[8] is '=' only in the "--passes=K" form and '\0' in the bare form. The bare
            // form takes the next argument even if it starts with '-'. "--passes=" yields an empty
            // value, which ParsePassRange rejects.
            const char* value = argument[8] == '=' ? argument + 9 : (i + 1 < argc ? argv[++i] : nullptr);
            if (rangeGiven) {
                fault("Error: Option --passes given twice.\n");
            } else if (!value) {
                fault("Error: Option --passes needs a range K or K-L.\n");
            } else if (!ParsePassRange(value, line.passes)) {
                fault(std::string("Error: Invalid pass range ") + value +
                      ": give K or K-L, whole numbers with 1 <= K <= L.\n");
            }
            // Set even when the value was bad, so any later --passes counts as given twice.
            rangeGiven = true;
        } else {
            fault(std::string("Error: Unknown option ") + argument + ".\n");
        }
    }
    return line;
}
