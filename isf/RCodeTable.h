#ifndef LEM_ISF_RCODETABLE_H
#define LEM_ISF_RCODETABLE_H

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The codes of one attribute's value texts, for coding the values of the
// rows: the first text added under a name keeps its code. Most attributes
// have a few values, which a short list finds faster than hashing the text;
// past ListLimit texts a hash map takes over.
class RCodeTable {
public:
    // The code of text, or null when it has none.
    const int* Find(const std::string& text) const;
    // Gives text the code unless it has one; returns the code it has.
    int Add(const std::string& text, int code);

private:
    static constexpr std::size_t ListLimit = 16;

    std::vector<std::pair<std::string, int>> list;  // while there are few
    std::unordered_map<std::string, int> map;       // once there are many: every entry
};

#endif
