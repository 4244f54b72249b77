/*
 * Parses a rule file's text line by line into RuleFileContents and stops at the first malformed
 * line with one error naming the file, the line and what was expected. ReadText sets the state all
 * private steps share (sink, name, text pointer, position, line counter), then ReadHeader fills
 * the header fields and classPositions. Each rule then takes two lines: ReadRuleLine maps decision
 * values through classPositions and warns of interval bounds beyond a double, and ReadSetLine
 * checks form only. NextLine alone advances position and lineNumber, so every reported line number
 * follows from it.
 */
#include "programs/RuleFileReader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/TextFile.h"

namespace {

const char* const ByteOrderMark = "\xEF\xBB\xBF";

bool StartsWith(const std::string& text, std::size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// Reads an unsigned decimal number at text[at]; at moves past it.
bool ReadCount(const std::string& text, std::size_t& at, long& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // A digit arriving when value already exceeds 10^12 fails the read, so value stays below
        // about 10^13 and an absurdly long count is rejected instead of overflowing.
        if (value > 1000000000000L) return false;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    // False when no digit is at at, so "rule . " fails here.
    return at > start;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a percentage "d.dd%" at text[at] (digits, and at most one point
// followed by digits); at moves past the '%'.
bool ReadPercent(const std::string& text, std::size_t& at, double& value) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    // "50.00%" reads "50", the point, "00" and the '%', giving 50. ".5%" fails here for lack of a
    // leading digit, and "50.%" fails below for lack of digits after the point.
    if (at == start) return false;
    if (at < text.size() && text[at] == '.') {
        const std::size_t point = ++at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at == point) return false;
    }
    // "1.2.3%" fails here: after "1.2" comes a second '.' where the '%' must be.
    if (at >= text.size() || text[at] != '%') return false;
    // Only the checked digits and point reach strtod, so the '%' never takes part in the number.
    value = std::strtod(text.substr(start, at - start).c_str(), nullptr);
    ++at;
    return true;
}

bool Expect(const std::string& text, std::size_t& at, const char* literal) {
    if (!StartsWith(text, at, literal)) return false;
    at += std::strlen(literal);
    return true;
}

// Splits text at every occurrence of separator.
std::vector<std::string> Split(const std::string& text, const char* separator) {
    std::vector<std::string> parts;
    const std::size_t length = std::strlen(separator);
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos) break;
        parts.push_back(text.substr(start, found - start));
        start = found + length;
    }
    // The text after the last separator is always pushed, so "" yields one empty part and a
    // trailing separator yields an empty last part; callers test for empty text first.
    parts.push_back(text.substr(start));
    return parts;
}

// "(name = value)": name without blanks, value the rest up to the last ')'.
bool SplitPair(const std::string& text, std::string& name, std::string& value) {
    // "(a = -10.000))" (size 14): the first " = " is at 2, name is "a", and value is the 8
    // characters from 5, "-10.000)", with only the final ')' dropped. equals < 2 rejects an empty
    // name.
    if (text.size() < 5 || text.front() != '(' || text.back() != ')') return false;
    const std::size_t equals = text.find(" = ");
    if (equals == std::string::npos || equals < 2) return false;
    name = text.substr(1, equals - 1);
    value = text.substr(equals + 3, text.size() - equals - 4);
    // A value holding " = " or any blank fails here, since the split takes the first " = ".
    return name.find(' ') == std::string::npos && value.find(' ') == std::string::npos;
}

// Whether text, a whole decimal number, lies beyond the range of a double:
// too large (it reads as infinity) or too small (digits not all 0 that read
// as 0). Any other text is not.
const char* OutOfRange(const std::string& text) {
    // The character filter turns away words such as "high", "1e999x", "inf" or "nan" before strtod
    // could take them.
    if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos) return nullptr;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text that strtod stops short of, such as "1.2.3", counts as no number.
    if (end != text.c_str() + text.size()) return nullptr;
    if (std::isinf(value)) return "too large for a number";
    // Only the mantissa decides whether 0 is true: "0.0e-999" has no non-zero digit and stays
    // quiet, while "1e-400" has "1" and warns. A subnormal such as "5e-324" does not read as 0 and
    // passes.
    const std::string mantissa = text.substr(0, text.find_first_of("eE"));
    if (value == 0 && mantissa.find_first_of("123456789") != std::string::npos)
        return "too small for a number and reads as 0";
    return nullptr;
}

}  // namespace

