#include "isf/RCodeTable.h"

namespace {

// A text of at most seven bytes as a word: its bytes, then its length in the
// top byte; ~0 (which no such text gives) for a longer text.
inline std::uint64_t WordOf(const std::string& text) {
    const std::size_t size = text.size();
    if (size > 7) return ~UINT64_C(0);
    std::uint64_t word = static_cast<std::uint64_t>(size) << 56;
    for (std::size_t i = 0; i < size; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return word;
}

}  // namespace

const int* RCodeTable::Find(const std::string& text) const {
    if (!map.empty()) {
        const auto found = map.find(text);
        return found == map.end() ? nullptr : &found->second;
    }
    const std::uint64_t word = WordOf(text);
    if (word != ~UINT64_C(0)) {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == word) return &codes[i];
        return nullptr;
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return &codes[i];
    return nullptr;
}

int RCodeTable::Add(const std::string& text, int code) {
    if (const int* existing = Find(text)) return *existing;
    if (map.empty() && texts.size() < ListLimit) {
        texts.push_back(text);
        codes.push_back(code);
        words.push_back(WordOf(text));
        return code;
    }
    if (map.empty()) {
        for (std::size_t i = 0; i < texts.size(); ++i) map.emplace(std::move(texts[i]), codes[i]);
        texts.clear();
        codes.clear();
        words.clear();
    }
    map.emplace(text, code);
    return code;
}
