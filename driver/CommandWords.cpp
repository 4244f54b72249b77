/*
 * Prints what a command word asks for after the banner: --help and -h print the usage text and the
 * configuration keys, while --version adds nothing.
 */
#include "driver/CommandWords.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintHelp() {
    // "%%d" is printf's escape for a literal "%d" in the shown template.
    std::printf(
        "Usage: lem config_file[.cfg]\n"
        "       lem [-q | --quiet] [--passes K[-L]] config_file[.cfg]\n"
        "Induces decision rules with LEM2 from each table that the configuration file names\n"
        "and writes one rule file per pass; the log file lem.log goes beside the configuration.\n"
        "Progress, each rule found and the time go to the console alone; messages of record (pass\n"
        "lines, summaries, warnings, errors, rule totals) to the console and the log. With -q or\n"
        "--quiet the console shows only what the log records, and errors; the log and the rule\n"
        "files are the same as without it. --passes K-L (or K alone) makes only passes K to L,\n"
        "the same rule files as the whole run, and logs to lem.K-L.log (lem.K.log) instead.\n"
        "Passes run side by side on LEM_THREADS threads (default: one per core), the goals of a\n"
        "pass on the threads left over; the output is that of one thread.\n"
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

void RunCommandWord(const char* argument) {
    // ParseCommandLine passes only --help, -h or --version here, so any word but --version prints
    // the help.
    if (std::strcmp(argument, "--version") != 0) PrintHelp();
}
