/*
 * Tests ObjectSet, a fixed-size set of positions stored as bits. The tests check that filling,
 * complementing, resizing and the set combinations keep the bits past the last position zero and
 * keep the member count in step with the bits. Make adds the listed positions to a set of a given
 * size, and Printed captures what Print writes into an in-memory stream. Storage is read two ways:
 * as bytes through size() and operator[], and as 64-bit words through WordCount and WordAt, so the
 * layout is pinned down from both sides.
 */
#include "roughset/ObjectSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

ObjectSet Make(unsigned size, std::vector<unsigned> members) {
    ObjectSet set(size);
    for (unsigned m : members) set.Add(m);
    return set;
}

// open_memstream fills its buffer only once the stream is flushed or closed, so fclose must come
// before the string is built; the buffer belongs to the caller and is released with free.
std::string Printed(const ObjectSet& set) {
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&text, &length);
    set.Print(stream);
    std::fclose(stream);
    std::string result(text, length);
    std::free(text);
    return result;
}

// Ten positions span two bytes: the first is full (0xFF) and the second holds only positions 8 and
// 9 (0x03). The six unused bits must stay zero for Count to give 10.
TEST(ObjectSetTest, FillKeepsCleanTail) {
    ObjectSet set(10);
    set.Fill();
    ASSERT_EQ(2u, set.size());
    EXPECT_EQ(0xFF, set[0]);
    EXPECT_EQ(0x03, set[1]);
    EXPECT_EQ(10u, set.Count());
}

// Complementing {0, 9} over 10 positions: byte 0 loses bit 0 (0xFE), and byte 1 keeps only
// position 8 (0x01). Position 9 and the unused bits stay clear, leaving 8 members.
TEST(ObjectSetTest, ComplementCountsAndCleansTail) {
    ObjectSet set = Make(10, {0, 9});
    set.Complement();
    EXPECT_EQ(8u, set.Count());
    EXPECT_EQ(0x01, set[1]);
    EXPECT_EQ(0xFE, set[0]);
}

// Count may change only when a bit actually flips: setting an already set bit or clearing a clear
// one must leave it as it is.
TEST(ObjectSetTest, SetBitTwiceCountsOnce) {
    ObjectSet set(20);
    set.SetBit(1, 2, true);
    set.SetBit(1, 2, true);
    EXPECT_EQ(1u, set.Count());
    set.SetBit(0, 3, false);
    EXPECT_EQ(1u, set.Count());
    set.SetBit(1, 2, false);
    EXPECT_EQ(0u, set.Count());
    EXPECT_TRUE(set.IsEmpty());
}

// Growing with fill set marks only the new positions 10 and 11. Shrinking a full set of 10 to 5
// leaves the low five bits (0x1F). Growing 3 to 100 must fill positions across several words.
TEST(ObjectSetTest, ResizeFillsOnlyNewPositions) {
    ObjectSet grown(10);
    grown.Resize(12, true);
    EXPECT_EQ(2u, grown.Count());
    EXPECT_TRUE(grown.IsMember(10));
    EXPECT_TRUE(grown.IsMember(11));

    ObjectSet plain(10);
    plain.Resize(12, false);
    EXPECT_EQ(0u, plain.Count());

    ObjectSet shrunk(10, true);
    shrunk.Resize(5, false);
    ASSERT_EQ(1u, shrunk.size());
    EXPECT_EQ(0x1F, shrunk[0]);
    EXPECT_EQ(5u, shrunk.Count());

    ObjectSet wide(3, true);
    wide.Resize(100, true);
    EXPECT_EQ(100u, wide.Count());
}

