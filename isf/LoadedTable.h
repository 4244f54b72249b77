#ifndef LEM_ISF_LOADEDTABLE_H
#define LEM_ISF_LOADEDTABLE_H

#include <memory>
#include <string>
#include <vector>

#include "isf/RGenericParser.h"
#include "util/MessageSink.h"

// An information system file read by the same parser as the rule learner
// uses (every check, line number and include line alike), with its
// descriptors and examples filled. The parser's messages do not reach
// standard output: a keeping sink holds them, errors and warnings apart, for
// the program to report in its own form.
class LoadedTable {
public:
    LoadedTable() = default;
    LoadedTable(const LoadedTable&) = delete;
    LoadedTable& operator=(const LoadedTable&) = delete;

    // True when the file was read. Either way Messages() holds the parser's
    // messages of this read, kept (the summary and included files as notes);
    // a failed read leaves at least one error, a successful one none. A name
    // that cannot be opened, or names a folder, a pipe or a device, gets one
    // error saying so (with the system's reason) instead.
    bool Read(const std::string& path);

    const MessageSink& Messages() const { return messages; }

    // The files the read opened (the table and those it included), for a
    // program to refuse outputs that would replace one of them.
    const std::vector<InputFile>& InputFiles() const { return parser->InputFiles(); }

    int AttributeCount() const { return parser->attributeCount; }
    int ExampleCount() const { return parser->exampleCount; }
    const AttributeInfo* Infos() const { return parser->infos; }
    const TExample* Examples() const { return parser->examples; }
    // The first attribute with this name, or -1.
    int FindAttribute(const std::string& name) const;
    // The attributes the file declares decision, in declaration order.
    std::vector<int> DecisionAttributes() const;

private:
    MessageSink messages = MessageSink::Keeping();  // declared first: the parser writes to it to the end
    std::unique_ptr<RGenericParser<TExample>> parser;
};

#endif
