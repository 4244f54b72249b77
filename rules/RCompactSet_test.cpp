/*
 * Checks that an RCompactSet built from an ObjectSet and one built from a sorted member list both
 * answer every query exactly as the plain ObjectSet they stand for. The queries cover counts,
 * equality, membership, intersection, visiting order and printed text. The cases span both storage
 * forms and the empty and zero-size edges.
 */
#include "rules/RCompactSet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestTable.h"

namespace {

ObjectSet Make(unsigned size, const std::vector<unsigned>& members) {
    ObjectSet set(size);
    for (unsigned m : members) set.Add(m);
    return set;
}

// Few members against the size are listed, many kept as bits; both forms must
// answer alike.
TEST(RCompactSetTest, ListedAndBitFormsAgreeWithObjectSet) {
    struct Case { unsigned size; std::vector<unsigned> members; const char* printed; };
    // By the rule members × 32 <= size, both empty sets and the four members over 200 (128 <= 200)
    // are listed. The three over 10 (96 > 10) and the nine over 70 (288 > 70) are kept as bits.
    const Case cases[] = {
        {0, {}, "{}"},
        {10, {}, "{}"},
        {200, {0, 63, 64, 199}, "{1, 64, 65, 200}"},
        {10, {1, 2, 9}, "{2, 3, 10}"},
        {70, {0, 1, 2, 3, 4, 5, 6, 7, 69}, "{1, 2, 3, 4, 5, 6, 7, 8, 70}"},
    };
    const ObjectSet other200 = Make(200, {0, 64, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        const ObjectSet bits = Make(c.size, c.members);
        // Each comparison set has its case's size; the zero-size case compares with an empty set.
        const ObjectSet other = c.size == 200 ? other200 : c.size == 0 ? ObjectSet(0) : Make(c.size, {1, 9});
        for (const RCompactSet& set : {RCompactSet(bits), RCompactSet(c.size, c.members)}) {
            EXPECT_EQ(c.size, set.Size());
            EXPECT_EQ(bits.Count(), set.Count());
            EXPECT_TRUE(set.IsEqual(bits));
            EXPECT_TRUE(set.ToObjectSet().IsEqual(bits));
            EXPECT_EQ(bits.IntersectionCount(other), set.IntersectionCount(other));
            EXPECT_EQ(bits.IsEqual(other), set.IsEqual(other));
            for (unsigned p = 0; p < c.size; ++p) EXPECT_EQ(bits.IsMember(p), set.IsMember(p)) << p;
            std::vector<unsigned> visited;
            set.ForEachMember([&](unsigned m) { visited.push_back(m); });
            EXPECT_EQ(c.members, visited);
            MemoryStream out;
            set.Print(out.Stream());
            EXPECT_EQ(c.printed, out.Text());
        }
    }
    // The same members over different sizes are not equal, because IsEqual compares sizes first.
    EXPECT_FALSE(RCompactSet(Make(10, {1})).IsEqual(Make(11, {1})));
}

}  // namespace
