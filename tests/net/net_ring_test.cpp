/*
 * Checks the ring that holds sequenced data around a current sequence: how wide its window is, how
 * a sequence is placed in it, and how storing and pushing change its slots. Sequences are 32-bit
 * and wrap, so places follow from the distance to the current one, not from comparing values.
 */
#include "net/net_ring.h"

#include <gtest/gtest.h>

namespace {

TEST(NetRing, APairsWindowSpansItsSlots) {
    struct Case {
        int32_t slots, low, high;
    };
    // The low end is minus half the slots, rounded toward zero, and the high end makes the count
    // come out: 15 slots give -7 to 7. A request for 0 slots is raised to 1.
    for (const Case c : {Case{16, -8, 7}, Case{15, -7, 7}, Case{1, 0, 0}, Case{0, 0, 0}}) {
        NetRingPair pair;
        NetRingPair_Init(pair, c.slots, 48);
        EXPECT_EQ(pair.second.low, c.low) << c.slots;
        EXPECT_EQ(pair.second.high, c.high) << c.slots;
        EXPECT_EQ(pair.first.size, std::max(c.slots, 1));
    }
    NetRing bare;
    NetRing_Init(bare);
    EXPECT_EQ(bare.size, 8);
    EXPECT_EQ(bare.low, -4);
    EXPECT_EQ(bare.high, 3);
}

TEST(NetRing, ClassifiesAroundTheCurrentSequenceAndTheWrap) {
    NetRing ring;
    NetRing_Init(ring);
    struct Case {
        uint32_t current, sequence;
        NetRingPlace place;
    };
    // The bare ring's window is -4 to 3. From 1, sequence 0xFFFFFFFE is 3 back across the wrap and
    // so behind, while from 0xFFFFFFFE, sequence 1 is 3 ahead.
    const Case cases[] = {
        {100, 95, kNetRingOutside}, {100, 96, kNetRingBehind},          {100, 100, kNetRingCurrent},
        {100, 103, kNetRingAhead},  {100, 104, kNetRingOutside},        {1, 0xFFFFFFFE, kNetRingBehind},
        {1, 0, kNetRingBehind},     {1, 3, kNetRingAhead},              {1, 5, kNetRingOutside},
        {0xFFFFFFFE, 1, kNetRingAhead}, {0xFFFFFFFE, 0xFFFFFFFB, kNetRingBehind}, {0xFFFFFFFE, 0xFFFFFFF9, kNetRingOutside}, {1, 0xFFFFFFF0, kNetRingOutside},
    };
    for (const Case& c : cases) {
        ring.sequence = c.current;
        EXPECT_EQ(NetRing_Classify(ring, c.sequence), c.place) << c.current << " " << c.sequence;
    }
}

TEST(NetRing, StoresWithinTheWindowAndKeepsTheFirstCopy) {
    NetRingPair pair;
    NetRingPair_Init(pair, 8, 4);
    const uint8_t first[4] = {1, 2, 3, 4}, second[4] = {9, 9, 9, 9};
    EXPECT_TRUE(NetRing_StoreAt(pair.second, first, 2, 4));
    // A duplicate still returns true, so success means the sequence is held, not that these bytes
    // were written.
    EXPECT_TRUE(NetRing_StoreAt(pair.second, second, 2, 4));
    const NetRingSlot& slot = pair.second.slots[2];
    EXPECT_TRUE(slot.filled);
    EXPECT_EQ(slot.data[0], 1) << "the first copy stays";
    EXPECT_FALSE(NetRing_StoreAt(pair.second, first, 4, 4)) << "past the window's high end";
    EXPECT_FALSE(NetRing_StoreAt(pair.second, first, uint32_t(-5), 4)) << "below its low end";
    EXPECT_FALSE(NetRing_StoreAt(pair.second, first, 1, 5)) << "more than a slot holds";
    NetRing bare;
    NetRing_Init(bare);
    EXPECT_FALSE(NetRing_StoreAt(bare, first, 0, 4)) << "a ring without buffers stores nothing";
}

TEST(NetRing, PushingMovesTheWindowAndClearsTheSlotThatEntersIt) {
    NetRingPair pair;
    NetRingPair_Init(pair, 8, 1);
    NetRing& ring = pair.second;
    const uint8_t byte = 7;
    // The loop runs from 0xFFFFFFFC through the wrap to 3. It has to compare with !=, because the
    // start is larger than the end as an unsigned number and < would stop it at once.
    for (uint32_t sequence = uint32_t(ring.low); sequence != uint32_t(ring.high + 1); ++sequence)
        ASSERT_TRUE(NetRing_StoreAt(ring, &byte, sequence, 1));
    EXPECT_TRUE(NetRing_CurrentFilled(ring));
    EXPECT_TRUE(NetRingPair_IsCurrentOrAhead(pair, 0));
    EXPECT_TRUE(NetRingPair_IsCurrentOrAhead(pair, 3));
    EXPECT_FALSE(NetRingPair_IsCurrentOrAhead(pair, uint32_t(-1)));
    NetRing_PushCurrent(ring, ring.base, 1);
    EXPECT_EQ(ring.sequence, 1u);
    EXPECT_EQ(ring.base, 1);
    // After the push the window is -3 to 4. Sequence 4 falls in slot (1 + 3) % 8 = 4, which held
    // sequence -4 until now; without clearing, the old byte would pass for the new sequence.
    EXPECT_FALSE(ring.slots[size_t((ring.base + ring.high) % ring.size)].filled) << "sequence 4 starts empty";
    EXPECT_TRUE(NetRing_CurrentFilled(ring));
    NetRing_PushCurrent(ring, 99, 1);
    EXPECT_EQ(ring.sequence, 1u) << "a slot outside the ring changes nothing";
    NetRingPair_ClearFlags(pair);
    EXPECT_EQ(ring.sequence, 0u);
    EXPECT_FALSE(NetRing_CurrentFilled(ring));
    NetRingPair_Free(pair);
    EXPECT_TRUE(pair.second.slots.empty());
}

}  // namespace
