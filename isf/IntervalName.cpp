#include "isf/IntervalName.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "isf/AttributeKind.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// One bound: empty is the open end, given; otherwise a finite number whose
// text starts with no blank (the table reader would pass blanks over).
bool ReadBound(std::string_view text, double open, double& bound) {
    if (text.empty()) {
        bound = open;
        return true;
    }
    if (text.front() == ' ' || text.front() == '\t') return false;
    return ReadNumberValue(ValueReading::RealNumber, RXString(text.data(), text.size()), bound) &&
           std::isfinite(bound);
}

}  // namespace

RXString CutText(double cut) {
    char buffer[32];   // the longest shortest text, "-2.2250738585072014e-308", takes 24
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, cut);
    return RXString(buffer, written.ptr);
}

RXString IntervalName(double low, double high) {
    RXString name = low == -Infinity ? RXString() : CutText(low);
    name += "..";
    if (high != Infinity) name += CutText(high);
    return name;
}

bool ReadIntervalName(std::string_view text, double& low, double& high) {
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) return false;
    return ReadBound(text.substr(0, dots), -Infinity, low) && ReadBound(text.substr(dots + 2), Infinity, high);
}
