#ifndef LEM_RULES_VALUEBLOCKS_H
#define LEM_RULES_VALUEBLOCKS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "isf/RColumnStore.h"
#include "rules/ValueIndex.h"

// The blocks of every (attribute, value) pair of a data set (the values of
// CurrentDataSet, read by the covering's entry), for the attributes that give
// conditions: built once for a pass, in one pass over the examples, and
// shared read-only by the coverings of all its goals (each goal takes the
// pairs its examples meet). The blocks keep the data set they were built
// from, so that the parts of a covering read it from them. Every value
// of an attribute has a code, its index among all the pairs; a value that is
// not a number has none (NoCandidate) and matches no example.
//
// A block is kept as words unless it has fewer members than 1/DenseFactor
// of its words; a sparser one is kept as the list of its members, which a
// goal that meets it turns into words of its own. So a column of values
// that are nearly all distinct takes four bytes an example, not a row of
// words a value.
class ValueBlocks {
public:
    using Word = std::uint64_t;

    // The arrays of data must outlive the blocks.
    explicit ValueBlocks(const CurrentDataSetValues& data);
    ValueBlocks(const ValueBlocks&) = delete;
    ValueBlocks& operator=(const ValueBlocks&) = delete;

    // The data set the blocks are of.
    const CurrentDataSetValues& DataSet() const { return data; }

    unsigned ExampleCount() const { return exampleCount; }
    std::size_t WordCount() const { return words; }
    // The attributes that give conditions, increasing.
    const std::vector<int>& Attributes() const { return usable; }
    // The number of codes.
    std::size_t ValueCount() const { return blockCount.size(); }
    // The code of the value of attribute of example e of the data set: from
    // the table's own codes when it has them, without comparing values; or
    // NoCandidate.
    unsigned ExampleCode(unsigned e, int attribute) const;
    unsigned BlockCount(unsigned code) const { return code == NoCandidate ? 0 : blockCount[code]; }
    // The block of a code as words, or null when it is kept as a list; that
    // of NoCandidate is empty.
    const Word* BlockWords(unsigned code) const {
        const std::size_t row = code == NoCandidate ? 0 : rowOf[code];
        return row == Listed ? nullptr : bits.data() + row * words;
    }
    // The members of a block kept as a list, increasing: [begin, end).
    const unsigned* ListBegin(unsigned code) const { return members.data() + listStart[code]; }
    const unsigned* ListEnd(unsigned code) const { return members.data() + listStart[code] + blockCount[code]; }

private:
    static constexpr std::size_t Listed = ~std::size_t(0);
    static constexpr unsigned Unseen = NoCandidate - 1;

    // ExampleCode while the codes are given: the value met first is added
    // as code next. Values are compared once per distinct value of the
    // table's codes rather than once per example.
    unsigned AddExampleValue(unsigned e, int attribute, unsigned next);
    // Words take at most 2 * DenseFactor times the room of the list.
    static constexpr std::size_t DenseFactor = 16;

    CurrentDataSetValues data;
    unsigned exampleCount = 0;
    std::size_t words = 0;
    std::vector<int> usable;
    std::vector<ValueIndex> byAttribute;  // by attribute index
    // When example e is row e of one column store (a table as read): by
    // attribute, the code of each of the store's codes, Unseen until met.
    const RColumnStore* store = nullptr;
    std::vector<std::vector<unsigned>> storeCodes;
    std::vector<unsigned> blockCount;  // by code
    // By code: the block's row of words, or Listed; row 0 is the empty block.
    std::vector<std::size_t> rowOf;
    std::vector<Word> bits;
    // By code: where a listed block's members start in members.
    std::vector<std::size_t> listStart;
    std::vector<unsigned> members;
};

#endif
