/*
 * Tests ParseCommandLine through Parse, which builds a fixed option table, runs one parse and
 * captures its stdout and stderr, and tests ParseWholeNumber on a table of texts. The cases cover
 * options and operands in any order, shortened and grouped options, "--", every usage error with
 * its exact two-line message and status, the help layout and the version line. Many parses run in
 * one process, so the tests also rely on each call resetting getopt_long's state. The tables are
 * built from parallel case structs checked under SCOPED_TRACE.
 */
#include "programs/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/ProgramMessages.h"

namespace {

// With minOperands 1 and maxOperands 2, "a" and "a b" pass, an empty command line is missing "A
// [B]", and three operands are too many.
const ProgramInfo Info{"prog", "2.5", {"[-x X] A [B]", "--long L A"}, "Does things.\n", "A [B]", 1, 2};

// One run of ParseCommandLine over a small table: a short and long option, a
// long-only option, two options one of whose names starts the other, one
// whose argument can be refused, and two without an argument.
struct Parse {
    // The takes capture this object's members by reference, so the option table lives only inside
    // the constructor while they are valid.
    explicit Parse(std::vector<std::string> args) {
        const std::vector<ProgramOption> options = {
            {"ex", 'x', "X", "takes X", StoreArgument(ex)},
            {"long", '\0', "L", "takes L\non two lines", StoreArgument(longOnly)},
            {"cuts", 'c', "F", "cuts", StoreArgument(cuts)},
            {"cuts-out", 'o', "F", "cuts out", StoreName(cutsOut, "cuts-out")},
            {"even", 'e', "N", "an even number",
             [](const char* text) { return std::string(text) == "2" ? "" : std::string("odd '") + text + "'"; }},
            {"flag", 'f', nullptr, "a flag", SetFlag(flag)},
            {"plain", '\0', nullptr, "a long-only flag", SetFlag(plain)},
        };
        // "prog" stands where argv[0] would, as the program's name.
        args.insert(args.begin(), "prog");
        std::vector<char*> argv;
        // getopt_long may reorder argv's pointers, so argv holds writable pointers into args' own
        // strings, which outlive the parse.
        for (std::string& arg : args) argv.push_back(&arg[0]);
        // A null entry ends argv, as it does for main.
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both streams are captured so that each case can check that nothing unexpected was
        // printed.
        status = ParseCommandLine(Info, options, static_cast<int>(args.size()), argv.data(), operands);
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
    }

    int status;
    std::vector<std::string> operands;
    std::string ex, longOnly, cuts, cutsOut, out, err;
    // Both flags start false, so a flag the command line leaves out reads false.
    bool flag = false, plain = false;
};

// The cases run one after another in one process, as a test program calls a
// program's main several times: each parse starts afresh.
TEST(CommandLineTest, TakesOptionsAndOperandsInAnyOrder) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> operands;
        const char* ex;
        const char* longOnly;
    };
    // "--lo" is a shortened --long. "-x4" carries its argument in the same word. "--" ends the
    // options, so "-x" after it is an operand. The even option accepts "2".
    const Case cases[] = {
        {{"-x", "1", "a"}, {"a"}, "1", ""},
        {{"a", "--ex=2", "b"}, {"a", "b"}, "2", ""},
        {{"--lo", "3", "a", "-x4"}, {"a"}, "4", "3"},
        {{"a", "--", "-x"}, {"a", "-x"}, "", ""},
        {{"-e", "2", "a"}, {"a"}, "", ""},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case's first word.
        SCOPED_TRACE(c.args.front());
        const Parse parse(c.args);
        EXPECT_EQ(ContinueRun, parse.status) << parse.err;
        EXPECT_EQ(c.operands, parse.operands);
        EXPECT_EQ(c.ex, parse.ex);
        EXPECT_EQ(c.longOnly, parse.longOnly);
        // A parse that goes on prints nothing on either stream.
        EXPECT_EQ("", parse.out + parse.err);
    }
    // An exact long name wins over the longer name it starts.
    EXPECT_EQ("f", Parse({"--cuts", "f", "a"}).cuts);  // the whole name, though it starts another
    // "--cuts-" starts only cuts-out, so the shortened name is unambiguous.
    EXPECT_EQ("g", Parse({"--cuts-", "g", "a"}).cutsOut);
    // An option without an argument leaves the next word an operand.
    const Parse flags({"-fx1", "a", "--plain", "b"});
    EXPECT_EQ(ContinueRun, flags.status) << flags.err;
    EXPECT_TRUE(flags.flag);
    EXPECT_TRUE(flags.plain);
    EXPECT_EQ("1", flags.ex);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), flags.operands);
    EXPECT_FALSE(Parse({"a"}).flag);
}

