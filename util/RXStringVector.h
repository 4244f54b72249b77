#ifndef LEM_UTIL_RXSTRINGVECTOR_H
#define LEM_UTIL_RXSTRINGVECTOR_H

#include "util/RXString.h"
#include "util/RXVector.h"

// A list of texts, such as the value names of an attribute in declaration order.
class RXStringVector : public RXVector<RXString> {
public:
    using RXVector<RXString>::RXVector;
};

#endif
