#ifndef LEM_CUTS_CUTOPTIONS_H
#define LEM_CUTS_CUTOPTIONS_H

#include <string>

#include "cuts/AttributeCuts.h"

// The command-line choice of a cut method and, for frequency and width, of a
// number of intervals. lem-discretize and lem-folds take these options alike,
// with the same checks and the same usage errors.
struct CutOptions {
    static constexpr int DefaultBins = 5;

    CutMethod method = CutMethod::Entropy;
    int bins = DefaultBins;
    bool methodGiven = false;
    bool binsGiven = false;

    // Take the argument of the method or bins option. Each returns "" when
    // the text is valid, otherwise the usage error to report.
    std::string TakeMethod(const char* name);
    std::string TakeBins(const char* text);
    // Once every option is read: the usage error of a number of intervals
    // given to a method that takes none, or "".
    std::string CheckBins() const;

    // The --help line of the option that takes a number of intervals.
    static std::string BinsHelp();

    // Entropy and discernibility take their classes from a decision attribute.
    static bool IsSupervised(CutMethod method);
};

#endif
