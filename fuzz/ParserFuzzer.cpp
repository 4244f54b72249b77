// Fuzz target: the information system parser on any bytes. The input is
// written as data.isf in a private directory, which is the current one while
// the parser runs, so that include lines can name data.isf itself or files
// that do not exist, but nothing outside. After a successful read the table
// is copied into descriptors and examples as the driver does, and every
// stored value is turned back into text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzDirectory.h"
#include "isf/AttributeInfo.h"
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
        RGenericParser<TExample> parser("data.isf", nullptr);
        if (parser.ReadInformationSystem()) {
            AttributeInfo* infos = parser.CreateAttributeInfos(parser.attributeCount);
            for (int k = 0; k < parser.attributeCount; ++k) {
                const AttributeEntry& entry = parser.attributes[static_cast<std::size_t>(k)];
                infos[k].SetName(entry.name.c_str());
                infos[k].SetKind(static_cast<unsigned char>(entry.kind));
                infos[k].SetIndex(entry.index);
                infos[k].SetDecision(entry.isDecision);
                if (entry.kind == Enlisted || entry.kind == Ordered) infos[k].SetValues(entry.values);
                infos[k].SetSeenValues(entry.seenValues);
                infos[k].DomainText();
            }
            TExample* examples = parser.CreateExamples(parser.exampleCount);
            for (int j = 0; j < parser.exampleCount; ++j) {
                const double* row = parser.Row(j);
                examples[j].Init(parser.attributeCount);
                for (int k = 0; k < parser.attributeCount; ++k) {
                    examples[j].SetValue(k, row[k]);
                    infos[k].ValueText(row[k]);
                }
            }
            parser.FreeLists();
        }
    }
    dir.Leave();
    return 0;
}