void RuleFileReader::WarnOfBounds(const RuleCondition& condition) {
    // Only values holding ".." are intervals; the bounds are the texts on either side of the first
    // "..", and an empty one ("1e400..") fails OutOfRange's test and is passed over.
    const std::size_t dots = condition.value.find("..");
    if (dots == std::string::npos) return;
    for (const std::string& bound : {condition.value.substr(0, dots), condition.value.substr(dots + 2)})
        if (const char* what = OutOfRange(bound))
            messages->Add(MessageKind::Warning, name + ":" + std::to_string(lineNumber) + ": the interval bound " +
                                                    bound + " of (" + messages->Quoted(condition.attribute) + " = " +
                                                    messages->Quoted(condition.value) + ") is " + what);
}

// Returning false lets every step write "return Fail(...)" and pass the failure up at once.
bool RuleFileReader::Fail(int line, const std::string& expected) {
    messages->Add(MessageKind::Error, name + ":" + std::to_string(line) + ": " + expected);
    return false;
}

bool RuleFileReader::NextLine(std::string& line) {
    // A final line without '\n' is still returned, and text ending in '\n' yields no extra empty
    // line, because position then equals the size.
    if (position >= text->size()) return false;
    std::size_t end = text->find('\n', position);
    if (end == std::string::npos) end = text->size();
    line.assign(*text, position, end - position);
    // Dropping a trailing '\r' makes CRLF files read like LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    position = end + 1;
    ++lineNumber;
    return true;
}

bool RuleFileReader::Read(const std::string& path, RuleFileContents& contents, MessageSink& sink) {
    std::string data;
    bool opened = false;
    if (!ReadWholeFile(path.c_str(), data, opened)) {
        sink.Add(MessageKind::Error,
                 opened ? path + ": cannot read rule file" : path + ": cannot open rule file: " + std::strerror(errno));
        return false;
    }
    return ReadText(path, data, contents, sink);
}

bool RuleFileReader::ReadHeader(RuleFileContents& contents) {
    std::string line;
    // Each text serves as the error for its field, so a failing field names what the line should
    // have been.
    static const char* const fields[] = {"a title line \"!\\t...\"", "the input file line \"!\\tNAME\"",
                                         "\"!\\tobjects = N\"",      "\"!\\tattributes = N\"",
                                         "\"!\\tdecision = NAME\"",  "\"!\\tclasses = {...}\""};
    for (int field = 0; field < 6; ++field) {
        if (!NextLine(line)) return Fail(lineNumber + 1, std::string(fields[field]) + " (the file ends)");
        if (!StartsWith(line, 0, "!\t")) return Fail(lineNumber, fields[field]);
        std::size_t at = 2;
        long number = 0;
        switch (field) {
        case 0:
            contents.title = line.substr(2);
            break;
        case 1:
            contents.inputName = line.substr(2);
            break;
        case 2:
        case 3:
            // at must reach the end of the line, so "objects = five" or "objects = 5 x" fails.
            if (!Expect(line, at, field == 2 ? "objects = " : "attributes = ") || !ReadCount(line, at, number) ||
                at != line.size())
                return Fail(lineNumber, fields[field]);
            (field == 2 ? contents.objects : contents.attributes) = number;
            break;
        case 4:
            // The decision name must be non-empty and blank-free, as rule lines are split on
            // blanks.
            if (!Expect(line, at, "decision = ") || at == line.size() || line.find(' ', at) != std::string::npos)
                return Fail(lineNumber, fields[field]);
            contents.decision = line.substr(at);
            break;
        case 5: {
            // line.back() is safe here: the line starts with "!\t", so it is never empty.
            if (!Expect(line, at, "classes = {") || line.back() != '}') return Fail(lineNumber, fields[field]);
            const std::string list = line.substr(at, line.size() - at - 1);
            contents.classes.clear();
            // "{}" leaves no classes; "yes, no" gives {"yes", "no"}.
            if (!list.empty()) contents.classes = Split(list, ", ");
            classPositions.clear();
            for (std::size_t c = 0; c < contents.classes.size(); ++c) {
                const std::string& value = contents.classes[c];
                if (value.find(' ') != std::string::npos || value.find(',') != std::string::npos)
                    return Fail(lineNumber, fields[field]);
                // emplace keeps an existing key, so a name listed twice maps to its first
                // position.
                classPositions.emplace(value, static_cast<int>(c));  // the first of equal names
            }
            break;
        }
        default:
            break;
        }
    }
    // The rest of the header (date, method, parameters, time) up to "!" alone.
    for (;;) {
        if (!NextLine(line)) return Fail(lineNumber + 1, "the end of the header, a line holding \"!\" (the file ends)");
        if (line == "!") return true;
        if (!StartsWith(line, 0, "!\t")) return Fail(lineNumber, "a header line \"!\\t...\" or \"!\" alone");
        contents.notes.push_back(line.substr(2));
    }
}

