#include "rules/CodedGoal.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "isf/TExample.h"
#include "rules/SplitBits.h"

CodedGoal::CodedGoal(const ObjectSet& target, const ValueBlocks& blocks)
    : goal(target), exampleCount(blocks.DataSet().exampleCount > 0 ? blocks.DataSet().exampleCount : 0) {
    if (goal.Size() != exampleCount) goal.Resize(exampleCount, false);
    words = goal.WordCount();
    const std::vector<int>& usable = blocks.Attributes();
    columns = static_cast<unsigned>(usable.size());
    candidateAt.assign(static_cast<std::size_t>(columns) * NarrowCodes, NoCandidate);
    columnRanks.assign(columns, 0);
    narrowCodes.reserve(static_cast<std::size_t>(goal.Count()) * columns);
    ListCandidates(blocks);
    passBlocks = &blocks;
    IndexRows();
}

void CodedGoal::ListCandidates(const ValueBlocks& blocks) {
    const std::vector<int>& usable = blocks.Attributes();
    // The candidates in the order of first appearance: by the goal's lowest
    // example having the pair, then by attribute (as BuildCandidates). A
    // value that is not a number is a candidate of its own every time, with
    // an empty block.
    std::vector<unsigned> candidateOf(blocks.ValueCount(), NoCandidate);
    const TExample* examples = blocks.DataSet().examples;
    goal.ForEachMember([&](unsigned i) {
        if (i >= exampleCount) return;
        members.push_back(i);
        for (unsigned t = 0; t < columns; ++t) {
            const int j = usable[t];
            const unsigned code = blocks.ExampleCode(i, j);
            unsigned candidate = code == NoCandidate ? NoCandidate : candidateOf[code];
            if (candidate == NoCandidate) {
                candidate = static_cast<unsigned>(conditions.size());
                conditions.push_back({j, examples[i].GetValue(j)});
                blockOf.push_back(blocks.BlockWords(code));
                // A block the pass keeps as a list is read from the list.
                listedCode.push_back(blockOf.back() ? NoCandidate : code);
                blockCount.push_back(blocks.BlockCount(code));
                columnOf.push_back(t);
                // Wide, a candidate is its own code. Narrow, it takes the next
                // rank of its column; a value without a code matches no row
                // and keeps NoCandidate, which no byte equals.
                codeOf.push_back(narrow ? NoCandidate : candidate);
                if (code == NoCandidate) {
                    AppendCode(NoCandidate);
                    continue;
                }
                candidateOf[code] = candidate;
                if (narrow && columnRanks[t] < NarrowCodes) {
                    codeOf.back() = columnRanks[t];
                    candidateAt[t * NarrowCodes + columnRanks[t]++] = candidate;
                }
            }
            AppendCode(candidate);
        }
    });
}

void CodedGoal::IndexRows() {
    ownBits.resize(words);
    for (std::size_t w = 0; w < words; ++w) ownBits[w] = goal.WordAt(w);
    goalWords = ownBits.data();
    rowsBefore.resize(words);
    unsigned rows = 0;
    for (std::size_t w = 0; w < words; ++w) {
        rowsBefore[w] = rows;
        rows += static_cast<unsigned>(__builtin_popcountll(goalWords[w]));
    }
    insideWords = (members.size() + 63) / 64;
    outsideWords = (exampleCount - members.size() + 63) / 64;
    spaceBlocks.resize(conditions.size());
    slotted = narrow && conditions.size() <= SlottedPerColumn * static_cast<std::size_t>(columns) &&
              static_cast<std::size_t>(columns) * SlotsPerColumn <= MostSlots;
    slotOf.resize(conditions.size());
    for (unsigned c = 0; c < conditions.size(); ++c) slotOf[c] = slotted ? columnOf[c] * SlotsPerColumn + codeOf[c] : c;
    inGoal.assign(conditions.size(), 0);
    for (unsigned r = 0; r < members.size(); ++r)
        for (unsigned t = 0; t < columns; ++t) {
            const unsigned candidate = RowCandidate(r, t);
            if (candidate != NoCandidate) ++inGoal[candidate];
        }
}

