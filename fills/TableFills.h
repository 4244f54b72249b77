#ifndef LEM_FILLS_TABLEFILLS_H
#define LEM_FILLS_TABLEFILLS_H

#include <string>
#include <vector>

#include "isf/TExample.h"
#include "programs/StoredTable.h"
#include "util/MessageSink.h"
#include "util/RXString.h"

// How the missing values of an attribute are filled.
enum class FillMethod {
    Mode,     // every "?" by the table-wide fill
    Concept,  // by the fill over the examples of the same decision value
};

// The name of a method as the command line spells it.
const char* FillMethodName(FillMethod method);
// False when name is neither "mode" nor "concept".
bool ParseFillMethod(const char* name, FillMethod& method);

// The fill of one attribute: the value that replaces its "?". value is a
// stored value of the attribute (a list position, a number) and text the
// same value as a row of the table writes it; a fill of MissingValue, text
// "?", is none: the attribute's "?" stay. index is the attribute's position
// in the table, -1 for a fill read from a file and not yet matched.
struct AttributeFill {
    RXString attribute;
    RXString text = "?";
    int index = -1;
    double value = MissingValue;
    int line = 0;  // of the fills file it was read from; 0 when learned

    bool Known() const { return !IsMissing(value); }
};

// Filling the missing values of a table. The attributes filled are its
// condition attributes (GivesConditions: no declared decision, no omitted
// one) other than the attribute at index decision (-1: none). A list
// attribute's fill is its most common value, a tie going to the value met
// first (in row order); a numeric attribute's is the mean of its values (see
// ExactMean): continuous ones keep the mean, integer and numbercoded ones
// (whose values are whole numbers) take it rounded to the nearest whole
// number, halves away from zero. "?" never counts as a value; an attribute
// without any other value has no fill.
class TableFills {
public:
    static bool IsFilled(const AttributeInfo& info, int decision);

    // The table-wide fill of every filled attribute, in declaration order.
    static std::vector<AttributeFill> Learn(const StoredTable& table, int decision);

    // Matches fills read from a file to the table: every filled attribute
    // needs a fill, found by name, and every fill an attribute. Each text is
    // read as the same text in a row of the attribute would be ("?" is no
    // fill), and the fills are put in declaration order with their index,
    // value and the text the table writer gives the value. The messages go
    // to messages after "NAME: " (the fills file's name), a warning
    // "NAME:LINE: ..." for a number that reads as 0 though it is none.
    // False after an error (fills unchanged) when they do not fit the table.
    static bool Match(const StoredTable& table, std::vector<AttributeFill>& fills, int decision,
                      const std::string& name, MessageSink& messages);

    // Replaces the "?" of the attribute of every fill (learned or matched
    // on this table). Mode gives each the fill; Concept gives the "?" of an
    // example the fill of the attribute over the examples of its decision
    // value (the attribute at index decision; without one, -1, as Mode), and the
    // given table-wide fill to an example whose decision value is "?" or
    // whose class has no value of the attribute. Returns the number of "?"
    // each fill's attribute held: all are filled when the fill is known,
    // none otherwise.
    static std::vector<int> Apply(StoredTable& table, const std::vector<AttributeFill>& fills, FillMethod method,
                                  int decision);
};

#endif
