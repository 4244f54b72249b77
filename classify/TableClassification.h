#ifndef LEM_CLASSIFY_TABLECLASSIFICATION_H
#define LEM_CLASSIFY_TABLECLASSIFICATION_H

#include <string>
#include <vector>

#include "classify/Classifier.h"
#include "classify/ScoreSheet.h"

// The outcome of classifying one table with one rule file.
struct TableClassification {
    std::string rulesPath;
    std::string tablePath;
    std::size_t ruleCount = 0;
    ScoreSheet sheet;
    std::vector<Classification> verdicts;   // one per example, in table order
    std::vector<std::string> classes;       // of the rule file, concept order
};

// Reads the rule file, then the table, and classifies every example. False
// when either cannot be read or they do not fit together; errors then holds
// the messages, each naming its file. warnings receives the table reader's
// warnings either way.
bool ClassifyTable(const std::string& rulesPath, const std::string& tablePath, TableClassification& outcome,
                   std::vector<std::string>& errors, std::vector<std::string>& warnings);

#endif
