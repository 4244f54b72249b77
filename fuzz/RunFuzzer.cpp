// Fuzz target: a whole run of lem on small inputs. The input holds a
// configuration file and up to three information system files, separated by
// lines of four dashes:
//
//   *RIR
//   in: data%d
//   ...
//   ----
//   **ATTRIBUTES        (written as data1.isf)
//   ...
//   ----
//   ...                 (data2.isf, data3.isf)
//
// They are written into a private directory, which is the current one while
// LemMain runs as "lem run.cfg". A run that ends from inside a library
// (EndRun: unknown decision attribute, missing configuration file) throws
// back to the target here, unwinding the run so that it frees what it holds. Inputs that name paths (any '/') or ask
// for more than three passes are passed over: the first could read devices or write outside the directory, the second
// only repeats work.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "driver/LemMain.h"
#include "fuzz/FuzzDirectory.h"
#include "util/EndRun.h"

namespace {

const char* const Separator = "\n----\n";
const int MaxPasses = 3;

// What EndRun throws here instead of ending the process.
struct RunEnded {
    int status;
};

[[noreturn]] void ThrowRunEnded(int status) {
    throw RunEnded{status};
}

// The number of passes as the driver will read it, or more than MaxPasses
// when it is too large to say.
long long ConfiguredPasses(const std::string& configPath) {
    ConfigFile config;
    config.Open(configPath.c_str());
    if (!config.FindSection("*RIR")) return 0;
    const RXString text = config.GetValue("passes");
    return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('/') != std::string::npos) return 0;

    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find(Separator, start);
        if (end == std::string::npos || parts.size() == MaxPasses) {
            parts.push_back(input.substr(start));
            break;
        }
        parts.push_back(input.substr(start, end + 1 - start));
        start = end + std::char_traits<char>::length(Separator);
    }

    static FuzzDirectory dir;
    dir.Clear();
    dir.Write("run.cfg", parts[0]);
    for (std::size_t k = 1; k < parts.size(); ++k) dir.Write("data" + std::to_string(k) + ".isf", parts[k]);
    if (ConfiguredPasses(dir.Path("run.cfg")) > MaxPasses) return 0;

    char program[] = "lem";
    char config[] = "run.cfg";
    char* argv[] = {program, config, nullptr};
    int status = 0;
    dir.Enter();
    const RunEnding previous = SetRunEnding(ThrowRunEnded);
    try {
        status = LemMain(2, argv);
    } catch (const RunEnded& ended) {
        status = ended.status;
    }
    SetRunEnding(previous);
    dir.Leave();
    if (status != 0 && status != 1) __builtin_trap();
    return 0;
}
