#include "rollback/btl_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/records/mode_info.h"
#include "chara/effects/cut_in.h"
#include "chara/loop/anim_serial.h"
#include "chara/loop/stop_time.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "sound/sync_rand.h"

namespace {

TEST(BtlState, SaveLoadSaveIsByteIdenticalAndRestoresTheModules) {
    BtlHolds_Reset();
    g_BtlSlowMotion.skipFlag = 1;
    g_BtlSlowMotion.entries.push_back({.side = 1, .frames = 40, .power = 3});
    g_BtlCutInSerial = 7;
    g_BtlCutInList.requests.assign(1, BtlCutInRequest{});
    g_BtlCutInList.requests[0].name = "Mv_CutinGrp";
    g_BtlMoveSerial = 0xFFFFFFF0u;
    g_BtlAnimSerialCounter = 77;
    BtlStopTime_AddStopAll(30);
    g_BtlControlLock = 2;
    std::vector<uint8_t> first(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, first.data(), first.size());
    ASSERT_GT(length, 0u);

    BtlHolds_Reset();
    g_BtlCutInSerial = 0;
    g_BtlCutInList.requests.clear();
    g_BtlMoveSerial = 0;
    g_BtlAnimSerialCounter = 0;
    ASSERT_EQ(BtlState_Load(false, first.data(), length), length);
    EXPECT_EQ(g_BtlMoveSerial, 0xFFFFFFF0u);
    EXPECT_EQ(g_BtlAnimSerialCounter, 77);
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 1u);
    EXPECT_EQ(g_BtlStopTimeList.entries[0].timer, 30);
    EXPECT_EQ(g_BtlControlLock, 2);
    ASSERT_EQ(g_BtlSlowMotion.entries.size(), 1u);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].frames, 40);
    EXPECT_EQ(g_BtlCutInSerial, 7);
    ASSERT_EQ(g_BtlCutInList.requests.size(), 1u);
    EXPECT_EQ(g_BtlCutInList.requests[0].name, "Mv_CutinGrp");

    std::vector<uint8_t> second(kBtlStateBufferBytes);
    ASSERT_EQ(BtlState_Save(false, second.data(), second.size()), length);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + length, second.begin()));
    BtlHolds_Reset();
    g_BtlCutInList.requests.clear();
    g_BtlCutInSerial = 0;
}

TEST(BtlState, RefusesABufferTooSmallAndASnapshotCutShort) {
    BtlHolds_Reset();
    std::vector<uint8_t> buffer(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, buffer.data(), buffer.size());
    ASSERT_GT(length, 1u);
    EXPECT_EQ(BtlState_Save(false, buffer.data(), length - 1), 0u);
    EXPECT_EQ(BtlState_Load(false, buffer.data(), length - 1), 0u);
}

TEST(BtlState, ALoadedSnapshotDrawsTheSameRandomNumbersInTheSameMode) {
    BtlHolds_Reset();
    BtlModeInfo_Reset();
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    SyncRand_SeedGlobal(42);
    for (int i = 0; i < 30; ++i) SyncRand_Next(100);
    std::vector<uint8_t> buffer(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, buffer.data(), buffer.size());
    ASSERT_GT(length, 0u);
    std::vector<int32_t> first;
    for (int i = 0; i < 60; ++i) first.push_back(SyncRand_Next(1000));

    g_BtlModeInfo.playKind = kPlayKindSingle;
    ASSERT_EQ(BtlState_Load(false, buffer.data(), length), length);
    std::vector<int32_t> again;
    for (int i = 0; i < 60; ++i) again.push_back(SyncRand_Next(1000));
    EXPECT_EQ(again, first);
    EXPECT_EQ(g_BtlModeInfo.playKind, 2);
    BtlFlowState_Reset();
}

}  // namespace
