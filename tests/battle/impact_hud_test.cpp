// What a landed hit shows on the HUD in a headless CPU battle of the sample
// fighters: the struck side's portrait shakes from the update that consumes
// the hit, and at no other time; a hit that catches a fighter after its
// attack's active frames starts the punish label on the striking side.
#include <gtest/gtest.h>

#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/loop/round_state.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFramesToFirstHit = 3000;
constexpr int32_t kShortestShake = 6;
constexpr int32_t kRoundFrameLimit = 36000;

// The two sample fighters, both played by the CPU.
BattleHarnessOptions CpuAgainstCpu() {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    return options;
}

TEST(ImpactHudTest, OnlyALandedHitShakesTheStruckSidesPortrait) {
    BattleHarness battle{CpuAgainstCpu()};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    // The collision phase leaves hit records that the next update's impact
    // step consumes; a shake may only start in such an update, and a throw's
    // damage or a guard's chip shakes nothing.
    bool pending[2] = {};
    int32_t shake[2] = {};
    int32_t started[2] = {};
    for (int32_t frame = 0; frame < kFramesToFirstHit && (started[0] == 0 || started[1] == 0); ++frame) {
        battle.Step();
        const CBattleCockpit* cockpit = BtlCockpit_Get();
        ASSERT_NE(cockpit, nullptr) << frame;
        for (int32_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            const int32_t now = cockpit->portrait[size_t(side)]->shake;
            if (now > shake[side]) {
                EXPECT_TRUE(pending[side]) << "a shake without a hit at frame " << frame;
                // Set at the impact, then stepped once by the HUD feed.
                EXPECT_GE(now, kShortestShake - 1) << frame;
                ++started[side];
            }
            shake[side] = now;
            pending[side] = BattleHarness::Fighter(side).contactCount > 0;
        }
    }
    EXPECT_GT(started[0], 0);
    EXPECT_GT(started[1], 0);
}

// Over a match the CPUs now and then strike each other after an attack's
// active frames, before the attack has finished.
TEST(ImpactHudTest, APunishInACpuRoundStartsTheLabelOnTheStrikersSide) {
    BattleHarnessOptions options = CpuAgainstCpu();
    options.rounds = 3;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    // A label started this frame: its frame count went back, or its kind
    // changed.
    int32_t punishes = 0;
    BtlHudAnim last[2];
    for (int32_t frame = 0; frame < 3 * kRoundFrameLimit && punishes == 0; ++frame) {
        battle.Step();
        for (int32_t side = 0; side < 2; ++side) {
            const BtlHudAnim& label = g_BtlNotices[side].hitLabel;
            if (label.active && label.kind == kHitNoticePunish &&
                (!last[side].active || last[side].kind != label.kind || label.frames < last[side].frames))
                ++punishes;
            last[side] = label;
        }
    }
    EXPECT_GT(punishes, 0);
}

}  // namespace
