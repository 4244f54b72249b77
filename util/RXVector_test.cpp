/*
 * Checks that an owning RXPtrVector deletes its non-null items on RemoveAll and on destruction,
 * that a non-owning one deletes nothing, and that indexing past the end throws. It also checks
 * that a copied RXStringVector is independent of the original.
 */
#include "util/RXPtrVector.h"
#include "util/RXStringVector.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() { ++*deaths; }
    int* deaths;
};

TEST(RXPtrVectorTest, OwningVectorDeletesItemsSkippingNulls) {
    int deaths = 0;
    {
        RXPtrVector<Counted> items;
        items.push_back(new Counted(&deaths));
        items.push_back(nullptr);
        items.push_back(new Counted(&deaths));
        // Two non-null items are deleted and the null is skipped, so the count is 2.
        items.RemoveAll();
        EXPECT_EQ(2, deaths);
        EXPECT_TRUE(items.empty());
        // Pushed after RemoveAll, this item is deleted by the destructor, which brings the count
        // to 3.
        items.push_back(new Counted(&deaths));
    }
    EXPECT_EQ(3, deaths);
}

TEST(RXPtrVectorTest, NonOwningVectorLeavesItems) {
    int deaths = 0;
    Counted item(&deaths);
    {
        // The item lives on the stack, so any delete of it would show as a death.
        RXPtrVector<Counted> view(false);
        view.push_back(&item);
        view.RemoveAll();
        view.push_back(&item);
    }
    EXPECT_EQ(0, deaths);
}

TEST(RXPtrVectorTest, IndexBeyondEndThrows) {
    RXPtrVector<Counted> items;
    try {
        // On an empty vector, index 0 is not below the size, so it throws.
        items[0];
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("invalid vector<T> subscript", e.what());
    }
}

TEST(RXVectorTest, StringVectorCopiesAndEmpties) {
    RXStringVector names;
    names.push_back("sunny");
    names.push_back("rain");
    RXStringVector copy(names);
    names.RemoveAll();
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(2u, copy.size());
    EXPECT_EQ("rain", copy[1]);
}

}  // namespace
