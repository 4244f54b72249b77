/*
 * Holds the out-of-line operations of the bit-set ObjectSet. Each two-set operation walks both
 * byte arrays eight bytes at a time through Load and Store, then handles the remaining bytes one
 * at a time. It counts set bits as it goes, so memberCount is refreshed without a second pass.
 * CleanTail clears the bits past bitSize after any step that could set them, and the counts and
 * byte comparisons depend on that.
 */
#include "roughset/ObjectSet.h"

#include <algorithm>

namespace {

using Word = std::uint64_t;

// memcpy reads a word from any byte offset with no alignment requirement.
Word Load(const unsigned char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

void Store(unsigned char* p, Word w) {
    std::memcpy(p, &w, sizeof w);
}

unsigned CountBits(const unsigned char* bytes, std::size_t n) {
    unsigned count = 0;
    std::size_t i = 0;
    // Whole 8-byte words first, then the leftover bytes; for n = 11 that is one word and 3 single
    // bytes.
    for (; i + 8 <= n; i += 8) count += __builtin_popcountll(Load(bytes + i));
    for (; i < n; ++i) count += __builtin_popcount(bytes[i]);
    return count;
}

}  // namespace

RXVector<unsigned char>::RXVector(RXVector&& other) noexcept
    : std::vector<unsigned char>(std::move(other)), memberCount(other.memberCount), bitSize(other.bitSize) {
    // The moved-from set is left with count and size 0, so it reads as an empty set.
    other.memberCount = 0;
    other.bitSize = 0;
}

RXVector<unsigned char>& RXVector<unsigned char>::operator=(RXVector&& other) noexcept {
    std::vector<unsigned char>::operator=(std::move(other));
    memberCount = other.memberCount;
    bitSize = other.bitSize;
    other.memberCount = 0;
    other.bitSize = 0;
    return *this;
}

void RXVector<unsigned char>::CleanTail(bool fill) {
    if (empty()) return;
    // spare is the number of unused bits in the last byte: bitSize 10 in 2 bytes gives spare 6 and
    // mask 0x03. Any value above 7 means the storage does not match bitSize, and nothing is
    // changed.
    const unsigned spare = static_cast<unsigned>(size() * 8 - bitSize);
    if (spare == 0 || spare > 7) return;
    const unsigned char tailMask = static_cast<unsigned char>(0xFFu >> spare);
    unsigned char& last = back();
    last = fill ? static_cast<unsigned char>(last | ~tailMask) : static_cast<unsigned char>(last & tailMask);
}

void RXVector<unsigned char>::Resize(unsigned newSize, bool fill) {
    // The old last byte's tail bits are set to fill first, so positions entering within that byte
    // take fill like the new bytes do. For example, growing from 10 to 20 with fill sets bits 2 to
    // 7 of byte 1, adds byte 2 as 0xFF, then clears bits 4 to 7 of byte 2.
    CleanTail(fill);
    bitSize = newSize;
    resize((static_cast<std::size_t>(newSize) + 7) / 8, fill ? 0xFF : 0x00);
    CleanTail(false);
    Recount();
}

void RXVector<unsigned char>::Fill() {
    std::fill(begin(), end(), 0xFF);
    CleanTail(false);
    // After filling, every position is a member, so the count is the size.
    memberCount = bitSize;
}

void RXVector<unsigned char>::ClearAll() {
    std::fill(begin(), end(), 0x00);
    memberCount = 0;
}

void RXVector<unsigned char>::Complement() {
    for (unsigned char& byte : *this) byte = static_cast<unsigned char>(~byte);
    // Inverting also sets the tail bits, which must be cleared; each position flips, so the count
    // becomes size minus the old count.
    CleanTail(false);
    memberCount = bitSize - memberCount;
}

unsigned RXVector<unsigned char>::Recount() {
    memberCount = CountBits(data(), size());
    return memberCount;
}

void RXVector<unsigned char>::UnionWith(const RXVector& other) {
    unsigned char* a = data();
    const unsigned char* b = other.data();
    const std::size_t n = std::min(size(), other.size());
    unsigned count = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Word w = Load(a + i) | Load(b + i);
        Store(a + i, w);
        count += __builtin_popcountll(w);
    }
    for (; i < n; ++i) {
        a[i] |= b[i];
        count += __builtin_popcount(a[i]);
    }
    // Bytes beyond other's length are left as they were and counted as they stand.
    if (n < size()) count += CountBits(a + n, size() - n);
    if (!empty() && n == size()) {
        // Bits of a larger other may have reached the spare tail bits.
        count -= __builtin_popcount(back());
        // The last byte was already counted above; its count is replaced by the count after its
        // tail is cleared.
        CleanTail(false);
        count += __builtin_popcount(back());
    }
    memberCount = count;
}