TEST(CommandLineTest, UsageErrorsExitTwoWithTheirMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // "--cut" starts both cuts and cuts-out, so it is ambiguous. "--help=x" and "--plain=yes" give
    // an argument to an option that takes none.
    const Case cases[] = {
        {{"a", "--frob"}, "unknown option '--frob'"},
        {{"-l", "v", "a"}, "unknown option '-l'"},        // a long-only option has no letter
        {{"--cut", "v", "a"}, "unknown option '--cut'"},  // ambiguous
        {{"--help=x", "a"}, "unknown option '--help=x'"},
        {{"a", "--long"}, "option '--long' needs an argument"},
        {{"a", "-x"}, "option '-x' needs an argument"},
        {{"-e", "3", "a"}, "odd '3'"},
        {{}, "missing arguments: A [B]"},
        {{"a", "b", "c"}, "too many arguments"},
        {{"--plain=yes", "a"}, "unknown option '--plain=yes'"},
        {{"-o", "", "a"}, "option '--cuts-out' needs a non-empty argument"},  // a name, never the option left out
        {{"--cuts-out=", "a"}, "option '--cuts-out' needs a non-empty argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Parse parse(c.args);
        EXPECT_EQ(ExitUsage, parse.status);
        // Each error is two stderr lines: the message after "prog: error: ", then the pointer to
        // --help.
        EXPECT_EQ(std::string("prog: error: ") + c.error + "\nTry 'prog --help' for more information.\n", parse.err);
        EXPECT_EQ("", parse.out);
    }
}

TEST(CommandLineTest, HelpAndVersionEndTheRunAtOnce) {
    // The help comes after an operand and before an unknown option. It still succeeds, because the
    // parse ends before --frob is read.
    const Parse help({"a", "--help", "--frob"});
    EXPECT_EQ(ExitSuccess, help.status);
    EXPECT_EQ("", help.err);
    // The longest left column, "-o, --cuts-out F", sets the help column at 20. The description's
    // own newline gives the blank line.
    EXPECT_EQ(
        "Usage: prog [-x X] A [B]\n"
        "       prog --long L A\n"
        "Does things.\n"
        "\n"
        "  -x, --ex X        takes X\n"
        "      --long L      takes L\n"
        "                    on two lines\n"
        "  -c, --cuts F      cuts\n"
        "  -o, --cuts-out F  cuts out\n"
        "  -e, --even N      an even number\n"
        "  -f, --flag        a flag\n"
        "      --plain       a long-only flag\n"
        "  -h, --help        show this help and exit\n"
        "  -V, --version     show the version and exit\n",
        help.out);
    // -V alone succeeds with no operand, since it ends the parse before the operands are counted.
    const Parse version({"-V"});
    EXPECT_EQ(ExitSuccess, version.status);
    EXPECT_EQ("prog 2.5\n", version.out);
}

TEST(CommandLineTest, WholeNumbersAreDigitsAlone) {
    struct Case {
        const char* text;
        bool ok;
        std::uint64_t value;
    };
    // 18446744073709551615 is the largest 64-bit value, and one more overflows. Blanks, signs and
    // trailing text are refused.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"18446744073709551615", true, 18446744073709551615u},
        {"", false, 0},
        {"+1", false, 0},
        {"-1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"2x", false, 0},
        {"18446744073709551616", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // value starts at 7, so a refused text must leave it at 7.
        std::uint64_t value = 7;
        EXPECT_EQ(c.ok, ParseWholeNumber(c.text, value));
        EXPECT_EQ(c.ok ? c.value : 7u, value);
    }
    std::uint64_t value = 7;
    EXPECT_FALSE(ParseWholeNumber(nullptr, value));
}

}  // namespace
