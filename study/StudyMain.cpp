/*
 * Runs the three stages in order: lem-folds, whose standard output is collected and saved as
 * folds.txt; lem -q on the configuration lem-folds wrote, its output read for a progress line on
 * standard error; then lem-classify, whose output passes straight through. Each stage runs only
 * when the one before returned ExitSuccess. PassProgress counts lines beginning "Pass: " against
 * the product of folds, repeats and bags to estimate the time left, and keeps lem's last line so
 * its error can be shown when it fails.
 */
#include "study/StudyMain.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "programs/CommandLine.h"
#include "programs/ProgramMessages.h"
#include "study/StageRunner.h"
#include "study/StudyOptions.h"
#include "util/FileName.h"

namespace {

// The configuration lem-folds writes for the table: DIR/NAME_cv.cfg.
std::string ConfigurationPath(const StudyOptions& options) {
    const FileName name(options.tablePath.c_str());
    const RXString bare = name.Name(false);
    // When the name without extension is empty, the full file name is used as the stem.
    const std::string stem = bare.empty() ? name.NameWithExtension().c_str() : bare.c_str();
    return options.studyDir + "/" + stem + "_cv.cfg";
}

// A positive whole number, or 1 for anything else (lem-folds has checked it).
long Count(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text, trailing characters or values below 1 give 1; e.g. "5" gives 5, "5x" and "0"
    // give 1, and an absent --repeat ("") counts as 1.
    return text.empty() || *end || value < 1 ? 1 : value;
}

std::string Clock(long seconds) {
    char text[32];
    // e.g. 125 seconds gives "2:05".
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

// Shows on a terminal how far lem has come: "pass 22 of 100, 0:14 elapsed,
// about 0:50 left", rewritten in place as each pass starts.
class PassProgress {
public:
    explicit PassProgress(long passes) : passes(passes), shown(isatty(STDERR_FILENO) != 0) {}
    ~PassProgress() {
        // Erases the progress line so that whatever is printed next starts on a clean line.
        if (shown && started > 0) std::fprintf(stderr, "\r\033[K");
    }

    void Line(const std::string& line) {
        last = line;
        // last is kept even off a terminal, since RunLem reads it after a failure.
        if (!shown || line.compare(0, 6, "Pass: ") != 0) return;
        ++started;
        const long elapsed = static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
        std::string text =
            "pass " + std::to_string(started) + " of " + std::to_string(passes) + ", " + Clock(elapsed) + " elapsed";
        // The time so far covers started - 1 finished passes and passes - started + 1 remain; e.g.
        // at pass 22 of 100 after 14 s, 14 * 79 / 21 = 52 s, shown as 0:52.
        if (started > 1) text += ", about " + Clock(elapsed * (passes - started + 1) / (started - 1)) + " left";
        // "\r" returns to the start of the line and "\033[K" erases the rest, so the line is
        // rewritten in place.
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
        std::fflush(stderr);
    }
    // The last line lem wrote: its error, when it failed.
    const std::string& Last() const { return last; }

private:
    const long passes;
    const bool shown;
    long started = 0;
    std::string last;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

int RunFolds(const StudyOptions& options) {
    std::vector<std::string> arguments = options.foldsArguments;
    // The table and K come after "--" so lem-folds reads them as operands even if they begin with
    // '-'.
    arguments.insert(arguments.end(), {"--out", options.studyDir, "--", options.tablePath, options.folds});
    std::string report;
    const int status = StageRunner::Run(StageRunner::Find("lem-folds"), arguments,
                                        [&report](const std::string& line) { report += line; });
    if (status != ExitSuccess) return status;
    const std::string path = options.studyDir + "/folds.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return RunError(StudyProgram, SystemError("cannot create", path));
    // A short write and a failed fclose both count as failure, since fclose may still flush data.
    const bool written = std::fwrite(report.data(), 1, report.size(), file) == report.size();
    if (std::fclose(file) != 0 || !written) return RunError(StudyProgram, SystemError("cannot write", path));
    return ExitSuccess;
}

int RunLem(const StudyOptions& options, const std::string& configuration) {
    // The product matches the number of "Pass: " lines lem is expected to print; missing or bad
    // counts are taken as 1.
    PassProgress progress(Count(options.folds) * Count(options.repeats) * Count(options.bags));
    const int status = StageRunner::Run(StageRunner::Find("lem"), {"-q", configuration},
                                        [&progress](const std::string& line) { progress.Line(line); });
    // lem writes its errors to the console: the last line it wrote.
    if (status != ExitSuccess && !progress.Last().empty()) {
        // Standard output is flushed first so the error follows anything already printed.
        std::fflush(stdout);
        std::fputs(progress.Last().c_str(), stderr);
        if (progress.Last().back() != '\n') std::fputc('\n', stderr);
    }
    return status;
}

}  // namespace

int LemStudyMain(int argc, char** argv) {
    StudyOptions options;
    if (const int status = ParseStudyOptions(argc, argv, options); status != ContinueRun) return status;
    // The configuration path comes from the options alone, before lem-folds writes the file, from
    // the same table name and study folder.
    const std::string configuration = ConfigurationPath(options);
    if (const int status = RunFolds(options); status != ExitSuccess) return status;
    if (const int status = RunLem(options, configuration); status != ExitSuccess) return status;
    std::vector<std::string> arguments = options.classifyArguments;
    arguments.insert(arguments.end(), {"--", configuration});
    // lem-classify's status is the run's status.
    return StageRunner::Run(StageRunner::Find("lem-classify"), arguments);
}
