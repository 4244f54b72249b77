#ifndef LEM_CLASSIFY_STUDYPAGE_H
#define LEM_CLASSIFY_STUDYPAGE_H

#include <string>

#include "classify/ReportFigures.h"
#include "classify/SeriesComparison.h"

// The study page of lem-classify: one HTML file that shows the figures of a
// series or of one table to the eye, readable offline in any browser. It
// holds its drawings as inline SVG and its style as inline CSS, and nothing
// else: no scripts, no fonts, no links to other files. For a series: the
// error rate of every pass as bars, with the mean as a line and one sample
// standard deviation either side of it as a band; for both: the confusion
// matrix as a grid whose cells are shaded by their share of the true class's
// examples and hold their counts, the recall of every class as bars, the
// rules of every pass as bars, the rules of one rule file listed
// (ReportFigures::rules; a bag series gives its rule counts per fold
// instead), the figures in tables, the command line and the files read.
//
// Every drawing is at most PageWidth wide and lies within its SVG's view box
// for any number of classes and passes: the cells, bars and letters shrink
// as they grow more. Names are drawn whole while their place can grow to
// hold them; past that they are cut with an ellipsis, their full text kept
// in a title (shown on hover). In tables the browser cuts a name only where
// it does not fit. Every text taken from the files or the command line is
// escaped.
constexpr double PageWidth = 720;

std::string StudyPage(const ReportFigures& figures);

// The page of lem-classify --compare A B, in the same style: both series'
// error rates (overall, and pass by pass with their difference), the mean
// difference and the tests of CompareSeries with their figures, the command
// line.
std::string ComparisonPage(const ComparedSeries& a, const ComparedSeries& b, const SeriesComparison& comparison,
                           const std::vector<std::string>& commandLine);

#endif
