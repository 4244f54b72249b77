/*
 * Helpers shared by the benchmark programs: timing in seconds, the resident set read from
 * /proc/self/statm, the decision name from a table's configuration file, a guard that silences
 * standard output, and a main that parses each TABLE.isf[=DECISION] argument and hands it to a
 * callback before running the registered benchmarks.
 */
#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "config/ConfigFile.h"

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second statm field is resident pages, scaled by the page size below; a short read
        // resets it to 0, giving 0 MB.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string DecisionFromConfig(const std::string& tablePath) {
    std::string cfg = tablePath;
    const std::size_t dot = cfg.find_last_of('.');
    const std::size_t slash = cfg.find_last_of('/');
    // The extension is stripped only when the last dot follows the last slash: "data/t.isf"
    // becomes "data/t.cfg", but "dir.v2/t" becomes "dir.v2/t.cfg".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) cfg.erase(dot);
    cfg += ".cfg";
    ConfigFile config;
    config.Open(cfg.c_str());
    if (!config.FindSection("*RIR")) return "";
    return config.GetValue("decision");
}

QuietStandardOutput::QuietStandardOutput() {
    // Flushing first sends text already buffered to the real output, not to /dev/null.
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

QuietStandardOutput::~QuietStandardOutput() {
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
}

TableArgument ParseTableArgument(const std::string& argument) {
    TableArgument table;
    const std::size_t equals = argument.find('=');
    table.path = argument.substr(0, equals);
    // Only the first '=' splits, so "t.isf=a=b" gives decision "a=b".
    table.decision = equals == std::string::npos ? DecisionFromConfig(table.path) : argument.substr(equals + 1);
    const std::size_t slash = table.path.find_last_of('/');
    table.name = slash == std::string::npos ? table.path : table.path.substr(slash + 1);
    return table;
}

int TableBenchmarksMain(int argc, char** argv, const std::function<bool(const TableArgument&)>& add) {
    // Initialize removes the benchmark options from argv, so argc then counts only the tables.
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s [benchmark options] TABLE.isf[=DECISION]...\n", argv[0]);
        return 1;
    }
    for (int a = 1; a < argc; ++a)
        if (!add(ParseTableArgument(argv[a]))) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
