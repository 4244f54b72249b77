#ifndef LEM_STUDY_STUDYMAIN_H
#define LEM_STUDY_STUDYMAIN_H

// lem-study TABLE K [options]: a whole cross-validation in one command. It
// runs lem-folds into the study folder, lem -q on the series' configuration
// and lem-classify on it, and prints lem-classify's report; lem-folds'
// report is kept in the study folder (folds.txt). The first stage that fails
// ends the run with its exit status, its message as it wrote it.
int LemStudyMain(int argc, char** argv);

#endif
