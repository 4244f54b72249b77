/*
 * Gives tests a way to run a built program in a fresh temporary directory and collect what it
 * leaves behind. RunIn forks and executes the program there, capturing standard output and
 * standard error in files kept in a separate temporary directory. It then reads every regular file
 * left in the run directory and removes that directory unless asked to keep it. For several
 * programs in one directory, the calls go MakeRunDirectory, then RunProgramIn as often as needed,
 * then RemoveRunDirectory. The remaining helpers mask clock figures and pick rows or the body out
 * of a written table.
 */
#include "tests/RunLem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

// Parent directories are created first, so names such as "sub/x.isf" work. Binary mode writes the
// text byte for byte.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "lem_run_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place in the string's buffer, so pattern ends up holding the
    // new directory's name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Runs program in dir; the directory is removed afterwards unless keep is set.
LemRun RunIn(const fs::path& dir, const std::vector<std::string>& args, const std::string& program = LEM_BINARY,
             bool keep = false) {
    LemRun run;
    run.dir = dir.string();
    // The captures live outside dir so they never appear among run.files.
    const fs::path outputs = MakeTempDir();
    const std::string outPath = (outputs / "stdout").string();
    const std::string errPath = (outputs / "stderr").string();

    // execv does not search PATH, so program must be a path to the binary. cargv points into
    // argv's strings, which stay alive until the exec.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any setup failure in the child exits with 127, which the parent then reports as the exit
        // status.
        if (out < 0 || err < 0 || chdir(run.dir.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A run killed by a signal is reported as 128 plus the signal number, for example 139 for
    // signal 11.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = FileText(outPath);
    run.err = FileText(errPath);
    fs::remove_all(outputs);

    // Keys are paths relative to dir, such as "rules.json" or "cv/lem.log".
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Links are not followed: one may dangle or point at itself.
        if (!entry.is_symlink() && entry.is_regular_file())
            run.files[fs::relative(entry.path(), dir).string()] = FileText(entry.path());
    }
    if (keep) return run;
    std::error_code ignored;
    // Owner permissions are added back to dir first, so the removal still works if the run made it
    // unwritable. Errors are ignored.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
    return run;
}

}  // namespace

LemRun RunLem(const std::string& fixture, const std::vector<std::string>& args, const Prepare& prepare) {
    const fs::path dir = MakeTempDir();
    const fs::path inputs = fs::path(FIXTURES) / fixture / "inputs";
    if (fs::exists(inputs)) fs::copy(inputs, dir, fs::copy_options::recursive);
    // prepare sees the copied inputs and can change them before the program starts.
    if (prepare) prepare(dir.string());
    return RunIn(dir, args);
}

LemRun RunLemWith(const std::map<std::string, std::string>& files, const std::vector<std::string>& args,
                  const Prepare& prepare) {
    const fs::path dir = MakeTempDir();
    for (const auto& [name, text] : files) WriteFile(dir / name, text);
    if (prepare) prepare(dir.string());
    return RunIn(dir, args);
}

std::string MakeRunDirectory(const std::map<std::string, std::string>& files) {
    const fs::path dir = MakeTempDir();
    for (const auto& [name, text] : files) WriteFile(dir / name, text);
    return dir.string();
}

LemRun RunProgramIn(const std::string& program, const std::string& dir, const std::vector<std::string>& args) {
    // keep is true here, so the directory outlives the run until RemoveRunDirectory removes it.
    return RunIn(dir, args, program, true);
}

void RemoveRunDirectory(const std::string& dir) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

std::string Expected(const std::string& fixture, const std::string& name) {
    const fs::path path = fs::path(FIXTURES) / fixture / "expected" / name;
    EXPECT_TRUE(fs::exists(path)) << "missing expected file " << path;
    return FileText(path);
}

namespace {

// True for text like "Tue Jun 27 10:15:00 2000" (the date as ctime writes it).
bool IsDate(const std::string& text) {
    // A marks an upper-case letter, a a lower-case one and 9 a digit. Index 8 may also be a space
    // because ctime pads a one-digit day, as in "Sun Dec  3 10:00:00 2026".
    const char* shape = "Aaa Aaa 99 99:99:99 9999";
    if (text.size() != std::strlen(shape)) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char s = shape[i], c = text[i];
        const bool ok = s == 'A'   ? std::isupper(static_cast<unsigned char>(c))
                        : s == 'a' ? std::islower(static_cast<unsigned char>(c))
                        : s == '9' ? std::isdigit(static_cast<unsigned char>(c)) || (i == 8 && c == ' ')
                                   : c == s;
        if (!ok) return false;
    }
    return true;
}

// True for a seconds figure as "%g" writes it.
bool IsSeconds(const std::string& text) {
    // Only digits, '.', 'e' and '+' are accepted, for example "0.25" or "1e+06".
    return !text.empty() && text.find_first_not_of("0123456789.e+") == std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string MaskClock(const std::string& text) {
    const std::string timeWas = "The time was: ";
    std::string masked;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool hasNewline = end != std::string::npos;
        if (!hasNewline) end = text.size();
        std::string line = text.substr(start, end - start);
        // rfind(prefix, 0) == 0 is a starts-with test.
        if (line.rfind("!\t", 0) == 0 && IsDate(line.substr(2))) {
            line = "!\t<date>";
        } else if (line.rfind("!\t", 0) == 0 && EndsWith(line, " s") && IsSeconds(line.substr(2, line.size() - 4))) {
            line = "!\t<seconds> s";
        } else if (line.rfind(timeWas, 0) == 0 && EndsWith(line, " s") &&
                   IsSeconds(line.substr(timeWas.size(), line.size() - timeWas.size() - 2))) {
            line = timeWas + "<seconds> s";
        }
        masked += line;
        // A newline is added back only where the input had one, so a last line without one stays
        // that way.
        if (hasNewline) masked += '\n';
        start = end + 1;
    }
    return masked;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', and a final newline does not add an empty last line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Rows(const std::string& table) {
    std::vector<std::string> rows;
    bool inExamples = false;
    for (const std::string& line : Lines(table)) {
        // Lines after "**END" are skipped until the next "**EXAMPLES", and rows from every such
        // section are kept in order.
        if (line == "**EXAMPLES")
            inExamples = true;
        else if (line == "**END")
            inExamples = false;
        else if (inExamples)
            rows.push_back(line);
    }
    return rows;
}

std::string Body(const std::string& table) {
    const std::size_t start = table.find("**ATTRIBUTES");
    // If the text has no "**ATTRIBUTES", the result is empty.
    return start == std::string::npos ? "" : table.substr(start);
}
