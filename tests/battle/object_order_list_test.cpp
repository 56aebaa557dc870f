#include "battle/hud/object_order_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// 8 bytes empty, 5 more per entry, big-endian with the flags byte first;
// a reader refuses a block shorter than its count says and keeps the list.
TEST(ObjectOrderList, SnapshotIsEightBytesAndFivePerEntry) {
    struct Case {
        std::vector<BtlObjOrderItem> items;
        size_t bytes;
    };
    const Case cases[] = {{{}, 8}, {{{7, 1}, {-2, 0x80}, {300, 3}}, 23}};
    for (const Case& c : cases) {
        BtlObjOrderList list{c.items, 42};
        std::array<uint8_t, 64> out{};
        ASSERT_EQ(BtlObjOrderList_Serialize(list, out.data(), out.size()), c.bytes);
        EXPECT_EQ(BtlObjOrderList_Serialize(list, out.data(), c.bytes - 1), 0u);
        EXPECT_EQ(out[3], uint8_t(c.items.size()));
        EXPECT_EQ(out[7], 42);
        BtlObjOrderList read{{{1, 1}}, 5};
        EXPECT_EQ(BtlObjOrderList_Deserialize(read, out.data(), c.bytes - 1), 0u);
        EXPECT_EQ(read.head, 5);
        ASSERT_EQ(BtlObjOrderList_Deserialize(read, out.data(), c.bytes), c.bytes);
        EXPECT_EQ(read.head, 42);
        ASSERT_EQ(read.items.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(read.items[i].value, c.items[i].value);
            EXPECT_EQ(read.items[i].flags, c.items[i].flags);
        }
    }
    // The second entry: flags 0x80, then -2.
    BtlObjOrderList list{cases[1].items, 0};
    std::array<uint8_t, 23> out{};
    ASSERT_EQ(BtlObjOrderList_Serialize(list, out.data(), out.size()), 23u);
    const std::array<uint8_t, 5> second = {0x80, 0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_TRUE(std::equal(second.begin(), second.end(), out.begin() + 13));
}

}  // namespace