bool RuleFileReader::ReadRuleLine(const std::string& line, RuleFileContents& contents, ReadRule& rule) {
    std::size_t at = 0;
    long number = 0;
    // Rules must be numbered 1, 2, 3, ... in file order: the expected number is one past the rules
    // read so far.
    const unsigned expectedNumber = static_cast<unsigned>(contents.rules.size() + 1);
    if (!Expect(line, at, "rule ") || !ReadCount(line, at, number) || !Expect(line, at, ". "))
        return Fail(lineNumber, "\"rule N. \" at the start of a rule line");
    if (number != static_cast<long>(expectedNumber))
        return Fail(lineNumber, "rule number " + std::to_string(expectedNumber));
    rule.number = expectedNumber;
    const std::size_t arrow = line.find(" => ", at);
    if (arrow == std::string::npos) return Fail(lineNumber, "\" => \" after the conditions");
    // A rule for a goal of every example has no condition: "rule 1.  => ...".
    const std::string conditionPart = line.substr(at, arrow - at);
    // A missing " & " leaves one part such as "(b = 1) (a = 2)", which SplitPair rejects because
    // its value would hold blanks.
    for (const std::string& part : conditionPart.empty() ? std::vector<std::string>() : Split(conditionPart, " & ")) {
        RuleCondition condition;
        if (!SplitPair(part, condition.attribute, condition.value))
            return Fail(lineNumber, "a condition \"(attribute = value)\", found \"" + messages->Quoted(part) + "\"");
        WarnOfBounds(condition);
        rule.conditions.push_back(condition);
    }
    // Moves past " => " (4 characters); 494 likewise moves past "; [" (3 characters).
    at = arrow + 4;
    const std::size_t semicolon = line.find("; [", at);
    if (semicolon == std::string::npos) return Fail(lineNumber, "\"; [\" after the decision part");
    // A boundary class that meets no concept (its examples' decision is a
    // value no concept has) leaves the decision part empty.
    const std::string decisionPart = line.substr(at, semicolon - at);
    for (const std::string& part : decisionPart.empty() ? std::vector<std::string>() : Split(decisionPart, " OR ")) {
        std::string attribute, value;
        // Every decision part must name the header's decision attribute.
        if (!SplitPair(part, attribute, value) || attribute != contents.decision)
            return Fail(lineNumber, "a decision \"(" + messages->Quoted(contents.decision) + " = value)\", found \"" +
                                        messages->Quoted(part) + "\"");
        const auto position = classPositions.find(value);
        if (position == classPositions.end())
            return Fail(lineNumber,
                        "a decision value listed in the classes, found \"" + messages->Quoted(value) + "\"");
        // Decisions are kept as positions in the classes list, not as names.
        rule.decisions.push_back(position->second);
    }
    at = semicolon + 3;
    // "[1, 1, 50.00%, 100.00%][0, 1]" gives matching 1, inReference 1, referencePercent 50 and
    // matchingPercent 100, and leaves at on the "0" of the counts.
    if (!ReadCount(line, at, rule.matching) || !Expect(line, at, ", ") || !ReadCount(line, at, rule.inReference) ||
        !Expect(line, at, ", ") || !ReadPercent(line, at, rule.referencePercent) || !Expect(line, at, ", ") ||
        !ReadPercent(line, at, rule.matchingPercent) || !Expect(line, at, "]["))
        return Fail(lineNumber, "the statistics \"[n, m, p%, q%]\"");
    // Exactly one count per class: too few fail inside the loop, too many fail at the closing ']'
    // check below.
    for (std::size_t c = 0; c < contents.classes.size(); ++c) {
        long count = 0;
        if ((c > 0 && !Expect(line, at, ", ")) || !ReadCount(line, at, count))
            return Fail(lineNumber, std::to_string(contents.classes.size()) + " concept counts \"[c1, ..., ck]\"");
        rule.counts.push_back(count);
    }
    if (!Expect(line, at, "]") || at != line.size())
        return Fail(lineNumber,
                    std::to_string(contents.classes.size()) + " concept counts \"[c1, ..., ck]\" ending the line");
    return true;
}

