// The battle frame's gates: which steps and counters run during the round
// intro, under the slow-motion hold, under a freeze-all stop time and while
// the battle is paused.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/loop/battle_frame.h"
#include "battle_recorder.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "chara/effects/draw_priority.h"
#include "chara/effects/effect_manager.h"
#include "chara/hits/combo_record.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/timing/slow_motion.h"

namespace {
using namespace battle_test;

bool Ran(const char* name) { return std::find(g_calls.begin(), g_calls.end(), name) != g_calls.end(); }

class BattleFrame : public ::testing::Test {
protected:
    void SetUp() override { ResetBattle(); }
    void TearDown() override { ResetBattle(); }
};

TEST_F(BattleFrame, TheCountersFollowTheIntroThePauseAndTheHold) {
    struct Case {
        const char* name;
        bool introOver;
        int32_t pauseKind;
        bool held;  // a slow-motion entry ticks on this frame
        int32_t frames, fightFrames, clock, battleTime;
    } cases[] = {
        {"fight", true, 0, false, 1, 1, 1, 1},
        {"intro", false, 0, false, 1, 0, 0, 0},
        {"paused", true, 100, false, 0, 0, 0, 0},
        {"held", true, 0, true, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        ResetBattle();
        g_BtlRoundIntroState = c.introOver ? 0 : 1;
        g_pauseKind = c.pauseKind;
        if (c.held) Slowmotion_Add({.side = 0, .frames = 5, .power = 10000}, 0);
        BtlProc_Step(1, 1, 1);
        const BtlModeInfo& m = g_BtlModeInfo;
        EXPECT_EQ((std::vector<int32_t>{m.frameCounter, m.fightFrameCounter, m.clockCounter,
                                        g_BtlPlayerRecords[0].battleTime}),
                  (std::vector<int32_t>{c.frames, c.fightFrames, c.clock, c.battleTime}))
            << c.name;
        EXPECT_EQ(m.frameAdvanced, c.fightFrames) << c.name;
    }
}

// Which parts of the frame step, read from what they leave behind: the round
// timer counts down only while the world runs, the effect list is compacted
// by the effects' collision pass, and a side's combo tracker ends a combo
// nobody is held in. (The collision phase's gates: hit_install_test.)
TEST_F(BattleFrame, AHeldOrPausedWorldStillDrawsButDoesNotFight) {
    struct Case {
        const char* name;
        int32_t pauseKind;
        bool held;
        bool stopAll;
        bool world, effects, combos;
    } cases[] = {
        {"running", 0, false, false, true, true, true},
        {"slow-motion hold", 0, true, false, false, true, false},
        {"freeze-all stop time", 0, false, true, true, true, true},
        {"paused", 100, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ResetBattle();
        g_pauseKind = c.pauseKind;
        if (c.held) Slowmotion_Add({.side = 0, .frames = 5, .power = 10000}, 0);
        if (c.stopAll) g_BtlStopTimeList.entries.push_back({.pending = 0, .ownerId = kStopTimeAll, .timer = 10});
        // The timer counts whenever the round updates, stop time or not.
        g_BtlRoundTimer = BtlRoundTimer{};
        g_BtlRoundTimer.kind = kRoundTimeKeep;
        g_BtlRoundTimer.framesLeft = 100;
        g_BtlEffectList = BtlEffectList{};
        g_BtlEffectList.entries[1] = &g_BtlEffectPool[0];
        g_BtlEffectList.count = 2;
        BtlCombo_ResetAll();
        g_BtlComboRecords[0].view.active = 1;

        BtlProc_Step(1, 1, 1);
        EXPECT_EQ(g_BtlRoundTimer.framesLeft == 99, c.world) << c.name;
        EXPECT_EQ(g_BtlEffectList.count == 1, c.effects) << c.name;
        EXPECT_EQ(g_BtlComboRecords[0].view.active == 0, c.combos) << c.name;
        EXPECT_EQ(Ran("noticeUpdate(0)"), c.combos) << c.name;
        // Whatever holds the world, the frame still draws its overlays.
        EXPECT_TRUE(Ran("replayOverlays(on)")) << c.name;
    }
    g_BtlEffectList = BtlEffectList{};
    g_BtlRoundTimer = BtlRoundTimer{};
    BtlCombo_ResetAll();
}

TEST_F(BattleFrame, TheSkipDrawFlagLeavesOutTheObjectsAndTheHud) {
    g_BtlProc.skipDraw = 1;
    BtlProc_Step(1, 1, 1);
    EXPECT_TRUE(Ran("replayOverlays(off)"));
    EXPECT_TRUE(Ran("trainingOverlays"));
    EXPECT_EQ(g_BtlProc.skipDraw, 1);
}

}  // namespace

namespace {

// The order comes from the update pass alone: objects of the update list by
// priority, equal priorities in the reverse of their list order, and a draw
// pass keeps the numbers the last update gave.
TEST_F(BattleFrame, TheUpdatePassNumbersTheObjectsInDrawOrder) {
    PLAYER_DATA& front = g_BtlPlayerPool[0];
    PLAYER_DATA& back = g_BtlPlayerPool[1];
    for (PLAYER_DATA* fighter : {&front, &back}) {
        fighter->inUse = 1;
        fighter->objectType = kObjectTypeFighter;
        fighter->drawPrio = 128;
    }
    PL_EFFECT& spark = g_BtlEffectPool[0];
    spark.inUse = 1;
    spark.objectType = 254;
    spark.parentLink = &front;
    spark.drawPrio = 50;
    BtlCharaUpdateList_Rebuild();
    Chara_SetDrawPrio(front, kDrawPrioFront, 0);
    BtlProc_Step(1, 1, 1);
    EXPECT_EQ((std::vector<int32_t>{spark.drawOrder, back.drawOrder, front.drawOrder}),
              (std::vector<int32_t>{0, 1, 2}));
    Chara_SetDrawPrio(back, kDrawPrioFront, 0);
    BtlProc_Step(0, 1, 1);
    EXPECT_EQ(back.drawOrder, 1);
    BtlProc_Step(1, 1, 1);
    EXPECT_EQ((std::vector<int32_t>{spark.drawOrder, front.drawOrder, back.drawOrder}),
              (std::vector<int32_t>{0, 1, 2}));
    for (PLAYER_DATA* fighter : {&front, &back}) fighter->Reset(kObjectTypeFighter);
    spark.Reset(kObjectTypeFreed);
    BtlCharaUpdateList_Reset();
}

}  // namespace