void CodedGoal::AppendCode(unsigned candidate) {
    if (narrow && candidate != NoCandidate && codeOf[candidate] == NoCandidate) {
        // A column with too many candidates for a byte: every code becomes
        // the candidate itself.
        wideCodes.reserve(narrowCodes.capacity());
        for (std::size_t at = 0; at < narrowCodes.size(); ++at) {
            const std::uint8_t code = narrowCodes[at];
            wideCodes.push_back(code == NoNarrowCode ? NoCandidate : candidateAt[(at % columns) * NarrowCodes + code]);
        }
        for (unsigned c = 0; c < codeOf.size(); ++c) codeOf[c] = c;
        narrow = false;
        decltype(narrowCodes)().swap(narrowCodes);
        std::vector<unsigned>().swap(candidateAt);
    }
    if (narrow) {
        narrowCodes.push_back(candidate == NoCandidate ? NoNarrowCode : static_cast<std::uint8_t>(codeOf[candidate]));
    } else {
        wideCodes.push_back(candidate);
    }
}

void CodedGoal::SmallestFirst(Space space, const std::vector<unsigned>& candidates,
                              std::vector<const Word*>& blocks) const {
    thread_local std::vector<unsigned> order;
    order.assign(candidates.begin(), candidates.end());
    std::sort(order.begin(), order.end(),
              [&](unsigned a, unsigned b) { return SpaceCount(space, a) < SpaceCount(space, b); });
    blocks.clear();
    for (unsigned c : order) blocks.push_back(SpaceBlock(space, c));
}

bool CodedGoal::OutsideMatch(const std::vector<unsigned>& set) const {
    if (set.empty()) return goal.Count() < exampleCount;
    if (set.size() == 1) return blockCount[set[0]] > inGoal[set[0]];
    thread_local std::vector<const Word*> blocks;
    SmallestFirst(Space::Outside, set, blocks);
    bool found = false;
    ForEachMatch(Space::Outside, nullptr, blocks, [&](std::size_t, Word) {
        found = true;
        return false;
    });
    return found;
}

const CodedGoal::Word* CodedGoal::MakeSpaceBlocks(unsigned candidate) const {
    const std::size_t n = insideWords + outsideWords;
    if (spaceRoomLeft < n) {
        // Blocks over many examples are made in room for many at once, on
        // large pages (driver/LargePages): the gathers read several blocks at
        // a time, at places far apart. Small ones are made one by one,
        // taking no more memory than they need.
        const bool large = n >= LargeSpaceWords;
        const std::size_t room = large ? std::max(n, SpaceChunkWords / n * n) : n;
        Word* made = large ? static_cast<Word*>(AllocateLargePages(room * sizeof(Word))) : new Word[room];
        spaceChunks.emplace_back(made, SpaceRoomOwner{large ? room : 0});
        spaceRoom = made;
        spaceRoomLeft = room;
    }
    Word* both = spaceRoom;
    spaceRoom += n;
    spaceRoomLeft -= n;
    std::fill(both, both + n, Word(0));
    if (blockOf[candidate]) {
        SplitBits(blockOf[candidate], goalWords, words, exampleCount, both, both + insideWords);
    } else if (listedCode[candidate] != NoCandidate) {
        // Each member goes to its row, or to its place among the examples
        // outside the goal: itself less the goal's examples before it.
        const unsigned code = listedCode[candidate];
        Word* inside = both;
        Word* outside = both + insideWords;
        for (const unsigned* e = passBlocks->ListBegin(code); e != passBlocks->ListEnd(code); ++e) {
            const unsigned before = GoalExamplesBefore(*e);
            const unsigned at = InTheGoal(*e) ? before : *e - before;
            (InTheGoal(*e) ? inside : outside)[at / 64] |= Word(1) << (at % 64);
        }
    }
    spaceBlocks[candidate] = both;
    return both;
}
