/*
 * Checks the cuts file by writing cuts to memory and parsing them back, by parsing hand-written
 * text with comments, a byte order mark and CR LF ends, and by matching the single error of each
 * malformed line to its "f:LINE:" message. A real temporary file tests Read and the error for a
 * missing file.
 */
#include "cuts/CutsFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/MemoryStream.h"

namespace {

// Builds one attribute's cuts for a test table.
AttributeCuts Cuts(const char* name, CutMethod method, std::vector<double> points) {
    AttributeCuts cuts;
    cuts.attribute = name;
    cuts.method = method;
    cuts.cuts = std::move(points);
    return cuts;
}

// Returns the text Write produced, failing the test if the stream reported an error.
std::string Written(const std::vector<AttributeCuts>& cuts) {
    MemoryStream out;
    EXPECT_TRUE(CutsFile::Write(out.Stream(), cuts));
    return out.Text();
}

// The cuts include values whose shortest text needs 17 digits, negative zero, the least denormal,
// 1e300, an attribute name with a comma, and an attribute with no cut.
TEST(CutsFileTest, RoundTripKeepsEveryBit) {
    const std::vector<AttributeCuts> cuts = {
        Cuts("glucose", CutMethod::Entropy, {99.5, 127.5, 154.5}),
        Cuts("mass", CutMethod::Frequency, {0.1 + 0.2, 1.0 / 3, 1e300}),
        Cuts("x,y", CutMethod::Width, {-2.5e-300, -0.0, 5e-324}),
        Cuts("flat", CutMethod::Discernibility, {}),
    };
    const std::string text = Written(cuts);
    // Only the text before the "x,y" line is compared exactly. The rest is checked through the
    // values read back.
    EXPECT_EQ(
        "# attribute, method, cut points\nglucose entropy 99.5 127.5 154.5\n"
        "mass frequency 0.30000000000000004 0.3333333333333333 1e+300\n",
        text.substr(0, text.find("x,y")));
    std::vector<AttributeCuts> read;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(CutsFile::Parse(text, "cuts.txt", read, messages));
    EXPECT_TRUE(messages.Errors().empty());
    ASSERT_EQ(cuts.size(), read.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE(cuts[i].attribute);
        EXPECT_EQ(cuts[i].attribute, read[i].attribute);
        EXPECT_EQ(cuts[i].method, read[i].method);
        // == on the vectors compares exact doubles, so 0.1 + 0.2 must not come back as 0.3.
        EXPECT_EQ(cuts[i].cuts, read[i].cuts);
    }
}

TEST(CutsFileTest, ReadsCommentsBlankLinesCrLfAndByteOrderMark) {
    std::vector<AttributeCuts> read;
    MessageSink messages = MessageSink::Keeping();
    // The text starts with a byte order mark, uses tabs and doubled blanks as separators and CR LF
    // line ends, has an indented comment and a blank line, and ends without a newline.
    ASSERT_TRUE(
        CutsFile::Parse("\xEF\xBB\xBF\ta \t width  1 2\r\n  # made by hand\r\n\nb entropy", "f", read, messages));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("a", read[0].attribute);
    EXPECT_EQ(CutMethod::Width, read[0].method);
    EXPECT_EQ(std::vector<double>({1, 2}), read[0].cuts);
    EXPECT_EQ("b", read[1].attribute);
    EXPECT_TRUE(read[1].cuts.empty());
}

TEST(CutsFileTest, MalformedLinesNameFileAndLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The line numbers in the expected errors count comment and blank lines. The NUL case is built
    // with std::string because a NUL in a literal would end the C string.
    const Case cases[] = {
        {"a\n", "f:1: no method after attribute 'a'"},
        {"# c\n\na mdl 1\n", "f:3: unknown method 'mdl' (expected entropy, frequency, width or discernibility)"},
        {"a entropy 1 x2\n", "f:1: invalid cut point 'x2'"},
        {"a entropy 1,5\n", "f:1: invalid cut point '1,5'"},
        {"a entropy nan\n", "f:1: invalid cut point 'nan'"},
        {"a entropy inf\n", "f:1: invalid cut point 'inf'"},
        {"a entropy 1e999\n", "f:1: invalid cut point '1e999'"},
        {"a entropy 1\nb entropy 2" + std::string(1, '\0') + "\n", "f:2: NUL byte in the line"},
        {"a width 2 1\n", "f:1: cut point '1' is not above the one before it"},
        {"a width 1 1\n", "f:1: cut point '1' is not above the one before it"},
        {"a width 1\nb width\na frequency 2\n", "f:3: attribute 'a' already has cuts at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<AttributeCuts> read;
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(CutsFile::Parse(c.text, "f", read, messages));
        // Each malformed text must give exactly one error.
        EXPECT_EQ(std::vector<std::string>{c.error}, messages.Errors());
    }
}

TEST(CutsFileTest, ReadsFileAndReportsMissingOne) {
    // The process id in the name keeps test runs in parallel from sharing a file.
    const std::string path = ::testing::TempDir() + "cutsfile_test_" + std::to_string(::getpid()) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    ASSERT_TRUE(CutsFile::Write(file, {Cuts("age", CutMethod::Width, {30.5})}));
    std::fclose(file);
    std::vector<AttributeCuts> read;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(CutsFile::Read(path.c_str(), read, messages));
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(std::vector<double>{30.5}, read[0].cuts);
    std::remove(path.c_str());

    // With the file removed, Read fails, and the kept error names the path and the system's
    // reason.
    EXPECT_FALSE(CutsFile::Read(path.c_str(), read, messages));
    EXPECT_EQ(std::vector<std::string>{"cannot open cuts file " + path + ": No such file or directory"},
              messages.Errors());
}

}  // namespace
