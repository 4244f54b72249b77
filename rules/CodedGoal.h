#ifndef LEM_RULES_CODEDGOAL_H
#define LEM_RULES_CODEDGOAL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/LargePages.h"
#include "roughset/ObjectSet.h"
#include "rules/BuildCandidates.h"
#include "rules/ValueBlocks.h"

// A goal set prepared for fast covering: its candidate conditions as
// (attribute, value) pairs with their blocks as rows of machine words, and
// its examples numbered as rows and coded by their candidates, so that the
// overlaps of every candidate with a set of rows are counted from the rows
// themselves (|rows| x attributes steps instead of candidates x examples / 64).
// Built once per covering call from the blocks of the pass (ValueBlocks) and
// the data set they are of; never changes after.
//
// The kernels here are the two ways the covering reads the data: a row's
// codes (AddRow) and the words where a conjunction of blocks, taken over the
// goal's rows or over the examples outside it, still has members (Gather).
class CodedGoal {
public:
    using Word = std::uint64_t;

    // A candidate condition: the attribute equals the value.
    struct Condition {
        int attribute;
        double value;
    };

    // A goal over another number of positions is taken over the examples of
    // the blocks' data set. blocks must outlive the coded goal.
    CodedGoal(const ObjectSet& goal, const ValueBlocks& blocks);
    CodedGoal(const CodedGoal&) = delete;
    CodedGoal& operator=(const CodedGoal&) = delete;

    const ObjectSet& Goal() const { return goal; }
    unsigned ExampleCount() const { return exampleCount; }
    std::size_t WordCount() const { return words; }
    unsigned CandidateCount() const { return static_cast<unsigned>(conditions.size()); }
    unsigned RowCount() const { return static_cast<unsigned>(members.size()); }
    unsigned ColumnCount() const { return columns; }
    // The memory the row codes would take at four bytes a code, by which the
    // covering sizes its caches.
    std::size_t CodeBytes() const { return static_cast<std::size_t>(RowCount()) * columns * sizeof(unsigned); }

    const Condition& ConditionOf(unsigned candidate) const { return conditions[candidate]; }
    unsigned BlockCount(unsigned candidate) const { return blockCount[candidate]; }  // |block|
    unsigned InGoal(unsigned candidate) const { return inGoal[candidate]; }          // |block ∩ goal|
    // Example → row, or NoRow outside the goal.
    unsigned RowOf(unsigned example) const {
        if (example >= exampleCount || !InTheGoal(example)) return NoRow;
        return GoalExamplesBefore(example);
    }
    // The row's value of the candidate's attribute is the candidate's value.
    bool RowMatches(unsigned row, unsigned candidate) const {
        return RowCode(row, columnOf[candidate]) == codeOf[candidate];
    }
    // The candidate's column and code in the row codes, for loops over many
    // rows with one candidate: RowCode(row, ColumnOf(c)) == CodeOf(c) is
    // RowMatches.
    unsigned ColumnOf(unsigned candidate) const { return columnOf[candidate]; }
    unsigned CodeOf(unsigned candidate) const { return codeOf[candidate]; }
    unsigned RowCode(unsigned row, unsigned column) const {
        const std::size_t at = static_cast<std::size_t>(row) * columns + column;
        return narrow ? narrowCodes[at] : wideCodes[at];
    }
    // Asks the processor to fetch the row's code of column ahead of use.
    // Loops over a list of rows read their codes at places far apart, a
    // cache miss each: fetched some rows ahead, the misses overlap.
    void PrefetchCode(unsigned row, unsigned column) const {
        const std::size_t at = static_cast<std::size_t>(row) * columns + column;
        if (narrow)
            __builtin_prefetch(narrowCodes.data() + at);
        else
            __builtin_prefetch(wideCodes.data() + at);
    }
    // The candidate of the row's value of the column's attribute, or
    // NoCandidate.
    unsigned RowCandidate(unsigned row, unsigned column) const {
        const unsigned code = RowCode(row, column);
        if (!narrow) return code;
        return code == NoNarrowCode ? NoCandidate : candidateAt[column * NarrowCodes + code];
    }

