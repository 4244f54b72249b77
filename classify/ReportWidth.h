#ifndef LEM_CLASSIFY_REPORTWIDTH_H
#define LEM_CLASSIFY_REPORTWIDTH_H

#include <cstddef>

// The width in columns that a report printed to fd may take before its lines
// wrap: the value of the COLUMNS environment variable (passed in as columns,
// nullptr when unset) when it is a positive whole number, else the width of
// the terminal when fd is one, else DefaultReportWidth. lem-classify prints a
// confusion matrix wider than this as a list of its non-zero cells.
constexpr std::size_t DefaultReportWidth = 120;
std::size_t ReportWidth(const char* columns, int fd);

#endif
