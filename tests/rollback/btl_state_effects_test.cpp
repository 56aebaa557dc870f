// A real fight with a screenful of effects in flight: saved, played on while
// effects move, spawn and end (their pool slots freed and taken again), then
// loaded. The whole battle state saved after the load is the first save byte
// for byte, and the battle plays on from it to the very state it reached the
// first time, through either load.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chara/effects/effect_manager.h"
#include "rollback/btl_state.h"
#include "support/battle_harness.h"
#include "support/spirit_orbs.h"

namespace {

constexpr int32_t kFightFrames = 240;
constexpr int32_t kOrbs = 48;
constexpr int32_t kFramesPlayedOn = 45;

// The pool slots of the live effects, in list order.
std::vector<int32_t> LiveSlots() {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i)
        if (const PL_EFFECT* effect = g_BtlEffectList.entries[i]) slots.push_back(int32_t(effect - g_BtlEffectPool));
    return slots;
}

// Where two snapshots first differ, by block.
::testing::AssertionResult SameBytes(const std::vector<uint8_t>& want, const std::vector<uint8_t>& got) {
    if (want == got) return ::testing::AssertionSuccess();
    std::vector<BtlStateBlockSize> sizes;
    std::vector<uint8_t> scratch(kBtlStateBufferBytes);
    BtlState_SaveBlocks(true, scratch.data(), scratch.size(), sizes);
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    for (const BtlStateBlockSize& block : sizes)
        if (at >= block.offset && at < block.offset + block.bytes)
            return ::testing::AssertionFailure() << "block " << block.name << " differs at byte " << at - block.offset
                                                 << " (" << want.size() << " bytes against " << got.size() << ")";
    return ::testing::AssertionFailure() << "the snapshots differ at byte " << at;
}

TEST(BtlStateWithEffects, ALoadGivesBackTheWholeStateByteForByteAndPlaysOnAlike) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    BattleHarness battle(options);
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    ASSERT_TRUE(battle.StepIntoFight(kFightFrames));
    ASSERT_TRUE(SpiritOrbs_Throw(kOrbs));
    battle.Step();
    const std::vector<int32_t> slotsAtSave = LiveSlots();
    ASSERT_GE(slotsAtSave.size(), size_t(kOrbs));

    std::vector<uint8_t> saved;
    ASSERT_TRUE(battle.Save(saved));
    std::vector<uint8_t> live(kBtlStateBufferBytes);
    for (int32_t frame = 0; frame < kFramesPlayedOn; ++frame) battle.Step();
    // The effects moved on: some ended and others took slots since.
    ASSERT_NE(LiveSlots(), slotsAtSave);
    std::vector<uint8_t> playedOn;
    ASSERT_TRUE(battle.Save(playedOn));
    ASSERT_FALSE(SameBytes(saved, playedOn));

    // Both loads: the one that keeps the live state to put back, and the
    // rollback session's over the save of the battle as it stands.
    for (const bool overLive : {false, true}) {
        SCOPED_TRACE(overLive ? "loaded over the live save" : "loaded keeping the live state");
        const size_t liveSize = BtlState_Save(true, live.data(), live.size());
        ASSERT_GT(liveSize, 0u);
        const size_t loaded = overLive ? BtlState_LoadOver(true, saved.data(), saved.size(), live.data(), liveSize)
                                       : BtlState_Load(true, saved.data(), saved.size());
        ASSERT_EQ(loaded, saved.size());
        EXPECT_EQ(LiveSlots(), slotsAtSave);
        std::vector<uint8_t> again;
        ASSERT_TRUE(battle.Save(again));
        EXPECT_TRUE(SameBytes(saved, again));
        for (int32_t frame = 0; frame < kFramesPlayedOn; ++frame) battle.Step();
        ASSERT_TRUE(battle.Save(again));
        EXPECT_TRUE(SameBytes(playedOn, again));
    }
}

}  // namespace
