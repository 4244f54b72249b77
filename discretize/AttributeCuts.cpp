/*
 * Names the cut methods and turns a sorted list of cut points into interval codes and interval
 * names. With n cuts there are n + 1 intervals, and the code IntervalOf returns is the position of
 * that interval in IntervalNames.
 */
#include "discretize/AttributeCuts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const MethodNames[] = {"entropy", "frequency", "width", "discernibility"};

RXString CutText(double cut, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, cut);
    return RXString(buffer);
}

}  // namespace

const char* CutMethodName(CutMethod method) {
    // The enum's value indexes MethodNames, and ParseCutMethod casts the index back, so the
    // enumerators must follow the array's order.
    return MethodNames[static_cast<int>(method)];
}

bool ParseCutMethod(const char* name, CutMethod& method) {
    for (int m = 0; m < 4; ++m) {
        if (std::strcmp(name, MethodNames[m]) == 0) {
            method = static_cast<CutMethod>(m);
            return true;
        }
    }
    return false;
}

int AttributeCuts::IntervalOf(double value) const {
    // upper_bound counts the cuts at or below the value, so a value equal to a cut lands above it.
    // Example: with cuts 2.5 and 7, value 2.5 gets code 1 and 7 gets code 2. The cuts must be
    // ascending.
    return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), value) - cuts.begin());
}

RXStringVector AttributeCuts::IntervalNames() const {
    // Seventeen significant digits tell every two distinct doubles apart.
    std::vector<RXString> texts(cuts.size());
    // One precision serves every cut of the attribute. It rises from six until all neighbouring
    // texts differ; if the loop runs out, the texts stay at 17 digits.
    for (int precision = 6; precision <= 17; ++precision) {
        for (std::size_t i = 0; i < cuts.size(); ++i) texts[i] = CutText(cuts[i], precision);
        bool apart = true;
        for (std::size_t i = 1; i < texts.size() && apart; ++i) apart = texts[i] != texts[i - 1];
        if (apart) break;
    }
    RXStringVector names;
    if (cuts.empty()) {
        names.push_back("..");
        return names;
    }
    names.push_back(".." + texts.front());
    for (std::size_t i = 1; i < texts.size(); ++i) names.push_back(texts[i - 1] + ".." + texts[i]);
    names.push_back(texts.back() + "..");
    return names;
}
