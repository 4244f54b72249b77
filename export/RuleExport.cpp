/*
 * Turns the rules read from a rule file into CSV or JSON text. RulesCsv first scans every rule for
 * the largest number of conditions, which fixes the header's condition columns. It then writes one
 * row per rule, padding shorter rules with empty fields. RulesJson builds an ordered document, so
 * keys come out in the order they are set. Both map decision indexes to names through the classes
 * list, and both split interval values with ReadIntervalName.
 */
#include "export/RuleExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "isf/IntervalName.h"
#include "util/CsvField.h"

namespace {

using Json = nlohmann::ordered_json;

const char* KindName(const ReadRule& rule) {
    return rule.approximate ? "approximate" : "exact";
}

// The shortest text that reads back to value; "inf" and "-inf" for the
// infinities.
std::string NumberText(double value) {
    // Infinities are handled first, so an open interval end reads "-inf" or "inf". to_chars
    // without a precision gives the shortest text that reads back, so 2.5 stays "2.5" and 100.0
    // becomes "100".
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string ConditionText(const RuleCondition& condition) {
    return "(" + condition.attribute + " = " + condition.value + ")";
}

// JSON has no infinity, so an open end of an interval becomes null.
Json Bound(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

}  // namespace

std::string RulesCsv(const RuleFileContents& rules) {
    // widest fixes how many attribute/value/lower/upper groups the header has; when no rule has
    // conditions it stays 0, and there are no condition columns.
    std::size_t widest = 0;
    for (const ReadRule& rule : rules.rules) widest = std::max(widest, rule.conditions.size());
    std::string text = "number,kind,conditions,decisions,n,m,p,q";
    // Class names go through CsvField because they may hold quotes or commas; the fixed header
    // names need no quoting.
    for (const std::string& name : rules.classes) text += "," + CsvField("count:" + name);
    for (std::size_t c = 1; c <= widest; ++c) {
        const std::string suffix = "_" + std::to_string(c);
        text += ",attribute" + suffix + ",value" + suffix + ",lower" + suffix + ",upper" + suffix;
    }
    text += "\n";
    for (const ReadRule& rule : rules.rules) {
        std::string conditions, decisions;
        for (const RuleCondition& condition : rule.conditions)
            conditions += (conditions.empty() ? "" : " & ") + ConditionText(condition);
        // d indexes rules.classes; the decisions are joined with " OR ", just as the conditions
        // are joined with " & ".
        for (int d : rule.decisions)
            decisions += (decisions.empty() ? "" : " OR ") + rules.classes[static_cast<std::size_t>(d)];
        text += std::to_string(rule.number) + "," + KindName(rule) + "," + CsvField(conditions) + "," +
                CsvField(decisions) + "," + std::to_string(rule.matching) + "," + std::to_string(rule.inReference) +
                "," + NumberText(rule.referencePercent) + "," + NumberText(rule.matchingPercent);
        // The counts come in the classes' order, under the count: columns.
        for (long count : rule.counts) text += "," + std::to_string(count);
        for (std::size_t c = 0; c < widest; ++c) {
            // A rule with fewer conditions than widest gets four empty fields for each missing
            // group, so every row keeps the header's column count; a rule with none, in a file
            // where widest is 2, ends in eight commas.
            if (c >= rule.conditions.size()) {
                text += ",,,,";
                continue;
            }
            const RuleCondition& condition = rule.conditions[c];
            // The trailing comma opens the lower field; the branch below fills lower and upper, or
            // leaves both empty with one more comma.
            text += "," + CsvField(condition.attribute) + "," + CsvField(condition.value) + ",";
            double low, high;
            if (ReadIntervalName(condition.value, low, high)) text += NumberText(low) + "," + NumberText(high);
            else text += ",";
        }
        text += "\n";
    }
    return text;
}

std::string RulesJson(const RuleFileContents& rules, bool& replacedBytes) {
    // ordered_json keeps keys in insertion order, so the header fields come before "rules".
    Json document;
    document["title"] = rules.title;
    document["input"] = rules.inputName;
    document["objects"] = rules.objects;
    document["attributes"] = rules.attributes;
    document["decision"] = rules.decision;
    document["classes"] = rules.classes;
    document["notes"] = rules.notes;
    document["approximate_section"] = rules.hasApproximateMarker;
    Json& list = document["rules"] = Json::array();
    for (const ReadRule& rule : rules.rules) {
        Json item;
        item["number"] = rule.number;
        item["kind"] = KindName(rule);
        Json& conditions = item["conditions"] = Json::array();
        for (const RuleCondition& condition : rule.conditions) {
            Json entry;
            entry["attribute"] = condition.attribute;
            entry["value"] = condition.value;
            double low, high;
            if (ReadIntervalName(condition.value, low, high)) {
                entry["lower"] = Bound(low);
                entry["upper"] = Bound(high);
            }
            conditions.push_back(std::move(entry));
        }
        Json& decisions = item["decisions"] = Json::array();
        for (int d : rule.decisions) decisions.push_back(rules.classes[static_cast<std::size_t>(d)]);
        item["n"] = rule.matching;
        item["m"] = rule.inReference;
        item["p"] = rule.referencePercent;
        item["q"] = rule.matchingPercent;
        item["counts"] = rule.counts;
        list.push_back(std::move(item));
    }
    replacedBytes = false;
    // Under the default strict handler, dump throws type_error on a string that is not valid
    // UTF-8. The whole document is then dumped again with replace, which writes U+FFFD in place of
    // each invalid byte, and replacedBytes tells the caller.
    try {
        return document.dump(2) + "\n";
    } catch (const Json::type_error&) {
        // Text that is no UTF-8.
        replacedBytes = true;
        return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    }
}
