#ifndef LEM_ISF_RCODETABLE_H
#define LEM_ISF_RCODETABLE_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The codes of one attribute's value texts, for coding the values of the
// rows: the first text added under a name keeps its code. Most attributes
// have a few short values, which a short list finds faster than hashing the
// text: a text of up to seven bytes is compared as one 64-bit word. Past
// ListLimit texts a hash map takes over.
class RCodeTable {
public:
    // The code of text, or null when it has none.
    const int* Find(const std::string& text) const;
    // Gives text the code unless it has one; returns the code it has.
    int Add(const std::string& text, int code);

private:
    static constexpr std::size_t ListLimit = 16;

    // While there are few: the texts, their codes, and for each its bytes and
    // length as a word when it has at most seven, otherwise a word no short
    // text gives.
    std::vector<std::string> texts;
    std::vector<int> codes;
    std::vector<std::uint64_t> words;
    std::unordered_map<std::string, int> map;  // once there are many: every entry
};

#endif
