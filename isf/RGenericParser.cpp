#include "isf/RGenericParser.h"

#include "driver/LogMessage.h"

// Placeholder until the reader lands: every read fails with a message.
template <class Example>
RGenericParser<Example>::RGenericParser(const char* name, std::FILE* log) : logStream(log), fileName(name) {}

template <class Example>
RGenericParser<Example>::~RGenericParser() {
    if (ownsArrays) {
        delete[] infos;
        delete[] examples;
    }
}

template <class Example>
AttributeInfo* RGenericParser<Example>::CreateAttributeInfos(int count) {
    infos = new AttributeInfo[count];
    return infos;
}

template <class Example>
Example* RGenericParser<Example>::CreateExamples(int count) {
    examples = new Example[count];
    return examples;
}

template <class Example>
bool RGenericParser<Example>::ReadInformationSystem() {
    LogMessage(logStream, "Error: Missing data file %s.\n", fileName.c_str());
    return false;
}

template <class Example>
void RGenericParser<Example>::FreeLists() {
    attributes.clear();
    rowValues.clear();
}

template class RGenericParser<TExample>;
