/*
 * Checks both ways SplitBits takes the bits out against a reference split made one position at a
 * time. Sizes run from 0 to 1000 positions, including part-filled last words, and masks range from
 * empty through sparse and dense to full.
 */
#include "rules/SplitBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Both ways of taking the bits out against a split made position by
// position, over sizes around whole words and masks from empty to full.
TEST(SplitBitsTest, PacksTheBitsAtAndBesideTheMask) {
    std::uint64_t seed = 12345;
    const auto next = [&]() {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (unsigned positions : {0u, 1u, 63u, 64u, 65u, 200u, 1000u}) {
        const std::size_t words = (positions + 63) / 64;
        for (int density = 0; density < 4; ++density) {
            SCOPED_TRACE(testing::Message() << positions << " positions, mask density " << density);
            std::vector<std::uint64_t> set(words), mask(words);
            for (std::size_t w = 0; w < words; ++w) {
                // Only the last word can be partial. For example, at 65 positions, word 1 keeps
                // one bit.
                const std::uint64_t valid = positions - 64 * w >= 64 ? ~0ull : (1ull << (positions - 64 * w)) - 1;
                set[w] = next() & valid;
                // Density 1 ANDs two draws, so about a quarter of the bits are set.
                mask[w] = (density == 0 ? 0 : density == 3 ? ~0ull : density == 1 ? next() & next() : next()) & valid;
            }
            // The zeroed spare word gives the reference and the outputs the same length, so whole
            // vectors compare.
            std::vector<std::uint64_t> inside(words + 1, 0), outside(words + 1, 0);
            std::size_t in = 0, out = 0;
            // Each position goes to the side its mask bit picks and is written at that side's next
            // free bit.
            for (unsigned p = 0; p < positions; ++p) {
                const bool member = (set[p / 64] >> (p % 64)) & 1;
                std::vector<std::uint64_t>& side = (mask[p / 64] >> (p % 64)) & 1 ? inside : outside;
                std::size_t& at = &side == &inside ? in : out;
                side[at / 64] |= std::uint64_t(member) << (at % 64);
                ++at;
            }
            // On a processor without bmi2, Fastest takes the portable path too.
            for (BitExtract how : {BitExtract::Fastest, BitExtract::Portable}) {
                std::vector<std::uint64_t> gotIn(words + 1, 0), gotOut(words + 1, 0);
                SplitBits(set.data(), mask.data(), words, positions, gotIn.data(), gotOut.data(), how);
                EXPECT_EQ(inside, gotIn);
                EXPECT_EQ(outside, gotOut);
            }
        }
    }
}

}  // namespace
