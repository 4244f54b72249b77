/*
 * Learns, matches and applies the fills that replace missing values. Learn computes each filled
 * attribute's table-wide fill with FillOf over all rows and its text with FillText. Match instead
 * takes fills read from a file, pairs them with attributes by name, reads each text as a value of
 * its attribute and rebuilds the text with FillText. Both routes leave index, value and text set,
 * in declaration order. Apply needs those indexes and values: it counts each attribute's "?" and,
 * for Concept, groups the rows by decision value and fills from FillOf over each group, falling
 * back to the table-wide value.
 */
#include "fills/TableFills.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "fills/ExactMean.h"
#include "isf/TableWriter.h"
#include "programs/ProgramMessages.h"
#include "util/TextFile.h"

namespace {

// Indexed by FillMethod's underlying value, so the order must follow the enum: Mode 0, Concept 1.
const char* const MethodNames[] = {"mode", "concept"};

// Used as a hash key, so two values share a key only when their bits are equal.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The fill of attribute k over the given rows: the mean of a numeric
// attribute's values, else the value met most often, a tie to the smaller
// value (for a list, the name declared first), so that the fill depends on
// the values alone and not on the order of the rows; MissingValue when the
// rows hold no value but "?".
double FillOf(const StoredTable& table, int k, const std::vector<int>& rows) {
    const AttributeKindInfo& kind = KindInfo(table.attributes[k].GetKind());
    if (kind.numeric) {
        ExactMean mean;
        for (int r : rows)
            if (const double value = table.Value(r, k); !IsMissing(value)) mean.Add(value);
        // The rows hold no value but "?", so there is no fill.
        if (mean.Count() == 0) return MissingValue;
        // Attributes written as whole numbers take RoundedMean: values 1 and 2 give 1.5, which
        // becomes 2.
        return kind.writing == ValueWriting::WholeNumber ? mean.RoundedMean() : mean.Mean();
    }
    // values and counts grow together in first-met order, and slot gives a value's place in both.
    std::unordered_map<std::uint64_t, std::size_t> slot;  // value bits -> place in values
    std::vector<double> values;
    std::vector<int> counts;
    for (int r : rows) {
        const double value = table.Value(r, k);
        if (IsMissing(value)) continue;
        // emplace leaves an existing entry alone and reports this with found.second false. A new
        // value gets the next place and a count of 0 before the increment below.
        const auto found = slot.emplace(BitsOf(value), values.size());
        if (found.second) {
            values.push_back(value);
            counts.push_back(0);
        }
        ++counts[found.first->second];
    }
    std::size_t best = 0;
    // The highest count wins; on equal counts, the smaller stored value wins, which for a list is
    // the earlier code. With a: [x, y, z] and rows y, x, x, y, both have 2, so x wins.
    for (std::size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best] || (counts[i] == counts[best] && values[i] < values[best])) best = i;
    // The empty check comes first, so values[best] is read only when there is a value.
    return values.empty() ? MissingValue : values[best];
}

// The text a table row gives value of attribute k.
RXString FillText(const StoredTable& table, int k, double value) {
    RXString text;
    // When RowText fails, the attribute's own ValueText gives the text instead.
    if (!TableWriter(table.attributes.data(), table.AttributeCount()).RowText(k, value, text))
        text = table.attributes[k].ValueText(value);
    return text;
}

// Reads text as a row of attribute info would; false when no row could
// hold it.
bool ReadFillText(const AttributeInfo& info, const RXString& text, double& value) {
    // "?" means no fill for every kind, so it is handled before the kind is looked at.
    if (text == "?") {
        value = MissingValue;
        return true;
    }
    const AttributeKindInfo& kind = KindInfo(info.GetKind());
    // List values are stored as codes: the position of the first declared name equal to text.
    if (kind.reading == ValueReading::ListName) {
        for (int code = 0; code < info.ValueCount(); ++code) {
            if (info.ValueName(code) == text) {
                value = code;
                return true;
            }
        }
        return false;
    }
    // ReadNumberValue decides which texts a numeric kind accepts; in the tests "1e999" fails for a
    // continuous attribute and "one" for an integer one.
    return ReadNumberValue(kind.reading, text, value);
}

std::vector<int> AllRows(const StoredTable& table) {
    std::vector<int> rows(static_cast<std::size_t>(table.RowCount()));
    for (int r = 0; r < table.RowCount(); ++r) rows[static_cast<std::size_t>(r)] = r;
    return rows;
}

}  // namespace

const char* FillMethodName(FillMethod method) {
    // No range check: method must be one of the two enumerators.
    return MethodNames[static_cast<int>(method)];
}

bool ParseFillMethod(const char* name, FillMethod& method) {
    // 2 is the number of entries in MethodNames.
    for (int m = 0; m < 2; ++m) {
        if (std::strcmp(name, MethodNames[m]) == 0) {
            method = static_cast<FillMethod>(m);
            return true;
        }
    }
    return false;
}

bool TableFills::IsFilled(const AttributeInfo& info, int decision) {
    // Only attributes that give conditions are filled, and the one at index decision is left out
    // even if it gives conditions.
    return GivesConditions(info) && info.GetIndex() != decision;
}

