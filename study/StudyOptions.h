#ifndef LEM_STUDY_STUDYOPTIONS_H
#define LEM_STUDY_STUDYOPTIONS_H

#include <string>
#include <vector>

// The command line of lem-study: the table, the number of folds and the
// options it hands on to the stages, lem-folds' (the split, fills, cuts,
// repetitions, bags) and lem-classify's (the vote and the report files),
// each kept as the stage's own arguments so that a stage reads exactly what
// a user would have typed for it.
struct StudyOptions {
    std::string tablePath;
    std::string folds;                           // K, as given; lem-folds checks it
    std::string studyDir;                        // --out, or NAME_study beside the table's name
    std::string repeats;                         // --repeat, as given ("" when absent)
    std::string bags;                            // --bag, as given ("" when absent)
    std::vector<std::string> foldsArguments;     // for lem-folds, before TABLE K
    std::vector<std::string> classifyArguments;  // for lem-classify, before CONFIG
};

extern const char* const StudyProgram;

// Reads argv into options: ContinueRun, or the status the run ends with
// (after --help, --version or a usage error).
int ParseStudyOptions(int argc, char** argv, StudyOptions& options);

#endif
