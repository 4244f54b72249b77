#include "classify/ReportWidth.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// On a descriptor that is no terminal, COLUMNS counts only when it is a
// positive whole number; anything else gives the default.
TEST(ReportWidthTest, ColumnsVariableOrDefault) {
    const int notTerminal = open("/dev/null", O_WRONLY);
    ASSERT_GE(notTerminal, 0);
    struct Case {
        const char* columns;
        std::size_t width;
    };
    const Case cases[] = {
        {"80", 80},   {"1", 1},     {"300", 300}, {nullptr, 120}, {"", 120},    {"0", 120},
        {"-80", 120}, {"80x", 120}, {" 80", 120}, {"+80", 120},   {"8.5", 120}, {"99999999999999999999999", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns ? c.columns : "(unset)");
        EXPECT_EQ(c.width, ReportWidth(c.columns, notTerminal));
    }
    close(notTerminal);
}

// A terminal gives its own width unless COLUMNS names one.
TEST(ReportWidthTest, TerminalWidthWhenColumnsIsNotSet) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal here";
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 97;
    ASSERT_EQ(0, ioctl(terminal, TIOCSWINSZ, &size));
    EXPECT_EQ(97u, ReportWidth(nullptr, terminal));
    EXPECT_EQ(97u, ReportWidth("wide", terminal));
    EXPECT_EQ(60u, ReportWidth("60", terminal));
    size.ws_col = 0;  // a terminal that does not know its width
    ASSERT_EQ(0, ioctl(terminal, TIOCSWINSZ, &size));
    EXPECT_EQ(120u, ReportWidth(nullptr, terminal));
    close(terminal);
    close(master);
}

}  // namespace