    // Counts kept by slot rather than by candidate spare the lookup of a
    // row's candidates: while the columns are few and have few candidates
    // each, a candidate's slot is its column and code, and slots of no
    // candidate may hold anything; otherwise (where the lookups of slots
    // would cost more than they spare) a slot is a candidate.
    std::size_t SlotCount() const { return slotted ? std::size_t(columns) * SlotsPerColumn : conditions.size(); }
    unsigned SlotOf(unsigned candidate) const { return slotOf[candidate]; }
    // Whether slots are columns and codes, not candidates.
    bool Slotted() const { return slotted; }
    // The slot of the row's value of column, when slotted.
    unsigned RowSlot(unsigned row, unsigned column) const { return column * SlotsPerColumn + RowCode(row, column); }
    // Adds step to the slot of each of the row's values.
    void AddRowToSlots(unsigned row, unsigned* slots, int step) const {
        if (!slotted) {
            AddRowTo(row, slots, step);
            return;
        }
        const unsigned n = columns;
        const unsigned add = static_cast<unsigned>(step);
        const std::uint8_t* code = narrowCodes.data() + static_cast<std::size_t>(row) * n;
        for (unsigned t = 0; t < n; ++t, slots += SlotsPerColumn) slots[code[t]] += add;
    }

    // Adds step (+1 or -1) to counts[c] for the candidate c of each of the
    // row's values: how every per-candidate count of the covering changes
    // when a row joins or leaves a set.
    void AddRow(unsigned row, std::vector<unsigned>& counts, int step) const { AddRowTo(row, counts.data(), step); }

    // The members of word w of a set of examples, for sets kept as their
    // words that have members.
    struct MemberWord {
        std::size_t w;
        Word members;
    };

    // The covering reads the blocks in two spaces of positions: the goal's
    // rows (Inside, position r for row r) and the examples outside the goal
    // in increasing order (Outside). A block in a space is the block
    // compacted to the space's positions: together the two take the room of
    // the block, and every pass of the covering reads only the positions it
    // is about, without the goal's words. A candidate's blocks in the spaces
    // are made the first time they are asked for.
    enum class Space { Inside, Outside };
    std::size_t SpaceWords(Space space) const { return space == Space::Inside ? insideWords : outsideWords; }
    const Word* SpaceBlock(Space space, unsigned candidate) const {
        const Word* both = spaceBlocks[candidate] ? spaceBlocks[candidate] : MakeSpaceBlocks(candidate);
        return space == Space::Inside ? both : both + insideWords;
    }
    // How many positions of space the candidate's block has.
    unsigned SpaceCount(Space space, unsigned candidate) const {
        return space == Space::Inside ? inGoal[candidate] : blockCount[candidate] - inGoal[candidate];
    }
    // The blocks in space of candidates into blocks, the smallest first: a
    // gather is as fast as the first three blocks leave few words, and the
    // words gathered do not depend on the order.
    void SmallestFirst(Space space, const std::vector<unsigned>& candidates, std::vector<const Word*>& blocks) const;
    // The example of a row.
    unsigned ExampleOfRow(unsigned row) const { return members[row]; }

