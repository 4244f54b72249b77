#include "isf/RCodeTable.h"

const int* RCodeTable::Find(const std::string& text) const {
    if (!map.empty()) {
        const auto found = map.find(text);
        return found == map.end() ? nullptr : &found->second;
    }
    const std::size_t size = text.size();
    for (const auto& entry : list) {
        if (entry.first.size() != size) continue;
        // Short texts differ early: compare them here rather than call memcmp.
        std::size_t i = 0;
        while (i < size && entry.first[i] == text[i]) ++i;
        if (i == size) return &entry.second;
    }
    return nullptr;
}

int RCodeTable::Add(const std::string& text, int code) {
    if (const int* existing = Find(text)) return *existing;
    if (map.empty() && list.size() < ListLimit) {
        list.emplace_back(text, code);
        return code;
    }
    if (map.empty()) {
        for (auto& entry : list) map.emplace(std::move(entry.first), entry.second);
        list.clear();
    }
    map.emplace(text, code);
    return code;
}
