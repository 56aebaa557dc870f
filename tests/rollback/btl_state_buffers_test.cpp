// The snapshot buffer pool: a fixed set handed out and given back, and a
// battle state too large for one buffer refused without holding a buffer.
#include "rollback/btl_state_buffers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rollback/btl_state.h"
#include "rollback/deferred_events.h"

namespace {

TEST(BtlStateBuffers, HandsOutItsBuffersOnceEachAndTakesBackOnlyItsOwn) {
    std::set<uint8_t*> taken;
    for (int32_t i = 0; i < kBtlStateBufferCount; ++i) {
        uint8_t* buffer = BtlStateBuffers_Take();
        ASSERT_NE(buffer, nullptr);
        buffer[0] = 1;
        buffer[kBtlStateBufferBytes - 1] = 1;  // each one is whole
        EXPECT_TRUE(taken.insert(buffer).second);
    }
    EXPECT_EQ(BtlStateBuffers_Take(), nullptr) << "all are out";
    uint8_t* first = *taken.begin();
    BtlStateBuffers_Give(first);
    BtlStateBuffers_Give(first);
    uint8_t outside[16];
    BtlStateBuffers_Give(outside);
    BtlStateBuffers_Give(first + 1);
    BtlStateBuffers_Give(nullptr);
    EXPECT_EQ(BtlStateBuffers_FreeCount(), 1);
    EXPECT_EQ(BtlStateBuffers_Take(), first) << "the buffer just given back";
    for (uint8_t* buffer : taken) BtlStateBuffers_Give(buffer);
    EXPECT_EQ(BtlStateBuffers_FreeCount(), kBtlStateBufferCount);
}

TEST(BtlStateBuffers, AStateLargerThanABufferFailsTheSaveAndKeepsNoBuffer) {
    uint8_t* buffer = nullptr;
    size_t length = 0;
    ASSERT_TRUE(BtlStateBuffers_Save(true, &buffer, &length));
    EXPECT_GT(length, 0u);
    BtlStateBuffers_Give(buffer);

    // A queue of held-back events larger than a snapshot buffer.
    BtlDeferredStat_Reset();
    while (BtlDeferredStat_Entries().size() * 23 < kBtlStateBufferBytes) BtlDeferredStat_Queue(kDeferredIncrement, -1, 1, 0);
    EXPECT_FALSE(BtlStateBuffers_Save(true, &buffer, &length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(BtlStateBuffers_FreeCount(), kBtlStateBufferCount);
    BtlDeferredStat_Reset();
}

}  // namespace
