#ifndef LEM_CUTS_TABLECUTS_H
#define LEM_CUTS_TABLECUTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "cuts/AttributeCuts.h"
#include "programs/StoredTable.h"
#include "util/MessageSink.h"

// Discretizing a table: learning the cuts of its numeric attributes and
// turning each of them into an ordered list of intervals. An attribute is
// discretized when its kind is numeric (continuous, integer or numbercoded:
// the kinds table says) and it is no decision: neither declared one by the file nor the attribute at index
// decision (-1: none), the class of the supervised methods.
class TableCuts {
public:
    static bool IsDiscretized(const AttributeInfo& info, int decision);

    // The cuts of every discretized attribute, in declaration order. The
    // supervised methods (entropy, discernibility) take the classes from the
    // decision attribute, whose stored values, "?" included, are the classes,
    // as lem forms its concepts; without one they find no cut. bins (>= 1) is
    // the number of intervals of frequency and width.
    static std::vector<AttributeCuts> Learn(const StoredTable& table, CutMethod method, int bins, int decision);
    // False, after an error to messages, when the method cannot learn on this table: the
    // discernibility method keeps every pair of rows of different classes,
    // and beyond MaxPairs of them the memory it takes is no longer reasonable.
    static bool CanLearn(const StoredTable& table, CutMethod method, int decision, MessageSink& messages);
    static constexpr std::uint64_t MaxPairs = 50000000;

    // Replaces every discretized attribute by the ordered list of the
    // intervals of its cuts and each of its values by the code of its
    // interval; "?" stays "?". Every discretized attribute needs cuts, found
    // by name, and every cuts entry needs a discretized attribute of that
    // name; otherwise returns false after an error to messages, the table
    // unchanged.
    static bool Apply(StoredTable& table, const std::vector<AttributeCuts>& cuts, int decision, MessageSink& messages);

    // The class number of each row (0 upward, in order of first appearance)
    // and their count; all rows in class 0 without a decision attribute.
    static std::vector<int> RowClasses(const StoredTable& table, int decision, int& classCount);
};

#endif
