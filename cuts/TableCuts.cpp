/*
 * Connects a stored table to the cut methods. RowClasses numbers the decision values as classes.
 * Learn builds one column for each discretized attribute and passes it to the chosen method, and
 * CanLearn bounds the pair count before discernibility runs. Apply recodes the table. Learn and
 * Apply both select attributes through IsDiscretized with the same decision, so the entries Learn
 * returns are the ones Apply expects.
 */
#include "cuts/TableCuts.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "cuts/BinCuts.h"
#include "cuts/DiscernibilityCuts.h"
#include "cuts/EntropyCuts.h"
#include "cuts/SortedColumn.h"
#include "isf/TExample.h"
#include "programs/ProgramMessages.h"

bool TableCuts::IsDiscretized(const AttributeInfo& info, int decision) {
    return KindInfo(info.GetKind()).numeric && !info.IsDecision() && info.GetIndex() != decision;
}

std::vector<int> TableCuts::RowClasses(const StoredTable& table, int decision, int& classCount) {
    std::vector<int> classes(static_cast<std::size_t>(table.RowCount()), 0);
    classCount = 1;
    if (decision < 0) return classes;
    // Keyed by bit pattern: stored values are compared exactly.
    std::unordered_map<std::uint64_t, int> numbers;
    for (int r = 0; r < table.RowCount(); ++r) {
        const double value = table.Value(r, decision);
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // The map's size is read before the insertion, so a new value takes the next number and a
        // repeated one keeps its old number. Example: decision values no, yes, no give classes 0,
        // 1, 0.
        classes[r] = numbers.emplace(bits, static_cast<int>(numbers.size())).first->second;
    }
    // The map is empty only when the table has no rows; classCount then stays 1, so callers can
    // always size arrays by it.
    classCount = numbers.empty() ? 1 : static_cast<int>(numbers.size());
    return classes;
}

std::vector<AttributeCuts> TableCuts::Learn(const StoredTable& table, CutMethod method, int bins, int decision) {
    int classCount = 1;
    const std::vector<int> classes = RowClasses(table, decision, classCount);
    std::vector<AttributeCuts> result;
    std::vector<std::vector<double>> columns;
    for (int k = 0; k < table.AttributeCount(); ++k) {
        // Skipped attributes get no entry, so result lists only the discretized attributes, in
        // declaration order.
        if (!IsDiscretized(table.attributes[k], decision)) continue;
        AttributeCuts attribute;
        attribute.attribute = table.attributes[k].GetName();
        attribute.method = method;
        if (method == CutMethod::Discernibility) {
            // Discernibility weighs all columns together, so the raw columns are gathered here and
            // this entry's cuts are filled in after the loop.
            columns.push_back(table.Column(k));
        } else {
            // Unsupervised methods get an empty class list, so the column is built without
            // classes.
            const SortedColumn column(table.Column(k), method == CutMethod::Entropy ? classes : std::vector<int>());
            if (method == CutMethod::Entropy)
                attribute.cuts = EntropyCuts(column, classCount);
            else if (method == CutMethod::Frequency)
                attribute.cuts = FrequencyCuts(column, bins);
            else
                attribute.cuts = WidthCuts(column, bins);
        }
        result.push_back(std::move(attribute));
    }
    if (method == CutMethod::Discernibility) {
        // columns and result were filled in step, so index i of the returned lists is matched with
        // result[i].
        std::vector<std::vector<double>> cuts = DiscernibilityCuts(columns, classes);
        for (std::size_t i = 0; i < result.size(); ++i) result[i].cuts = std::move(cuts[i]);
    }
    return result;
}

bool TableCuts::CanLearn(const StoredTable& table, CutMethod method, int decision, MessageSink& messages) {
    if (method != CutMethod::Discernibility) return true;
    int classCount = 0;
    const std::vector<int> classes = RowClasses(table, decision, classCount);
    std::vector<std::uint64_t> sizes(static_cast<std::size_t>(classCount), 0);
    for (int c : classes) ++sizes[c];
    // The pairs of rows with different classes are (n squared minus the sum of squared class
    // sizes) / 2. Example: classes of 3 and 2 rows give (25 - 13) / 2 = 6, which is 3 times 2.
    const std::uint64_t n = classes.size();
    std::uint64_t same = 0;
    for (std::uint64_t size : sizes) same += size * size;
    const std::uint64_t pairs = (n * n - same) / 2;
    if (pairs <= MaxPairs) return true;
    return Fail(messages, "too many pairs of examples of different classes for the discernibility method (" +
                              std::to_string(pairs) + ", at most " + std::to_string(MaxPairs) +
                              "); use another method");
}

bool TableCuts::Apply(StoredTable& table, const std::vector<AttributeCuts>& cuts, int decision, MessageSink& messages) {
    const auto shown = [&](const std::string& text) { return "'" + messages.Quoted(text) + "'"; };
    std::unordered_map<std::string, std::size_t> byName;
    // For a repeated name, emplace keeps the first index. A later entry with that name is never
    // marked used, so the check after the loop rejects it.
    for (std::size_t i = 0; i < cuts.size(); ++i) byName.emplace(cuts[i].attribute, i);
    std::vector<const AttributeCuts*> chosen(table.attributes.size(), nullptr);
    std::vector<bool> used(cuts.size(), false);
    // This loop and the next only fill chosen and used. Every failure returns before the table is
    // touched, so an error leaves it unchanged.
    for (int k = 0; k < table.AttributeCount(); ++k) {
        if (!IsDiscretized(table.attributes[k], decision)) continue;
        const char* name = table.attributes[k].GetName();
        const auto found = byName.find(name);
        if (found == byName.end()) return Fail(messages, "no cuts for attribute " + shown(name));
        // Two table attributes with one name reach the same entry, and the second one finds it
        // already used.
        if (used[found->second]) return Fail(messages, "two numeric attributes are named " + shown(name));
        used[found->second] = true;
        chosen[k] = &cuts[found->second];
    }
    // Entries that name an unknown attribute, or one that is not discretized such as a nominal
    // one, are never marked used.
    for (std::size_t i = 0; i < cuts.size(); ++i)
        if (!used[i])
            return Fail(messages, "the cuts name " + shown(cuts[i].attribute) +
                                      ", which is no numeric condition attribute of the table");
    for (int k = 0; k < table.AttributeCount(); ++k) {
        if (!chosen[k]) continue;
        table.attributes[k].SetKind(Ordered);
        table.attributes[k].SetValues(chosen[k]->IntervalNames());
        table.attributes[k].SetSeenValues(RXStringVector());
        for (int r = 0; r < table.RowCount(); ++r) {
            double& value = table.Value(r, k);
            // IntervalOf gives 0 to cuts.size(), which is the position of the matching name set
            // just above. Example: with cut 2.5, value 2 becomes 0 ("..2.5") and value 3 becomes 1
            // ("2.5..").
            if (!IsMissing(value)) value = chosen[k]->IntervalOf(value);
        }
    }
    return true;
}
