#include "util/PassOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/TestTable.h"

namespace {

void WriteLines(std::FILE* a, std::FILE* b, const char* tag) {
    WriteOutput(a, std::string(tag) + " one\n");
    WriteOutput(b, std::string(tag) + " log\n");
    WriteOutput(a, std::string(tag) + " two\n");
}

// A thread with a PassOutput keeps its lines until they are released, then
// writes them (each stream in order) and lets later ones through at once;
// a thread without one writes at once.
TEST(PassOutputTest, KeepsLinesUntilReleasedThenWritesAtOnce) {
    MemoryStream console, log;
    PassOutput output;
    std::thread pass([&] {
        PassOutputScope scope(&output);
        WriteLines(console.Stream(), log.Stream(), "kept");
    });
    pass.join();
    WriteLines(console.Stream(), log.Stream(), "now");
    EXPECT_EQ("now one\nnow two\n", console.Text());
    EXPECT_EQ("now log\n", log.Text());

    output.Release();
    EXPECT_EQ("now one\nnow two\nkept one\nkept two\n", console.Text());
    EXPECT_EQ("now log\nkept log\n", log.Text());
    {
        PassOutputScope scope(&output);
        WriteOutput(console.Stream(), "after\n");
        EXPECT_EQ("now one\nnow two\nkept one\nkept two\nafter\n", console.Text());
    }
}

// Formatted writes read their arguments the same way kept or not.
TEST(PassOutputTest, FormatsTheSameKeptOrNot) {
    auto write = [](std::FILE* stream, const char* format, ...) {
        va_list args;
        va_start(args, format);
        WriteFormatted(stream, format, args);
        va_end(args);
    };
    MemoryStream direct, kept;
    write(direct.Stream(), "%s %u %g\n", "Pass:", 7u, 2.5);
    PassOutput output;
    {
        PassOutputScope scope(&output);
        write(kept.Stream(), "%s %u %g\n", "Pass:", 7u, 2.5);
        write(kept.Stream(), "%s", "");
    }
    EXPECT_EQ("", kept.Text());
    output.Release();
    EXPECT_EQ(direct.Text(), kept.Text());
    EXPECT_EQ("Pass: 7 2.5\n", kept.Text());
}

}  // namespace
