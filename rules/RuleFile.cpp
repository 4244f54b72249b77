/*
 * Writes a rule file: "!" comment lines describing the current data set and run, then the rule
 * sets of the exact goals and, when there are any, of the approximate goals, and a closing
 * "**END". One counter numbers the rules across both groups, and each rule set is released as soon
 * as it is printed. Success is read from the stream's error indicator, which stays set after any
 * failed write, so one check at the end covers every line before it.
 */
#include "rules/RuleFile.h"

#include <ctime>

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"

bool PrintRuleFileHeader(std::FILE* stream, const FileName& inputName, const AttributeInfo* decision, int decisionIndex,
                         float elapsedSeconds, NumericConditions numeric) {
    // The example and attribute counts and the concept values come from CurrentDataSet, not from
    // the caller's arguments.
    const CurrentDataSetValues& data = CurrentDataSet();
    std::fprintf(stream, "!\tLEM Single Local Covering\n");
    std::fprintf(stream, "!\t%s\n", inputName.c_str());
    std::fprintf(stream, "!\tobjects = %d\n", data.exampleCount);
    std::fprintf(stream, "!\tattributes = %d\n", data.attributeCount);
    std::fprintf(stream, "!\tdecision = %s\n", decision ? decision->GetName() : "");
    // The index says the same as the descriptor; a caller without one gives -1.
    if (decisionIndex < 0) decision = nullptr;
    std::fprintf(stream, "!\tclasses = {");
    // A null conceptValues ends the loop at once and gives "classes = {}"; without a decision each
    // class prints as empty text between the commas.
    for (int j = 0; j < data.conceptCount && data.conceptValues; ++j) {
        const RXString text = decision ? decision->ValueText(data.conceptValues[j]) : RXString();
        std::fprintf(stream, j == 0 ? "%s" : ", %s", text.c_str());
    }
    std::fprintf(stream, "}\n");

    const std::time_t now = std::time(nullptr);
    // ctime_r: rule files of several passes may be written at once.
    char dateText[64];
    const char* date = ctime_r(&now, dateText);
    // ctime_r's text already ends in a newline; when it fails, a bare newline still ends the line.
    std::fprintf(stream, "!\t%s", date ? date : "\n");
    std::fprintf(stream, "!\tLEM2 Single Local Covering\n");
    std::fprintf(stream,
                 numeric == NumericConditions::Intervals ? "!\tnumeric: intervals\n" : "!\tDefault parameters\n");
    std::fprintf(stream, "!\t%g s\n!\n", static_cast<double>(elapsedSeconds));
    return !std::ferror(stream);
}

namespace {

// Prints the rule sets of goals in order, each against its goal's reference
// set and concepts, and frees them.
void PrintGoalRules(std::FILE* stream, unsigned& counter, const TNRSDataSystem& data, const std::vector<Goal>& goals,
                    std::vector<std::unique_ptr<RuleSet>>& sets) {
    // Goes as far as the shorter of goals and sets; a null rule set is skipped.
    for (std::size_t g = 0; g < goals.size() && g < sets.size(); ++g) {
        if (!sets[g]) continue;
        const ObjectSet concepts = goals[g].Concepts();
        const ObjectSet x = goals[g].Reference();
        sets[g]->PrintRules(stream, counter, data.GetDescriptors(), data.GetDecisionAttribute(), x,
                            data.GetConceptValues(), concepts, data.GetExamples());
        // Once freed the set is null, so a later call over the same rules prints nothing for it.
        sets[g].reset();
    }
}

}  // namespace

bool WriteRuleFile(std::FILE* stream, const FileName& inputName, const TNRSDataSystem& data, const GoalList& goals,
                   PassRules& rules, float elapsedSeconds, unsigned& rulesWritten, NumericConditions numeric) {
    const int decisionIndex = data.GetDecisionAttribute();
    const AttributeInfo* decision = decisionIndex >= 0 ? &data.GetDescriptors()[decisionIndex] : nullptr;
    // The header's result is not kept: its failed writes leave the error indicator set, and the
    // final ferror reports them.
    PrintRuleFileHeader(stream, inputName, decision, decisionIndex, elapsedSeconds, numeric);
    // counter holds the next rule's number and is shared by both groups, so the approximate rules
    // continue the numbering of the exact ones.
    unsigned counter = 1;
    PrintGoalRules(stream, counter, data, goals.exact, rules.exact);
    if (goals.approximatePart) {
        std::fprintf(stream, "! Approximate rules\n");
        PrintGoalRules(stream, counter, data, goals.approximate, rules.approximate);
    }
    std::fprintf(stream, "**END\n");
    // The next number less one is the number of rules written, for example 4 after rules 1 to 3.
    rulesWritten = counter - 1;
    return !std::ferror(stream);
}
