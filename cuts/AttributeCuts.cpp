/*
 * Converts cut methods to and from their names, and places values into the intervals set by an
 * attribute's increasing cuts, naming each interval from its bounds.
 */
#include "cuts/AttributeCuts.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "isf/IntervalName.h"

namespace {

const char* const MethodNames[] = {"entropy", "frequency", "width", "discernibility"};

}  // namespace

const char* CutMethodName(CutMethod method) {
    // The enum value indexes MethodNames, so the enum order must match the array order.
    return MethodNames[static_cast<int>(method)];
}

bool ParseCutMethod(const char* name, CutMethod& method) {
    // The 4 is the length of MethodNames. The match is exact and case-sensitive, and method is
    // written only on a match.
    for (int m = 0; m < 4; ++m) {
        if (std::strcmp(name, MethodNames[m]) == 0) {
            method = static_cast<CutMethod>(m);
            return true;
        }
    }
    return false;
}

int AttributeCuts::IntervalOf(double value) const {
    // upper_bound finds the first cut strictly above value. With cuts {2.5, 7}, 2.5 gives 1 and 7
    // gives 2.
    return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), value) - cuts.begin());
}

RXStringVector AttributeCuts::IntervalNames() const {
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    RXStringVector names;
    // The outer bounds are infinite, so k cuts yield k + 1 names.
    double low = -Infinity;
    for (double cut : cuts) {
        names.push_back(IntervalName(low, cut));
        low = cut;
    }
    names.push_back(IntervalName(low, Infinity));
    return names;
}
