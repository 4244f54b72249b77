#include "rules/RuleFile.h"

#include <ctime>

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"

bool PrintRuleFileHeader(std::FILE* stream, const FileName& inputName, const char* decisionName,
                         int decisionIndex, float elapsedSeconds) {
    const CurrentDataSetValues& data = CurrentDataSet;
    std::fprintf(stream, "!\tLEM Single Local Covering\n");
    std::fprintf(stream, "!\t%s\n", inputName.c_str());
    std::fprintf(stream, "!\tobjects = %d\n", data.exampleCount);
    std::fprintf(stream, "!\tattributes = %d\n", data.attributeCount);
    std::fprintf(stream, "!\tdecision = %s\n", decisionName ? decisionName : "");

    // Without a decision attribute the concept values have no text.
    const AttributeInfo* decision = nullptr;
    if (data.descriptors && decisionIndex >= 0 && decisionIndex < data.attributeCount)
        decision = &data.descriptors[decisionIndex];
    std::fprintf(stream, "!\tclasses = {");
    for (int j = 0; j < data.conceptCount && data.conceptValues; ++j) {
        const RXString text = decision ? decision->ValueText(data.conceptValues[j]) : RXString();
        std::fprintf(stream, j == 0 ? "%s" : ", %s", text.c_str());
    }
    std::fprintf(stream, "}\n");

    const std::time_t now = std::time(nullptr);
    const char* date = std::ctime(&now);
    std::fprintf(stream, "!\t%s", date ? date : "\n");
    std::fprintf(stream, "!\tLEM2 Single Local Covering\n");
    std::fprintf(stream, "!\tDefault parameters\n");
    std::fprintf(stream, "!\t%g s\n!\n", static_cast<double>(elapsedSeconds));
    return !std::ferror(stream);
}
