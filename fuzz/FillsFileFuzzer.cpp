// Fuzz target: the fills file reader on any bytes. The input is written as a
// file and read; whatever it accepts must come back unchanged through the
// writer and the reader, and, matched against a table of every kind, either
// be refused with a message or fill the table so that it can still be
// written, the same values again when the matched fills are matched anew.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fills/FillsFile.h"
#include "fills/TableFills.h"
#include "fuzz/FuzzDirectory.h"

namespace {

const char* const Table =
    "**ATTRIBUTES\na: [x, y, z]\nb: <low, high>\nt: (continuous)\ni: (integer)\nn: (numbercoded)\n"
    "s: (omit)\nd: [yes, no]\ndecision: d\n"
    "**EXAMPLES\n? ? ? ? ? s1 yes\nx low 1.5 2 3 ? no\n? high ? -4 ? s2 ?\n**END\n";

StoredTable ReadTable(FuzzDirectory& dir) {
    dir.Write("table.isf", Table);
    StoredTable table;
    MessageSink messages = MessageSink::Keeping();
    if (!table.Read(dir.Path("table.isf"), messages)) std::abort();
    return table;
}

std::string Written(const std::vector<AttributeFill>& fills) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    if (!stream || !FillsFile::Write(stream, fills)) std::abort();
    std::fclose(stream);
    const std::string written(buffer, length);
    std::free(buffer);
    return written;
}

bool SameFills(const std::vector<AttributeFill>& a, const std::vector<AttributeFill>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].attribute != b[i].attribute || a[i].text != b[i].text) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzDirectory dir;
    static const StoredTable table = ReadTable(dir);
    static const int decision = table.FindAttribute("d");
    static const std::string name = dir.Path("data.fills");
    dir.Write("data.fills", std::string(reinterpret_cast<const char*>(data), size));

    std::vector<AttributeFill> fills;
    MessageSink messages = MessageSink::Keeping();
    if (!FillsFile::Read(name.c_str(), fills, messages)) {
        if (messages.Errors().size() != 1) std::abort();  // every failure says why, once
        return 0;
    }
    if (!FillsFile::Writable(fills, messages)) std::abort();
    std::vector<AttributeFill> again;
    if (!FillsFile::Parse(Written(fills), "written", again, messages) || !SameFills(fills, again)) std::abort();
    messages.Clear();
    if (!TableFills::Match(table, fills, decision, "data.fills", messages)) {
        if (messages.Errors().size() != 1) std::abort();
        return 0;
    }
    std::vector<AttributeFill> rematched = fills;
    if (!TableFills::Match(table, rematched, decision, "data.fills", messages) || !SameFills(fills, rematched))
        std::abort();
    StoredTable filled = table;
    const std::vector<int> missing = TableFills::Apply(filled, fills, FillMethod::Mode, decision);
    if (missing.size() != fills.size()) std::abort();
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    if (!stream || !filled.Write(stream, {}, messages)) std::abort();
    std::fclose(stream);
    std::free(buffer);
    return 0;
}
