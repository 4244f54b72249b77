#ifndef LEM_PROGRAMS_RULEFILEREADER_H
#define LEM_PROGRAMS_RULEFILEREADER_H

#include <string>
#include <unordered_map>
#include <vector>

#include "util/MessageSink.h"

// One condition "(attribute = value)" of a rule, as the rule file writes it.
struct RuleCondition {
    std::string attribute;
    std::string value;
};

// One rule of a rule file: its conditions, the concepts of its decision part,
// its statistics [n, m, p%, q%] and its count of matching examples per
// concept, in the order of the header's classes.
struct ReadRule {
    unsigned number = 0;
    int line = 0;              // the line of the rule in its file
    bool approximate = false;  // after the approximate-rules marker
    std::vector<RuleCondition> conditions;
    std::vector<int> decisions;   // concept positions in the classes list
    long matching = 0;            // n
    long inReference = 0;         // m
    double referencePercent = 0;  // p
    double matchingPercent = 0;   // q
    std::vector<long> counts;     // one per concept
};

// What a rule file holds: the header fields and the rules in file order.
struct RuleFileContents {
    std::string title;  // the first header line, after "!\t"
    std::string inputName;
    long objects = 0;
    long attributes = 0;
    std::string decision;
    std::vector<std::string> classes;  // concept order
    std::vector<std::string> notes;    // the further header lines (date, method, ...), after "!\t"
    bool hasApproximateMarker = false;
    std::vector<ReadRule> rules;
};

// Reads a rule file as the rule learner writes it: the header lines (title,
// input name, objects, attributes, decision, classes, then any further "!"
// lines up to the line holding "!" alone), two lines per rule, the optional
// "! Approximate rules" line and "**END". Names and values hold no blanks, so
// " & ", " => ", " OR " and " = " split a rule line; a value may hold
// parentheses. The example-set lines are checked for form only. A file that
// ends before "**END" is malformed.
class RuleFileReader {
public:
    // False when the file cannot be opened or is malformed, after one error
    // to messages: "FILE:LINE: what was expected" (or why the file could not
    // be read). A warning "FILE:LINE: ..." goes there for each interval
    // bound too small or too large for a number (1e-400, 1e400). The texts it quotes from the file are shown as
    // messages quotes them (a keeping sink shows a NUL byte as \0).
    bool Read(const std::string& path, RuleFileContents& contents, MessageSink& messages);
    // The same on text already in memory; name stands for the file in messages.
    bool ReadText(const std::string& name, const std::string& text, RuleFileContents& contents, MessageSink& messages);

private:
    bool Fail(int line, const std::string& expected);
    // A warning for each bound of an interval value beyond the range of a
    // double: it would be read as 0 or name no interval.
    void WarnOfBounds(const RuleCondition& condition);
    bool ReadHeader(RuleFileContents& contents);
    bool ReadRuleLine(const std::string& line, RuleFileContents& contents, ReadRule& rule);
    bool ReadSetLine(const std::string& line, std::size_t conceptCount);
    bool NextLine(std::string& line);

    std::string name;
    const std::string* text = nullptr;
    std::size_t position = 0;
    int lineNumber = 0;
    MessageSink* messages = nullptr;                      // the sink of the read under way
    std::unordered_map<std::string, int> classPositions;  // each name of the classes line, its first position
};

#endif
