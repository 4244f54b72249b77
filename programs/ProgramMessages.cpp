#include "programs/ProgramMessages.h"

#include <cstdio>

int UsageError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", program, message.c_str());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", program);
    return 2;
}

int OptionError(const char* program, int result, const char* option) {
    if (result == ':') return UsageError(program, std::string("option '") + option + "' needs an argument");
    return UsageError(program, std::string("unknown option '") + option + "'");
}

int RunError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", program, message.c_str());
    return 1;
}
