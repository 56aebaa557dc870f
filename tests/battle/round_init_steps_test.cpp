// What every round initialisation puts back to its round start, step by
// step: whatever the last round left in a record, the new round starts
// from the same state.
#include <gtest/gtest.h>

#include <functional>

#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_init.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/records/player_record.h"
#include "battle_mode_fixture.h"
#include "chara/battle_object_fixture.h"
#include "chara/state/battle_flow_state.h"

namespace {

// Dirties one global record at a time, runs the whole BtlRound_Init and checks that the record is
// back at its round start. Each table entry pairs a function that leaves the old state with one
// that tests the new state, and a single loop runs them in order. The records are not reset
// between entries, so an entry must itself set the values whose reset it wants to prove.
class RoundInitSteps : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        ResetBattleObjects();
    }
    void TearDown() override {
        // The pause entry changes the pause records, so they are cleared here even when its check
        // failed.
        BtlPause_Clear();
        ResetBattleObjects();
        BattleModeTest::TearDown();
    }
};

TEST_F(RoundInitSteps, EachStepLeavesItsRecordAtTheRoundStart) {
    struct Case {
        const char* step;
        std::function<void()> leave;    // what the last round left
        std::function<bool()> started;  // the record at the round start
    };
    const Case cases[] = {
        {"the round's finish machine starts fighting, with no fade and the scripts free to deal damage",
         [] {
             g_BtlRoundState.finishState = kFinishLeave;
             g_BtlRoundState.noDamage = 255;
             // Differs from the expected -1, so the check cannot pass on a value that was never
             // written.
             g_BtlRoundState.fadeIdle = 0;
         },
         [] {
             return g_BtlRoundState.finishState == kFinishFighting && g_BtlRoundState.noDamage == 0 &&
                    g_BtlRoundState.fadeIdle == -1;
         }},
        {"the mode record's frame counters start at 0",
         [] { g_BtlModeInfo.frameCounter = g_BtlModeInfo.fightFrameCounter = g_BtlModeInfo.clockCounter = 77; },
         [] {
             return g_BtlModeInfo.frameCounter == 0 && g_BtlModeInfo.fightFrameCounter == 0 &&
                    g_BtlModeInfo.clockCounter == 0;
         }},
        {"the side records' per-round statistics are cleared",
         [] {
             // One word of the statistics array stands in for the rest; both sides' records are
             // dirtied, and the check below looks at both.
             for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record.roundStats[3] = record.dmgReduce = 9;
         },
         [] {
             for (const BTL_PLAYER_RECORD& record : g_BtlPlayerRecords)
                 if (record.roundStats[3] != 0 || record.dmgReduce != 0) return false;
             return true;
         }},
        {"the menu pause asked for as the last round ended goes",
         [] {
             // The request is made through the real call and its kind is then set by hand, so the
             // check can require all three pause words to be 0.
             BtlPause_Request(1);
             g_BtlMenuPause.requestKind = 1;
         },
         [] {
             return g_BtlMenuPause.requested == 0 && g_BtlMenuPause.active == 0 &&
                    g_BtlMenuPause.requestKind == 0;
         }},
        {"the opening starts from its fade-in with the round call still to run",
         [] {
             // The values of a round already in its fight: the intro state is 0 here and must come
             // back as 2, with the phase back at the fade-in.
             g_BtlRoundFlowRecord.phase = kFlowFight;
             g_BtlRepeatFrame = 1;
             g_BtlRoundIntroState = 0;
         },
         [] {
             return g_BtlRoundFlowRecord.phase == kFlowFadeIn && g_BtlRoundFlowRecord.entered == 1 &&
                    g_BtlRepeatFrame == 0 && g_BtlRoundIntroState == 2;
         }},
    };
    for (const Case& c : cases) {
        // The order matters: the old state goes in first, then the full initialisation runs, then
        // the record is read. EXPECT lets the remaining entries run after a failure, and the
        // step's text names the one that failed.
        c.leave();
        BtlRound_Init();
        EXPECT_TRUE(c.started()) << c.step;
    }
}

}  // namespace
