// Fuzz target: the information system parser on any bytes. The input is
// written as data.isf in a private directory, which is the current one while
// the parser runs, so that include lines can name data.isf itself or files
// that do not exist, but nothing outside. After a successful read the table
// is copied into descriptors and examples as the driver does, and every
// stored value is turned back into text; a failed read must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzDirectory.h"
#include "isf/AttributeInfo.h"
#include "isf/ParsedTable.h"
#include "isf/RGenericParser.h"
#include "isf/TExample.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // An include line naming a path could read any file of the machine, a
    // device among them.
    if (text.find('/') != std::string::npos) return 0;

    static FuzzDirectory dir;
    dir.Clear();
    dir.Write("data.isf", text);
    dir.Enter();
    {
        MessageSink messages = MessageSink::Keeping();
        RGenericParser<TExample> parser("data.isf", messages);
        const bool read = parser.ReadInformationSystem();
        if (!read && messages.Errors().empty()) std::abort();
        if (read) {
            CopyParsedTable(parser);
            for (int k = 0; k < parser.attributeCount; ++k) {
                parser.infos[k].DomainText();
                for (int j = 0; j < parser.exampleCount; ++j) parser.infos[k].ValueText(parser.examples[j].GetValue(k));
            }
            parser.FreeLists();
        }
    }
    dir.Leave();
    return 0;
}
