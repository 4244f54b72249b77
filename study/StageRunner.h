#ifndef LEM_STUDY_STAGERUNNER_H
#define LEM_STUDY_STAGERUNNER_H

#include <functional>
#include <string>
#include <vector>

// Runs one stage of a study: a sibling program (found beside the running
// executable, else on PATH) with its arguments, its standard error going
// straight to ours so that its messages reach the user as it wrote them.
// Its standard output is either passed through too, or read line by line
// (for progress, or to be kept in a file).
class StageRunner {
public:
    // The program's path: PROGRAM beside the running executable when it is
    // there and executable, else PROGRAM alone, which exec looks up on PATH.
    static std::string Find(const char* program);

    // Runs program with arguments, standard output passed through. Returns
    // its exit status; 1 after a message of ours when it could not be
    // started or was ended by a signal.
    static int Run(const std::string& program, const std::vector<std::string>& arguments);
    // The same, each line of its standard output (with its '\n') given to
    // line instead.
    static int Run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void(const std::string& line)>& line);
};

#endif
