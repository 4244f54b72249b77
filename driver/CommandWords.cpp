#include "driver/CommandWords.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintHelp() {
    std::printf(
        "Usage: lem config_file[.cfg]\n"
        "       lem -q | --quiet config_file[.cfg]\n"
        "Induces decision rules with LEM2 from each table that the configuration file names\n"
        "and writes one rule file per pass; the log file lem.log goes beside the configuration.\n"
        "Progress, each rule found and the time go to the console alone; messages of record (pass\n"
        "lines, summaries, warnings, errors, rule totals) to the console and the log. With -q or\n"
        "--quiet (the first argument only) the console shows only what the log records, and errors;\n"
        "the log and the rule files are the same as without it.\n"
        "\n"
        "Configuration keys, one per line as \"key: value\":\n"
        "  *RIR       section of the keys below (required)\n"
        "  in         table file name template, given the pass number (as data%%d; default .isf)\n"
        "  out        rule file name template, given the pass number (as rules%%d; default .isf)\n"
        "  passes     number of passes, 1 or more\n"
        "  decision   name of the decision attribute\n"
        "  numeric    values (default): a numeric attribute gives one condition per value met;\n"
        "             intervals: it gives intervals between the values met (a = ..2.5), (a = 2.5..7),\n"
        "             one per attribute and rule: fewer, more general rules from raw numeric tables\n"
        "  *VPM       section that turns on variable precision (optional)\n"
        "  alpha      logged only\n"
        "  beta       share of an atom that must lie in a concept for it to enter the lower approximation\n"
        "\n"
        "lem --help shows this text, lem --version the version. The manual: man lem\n");
}

}  // namespace

bool IsCommandWord(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
           std::strcmp(argument, "--version") == 0;
}

bool IsQuietWord(const char* argument) {
    return std::strcmp(argument, "-q") == 0 || std::strcmp(argument, "--quiet") == 0;
}

void RunCommandWord(const char* argument) {
    if (std::strcmp(argument, "--version") != 0) PrintHelp();
}
