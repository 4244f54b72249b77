#ifndef LEM_TESTS_SUPPORT_TEMPFOLDER_H
#define LEM_TESTS_SUPPORT_TEMPFOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// A fixture that gives each test a fresh folder of its own under the test
// temporary directory, removed with all the test left in it when the test
// ends. Made with mkdtemp, so tests running at once never share one. With
// enter, the folder is also the current folder while the test runs (so that
// names in messages are the short relative ones the test wrote), and the
// folder the test started in is current again at its end.
class TempFolderTest : public ::testing::Test {
protected:
    explicit TempFolderTest(const char* prefix, bool enter = false) : prefix(prefix), enter(enter) {}

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + prefix + "_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir = pattern;
        if (enter) {
            previous = std::filesystem::current_path();
            std::filesystem::current_path(dir);
        }
    }
    void TearDown() override {
        if (!previous.empty()) std::filesystem::current_path(previous);
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }

    // Writes text byte for byte into the file name of the folder; returns
    // the file's path.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out << text;
        EXPECT_TRUE(out.good()) << "cannot write " << path;
        return path;
    }

    std::filesystem::path dir;

private:
    const char* prefix;
    bool enter;
    std::filesystem::path previous;  // empty: the test did not enter the folder
};

#endif
