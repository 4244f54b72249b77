#ifndef LEM_ROUGHSET_OBJECTSET_H
#define LEM_ROUGHSET_OBJECTSET_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/RXVector.h"

// A fixed-size set of positions stored as bits, with a cached member count:
// the object set. It holds sets of examples (by row number from 0), of concepts
// and of attributes. Position i is bit i mod 8, least significant first, of
// byte i / 8; the bits above the last position are always 0 (the clean tail),
// which equality and counting rely on. Two-operand operations expect sets of
// the same size; the result keeps the size of the left operand. The work is
// done a machine word at a time. A value: copy, compare and combine freely.
template <>
class RXVector<unsigned char> : public std::vector<unsigned char> {
public:
    RXVector() = default;
    explicit RXVector(unsigned size, bool fill = false) { Resize(size, fill); }
    RXVector(const RXVector&) = default;
    RXVector(RXVector&& other) noexcept;
    RXVector& operator=(const RXVector&) = default;
    RXVector& operator=(RXVector&& other) noexcept;
    virtual ~RXVector() = default;

    // Empties the byte storage; count and size stay. Used only while destroying.
    virtual void RemoveAll() { clear(); }
    virtual void Compact() { shrink_to_fit(); }

    void Assign(const RXVector& other) { *this = other; }
    // Changes the number of positions; positions that enter take fill, the
    // others keep their state.
    void Resize(unsigned size, bool fill);

    // Sets (value true) or clears position byteIndex * 8 + bitIndex.
    void SetBit(unsigned byteIndex, unsigned bitIndex, bool value) {
        unsigned char& byte = (*this)[byteIndex];
        const unsigned char mask = static_cast<unsigned char>(1u << bitIndex);
        if (value) {
            if (!(byte & mask)) {
                byte |= mask;
                ++memberCount;
            }
        } else if (byte & mask) {
            byte &= static_cast<unsigned char>(~mask);
            --memberCount;
        }
    }
    void Add(unsigned position) { SetBit(position / 8, position % 8, true); }
    void Remove(unsigned position) { SetBit(position / 8, position % 8, false); }
    bool IsMember(unsigned position) const {
        return ((*this)[position / 8] >> (position % 8)) & 1u;
    }

    void Fill();
    void ClearAll();
    void Complement();
    unsigned Recount();

    void UnionWith(const RXVector& other);
    void IntersectWith(const RXVector& other);
    void Subtract(const RXVector& other);
    RXVector Union(const RXVector& other) const;
    RXVector Intersection(const RXVector& other) const;
    RXVector Difference(const RXVector& other) const;

    bool IsEqual(const RXVector& other) const;
    bool IsSubsetOf(const RXVector& other) const;
    // |this ∩ other| without building the intersection.
    unsigned IntersectionCount(const RXVector& other) const;

    // The number of 64-bit words that hold the positions.
    std::size_t WordCount() const { return (size() + 7) / 8; }
    // Positions 64w to 64w + 63 as one word, position 64w in the lowest bit;
    // positions beyond the storage read as 0. For loops that combine several
    // sets a word at a time.
    std::uint64_t WordAt(std::size_t w) const {
        const std::size_t at = w * 8;
        std::uint64_t word = 0;
        if (at + 8 <= size()) {
            std::memcpy(&word, data() + at, 8);
        } else if (at < size()) {
            for (std::size_t i = at; i < size(); ++i) word |= static_cast<std::uint64_t>((*this)[i]) << (8 * (i - at));
        }
        return word;
    }

    // Writes the members as one-based numbers: "{1, 3}"; the empty set is "{}".
    void Print(std::FILE* file) const;

    unsigned Count() const { return memberCount; }
    unsigned Size() const { return bitSize; }
    bool IsEmpty() const { return memberCount == 0; }

    // Calls visit(position) for every member in ascending order.
    template <class Visit>
    void ForEachMember(Visit visit) const {
        const unsigned char* bytes = data();
        const std::size_t n = size();
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            while (word) {
                visit(static_cast<unsigned>(i * 8 + __builtin_ctzll(word)));
                word &= word - 1;
            }
        }
        for (; i < n; ++i) {
            unsigned byte = bytes[i];
            while (byte) {
                visit(static_cast<unsigned>(i * 8 + __builtin_ctz(byte)));
                byte &= byte - 1;
            }
        }
    }

private:
    // Sets (fill true) or clears the bits above the last position.
    void CleanTail(bool fill);

    unsigned memberCount = 0;
    unsigned bitSize = 0;
};

using ObjectSet = RXVector<unsigned char>;

#endif
