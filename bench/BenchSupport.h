#ifndef LEM_BENCH_BENCHSUPPORT_H
#define LEM_BENCH_BENCHSUPPORT_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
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
    std::string name;  // the path without its directory
    std::string decision;
};
TableArgument ParseTableArgument(const std::string& argument);

// The main of a benchmark over tables named on the command line as
// TABLE.isf[=DECISION]: reads the benchmark options, then gives add each
// table in command-line order (add loads it, reports its first run on
// standard error and registers its benchmarks with RegisterTimed; false ends
// the run with status 1), then runs the benchmarks. Usage on standard error
// and status 1 without a table.
int TableBenchmarksMain(int argc, char** argv, const std::function<bool(const TableArgument&)>& add);

// Registers a benchmark of name, reported in milliseconds of real time.
template <class Function, class Table>
void RegisterTimed(const std::string& name, Function function, Table* table) {
    benchmark::RegisterBenchmark(name.c_str(), function, table)->Unit(benchmark::kMillisecond)->UseRealTime();
}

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
