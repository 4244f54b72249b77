/*
 * Checks the option texts for the cut method and the number of intervals, recording each accepted
 * value with a flag that it was given. Once all options are read, CheckBins reports bins given to
 * a supervised method.
 */
#include "cuts/CutOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

const long MaxBins = 1000000;

}  // namespace

std::string CutOptions::TakeMethod(const char* name) {
    if (!ParseCutMethod(name, method))
        return std::string("unknown method '") + name + "' (expected entropy, frequency, width or discernibility)";
    methodGiven = true;
    return "";
}

std::string CutOptions::TakeBins(const char* text) {
    // A whole decimal number, nothing else: no sign, blank or trailing text.
    errno = 0;
    char* end = nullptr;
    // The first character must be a digit, which rejects a sign, leading blanks and empty text.
    // Otherwise end stays null and the check below fails.
    const long value = *text >= '0' && *text <= '9' ? std::strtol(text, &end, 10) : 0;
    // This also rejects trailing text such as "5x", and values of 0 and 1.
    if (!end || *end || errno != 0 || value < 2 || value > MaxBins)
        return "--bins must be a whole number from 2 to " + std::to_string(MaxBins) + ", not '" + text + "'";
    bins = static_cast<int>(value);
    binsGiven = true;
    return "";
}

std::string CutOptions::CheckBins() const {
    // This runs after every option is read, since --bins may come before or after the method.
    if (!binsGiven || !IsSupervised(method)) return "";
    return std::string("--bins applies to the frequency and width methods, not to ") + CutMethodName(method);
}

std::string CutOptions::BinsHelp() {
    return "intervals per attribute for frequency and width (default " + std::to_string(DefaultBins) + ")";
}

bool CutOptions::IsSupervised(CutMethod method) {
    return method == CutMethod::Entropy || method == CutMethod::Discernibility;
}
