#ifndef LEM_ISF_PARSEDTABLE_H
#define LEM_ISF_PARSEDTABLE_H

#include "isf/RGenericParser.h"

// After a successful read: has the parser allocate the descriptor and example
// arrays and fills them from its attribute entries and rows, descriptor k from
// entry k, example j from row j. The rows are not copied: the examples take
// the parser's column store over, which is left empty.
// The parser owns the arrays until a data system takes them over; its
// attribute entries stay until FreeLists.
void CopyParsedTable(RGenericParser<TExample>& parser);

#endif
