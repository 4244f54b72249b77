#ifndef LEM_TESTS_SUPPORT_PROGRAMDIRECTORY_H
#define LEM_TESTS_SUPPORT_PROGRAMDIRECTORY_H

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

// Runs a companion program's main in a fresh directory of its own, with its
// standard output and error captured; the directory and what the program
// wrote there go at the end of the test.
class ProgramDirectoryTest : public TempFolderTest {
protected:
    using Main = int (*)(int, char**);
    ProgramDirectoryTest(const char* program, Main main) : TempFolderTest(program), program(program), main(main) {}

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void WriteFile(const std::string& name, const std::string& text) { Write(name, text); }
    std::string ReadFile(const std::string& name) const { return FileText(Path(name)); }
    bool Exists(const std::string& name) const {
        struct stat info;
        return stat(Path(name).c_str(), &info) == 0;
    }

    // Arguments naming files of the directory are given as "@name".
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            if (arg[0] == '@') arg = Path(arg.substr(1));
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = main(static_cast<int>(args.size()), argv.data());
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return status;
    }

    std::string out, err;

private:
    const char* program;
    Main main;
};

#endif
