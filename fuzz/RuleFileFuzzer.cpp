// Fuzz target: the rule file reader on any bytes. The input is read as a rule
// file from memory; when it reads, its rules classify every example of a
// small fixed table whose attributes are named like the ones rule files of
// the fixtures use (a, b, c, d), so that the index by condition, the count of
// conditions the table cannot hold and the voting, by either scheme, run on
// whatever rules the reader accepts. A file the reader refuses must get
// exactly one error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classify/Classifier.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "programs/RuleFileReader.h"

namespace {

struct FixedTable {
    AttributeInfo infos[4];
    TExample examples[3];

    FixedTable() {
        const char* const names[] = {"a", "b", "c", "d"};
        for (int k = 0; k < 4; ++k) {
            infos[k].SetName(names[k]);
            infos[k].SetIndex(k);
        }
        infos[0].SetKind(Integer);
        infos[1].SetKind(Enlisted);
        infos[1].SetValues(RXStringVector{"x", "y", "(z)"});
        infos[2].SetKind(Continuous);
        infos[3].SetKind(Enlisted);
        infos[3].SetValues(RXStringVector{"yes", "no"});
        infos[3].SetDecision(1);
        const double rows[3][4] = {{1, 0, 2.5, 0}, {2, 2, MissingValue, 1}, {MissingValue, 1, -0.001, MissingValue}};
        for (int j = 0; j < 3; ++j) {
            examples[j].Init(4);
            for (int k = 0; k < 4; ++k) examples[j].SetValue(k, rows[j][k]);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixedTable table;
    const std::string text(reinterpret_cast<const char*>(data), size);
    RuleFileContents contents;
    MessageSink messages = MessageSink::Keeping();
    if (!RuleFileReader().ReadText("rules.isf", text, contents, messages)) {
        if (messages.Errors().size() != 1) std::abort();  // every failure says why, once
        return 0;
    }
    for (VoteScheme vote : {VoteScheme::Conditions, VoteScheme::Counts}) {
        Classifier classifier(contents, vote);
        if (!classifier.Bind(table.infos, 4, table.examples, 3, messages)) return 0;
        classifier.Unmatchable();
        for (const TExample& example : table.examples) classifier.Classify(example);
    }
    return 0;
}
