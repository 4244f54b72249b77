#ifndef LEM_CLASSIFY_STUDYFACTS_H
#define LEM_CLASSIFY_STUDYFACTS_H

#include <string>
#include <utility>
#include <vector>

// How a cross-validation was made, as lem-folds records it in the comments
// of the series' configuration ("! study: KEY = VALUE": table, examples,
// folds, seed, repetitions, bags, cuts, fills, numeric), for the reports to
// say; and what identifies the report itself (program version, date).

// lem-classify's version, as --version and the reports give it.
extern const char* const ClassifyVersion;

using StudyFacts = std::vector<std::pair<std::string, std::string>>;

// The facts of the configuration at path, in file order; none for a file
// that cannot be read or has no such line (a configuration written by hand).
StudyFacts ReadStudyFacts(const std::string& path);

// The value of key among facts; empty when it is not there.
std::string StudyFact(const StudyFacts& facts, const std::string& key);

// Today's date (UTC) as YYYY-MM-DD.
std::string ReportDate();

#endif