    // Intersects the positions of space in set (null: all) with every block
    // of blocks (never empty, all of space) a word at a time. Calls visit(w,
    // x) in increasing w for every word w where the intersection x is not 0,
    // and dropped(w, lost, j) for the bits lost of word w when block j is
    // taken in, for j from 3 on (the first three are combined at once).
    // Stops as soon as either returns false.
    //
    // Most words are empty after three blocks; those that are not are first
    // gathered, a stretch at a time, by a loop without branches, then taken
    // block by block so that the loads of one block do not wait on each
    // other. This runs several times faster than leaving each word as soon as
    // it can.
    template <class Dropped, class Visit>
    void Gather(Space space, const Word* set, const std::vector<const Word*>& blocks, Dropped dropped,
                Visit visit) const {
        const std::size_t n = blocks.size();
        const std::size_t words = SpaceWords(space);
        const Word* b0 = blocks[0];
        const Word* b1 = n > 1 ? blocks[1] : b0;
        const Word* b2 = n > 2 ? blocks[2] : b0;
        const Word* base = set ? set : b0;
        std::size_t at[Stretch];
        Word hit[Stretch];
        // The stretches start short and double: a gather that stops at its
        // first word found (is there any?) mostly stops within a few words.
        for (std::size_t from = 0, stretch = FirstStretch; from < words;
             from += stretch, stretch = std::min(2 * stretch, Stretch)) {
            const std::size_t to = std::min(words, from + stretch);
            std::size_t found = 0;
            for (std::size_t w = from; w < to; ++w) {
                const Word x = base[w] & b0[w] & b1[w] & b2[w];
                at[found] = w;
                hit[found] = x;
                found += x != 0;
            }
            for (std::size_t j = 3; found && j < n; ++j) {
                const Word* b = blocks[j];
                std::size_t kept = 0;
                for (std::size_t i = 0; i < found; ++i) {
                    const std::size_t w = at[i];
                    const Word bw = b[w];
                    if (!dropped(w, hit[i] & ~bw, static_cast<unsigned>(j))) return;
                    const Word x = hit[i] & bw;
                    at[kept] = w;
                    hit[kept] = x;
                    kept += x != 0;
                }
                found = kept;
            }
            for (std::size_t i = 0; i < found; ++i)
                if (!visit(at[i], hit[i])) return;
        }
    }
    // Gather without looking at what each block drops.
    template <class Visit>
    void ForEachMatch(Space space, const Word* set, const std::vector<const Word*>& blocks, Visit visit) const {
        const auto ignore = [](std::size_t, Word, unsigned) { return true; };
        Gather(space, set, blocks, ignore, visit);
    }

    // Whether some example outside the goal matches every candidate in set.
    bool OutsideMatch(const std::vector<unsigned>& set) const;

    // Calls visit(position) for every member of word w of a gather.
    template <class Visit>
    static void ForEachBit(std::size_t w, Word x, Visit visit) {
        for (; x; x &= x - 1) visit(static_cast<unsigned>(64 * w + __builtin_ctzll(x)));
    }

    static constexpr unsigned NoRow = ~0u;

private:
    static constexpr std::size_t Stretch = 256;
    static constexpr std::size_t FirstStretch = 8;
    // A column's codes fit a byte while it has at most NarrowCodes
    // candidates; the byte NoNarrowCode stands for none.
    static constexpr unsigned NarrowCodes = 255;
    static constexpr std::uint8_t NoNarrowCode = 0xFF;
    static constexpr unsigned SlotsPerColumn = 256;
    // Counts are slotted while the columns have at most this many candidates
    // each on average, and while the slots stay within the processor's
    // first cache: a row's counts touch a slot a column, and slots spread
    // over a table of many columns cost a cache miss each (twice the time
    // on a table of 180 columns).
    static constexpr std::size_t SlottedPerColumn = 16;
    static constexpr std::size_t MostSlots = 8192;