void RXVector<unsigned char>::IntersectWith(const RXVector& other) {
    unsigned char* a = data();
    const unsigned char* b = other.data();
    const std::size_t n = std::min(size(), other.size());
    unsigned count = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Word w = Load(a + i) & Load(b + i);
        Store(a + i, w);
        count += __builtin_popcountll(w);
    }
    for (; i < n; ++i) {
        a[i] &= b[i];
        count += __builtin_popcount(a[i]);
    }
    // Bytes past other's length meet nothing to intersect with, so they are cleared; the count
    // already covers only the first n bytes.
    std::fill(begin() + n, end(), 0x00);
    memberCount = count;
}

void RXVector<unsigned char>::Subtract(const RXVector& other) {
    if (other.bitSize != bitSize) {
        // Unequal universes: the literal form, complement of other intersected in.
        RXVector complement(other);
        complement.Complement();
        IntersectWith(complement);
        return;
    }
    // With equal sizes the byte lengths match, so one n serves both sets, and a & ~b cannot set a
    // tail bit, so no cleaning is needed.
    unsigned char* a = data();
    const unsigned char* b = other.data();
    const std::size_t n = size();
    unsigned count = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Word w = Load(a + i) & ~Load(b + i);
        Store(a + i, w);
        count += __builtin_popcountll(w);
    }
    for (; i < n; ++i) {
        a[i] = static_cast<unsigned char>(a[i] & ~b[i]);
        count += __builtin_popcount(a[i]);
    }
    memberCount = count;
}

// Each value-returning form copies this set and applies the in-place operation, so the result has
// the left operand's size.
RXVector<unsigned char> RXVector<unsigned char>::Union(const RXVector& other) const {
    RXVector result(*this);
    result.UnionWith(other);
    return result;
}

RXVector<unsigned char> RXVector<unsigned char>::Intersection(const RXVector& other) const {
    RXVector result(*this);
    result.IntersectWith(other);
    return result;
}

RXVector<unsigned char> RXVector<unsigned char>::Difference(const RXVector& other) const {
    RXVector result(*this);
    result.Subtract(other);
    return result;
}

bool RXVector<unsigned char>::IsEqual(const RXVector& other) const {
    if (bitSize != other.bitSize) return false;
    const std::size_t n = std::min(size(), other.size());
    // The byte comparison is only valid because both tails are clean; with zero length, memcmp is
    // not called at all.
    return n == 0 || std::memcmp(data(), other.data(), n) == 0;
}

bool RXVector<unsigned char>::IsSubsetOf(const RXVector& other) const {
    if (bitSize != other.bitSize) return Union(other).IsEqual(other);
    const unsigned char* a = data();
    const unsigned char* b = other.data();
    const std::size_t n = size();
    std::size_t i = 0;
    // Any bit of this set missing from other makes a & ~b nonzero, and the walk stops at the first
    // one.
    for (; i + 8 <= n; i += 8)
        if (Load(a + i) & ~Load(b + i)) return false;
    for (; i < n; ++i)
        if (a[i] & ~b[i]) return false;
    return true;
}

unsigned RXVector<unsigned char>::IntersectionCount(const RXVector& other) const {
    const unsigned char* a = data();
    const unsigned char* b = other.data();
    const std::size_t n = std::min(size(), other.size());
    unsigned count = 0;
    std::size_t i = 0;
    // Only the bytes both sets have are counted; bytes past the shorter set add nothing.
    for (; i + 8 <= n; i += 8) count += __builtin_popcountll(Load(a + i) & Load(b + i));
    for (; i < n; ++i) count += __builtin_popcount(a[i] & b[i]);
    return count;
}

void RXVector<unsigned char>::Print(std::FILE* file) const {
    std::fputc('{', file);
    bool first = true;
    ForEachMember([&](unsigned position) {
        // Every member after the first is preceded by a comma and a space.
        std::fprintf(file, first ? "%u" : ", %u", position + 1);
        first = false;
    });
    std::fputc('}', file);
}
