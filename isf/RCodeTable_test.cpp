#include "isf/RCodeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Texts of one to twelve bytes that share beginnings, so that short words
// and long texts both differ only near their ends.
std::vector<std::string> Texts(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(std::string(static_cast<std::size_t>(i % 12), 'v') + std::to_string(i));
    return texts;
}

// The table finds every text it was given, with the code it was first given,
// whether it holds a few texts (the list) or many (the hash tables), and
// finds no other.
TEST(RCodeTableTest, FindsTheFirstCodeOfEveryText) {
    for (int count : {1, 5, 16, 17, 33, 300}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> texts = Texts(count);
        RCodeTable table;
        for (int i = 0; i < count; ++i) EXPECT_EQ(i, table.Add(texts[static_cast<std::size_t>(i)], i));
        for (int i = 0; i < count; ++i) EXPECT_EQ(i, table.Add(texts[static_cast<std::size_t>(i)], 1000 + i));
        for (int i = 0; i < count; ++i) {
            const std::string& text = texts[static_cast<std::size_t>(i)];
            // Followed in memory by bytes that are no part of it.
            const std::string padded = text + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
            const int* code = table.Find(text);
            ASSERT_NE(nullptr, code) << text;
            EXPECT_EQ(i, *code) << text;
            const int* paddedCode = table.FindPadded(padded.data(), text.size());
            ASSERT_NE(nullptr, paddedCode) << text;
            EXPECT_EQ(i, *paddedCode) << text;
        }
        for (const char* absent : {"", "v", "vv", "v1x", "vvvvvvvvvvvvvvvvvv1", "1 ", "\xFF"})
            EXPECT_EQ(nullptr, table.Find(absent)) << absent;
    }
}

}  // namespace
