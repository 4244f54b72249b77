#ifndef LEM_TESTS_SUPPORT_STOREDTABLETEXT_H
#define LEM_TESTS_SUPPORT_STOREDTABLETEXT_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "programs/StoredTable.h"
#include "tests/support/MemoryStream.h"
#include "util/MessageSink.h"

// Reads text as an information system file, through a file of the test's
// own (tests run as processes of their own, at once).
inline StoredTable StoredTableOf(const std::string& text) {
    const std::string path = ::testing::TempDir() + "stored_table_" + std::to_string(::getpid()) + ".isf";
    std::FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(nullptr, file);
    std::fputs(text.c_str(), file);
    std::fclose(file);
    StoredTable table;
    MessageSink messages = MessageSink::Keeping();
    EXPECT_TRUE(table.Read(path, messages)) << text << (messages.Errors().empty() ? "" : messages.Errors()[0]);
    std::remove(path.c_str());
    return table;
}

// The table as the table writer writes it.
inline std::string WrittenText(const StoredTable& table) {
    MemoryStream out;
    MessageSink messages = MessageSink::Keeping();
    EXPECT_TRUE(table.Write(out.Stream(), {}, messages));
    EXPECT_TRUE(messages.Errors().empty());
    return out.Text();
}

#endif
