#include "kernel/ptr_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts destructions so tests can tell owned from borrowed entries.
struct Tracked {
    static std::vector<int>* destroyed;
    int id;
    explicit Tracked(int i) : id(i) {}
    ~Tracked() {
        if (destroyed) destroyed->push_back(id);
    }
};
std::vector<int>* Tracked::destroyed = nullptr;

// Fails every allocation after `allowed` more succeed; counts the calls.
struct FailingAlloc {
    static int allowed;
    static int calls;
    static void* Realloc(void* p, size_t n) {
        ++calls;
        if (allowed == 0) return nullptr;
        if (allowed > 0) --allowed;
        return realloc(p, n);
    }
};
int FailingAlloc::allowed = -1;
int FailingAlloc::calls = 0;

class PtrArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::destroyed = &destroyed;
        FailingAlloc::allowed = -1;
        FailingAlloc::calls = 0;
        kernel::ptrArrayRealloc = &FailingAlloc::Realloc;
    }
    void TearDown() override {
        kernel::ptrArrayRealloc = &realloc;
        Tracked::destroyed = nullptr;
    }
    std::vector<int> destroyed;
};

TEST_F(PtrArrayTest, StorageFollowsBlocksOf32) {
    struct Case {
        uint32_t from, to;
        bool reallocates;
    };
    // blocks(n) = 0 for 0, else n/32 + 1: exactly 32 entries take two blocks.
    const Case cases[] = {
        {0, 1, true}, {1, 31, false}, {31, 32, true}, {32, 33, false},
        {33, 63, false}, {63, 64, true}, {64, 32, true}, {32, 31, true}, {31, 1, false},
    };
    dru_cPtrArray<Tracked> a;
    for (const Case& c : cases) {
        ASSERT_EQ(a.count, c.from);
        FailingAlloc::calls = 0;
        ASSERT_TRUE(a.SetSize(c.to));
        EXPECT_EQ(a.count, c.to);
        EXPECT_EQ(FailingAlloc::calls > 0, c.reallocates) << c.from << " -> " << c.to;
    }
    ASSERT_TRUE(a.SetSize(0));
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.owned, nullptr);
}

TEST_F(PtrArrayTest, GrowthExposesNullOwnedSlots) {
    dru_cPtrArray<Tracked> a;
    ASSERT_TRUE(a.SetSize(3));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.items[i], nullptr);
        EXPECT_EQ(a.owned[i], 1);
    }
}

TEST_F(PtrArrayTest, RemovalDestroysOnlyOwnedEntriesAndKeepsOrder) {
    Tracked borrowed[3] = {Tracked(100), Tracked(101), Tracked(102)};
    {
        dru_cPtrArray<Tracked> a;
        // Owned 0..39 interleaved with borrowed ones; 43 entries, two blocks.
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(a.Add(new Tracked(i), true));
            if (i % 15 == 0) {
                ASSERT_TRUE(a.Add(&borrowed[i / 15], false));
            }
        }
        ASSERT_EQ(a.count, 43u);
        // Removing from the middle drops back to one block; the borrowed
        // entry that moves down stays borrowed.
        ASSERT_TRUE(a.Remove(2, 14));
        EXPECT_EQ(a.count, 29u);
        const std::vector<int> removed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        EXPECT_EQ(destroyed, removed);
        EXPECT_EQ(a.items[0]->id, 0);
        EXPECT_EQ(a.items[1], &borrowed[0]);
        EXPECT_EQ(a.items[2]->id, 15);
        EXPECT_EQ(a.items[3], &borrowed[1]);
        EXPECT_EQ(a.owned[3], 0);
        destroyed.clear();
        // Remove past the end is clamped; at count it is refused.
        EXPECT_FALSE(a.Remove(a.count, 1));
        EXPECT_TRUE(a.Remove(5, 0));
        EXPECT_EQ(a.count, 29u);
        EXPECT_TRUE(a.Remove(27, 100));
        EXPECT_EQ(a.count, 27u);
        destroyed.clear();
    }
    // The destructor destroyed the owned rest, never a borrowed one.
    for (int id : destroyed) EXPECT_LT(id, 100);
    EXPECT_EQ(destroyed.size(), 24u);
}

TEST_F(PtrArrayTest, NullEntriesAndShrinkingSetSize) {
    dru_cPtrArray<Tracked> a;
    ASSERT_TRUE(a.Add(nullptr, true));
    ASSERT_TRUE(a.Add(new Tracked(1), true));
    ASSERT_TRUE(a.Add(new Tracked(2), true));
    ASSERT_TRUE(a.SetSize(1));  // cuts off 1 and 2 without changing blocks
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
    ASSERT_TRUE(a.Remove(0, 1));
    EXPECT_EQ(a.items, nullptr);
}

TEST_F(PtrArrayTest, FailedGrowthLeavesTheArrayAsItWas) {
    dru_cPtrArray<Tracked> a;
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(a.Add(new Tracked(i), true));
    // The 32nd entry needs a second block.
    FailingAlloc::allowed = 0;
    Tracked* refused = new Tracked(99);
    EXPECT_FALSE(a.Add(refused, true));
    delete refused;
    EXPECT_EQ(a.count, 31u);
    EXPECT_EQ(a.items[30]->id, 30);
    // Only the flags' resize fails: still false, both buffers still usable.
    FailingAlloc::allowed = 1;
    Tracked* extra = new Tracked(98);
    EXPECT_FALSE(a.Add(extra, true));
    EXPECT_EQ(a.count, 31u);
    delete extra;
    FailingAlloc::allowed = -1;
    Tracked* last = new Tracked(31);
    EXPECT_TRUE(a.Add(last, true));
    EXPECT_EQ(a.items[31], last);
}

TEST_F(PtrArrayTest, FailedShrinkStillSucceeds) {
    dru_cPtrArray<Tracked> a;
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(a.Add(new Tracked(i), true));
    // Dropping to one block cannot get a smaller one: keep the larger block,
    // so the count and the buffer never disagree.
    FailingAlloc::allowed = 0;
    EXPECT_TRUE(a.Remove(10, 20));
    EXPECT_EQ(a.count, 20u);
    EXPECT_EQ(a.items[10]->id, 30);
    FailingAlloc::allowed = -1;
    EXPECT_TRUE(a.Add(new Tracked(77), true));
    EXPECT_EQ(a.items[20]->id, 77);
}

}  // namespace
