#ifndef LEM_BENCH_BENCHSUPPORT_H
#define LEM_BENCH_BENCHSUPPORT_H

#include <chrono>
#include <string>

// What the benchmarks share: the clock, the resident set, and the decision
// name of a table read from the configuration file beside it.
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to);

// The resident set of this process in megabytes (0 when unknown).
double ResidentMegabytes();

// The decision key of the *RIR section of TABLE.cfg beside TABLE.isf; empty
// without that section. Ends the process when the file is missing.
std::string DecisionFromConfig(const std::string& tablePath);

// A table named on the command line as TABLE.isf[=DECISION]: without
// =DECISION the decision comes from the configuration beside the table.
struct TableArgument {
    std::string path;
    std::string name;       // the path without its directory
    std::string decision;
};
TableArgument ParseTableArgument(const std::string& argument);

// Sends standard output to /dev/null while it lives, so that the parser's
// summary lines and the covering's rule lines keep out of the report.
class QuietStandardOutput {
public:
    QuietStandardOutput();
    ~QuietStandardOutput();
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

private:
    int saved;
};

#endif
