// A real fight with a screenful of effects in flight: saved, played on while
// effects move, spawn and end (their pool slots freed and taken again), then
// loaded. The whole battle state saved after the load is the first save byte
// for byte, and the battle plays on from it to the very state it reached the
// first time, through either load.
#include <gtest/gtest.h>

#include <string>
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

// Where two snapshots of one form first differ, by block.
::testing::AssertionResult SameBytes(bool rollback, const std::vector<uint8_t>& want, const std::vector<uint8_t>& got) {
    if (want == got) return ::testing::AssertionSuccess();
    std::vector<BtlStateBlockSize> sizes;
    std::vector<uint8_t> scratch(kBtlStateBufferBytes);
    BtlState_SaveBlocks(rollback, scratch.data(), scratch.size(), sizes);
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    for (const BtlStateBlockSize& block : sizes)
        if (at >= block.offset && at < block.offset + block.bytes)
            return ::testing::AssertionFailure() << "block " << block.name << " differs at byte " << at - block.offset
                                                 << " (" << want.size() << " bytes against " << got.size() << ")";
    return ::testing::AssertionFailure() << "the snapshots differ at byte " << at;
}

std::vector<uint8_t> Save(bool rollback) {
    std::vector<uint8_t> bytes(kBtlStateBufferBytes);
    bytes.resize(BtlState_Save(rollback, bytes.data(), bytes.size()));
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// Both forms (the rollback session's and the one replays hash), each through
// both loads: the one that keeps the live state to put back, and the
// rollback session's over the save of the battle as it stands.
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
    std::vector<uint8_t> start;
    ASSERT_TRUE(battle.Save(start));

    for (const bool rollback : {true, false}) {
        for (const bool overLive : {false, true}) {
            SCOPED_TRACE(std::string(rollback ? "rollback form, " : "kept form, ") +
                         (overLive ? "loaded over the live save" : "loaded keeping the live state"));
            ASSERT_TRUE(battle.Load(start));
            const std::vector<uint8_t> saved = Save(rollback);
            for (int32_t frame = 0; frame < kFramesPlayedOn; ++frame) battle.Step();
            // The effects moved on: some ended and others took slots since.
            ASSERT_NE(LiveSlots(), slotsAtSave);
            const std::vector<uint8_t> playedOn = Save(rollback);
            ASSERT_FALSE(SameBytes(rollback, saved, playedOn));

            const size_t loaded = overLive ? BtlState_LoadOver(rollback, saved.data(), saved.size(), playedOn.data(),
                                                               playedOn.size())
                                           : BtlState_Load(rollback, saved.data(), saved.size());
            ASSERT_EQ(loaded, saved.size());
            EXPECT_EQ(LiveSlots(), slotsAtSave);
            EXPECT_TRUE(SameBytes(rollback, saved, Save(rollback)));
            for (int32_t frame = 0; frame < kFramesPlayedOn; ++frame) battle.Step();
            EXPECT_TRUE(SameBytes(rollback, playedOn, Save(rollback)));
        }
    }
}

}  // namespace
