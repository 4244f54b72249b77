#ifndef LEM_RULES_SPLITBITS_H
#define LEM_RULES_SPLITBITS_H

#include <cstddef>
#include <cstdint>

// How SplitBits takes the bits out of a word: with the processor's
// bit-extract instruction when it has one, or bit by bit.
enum class BitExtract { Fastest, Portable };

// Splits a set of positions [0, positions) kept as words by a mask of the same
// size: the bits of set at the members of mask, in order, packed from the
// first bit of inside; those at the other positions packed into outside.
// inside and outside must hold the packed words, zero.
void SplitBits(const std::uint64_t* set, const std::uint64_t* mask, std::size_t words, unsigned positions,
               std::uint64_t* inside, std::uint64_t* outside, BitExtract how = BitExtract::Fastest);

#endif
