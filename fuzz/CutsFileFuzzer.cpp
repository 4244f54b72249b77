// Fuzz target: the cuts file reader on any bytes. The input is written as a
// file and read; whatever it accepts must give interval names and intervals
// without fault, and must come back unchanged through the writer and the
// reader (names, methods and every bit of every cut point). What it refuses
// must get exactly one error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cuts/CutsFile.h"
#include "fuzz/FuzzDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzDirectory dir;
    static const std::string name = dir.Path("data.cuts");
    dir.Write("data.cuts", std::string(reinterpret_cast<const char*>(data), size));

    std::vector<AttributeCuts> cuts;
    MessageSink messages = MessageSink::Keeping();
    if (!CutsFile::Read(name.c_str(), cuts, messages)) {
        if (messages.Errors().size() != 1) std::abort();  // every failure says why, once
        return 0;
    }
    for (const AttributeCuts& attribute : cuts) {
        const RXStringVector names = attribute.IntervalNames();
        if (names.size() != attribute.cuts.size() + 1) std::abort();
        for (std::size_t i = 0; i < attribute.cuts.size(); ++i)
            if (attribute.IntervalOf(attribute.cuts[i]) != static_cast<int>(i) + 1) std::abort();
    }

    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    if (!stream || !CutsFile::Write(stream, cuts)) std::abort();
    std::fclose(stream);
    const std::string written(buffer, length);
    std::free(buffer);
    std::vector<AttributeCuts> again;
    if (!CutsFile::Parse(written, "written", again, messages) || again.size() != cuts.size()) std::abort();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        if (again[i].attribute != cuts[i].attribute || again[i].method != cuts[i].method ||
            again[i].cuts.size() != cuts[i].cuts.size())
            std::abort();
        if (!cuts[i].cuts.empty() &&
            std::memcmp(again[i].cuts.data(), cuts[i].cuts.data(), cuts[i].cuts.size() * sizeof(double)) != 0)
            std::abort();
    }
    return 0;
}
