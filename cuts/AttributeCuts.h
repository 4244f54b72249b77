#ifndef LEM_CUTS_ATTRIBUTECUTS_H
#define LEM_CUTS_ATTRIBUTECUTS_H

#include <vector>

#include "util/RXString.h"
#include "util/RXStringVector.h"

// How the cut points of a numeric attribute were chosen.
enum class CutMethod {
    Entropy,         // supervised binary splits, stopped by the description-length test
    Frequency,       // intervals of (as nearly as ties allow) equal counts
    Width,           // intervals of equal width between the least and the greatest value
    Discernibility,  // greedy cuts over all attributes that separate pairs of classes
};

// The name of a method as the command line and the cuts file spell it.
const char* CutMethodName(CutMethod method);
// False when name is none of the four names.
bool ParseCutMethod(const char* name, CutMethod& method);

// The cut points of one numeric attribute, in increasing order, and the
// intervals they make: k cuts give k + 1 intervals, numbered from 0. A value
// exactly on a cut belongs to the interval above it; values below the first
// cut or above the last fall into the outer intervals. With no cut the
// attribute is a single interval.
struct AttributeCuts {
    RXString attribute;
    CutMethod method = CutMethod::Entropy;
    std::vector<double> cuts;

    // The interval of a value (not a missing one): the number of cuts at or below it.
    int IntervalOf(double value) const;
    // The interval names, lowest first: "..2.5", "2.5..7", "7..", or ".." for a
    // single interval (see isf/IntervalName). They are valid list values of an
    // information system file (no blank, comma, bracket or comment character),
    // and each cut is written as the shortest text that reads back to exactly
    // it, so two cuts never print alike and lem-classify matches a raw number
    // against a name as this class assigns it.
    RXStringVector IntervalNames() const;
};

#endif
