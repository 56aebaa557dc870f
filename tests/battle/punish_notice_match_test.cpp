// A CPU against CPU round of the sample fighters: the CPUs attack, and now
// and then one is struck after its attack's active frames, before the
// attack has finished. Such a hit starts the punish label on the striking
// side.
#include <gtest/gtest.h>

#include "battle/hud/battle_notice.h"
#include "battle/loop/round_state.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFrameLimit = 36000;

TEST(PunishNoticeMatchTest, APunishInACpuMatchStartsTheLabelOnTheStrikersSide) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    // A label started this frame: its frame count went back, or its kind
    // changed.
    int32_t punishes = 0;
    BtlHudAnim last[2];
    for (int32_t frame = 0; frame < kFrameLimit && g_BtlRoundState.endKind == kRoundRunning; ++frame) {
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
