#ifndef LEM_TESTS_RUNLEM_H
#define LEM_TESTS_RUNLEM_H

#include <functional>
#include <map>
#include <string>
#include <vector>

// What one run of the built program left behind.
struct LemRun {
    int exitStatus = -1;
    std::string out;                           // standard output
    std::string err;                           // standard error
    std::string dir;                           // the directory it ran in
    std::map<std::string, std::string> files;  // every file there after the run, by relative path
};

// Copies tests/fixtures/<fixture>/inputs/ (when the fixture has one; otherwise
// nothing) into a fresh temporary directory, runs lem there with args, and
// collects the results. The directory is removed when the run is collected.
// prepare, when given, runs on the directory before lem does.
using Prepare = std::function<void(const std::string& dir)>;
LemRun RunLem(const std::string& fixture, const std::vector<std::string>& args, const Prepare& prepare = nullptr);

// Runs lem in a fresh directory prepared by the caller: files maps relative
// paths to contents.
LemRun RunLemWith(const std::map<std::string, std::string>& files, const std::vector<std::string>& args,
                  const Prepare& prepare = nullptr);

// For runs of several programs in one place: a fresh directory holding files
// (relative paths to contents), a run of program (a path) there that leaves
// the directory as it is, and its removal.
std::string MakeRunDirectory(const std::map<std::string, std::string>& files);
LemRun RunProgramIn(const std::string& program, const std::string& dir, const std::vector<std::string>& args);
void RemoveRunDirectory(const std::string& dir);

// The text of tests/fixtures/<fixture>/expected/<name>; fails the test when
// it is missing.
std::string Expected(const std::string& fixture, const std::string& name);

// Masks the clock: the date line of a rule file header and the seconds
// figures ("!\t%g s", "The time was: %g s") become fixed texts.
std::string MaskClock(const std::string& text);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// The example rows of a written table: the lines between "**EXAMPLES" and
// "**END", in file order.
std::vector<std::string> Rows(const std::string& table);
// A written table from its attribute section on, without the comments above it.
std::string Body(const std::string& table);

#endif
