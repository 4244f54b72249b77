#include "isf/RCodeTable.h"

// A text of more than seven bytes, or any text once the hash map is used.
const int* RCodeTable::FindLong(const std::string& text) const {
    if (!map.empty()) {
        const auto found = map.find(text);
        return found == map.end() ? nullptr : &found->second;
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
        words.push_back(WordOf(text.data(), text.size()));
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
