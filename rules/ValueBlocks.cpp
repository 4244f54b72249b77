#include "rules/ValueBlocks.h"

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"

ValueBlocks::ValueBlocks() {
    const int attributeCount = CurrentDataSet.attributeCount;
    const TExample* examples = CurrentDataSet.examples;
    const AttributeInfo* infos = CurrentDataSet.descriptors;
    if (attributeCount <= 0 || CurrentDataSet.exampleCount <= 0 || !examples || !infos) {
        bits.assign(1, 0);  // the empty block
        return;
    }
    exampleCount = static_cast<unsigned>(CurrentDataSet.exampleCount);
    words = (exampleCount + 63) / 64;
    byAttribute.resize(static_cast<std::size_t>(attributeCount));
    for (int j = 0; j < attributeCount; ++j)
        if (!infos[j].IsDecision() && GivesConditions(infos[j].GetKind())) usable.push_back(j);
    // The codes first, so that the blocks take one allocation; then every
    // example goes to the block of each of its values.
    for (unsigned e = 0; e < exampleCount; ++e)
        for (int j : usable) {
            const double v = examples[e].GetValue(j);
            if (v == v && byAttribute[j].Add(v, static_cast<unsigned>(valueCount)) == valueCount) ++valueCount;
        }
    bits.assign((valueCount + 1) * words, 0);
    blockCount.assign(valueCount, 0);
    for (unsigned e = 0; e < exampleCount; ++e)
        for (int j : usable) {
            const unsigned code = byAttribute[j].Find(examples[e].GetValue(j));
            if (code == NoCandidate) continue;
            bits[code * words + e / 64] |= Word(1) << (e % 64);
            ++blockCount[code];
        }
}
