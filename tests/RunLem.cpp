#include "tests/RunLem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "lem_run_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

LemRun RunIn(const fs::path& dir, const std::vector<std::string>& args) {
    LemRun run;
    run.dir = dir.string();
    const fs::path outputs = MakeTempDir();
    const std::string outPath = (outputs / "stdout").string();
    const std::string errPath = (outputs / "stderr").string();

    std::vector<std::string> argv{LEM_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(run.dir.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    fs::remove_all(outputs);

    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Links are not followed: one may dangle or point at itself.
        if (!entry.is_symlink() && entry.is_regular_file())
            run.files[fs::relative(entry.path(), dir).string()] = ReadFile(entry.path());
    }
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
    return run;
}

}  // namespace

LemRun RunLem(const std::string& fixture, const std::vector<std::string>& args, const Prepare& prepare) {
    const fs::path dir = MakeTempDir();
    const fs::path inputs = fs::path(FIXTURES) / fixture / "inputs";
    if (fs::exists(inputs)) fs::copy(inputs, dir, fs::copy_options::recursive);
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

std::string Expected(const std::string& fixture, const std::string& name) {
    const fs::path path = fs::path(FIXTURES) / fixture / "expected" / name;
    EXPECT_TRUE(fs::exists(path)) << "missing expected file " << path;
    return ReadFile(path);
}

std::string MaskClock(const std::string& text) {
    static const std::regex date(R"(^!\t[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}$)",
                                 std::regex::multiline);
    static const std::regex seconds(R"(^!\t[0-9.e+]+ s$)", std::regex::multiline);
    static const std::regex timeWas(R"(^The time was: [0-9.e+]+ s$)", std::regex::multiline);
    std::string masked = std::regex_replace(text, date, "!\t<date>");
    masked = std::regex_replace(masked, seconds, "!\t<seconds> s");
    return std::regex_replace(masked, timeWas, "The time was: <seconds> s");
}
