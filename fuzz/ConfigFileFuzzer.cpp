// Fuzz target: the configuration reader on any bytes. The input is written as
// a configuration file; every section the driver knows is looked up, and
// every key in each, as the driver would read them, plus a lookup of keys
// before any section was found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ConfigFile.h"
#include "fuzz/FuzzDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzDirectory dir;
    static const std::string name = dir.Path("run.cfg");
    dir.Write("run.cfg", std::string(reinterpret_cast<const char*>(data), size));

    static const char* const sections[] = {"*RIR", "*VPM", "*", ""};
    static const char* const keys[] = {"in", "out", "passes", "decision", "alpha", "beta", "", "*RIR"};
    ConfigFile config;
    config.Open(name.c_str());
    for (const char* key : keys) config.GetValue(key);
    for (const char* section : sections) {
        config.FindSection(section);
        for (const char* key : keys) config.GetValue(key);
    }
    config.Close();
    return 0;
}