bool RuleFileReader::ReadSetLine(const std::string& line, std::size_t conceptCount) {
    const std::string expected = "the example sets of the rule \"[{...}, ...]\", one per concept";
    std::size_t at = 0;
    if (!Expect(line, at, "[")) return Fail(lineNumber, expected);
    // Each concept's set is "{}" or numbers split by ", "; the members are checked but not kept.
    for (std::size_t c = 0; c < conceptCount; ++c) {
        if ((c > 0 && !Expect(line, at, ", ")) || !Expect(line, at, "{")) return Fail(lineNumber, expected);
        long member = 0;
        // For "{3]": the 3 is read, then neither '}' nor ", " follows, so the line fails.
        for (bool first = true; !Expect(line, at, "}"); first = false)
            if ((!first && !Expect(line, at, ", ")) || !ReadCount(line, at, member)) return Fail(lineNumber, expected);
    }
    if (!Expect(line, at, "]") || at != line.size()) return Fail(lineNumber, expected);
    return true;
}

bool RuleFileReader::ReadText(const std::string& fileName, const std::string& data, RuleFileContents& contents,
                              MessageSink& sink) {
    messages = &sink;
    name = fileName;
    // Only the address of the caller's text is kept, and it is used only during this call.
    text = &data;
    // A file saved with a UTF-8 byte order mark reads as without it; the
    // mark is no line.
    position = StartsWith(data, 0, ByteOrderMark) ? std::strlen(ByteOrderMark) : 0;
    lineNumber = 0;
    // Resetting contents and the counters lets one reader run several reads; a failed read leaves
    // contents partly filled.
    contents = RuleFileContents();
    if (!ReadHeader(contents)) return false;
    std::string line;
    for (;;) {
        if (!NextLine(line))
            return Fail(lineNumber + 1, "a rule, \"! Approximate rules\" or \"**END\" (the file ends)");
        if (line == "**END") break;
        // The marker may appear once; every rule after it is marked approximate.
        if (line == "! Approximate rules") {
            if (contents.hasApproximateMarker) return Fail(lineNumber, "a rule or \"**END\" (a second marker)");
            contents.hasApproximateMarker = true;
            continue;
        }
        if (!StartsWith(line, 0, "rule ")) return Fail(lineNumber, "a rule, \"! Approximate rules\" or \"**END\"");
        ReadRule rule;
        rule.line = lineNumber;
        rule.approximate = contents.hasApproximateMarker;
        if (!ReadRuleLine(line, contents, rule)) return false;
        if (!NextLine(line)) return Fail(lineNumber + 1, "the example sets of the rule (the file ends)");
        if (!ReadSetLine(line, contents.classes.size())) return false;
        contents.rules.push_back(std::move(rule));
    }
    // After "**END" only empty lines are allowed.
    while (NextLine(line))
        if (!line.empty()) return Fail(lineNumber, "nothing after \"**END\"");
    return true;
}
