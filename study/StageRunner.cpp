/*
 * Starts each stage with fork and execvp, optionally sending its standard output into a pipe whose
 * lines are handed to a callback, then waits for it and turns how it ended into an exit status.
 * Find looks for the program beside the running executable through /proc/self/exe. A child that
 * cannot exec writes its own message and exits 127, which Wait turns into ExitFailure, so the
 * caller prints nothing more.
 */
#include "study/StageRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "programs/ProgramMessages.h"
#include "study/StudyOptions.h"

std::string StageRunner::Find(const char* program) {
    std::error_code failed;
    // When /proc/self/exe cannot be read, failed is set and the bare name is returned.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::filesystem::path sibling = self.parent_path() / program;
        if (access(sibling.c_str(), X_OK) == 0) return sibling.string();
    }
    return program;
}

namespace {

int Start(const std::string& program, const std::vector<std::string>& arguments, int outFd) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Flushing before fork keeps text still buffered from being written twice, once by each
    // process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        Fail(StudyProgram, SystemError("cannot start", program));
        return -1;
    }
    if (child == 0) {
        if (outFd >= 0) {
            // The pipe's write end becomes the child's standard output and its extra descriptor is
            // closed.
            dup2(outFd, STDOUT_FILENO);
            close(outFd);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp failed; the message goes out by write and the child leaves by
        // _exit, so the parent's stdio buffers and exit handlers are not run a second time.
        const std::string message =
            std::string(StudyProgram) + ": error: cannot run " + program + ": " + std::strerror(errno) + "\n";
        const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
        (void)ignored;
        _exit(127);
    }
    return child;
}

int Wait(const std::string& program, pid_t child) {
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure is reported.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return RunError(StudyProgram, SystemError("cannot wait for", program));
    // Status 127, the exit of a failed exec, becomes ExitFailure; other statuses are returned as
    // they are.
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? ExitFailure : WEXITSTATUS(status);
    return RunError(StudyProgram, program + " ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace

int StageRunner::Run(const std::string& program, const std::vector<std::string>& arguments) {
    const int child = Start(program, arguments, -1);
    return child < 0 ? ExitFailure : Wait(program, child);
}

int StageRunner::Run(const std::string& program, const std::vector<std::string>& arguments,
                     const std::function<void(const std::string& line)>& line) {
    int ends[2];
    if (pipe(ends) != 0) return RunError(StudyProgram, SystemError("cannot make a pipe for", program));
    const int child = Start(program, arguments, ends[1]);
    // The parent closes its write end at once, so read meets end of file when the child closes its
    // copy.
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return ExitFailure;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        // An interrupted read is retried; an error or end of file ends the loop.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        // Each complete line, '\n' included, goes to line; e.g. pending "a\nb" gives "a\n" and
        // keeps "b" for the next read.
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            line(pending.substr(start, end + 1 - start));
        pending.erase(0, start);
    }
    // A last line without '\n' is still given.
    if (!pending.empty()) line(pending);
    close(ends[0]);
    return Wait(program, child);
}