std::vector<AttributeFill> TableFills::Learn(const StoredTable& table, int decision) {
    // Every row counts, so Learn's fills are table-wide; Apply's Concept fills use the rows of one
    // class.
    const std::vector<int> rows = AllRows(table);
    std::vector<AttributeFill> fills;
    for (int k = 0; k < table.AttributeCount(); ++k) {
        if (!IsFilled(table.attributes[k], decision)) continue;
        AttributeFill fill;
        fill.attribute = table.attributes[k].GetName();
        fill.index = k;
        fill.value = FillOf(table, k, rows);
        fill.text = FillText(table, k, fill.value);
        fills.push_back(std::move(fill));
    }
    return fills;
}

bool TableFills::Match(const StoredTable& table, std::vector<AttributeFill>& fills, int decision,
                       const std::string& name, MessageSink& messages) {
    const std::string lead = name + ": ";
    const auto shown = [&](const std::string& text) { return "'" + messages.Quoted(text) + "'"; };
    std::unordered_map<std::string, std::size_t> byName;
    // If fills repeats a name, emplace keeps the first index.
    for (std::size_t i = 0; i < fills.size(); ++i) byName.emplace(fills[i].attribute, i);
    std::vector<bool> used(fills.size(), false);
    std::vector<AttributeFill> matched;
    for (int k = 0; k < table.AttributeCount(); ++k) {
        const AttributeInfo& info = table.attributes[k];
        if (!IsFilled(info, decision)) continue;
        const auto found = byName.find(info.GetName());
        if (found == byName.end()) return Fail(messages, lead + "no fill for attribute " + shown(info.GetName()));
        // A second table attribute with the same name finds its fill already used, as with a table
        // declaring x twice.
        if (used[found->second])
            return Fail(messages, lead + "two condition attributes are named " + shown(info.GetName()));
        used[found->second] = true;
        // The checks run on a copy, so fills stays unchanged until every check has passed.
        AttributeFill fill = fills[found->second];
        if (!ReadFillText(info, fill.text, fill.value))
            return Fail(messages, lead + "the fill " + shown(fill.text) + " of attribute " + shown(info.GetName()) +
                                      " is no value it can hold");
        // Only real numbers warn. "1e-400" is accepted but reads as 0 and gives a warning;
        // "0e-400" also reads as 0 and stays quiet.
        if (KindInfo(info.GetKind()).reading == ValueReading::RealNumber && UnderflowsToZero(fill.text))
            Warning(messages, name + ":" + std::to_string(fill.line) + ": the fill " + shown(fill.text) +
                                  " of attribute " + shown(info.GetName()) + " is too small for a double: read as 0");
        fill.index = k;
        // The text is rewritten as the table writer gives the value, so "2.50" becomes "2.5".
        fill.text = FillText(table, k, fill.value);
        matched.push_back(std::move(fill));
    }
    // Leftover fills are checked only after every attribute has its fill, so a missing fill is
    // reported before an extra one.
    for (std::size_t i = 0; i < fills.size(); ++i)
        if (!used[i])
            return Fail(messages, lead + "the fills name " + shown(fills[i].attribute) +
                                      ", which is no condition attribute of the table");
    // fills is replaced only here, once every check has passed.
    fills = std::move(matched);
    return true;
}

std::vector<int> TableFills::Apply(StoredTable& table, const std::vector<AttributeFill>& fills, FillMethod method,
                                   int decision) {
    // The rows of each decision value, in row order; -1 for a row whose
    // decision is "?".
    std::vector<std::vector<int>> classRows;
    std::vector<int> classOf;
    // Classes are built only for Concept with a decision. Otherwise classOf stays empty and every
    // "?" gets the table-wide fill.
    if (method == FillMethod::Concept && decision >= 0) {
        std::unordered_map<std::uint64_t, int> classes;
        for (int r = 0; r < table.RowCount(); ++r) {
            const double value = table.Value(r, decision);
            if (IsMissing(value)) {
                classOf.push_back(-1);
                continue;
            }
            // Each distinct decision bit pattern gets the next class number, and classRows gets an
            // empty list for it when it first appears.
            const auto found = classes.emplace(BitsOf(value), static_cast<int>(classRows.size()));
            if (found.second) classRows.emplace_back();
            classRows[static_cast<std::size_t>(found.first->second)].push_back(r);
            classOf.push_back(found.first->second);
        }
    }
    std::vector<int> missing;
    std::vector<double> classFill;
    for (const AttributeFill& fill : fills) {
        const int k = fill.index;
        int count = 0;
        // The bool adds as 0 or 1, counting the "?" in column k.
        for (int r = 0; r < table.RowCount(); ++r) count += IsMissing(table.Value(r, k));
        missing.push_back(count);
        // An unknown fill skips the attribute even under Concept, so its "?" stay even when a
        // class holds values; the count is recorded all the same.
        if (count == 0 || !fill.Known()) continue;
        // The fills of the classes, learned before any "?" is filled.
        classFill.clear();
        // Under Mode classRows is empty, so classFill stays empty.
        for (const std::vector<int>& rows : classRows) classFill.push_back(FillOf(table, k, rows));
        for (int r = 0; r < table.RowCount(); ++r) {
            double& value = table.Value(r, k);
            if (!IsMissing(value)) continue;
            // An empty classOf (Mode, or no decision) gives c = -1, so own is no fill.
            const int c = classOf.empty() ? -1 : classOf[static_cast<std::size_t>(r)];
            const double own = c >= 0 ? classFill[static_cast<std::size_t>(c)] : MissingValue;
            // A class whose rows hold only "?" for k gives MissingValue, so its rows fall back to
            // fill.value; a row of class maybe with no a value gets the table-wide x.
            value = IsMissing(own) ? fill.value : own;
        }
    }
    return missing;
}
