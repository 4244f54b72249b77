#ifndef LEM_EXPORT_RULEEXPORT_H
#define LEM_EXPORT_RULEEXPORT_H

#include <string>

#include "programs/RuleFileReader.h"

// The rules of a rule file in forms that spreadsheets and scripts load: CSV
// and JSON. Both hold, for every rule: its number, its kind ("exact", or
// "approximate" after the approximate-rules marker), its conditions
// (attribute and value; for a value that names an interval, "..c", "c..",
// "c1..c2" or "..", also its lower and upper bound as numbers), its decision
// classes, its figures n, m, p and q (p and q the percentages as the file
// gives them) and its count of matching examples per class. The example sets
// of a rule (its second line) are left out.
//
// CSV (RFC 4180, one header row, one row per rule, lines ending in LF):
//   number,kind,conditions,decisions,n,m,p,q,count:C1,...,count:Ck,
//   attribute_1,value_1,lower_1,upper_1,...,attribute_N,value_N,lower_N,upper_N
// where C1 to Ck are the classes of the header in their order and N is the
// largest number of conditions of a rule of the file (no condition columns
// when no rule has any). "conditions" are the rule's conditions as the rule
// file writes them, "(a = v) & (b = w)", "decisions" its classes joined by
// " OR " (names and values hold no blanks, so both split cleanly). A rule
// of fewer conditions leaves the columns of the others empty; lower and
// upper are empty for a value that names no interval, "-inf" and "inf" for
// an open end.
//
// JSON: one object holding the header (title, input, objects, attributes,
// decision, classes, notes: the further header lines), approximate_section
// (whether the file has the approximate-rules marker) and "rules", an array
// of objects {number, kind, conditions: [{attribute, value[, lower, upper]}],
// decisions: [class names], n, m, p, q, counts: [one per class, in the order
// of classes]}. An open end of an interval is null.
//
// Numbers are written as the shortest text that reads back to the same
// double.

// The CSV text of the rules.
std::string RulesCsv(const RuleFileContents& rules);

// The JSON text of the rules, indented, ending in a line feed. JSON text is
// UTF-8: a byte of the rule file that is not part of UTF-8 text becomes
// U+FFFD, and replacedBytes then says so.
std::string RulesJson(const RuleFileContents& rules, bool& replacedBytes);

#endif
