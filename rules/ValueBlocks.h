#ifndef LEM_RULES_VALUEBLOCKS_H
#define LEM_RULES_VALUEBLOCKS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/ValueIndex.h"

// The blocks of every (attribute, value) pair of the data set of
// CurrentDataSet, for the attributes that give conditions: built once for a
// pass, in one pass over the examples, and shared read-only by the coverings
// of all its goals (each goal takes the pairs its examples meet). Every value
// of an attribute has a code, its index among all the pairs; a value that is
// not a number has none (NoCandidate) and matches no example.
class ValueBlocks {
public:
    using Word = std::uint64_t;

    ValueBlocks();
    ValueBlocks(const ValueBlocks&) = delete;
    ValueBlocks& operator=(const ValueBlocks&) = delete;

    unsigned ExampleCount() const { return exampleCount; }
    std::size_t WordCount() const { return words; }
    // The attributes that give conditions, increasing.
    const std::vector<int>& Attributes() const { return usable; }
    // The number of codes.
    std::size_t ValueCount() const { return valueCount; }
    // The code of the value of attribute, or NoCandidate.
    unsigned Code(int attribute, double value) const { return byAttribute[attribute].Find(value); }
    // The block of a code as words; that of NoCandidate is empty.
    const Word* BlockWords(unsigned code) const {
        return bits.data() + (code == NoCandidate ? valueCount : code) * words;
    }
    unsigned BlockCount(unsigned code) const { return code == NoCandidate ? 0 : blockCount[code]; }

private:
    unsigned exampleCount = 0;
    std::size_t words = 0;
    std::vector<int> usable;
    std::vector<ValueIndex> byAttribute;  // by attribute index
    std::size_t valueCount = 0;
    // One row of words per code, then an empty row.
    std::vector<Word> bits;
    std::vector<unsigned> blockCount;
};

#endif
