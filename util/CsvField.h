#ifndef LEM_UTIL_CSVFIELD_H
#define LEM_UTIL_CSVFIELD_H

#include <string>

// One field of a CSV file (RFC 4180): the text as it is, or quoted when it
// holds a comma, a double quote, a carriage return or a line feed, its
// quotes doubled. The programs that write CSV (predictions, rule lists) write
// every text field through it and end their lines with a line feed alone.
std::string CsvField(const std::string& text);

#endif
