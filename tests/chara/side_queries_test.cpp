/*
 * Checks one hold at a time to see which battle or fighter state keeps side 0 from acting. Each
 * case starts from a reset battle with one listed fighter per side, applies its hold and asks
 * once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle_state_fixture.h"
#include "chara/state/side_queries.h"

namespace {

using SideQueryTest = BattleStepTest;

TEST_F(SideQueryTest, ASideIsFreeToActUnlessTheBattleOrItsActiveFighterHoldsIt) {
    struct Case {
        const char* name;
        std::function<void()> hold;
        bool free;
    };
    // The other side's fighter matters in one way only: its TUG limit holds side 0, its knock-out
    // does not.
    const Case cases[] = {
        {"nothing holds it", [] {}, true},
        {"input locked", [] { g_BtlControlLock = 1; }, false},
        {"round finishing", [] { g_BtlRoundFlow.finishCounter = 3; }, false},
        {"the other side's TUG limit", [] { g_BtlPlayerPool[1].tugLimit = 1; }, false},
        {"knocked out", [] { g_BtlPlayerPool[0].koFlag = 1; }, false},
        {"in a reaction", [] { g_BtlPlayerPool[0].boundPending.kind = kReactionPlain; }, false},
        {"thrown", [] { g_BtlPlayerPool[0].move.mvName = "Mv_Bound_Capture"; }, false},
        {"the other side knocked out", [] { g_BtlPlayerPool[1].koFlag = 1; }, true},
    };
    for (const Case& c : cases) {
        // The reset drops the previous case's hold; the new one is written straight into the
        // globals and pools, so it has to come last.
        ResetBattleState();
        BtlCharaUpdateList_Append(TestFighter(0, 0));
        BtlCharaUpdateList_Append(TestFighter(1, 1));
        c.hold();
        EXPECT_EQ(BtlPlayer_IsFreeToAct(0), c.free) << c.name;
    }
}

}  // namespace
