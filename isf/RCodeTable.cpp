/*
 * Holds the slower paths of the code table: lookup and growth of the hash table, the map of long
 * texts, and Add. Once ListLimit short texts are in the list, Add also enters each new short text
 * into the hash table.
 */
#include "isf/RCodeTable.h"

std::size_t RCodeTable::SlotOf(std::uint64_t word) const {
    const std::size_t mask = slotWords.size() - 1;
    // Takes the high bits of a multiplicative hash and then probes linearly. The probe stops at
    // the word or at an empty slot, and an empty slot always exists because the table is kept at
    // most half full.
    std::size_t s = static_cast<std::size_t>((word * UINT64_C(0x9E3779B97F4A7C15)) >> 32) & mask;
    while (slotWords[s] != word && slotWords[s] != LongText) s = (s + 1) & mask;
    return s;
}

const int* RCodeTable::FindHashed(std::uint64_t word) const {
    const std::size_t s = SlotOf(word);
    return slotWords[s] == word ? &slotCodes[s] : nullptr;
}

const int* RCodeTable::FindLong(const char* text, std::size_t size) const {
    if (longTexts.empty()) return nullptr;
    const auto found = longTexts.find(std::string(text, size));
    return found == longTexts.end() ? nullptr : &found->second;
}

void RCodeTable::AddHashed(std::uint64_t word, int code) {
    // The check runs before the new word is pushed, hence the + 1. The first call, with ListLimit
    // words already listed, gives 17 * 2 > 0 and builds 64 slots.
    if ((words.size() + 1) * 2 > slotWords.size()) {
        // Doubled (from 64 slots) and filled again from the list, which
        // keeps every short text.
        slotWords.assign(slotWords.empty() ? 64 : slotWords.size() * 2, LongText);
        slotCodes.assign(slotWords.size(), 0);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::size_t s = SlotOf(words[i]);
            slotWords[s] = words[i];
            slotCodes[s] = codes[i];
        }
    }
    const std::size_t s = SlotOf(word);
    slotWords[s] = word;
    slotCodes[s] = code;
}

int RCodeTable::Add(const std::string& text, int code) {
    // A text that already has a code keeps it, and the code passed in is ignored.
    if (const int* existing = Find(text)) return *existing;
    const std::uint64_t word = WordOf(text.data(), text.size());
    if (word == LongText) {
        longTexts.emplace(text, code);
        return code;
    }
    // Every short word also stays in words and codes, so a rebuild can refill the slots from these
    // lists.
    if (words.size() >= ListLimit) AddHashed(word, code);
    words.push_back(word);
    codes.push_back(code);
    return code;
}
