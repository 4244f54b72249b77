#include "driver/RunSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/ThreadsScope.h"

namespace {

std::string Warning(const char* text) {
    return std::string("Warning: LEM_THREADS=") + text + " is not a whole number from 1 to 256; ignored.\n";
}

// LEM_THREADS is taken when it is a whole number in range; any other value
// leaves the choice to the machine, named in a warning unless it is empty.
TEST(RunSettingsTest, ThreadCountComesFromLemThreadsWhenValid) {
    unsetenv("LEM_THREADS");
    const unsigned byMachine = RunThreads();
    EXPECT_GE(byMachine, 1u);
    EXPECT_LE(byMachine, MaxRunThreads);
    const struct {
        const char* text;
        unsigned expected;  // 0: the machine's choice, after a warning
    } cases[] = {{"1", 1}, {"2", 2},   {"256", 256}, {"0", 0},  {"-2", 0}, {"", byMachine}, {"3x", 0},
                 {"257", 0}, {"two", 0}, {"+1", 0},    {" 1", 0}, {"1 ", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ThreadsScope threads(c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.expected ? c.expected : byMachine, RunThreads());
        EXPECT_EQ(c.expected ? "" : Warning(c.text), testing::internal::GetCapturedStderr());
    }
}

class ReadSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "lem_settings_XXXXXX";
        const int fd = mkstemp(pattern.data());
        ASSERT_GE(fd, 0);
        close(fd);
        path = pattern;
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Reads text as the configuration; stderr receives what went to
    // standard error meanwhile.
    bool Read(const std::string& text, RunSettings& settings, std::string& stderrText) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs(text.c_str(), file);
        std::fclose(file);
        ConfigFile config;
        config.Open(path.c_str());
        testing::internal::CaptureStderr();
        const bool read = ReadSettings(config, FileName(path.c_str()), nullptr, settings);
        stderrText = testing::internal::GetCapturedStderr();
        return read;
    }

    std::string path;
};

// The thread count is read with the configuration's settings, once, and only
// when the configuration holds a run.
TEST_F(ReadSettingsTest, ReadsThreadCountAfterTheConfiguration) {
    const std::string run = "*RIR\nin: data%d\nout: rules%d\npasses: 2\ndecision: d\n";
    unsetenv("LEM_THREADS");
    const unsigned byMachine = RunThreads();
    struct Case { const char* threads; const char* text; bool read; unsigned count; std::string stderrText; };
    const Case cases[] = {
        {"3", run.c_str(), true, 3, ""},
        {"many", run.c_str(), true, byMachine, Warning("many")},
        {"many", "*VPM\nbeta: 0.8\n", false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ThreadsScope threads(c.threads);
        RunSettings settings;
        std::string stderrText;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.read, Read(c.text, settings, stderrText));
        EXPECT_EQ(c.read ? "" : "Error: *RIR section not found\n", testing::internal::GetCapturedStdout());
        EXPECT_EQ(c.count, settings.threads);
        EXPECT_EQ(c.stderrText, stderrText);
    }
}

// The key numeric chooses what numeric attributes give; no key is values,
// any other text than the two names stops the run before the *VPM section.
TEST_F(ReadSettingsTest, ReadsNumericSetting) {
    const std::string run = "*RIR\nin: data\nout: rules\npasses: 1\ndecision: d\n";
    struct Case { const char* line; bool read; NumericConditions numeric; };
    const Case cases[] = {
        {"", true, NumericConditions::Values},
        {"numeric: values\n", true, NumericConditions::Values},
        {"numeric: intervals   ! merged ranges\n", true, NumericConditions::Intervals},
        {"numeric: Intervals\n", false, NumericConditions::Values},
        {"numeric: interval\n", false, NumericConditions::Values},
        {"numeric: values intervals\n", false, NumericConditions::Values},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RunSettings settings;
        std::string stderrText;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.read, Read(run + c.line + "*VPM\nbeta: 0.8\n", settings, stderrText));
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.read) {
            EXPECT_EQ(c.numeric, settings.numeric);
            EXPECT_EQ("Using VPM with ALFA=0, BETA=0.8\n", out);
        } else {
            std::string value = c.line + std::string("numeric: ").size();
            value.pop_back();
            EXPECT_EQ("Error: Invalid value of numeric parameter (" + value + ").\n", out);
            EXPECT_FALSE(settings.variablePrecision);
        }
    }
}

}  // namespace
