#ifndef LEM_ISF_RCODETABLE_H
#define LEM_ISF_RCODETABLE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// The codes of one attribute's value texts, for coding the values of the
// rows: the first text added under a name keeps its code. Most attributes
// have a few short values: a text of up to seven bytes is compared as one
// 64-bit word, in a short list searched to its end (which of a few values a
// row holds is hard to predict; a loop of fixed length is not), and past
// ListLimit texts in a hash table of words. Longer texts go to a hash map of
// strings.
class RCodeTable {
public:
    // The code of text, or null when it has none. Asked for every value of
    // the rows, so the short list is searched here, inline.
    const int* Find(const char* text, std::size_t size) const { return FindWord(WordOf(text, size), text, size); }
    const int* Find(const std::string& text) const { return Find(text.data(), text.size()); }
    // Find for a text followed by at least seven more readable bytes (of any
    // value), which lets a short text be taken in one load.
    const int* FindPadded(const char* text, std::size_t size) const {
        return FindWord(PaddedWordOf(text, size), text, size);
    }
    // Gives text the code unless it has one; returns the code it has.
    int Add(const std::string& text, int code);

private:
    static constexpr std::size_t ListLimit = 16;
    static constexpr std::uint64_t LongText = ~UINT64_C(0);

    // A text of at most seven bytes as a word: its bytes, then its length in
    // the top byte; LongText (which no such text gives) for a longer one.
    static std::uint64_t WordOf(const char* text, std::size_t size) {
        if (size > 7) return LongText;
        std::uint64_t word = static_cast<std::uint64_t>(size) << 56;
        for (std::size_t i = 0; i < size; ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        return word;
    }
    // The same word, from one load of the eight bytes at text, which must all
    // be readable.
    static std::uint64_t PaddedWordOf(const char* text, std::size_t size) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (size - 1 > 6) return WordOf(text, size);  // empty or long
        std::uint64_t loaded;
        std::memcpy(&loaded, text, sizeof loaded);
        static constexpr std::uint64_t textBytes[8] = {0,
                                                       UINT64_C(0xFF),
                                                       UINT64_C(0xFFFF),
                                                       UINT64_C(0xFFFFFF),
                                                       UINT64_C(0xFFFFFFFF),
                                                       UINT64_C(0xFFFFFFFFFF),
                                                       UINT64_C(0xFFFFFFFFFFFF),
                                                       UINT64_C(0xFFFFFFFFFFFFFF)};
        return (loaded & textBytes[size]) | static_cast<std::uint64_t>(size) << 56;
#else
        return WordOf(text, size);
#endif
    }
    const int* FindWord(std::uint64_t word, const char* text, std::size_t size) const {
        if (word == LongText) return FindLong(text, size);
        if (!slotWords.empty()) return FindHashed(word);
        // Words are unique, so at most one matches.
        const std::size_t count = words.size();
        std::size_t found = count;
        for (std::size_t i = 0; i < count; ++i) found = words[i] == word ? i : found;
        return found < count ? &codes[found] : nullptr;
    }
    const int* FindHashed(std::uint64_t word) const;
    const int* FindLong(const char* text, std::size_t size) const;
    // The slot of word in the hash table, or the empty slot where it would go.
    std::size_t SlotOf(std::uint64_t word) const;
    void AddHashed(std::uint64_t word, int code);

    // The short texts' words and codes, while there are at most ListLimit.
    std::vector<std::uint64_t> words;
    std::vector<int> codes;
    // Once there are more: every short text's word and code by open
    // addressing (LongText marks an empty slot), a power of two in size and
    // at most half full.
    std::vector<std::uint64_t> slotWords;
    std::vector<int> slotCodes;
    std::unordered_map<std::string, int> longTexts;  // texts of more than seven bytes
};

#endif
