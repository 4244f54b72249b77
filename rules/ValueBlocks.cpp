/*
 * Builds every (attribute, value) block in two passes over the examples. The first gives each
 * value a code in the order met and counts its members; the second puts each example either into a
 * row of bit words or into a slice of the members list, chosen per code by density. Codes come
 * from one ValueIndex per attribute. When all examples are consecutive rows of one column store,
 * they come instead from the store's own codes, cached per attribute, so each distinct stored
 * value is compared only once.
 */
#include "rules/ValueBlocks.h"

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"

ValueBlocks::ValueBlocks(const CurrentDataSetValues& dataSet) : data(dataSet) {
    const int attributeCount = data.attributeCount;
    const TExample* examples = data.examples;
    const AttributeInfo* infos = data.descriptors;
    // An empty or absent data set leaves exampleCount and words at 0, so the loops below do
    // nothing and every array stays empty.
    if (attributeCount > 0 && data.exampleCount > 0 && examples && infos) {
        exampleCount = static_cast<unsigned>(data.exampleCount);
        words = (exampleCount + 63) / 64;
        byAttribute.resize(static_cast<std::size_t>(attributeCount));
        for (int j = 0; j < attributeCount; ++j)
            if (GivesConditions(infos[j])) usable.push_back(j);
        store = examples[0].Columns();
        for (unsigned e = 0; store && e < exampleCount; ++e)
            if (examples[e].Columns() != store || examples[e].Row() != static_cast<int>(e)) store = nullptr;
        if (store) {
            storeCodes.resize(static_cast<std::size_t>(attributeCount));
            for (int j : usable) storeCodes[j].assign(static_cast<std::size_t>(store->DistinctCount(j)), Unseen);
        }
    }
    // The codes and the size of every block first, so that the blocks take
    // one allocation each way; then every example goes to the block of each
    // of its values.
    for (unsigned e = 0; e < exampleCount; ++e)
        for (int j : usable) {
            // Passing the current number of codes as next gives a value met first the next free
            // code, so codes run 0, 1, 2 across all attributes; e.g. values 5, 7, 5 of a first
            // attribute get codes 0, 1, 0 with counts 2 and 1.
            const unsigned code = AddExampleValue(e, j, static_cast<unsigned>(blockCount.size()));
            if (code == NoCandidate) continue;
            if (code == blockCount.size()) blockCount.push_back(0);
            ++blockCount[code];
        }
    const std::size_t n = blockCount.size();
    rowOf.assign(n, Listed);
    listStart.assign(n, 0);
    // Row 0 stays all zeros as the block of NoCandidate, so dense rows start at 1.
    std::size_t rows = 1, listed = 0;
    for (std::size_t code = 0; code < n; ++code) {
        // With 6400 examples (100 words), a block of 7 members (7 * 16 = 112) is kept as words and
        // one of 6 (96) as a list.
        if (static_cast<std::size_t>(blockCount[code]) * DenseFactor >= words) {
            rowOf[code] = rows++;
        } else {
            listStart[code] = listed;
            listed += blockCount[code];
        }
    }
    bits.assign(rows * words, 0);
    members.resize(listed);
    // next starts as a copy of listStart so each listed block fills from its own start; examples
    // go in increasing order, so every list comes out sorted.
    std::vector<std::size_t> next(listStart);
    for (unsigned e = 0; e < exampleCount; ++e)
        for (int j : usable) {
            const unsigned code = ExampleCode(e, j);
            if (code == NoCandidate) continue;
            if (rowOf[code] == Listed)
                members[next[code]++] = e;
            else
                bits[rowOf[code] * words + e / 64] |= Word(1) << (e % 64);
        }
}

unsigned ValueBlocks::AddExampleValue(unsigned e, int j, unsigned next) {
    unsigned* known = store ? &storeCodes[j][store->Code(static_cast<int>(e), j)] : nullptr;
    // A store code met before returns its cached code without reading or comparing the value.
    if (known && *known != Unseen) return *known;
    const double v = data.examples[e].GetValue(j);
    // v != v holds only for NaN, which gets no code and is never added to the index.
    const unsigned code = v != v ? NoCandidate : byAttribute[j].Add(v, next);
    // NoCandidate is cached as well; it differs from Unseen, so a NaN store code is not read
    // again.
    if (known) *known = code;
    return code;
}

unsigned ValueBlocks::ExampleCode(unsigned e, int j) const {
    // Every example of the table had its store code met while building, so the cached code read
    // here is final.
    if (store) return storeCodes[j][store->Code(static_cast<int>(e), j)];
    const double v = data.examples[e].GetValue(j);
    return v != v ? NoCandidate : byAttribute[j].Find(v);
}
