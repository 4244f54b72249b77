/*
 * Tests ConfigFile on real files in a temporary folder. Each case writes the text, reopens it,
 * finds a section and reads a key. The cases cover separators, comments, CR LF, case-sensitive
 * keys, leading blanks, section ends, long lines, header forms, section order, a missing section,
 * open failures reported to a sink, and the exit status of the sinkless Open.
 */
#include "config/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp creates a uniquely named file; only the name is kept, and every case rewrites
        // that file.
        std::string pattern = testing::TempDir() + "lem_config_XXXXXX";
        int fd = mkstemp(pattern.data());
        ASSERT_GE(fd, 0);
        close(fd);
        path = pattern;
    }
    void TearDown() override { std::remove(path.c_str()); }

    void WriteConfig(const std::string& text) {
        // Binary mode writes "\r\n" byte for byte, so the reader, not stdio, must fold it. The
        // sinkless Open closes the previous file first.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        config.Open(path.c_str());
    }

    std::string path;
    ConfigFile config;
};

TEST_F(ConfigFileTest, SeparatorsAndValues) {
    struct Case { const char* text; const char* expected; };
    // Keys match whole and case-sensitively. A key led by a blank, a tab or '!' never matches. The
    // first duplicate wins. A key is not seen before the section or after the next '*' header. In
    // "in = sample%d" the separator is the space.
    const Case cases[] = {
        {"*RIR\nin:sample%d\n", "sample%d"},
        {"*RIR\nin sample%d\n", "sample%d"},
        {"*RIR\nin;sample%d\n", "sample%d"},
        {"*RIR\nin\tsample%d\n", "sample%d"},
        {"*RIR\nin = sample%d\n", "= sample%d"},
        {"*RIR\nin:   C:\\runs\\my data%d.txt   ! comment\n", "C:\\runs\\my data%d.txt"},
        {"*RIR\nin: a # b\n", "a"},
        {"*RIR\nin: a|b\n", "a"},
        {"*RIR\nin:\n\n   next line\n", "next line"},
        {"*RIR\nin:sample%d", "sample%d"},
        {"*RIR\r\nin:sample%d\r\nout:x\r\n", "sample%d"},
        {"*RIR\r\nin\r\nsample%d\r\n", "sample%d"},
        {"*RIR\nIN:sample%d\n", ""},
        {"*RIR\n in:sample%d\n", ""},
        {"*RIR\n\tin:sample%d\n", ""},
        {"*RIR\n!in:sample%d\n", ""},
        {"*RIR\nin!:sample%d\n", ":sample%d"},
        {"*RIR\nin:\n", ""},
        {"*RIR\ninput:x\nin:y\n", "y"},
        {"*RIR\nin:first\nin:second\n", "first"},
        {"in:outside\n*RIR\nout:x\n", ""},
        {"*RIR\nout:x\n*OTHER\nin:y\n", ""},
        {"*RIR\nout:x\n*\nin:y\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteConfig(c.text);
        ASSERT_TRUE(config.FindSection("*RIR"));
        EXPECT_EQ(c.expected, config.GetValue("in"));
    }
}

TEST_F(ConfigFileTest, LongLinesAreReadWhole) {
    const std::string key(200, 'k');
    const std::string value(1000, 'v');
    // A 200-character key and a 1000-character value come back whole, because tokens grow one
    // character at a time.
    WriteConfig("*RIR\n" + key + ": " + value + "\nin: x\n");
    ASSERT_TRUE(config.FindSection("*RIR"));
    EXPECT_EQ(value, config.GetValue(key.c_str()));
    EXPECT_EQ("x", config.GetValue("in"));
}

TEST_F(ConfigFileTest, SectionHeaders) {
    struct Case { const char* text; bool found; };
    // " *RIR" fails because the leading blank ends an empty header name. "*RIR:" fails because ':'
    // does not end a header name. "x\n\n*RIR" succeeds without a final line end.
    const Case cases[] = {
        {"*RIR\n", true},        {"*RIR ! comment\nin:x\n", true}, {"*RIR\tmore\n", true},
        {"*RIR#x\n", true},      {"*RIR\r\n", true},               {" *RIR\n", false},
        {"*RIR:\n", false},      {"*lem\n", false},                {"*rir\n", false},
        {"! *RIR\n", false},     {"", false},                       {"x\n\n*RIR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteConfig(c.text);
        EXPECT_EQ(c.found, config.FindSection("*RIR"));
    }
}

TEST_F(ConfigFileTest, SectionsInAnyOrderFirstHeaderCounts) {
    // The second *RIR header is ignored. alpha, above *RIR, is not found from it, and the *VPM
    // lookup of "in" stops at the *RIR header.
    WriteConfig("! runs\n*VPM\nalpha: 0.1\nbeta: 0.9\n*RIR\nin: a\npasses: 3\n*RIR\nin: b\n");
    ASSERT_TRUE(config.FindSection("*RIR"));
    EXPECT_EQ("a", config.GetValue("in"));
    EXPECT_EQ("3", config.GetValue("passes"));
    EXPECT_EQ("", config.GetValue("alpha"));
    ASSERT_TRUE(config.FindSection("*VPM"));
    EXPECT_EQ("0.9", config.GetValue("beta"));
    EXPECT_EQ("", config.GetValue("in"));
}

TEST_F(ConfigFileTest, MissingSectionKeepsCurrentOne) {
    WriteConfig("*RIR\nin: a\n");
    ASSERT_TRUE(config.FindSection("*RIR"));
    EXPECT_FALSE(config.FindSection("*VPM"));
    EXPECT_EQ("a", config.GetValue("in"));
}

// With a sink, a file that cannot be opened is a failure the caller decides
// on: one error naming the file and why, and the run goes on.
TEST_F(ConfigFileTest, FileThatCannotBeOpenedIsReportedToTheSink) {
    const std::string folder = path + ".d";
    // stat succeeds on a folder, so only the S_ISDIR check can reject it.
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    struct Case {
        std::string name;
        std::string error;
    };
    const Case cases[] = {
        {"/nonexistent/run.cfg", "/nonexistent/run.cfg: configuration file not found: No such file or directory"},
        {folder, folder + ": is a folder, not a configuration file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(config.Open(c.name.c_str(), messages));
        EXPECT_EQ(std::vector<std::string>{c.error}, messages.Errors());
        // Open closes the earlier file before failing, so the stream is null and FindSection
        // returns false.
        EXPECT_FALSE(config.FindSection("*RIR"));
    }
    // With the folder gone, the same fixture file opens through the sink without errors.
    rmdir(folder.c_str());
    WriteConfig("*RIR\nin: a\n");
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(config.Open(path.c_str(), messages));
    EXPECT_TRUE(messages.Errors().empty());
    ASSERT_TRUE(config.FindSection("*RIR"));
    EXPECT_EQ("a", config.GetValue("in"));
}

TEST(ConfigFileDeathTest, MissingFileEndsProcess) {
    // The death test runs in a child process; the sinkless Open ends it through EndRun(1). The
    // empty pattern accepts any output.
    EXPECT_EXIT(
        {
            ConfigFile config;
            config.Open("/nonexistent/run.cfg");
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