// Sizes around the word boundaries exercise both the word and the byte paths.
TEST(ObjectSetTest, CombinationsMatchPositionByPosition) {
    // Multiples of 3 and of 5 give members that overlap only in part, so each combination is
    // checked position by position and its count against the tally, Recount included.
    for (unsigned size : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 130u, 1000u}) {
        SCOPED_TRACE(size);
        ObjectSet a(size), b(size);
        for (unsigned i = 0; i < size; ++i) {
            if (i % 3 == 0) a.Add(i);
            if (i % 5 == 0) b.Add(i);
        }
        ObjectSet u = a.Union(b), n = a.Intersection(b), d = a.Difference(b);
        unsigned uc = 0, nc = 0, dc = 0;
        for (unsigned i = 0; i < size; ++i) {
            bool inA = i % 3 == 0, inB = i % 5 == 0;
            EXPECT_EQ(inA || inB, u.IsMember(i));
            EXPECT_EQ(inA && inB, n.IsMember(i));
            EXPECT_EQ(inA && !inB, d.IsMember(i));
            uc += inA || inB;
            nc += inA && inB;
            dc += inA && !inB;
        }
        EXPECT_EQ(uc, u.Count());
        EXPECT_EQ(nc, n.Count());
        EXPECT_EQ(dc, d.Count());
        EXPECT_EQ(nc, a.IntersectionCount(b));
        EXPECT_TRUE(n.IsSubsetOf(a));
        EXPECT_TRUE(a.IsSubsetOf(u));
        // a is a subset of b exactly when a minus b is empty; size 0 is named apart because then
        // no position exists at all.
        EXPECT_EQ(size == 0 || dc == 0, a.IsSubsetOf(b));
        EXPECT_EQ(uc, u.Recount());
    }
}

// The empty set is a subset of any set of the same size. Equality ignores the order of insertion
// but not the size: empty sets of 10 and 11 positions differ, while two sets of 0 positions are
// equal.
TEST(ObjectSetTest, SubsetAndEquality) {
    ObjectSet empty(10), other = Make(10, {3, 4});
    EXPECT_TRUE(empty.IsSubsetOf(other));
    EXPECT_TRUE(other.IsSubsetOf(other));
    EXPECT_FALSE(other.IsSubsetOf(empty));
    EXPECT_TRUE(other.IsEqual(Make(10, {4, 3})));
    EXPECT_FALSE(ObjectSet(10).IsEqual(ObjectSet(11)));
    EXPECT_TRUE(ObjectSet(0).IsEqual(ObjectSet(0)));
}

// Assign must give an independent copy: clearing the source afterwards leaves the copy's two
// members, and ClearAll keeps the size of 30.
TEST(ObjectSetTest, ClearAllAndAssign) {
    ObjectSet set = Make(30, {1, 29});
    ObjectSet copy;
    copy.Assign(set);
    set.ClearAll();
    EXPECT_EQ(0u, set.Count());
    EXPECT_EQ(30u, set.Size());
    EXPECT_EQ(2u, copy.Count());
    EXPECT_TRUE(copy.IsMember(29));
}

// Every position below WordCount * 64 is checked: position p is bit p % 64 of word p / 64, and any
// p at or past the size must read 0. For size 70, member 64 is bit 0 of word 1, and positions 70
// to 127 stay clear.
TEST(ObjectSetTest, WordsHoldPositionsLowestFirstWithZeroPadding) {
    struct Case { unsigned size; std::vector<unsigned> members; };
    const Case cases[] = {{0, {}}, {10, {0, 9}}, {64, {0, 63}}, {70, {1, 63, 64, 69}}, {200, {7, 128, 191, 199}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const ObjectSet set = Make(c.size, c.members);
        ASSERT_EQ((c.size + 63) / 64, set.WordCount());
        for (unsigned p = 0; p < set.WordCount() * 64; ++p) {
            const bool member = p < c.size && set.IsMember(p);
            EXPECT_EQ(member, ((set.WordAt(p / 64) >> (p % 64)) & 1u) != 0) << p;
        }
    }
}

// Print numbers members from 1, so {0, 2} prints {1, 3}. A set of zero positions has no bit to
// set, so it stays empty through Fill and Complement.
TEST(ObjectSetTest, PrintsOneBasedMembers) {
    EXPECT_EQ("{1, 3}", Printed(Make(10, {0, 2})));
    EXPECT_EQ("{}", Printed(ObjectSet(10)));
    EXPECT_EQ("{64, 65, 200}", Printed(Make(200, {63, 64, 199})));
    ObjectSet none(0);
    none.Fill();
    none.Complement();
    EXPECT_EQ(0u, none.Count());
    EXPECT_EQ("{}", Printed(none));
}

}  // namespace