    // AddRow into counts by candidate.
    void AddRowTo(unsigned row, unsigned* count, int step) const {
        // Locals, as the stores into counts could otherwise alias them.
        const unsigned n = columns;
        const unsigned add = static_cast<unsigned>(step);
        if (narrow) {
            const std::uint8_t* code = narrowCodes.data() + static_cast<std::size_t>(row) * n;
            const unsigned* candidate = candidateAt.data();
            for (unsigned t = 0; t < n; ++t, candidate += NarrowCodes)
                if (code[t] != NoNarrowCode) count[candidate[code[t]]] += add;
            return;
        }
        const unsigned* code = wideCodes.data() + static_cast<std::size_t>(row) * n;
        for (unsigned t = 0; t < n; ++t)
            if (code[t] != NoCandidate) count[code[t]] += add;
    }
    bool InTheGoal(unsigned example) const { return (goalWords[example / 64] >> (example % 64)) & 1; }
    // How many of the goal's examples come before example: its row when it
    // is in the goal; otherwise its place among the others is example less
    // this.
    unsigned GoalExamplesBefore(unsigned example) const {
        const Word below = (Word(1) << (example % 64)) - 1;
        return rowsBefore[example / 64] + static_cast<unsigned>(__builtin_popcountll(goalWords[example / 64] & below));
    }
    // Makes the candidate's blocks in the two spaces, one after the other.
    const Word* MakeSpaceBlocks(unsigned candidate) const;

    // Appends the code of candidate (NoCandidate: none) to the row codes,
    // the next column of the row being coded; the first candidate too many
    // for a byte makes every code wide.
    void AppendCode(unsigned candidate);
    // The candidates of the goal's rows and the rows' codes (by the
    // constructor, in that order); then the goal's own words, the rows before
    // each word, the slots and the candidates' counts in the goal.
    void ListCandidates(const ValueBlocks& blocks);
    void IndexRows();

    ObjectSet goal;
    unsigned exampleCount;
    std::size_t words = 0;
    std::vector<Condition> conditions;
    // The candidates' blocks as words, or null where the pass keeps the
    // block as the list of the code listedCode (NoCandidate for the empty
    // block of a value that is not a number).
    const ValueBlocks* passBlocks = nullptr;
    std::vector<const Word*> blockOf;
    std::vector<unsigned> listedCode;
    std::vector<Word> ownBits;  // the goal's words
    const Word* goalWords = nullptr;
    std::vector<unsigned> blockCount;
    std::vector<unsigned> inGoal;
    std::vector<unsigned> columnOf;    // the candidate's column in the codes
    std::vector<unsigned> rowsBefore;  // by word of the goal: the rows in the words before it
    // The row codes, code [row * columns + column] for the row's value of the
    // column's attribute. Narrow (a byte each, the value's rank among the
    // column's candidates, with candidateAt[column * NarrowCodes + rank] the
    // candidate) while every column has few enough candidates; otherwise
    // wide, the candidate itself, or NoCandidate (see CandidateCodes).
    bool narrow = true;
    // On large pages when large: rows are read at places far apart.
    std::vector<std::uint8_t, LargePageAllocator<std::uint8_t>> narrowCodes;
    std::vector<unsigned, LargePageAllocator<unsigned>> wideCodes;
    std::vector<unsigned> candidateAt;
    std::vector<unsigned> codeOf;  // by candidate: its code in the row codes
    std::vector<unsigned> slotOf;  // by candidate: SlotOf
    bool slotted = false;
    std::vector<unsigned> columnRanks;  // by column: the candidates given a narrow code
    std::vector<unsigned> members;      // the rows' examples, increasing
    std::size_t insideWords = 0, outsideWords = 0;
    // By candidate, made when first asked for: its block in Inside, then in
    // Outside.
    mutable std::vector<const Word*> spaceBlocks;
    // The room the blocks are made in, and what is left of the last.
    struct SpaceRoomOwner {
        std::size_t largeWords;  // 0 for room from new[]
        void operator()(Word* room) const noexcept {
            if (largeWords)
                FreeLargePages(room, largeWords * sizeof(Word));
            else
                delete[] room;
        }
    };
    mutable std::vector<std::unique_ptr<Word[], SpaceRoomOwner>> spaceChunks;
    mutable Word* spaceRoom = nullptr;
    mutable std::size_t spaceRoomLeft = 0;
    static constexpr std::size_t SpaceChunkWords = std::size_t(1) << 20;  // 8 MB
    static constexpr std::size_t LargeSpaceWords = 4096;                  // 32 KB a block
    unsigned columns = 0;
};

#endif
