// The battle frame's gates: which steps and counters run during the round
// intro, under the slow-motion hold, under a freeze-all stop time and while
// the battle is paused.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/loop/battle_frame.h"
#include "battle_recorder.h"
#include "chara/effects/draw_priority.h"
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
        g_introOver = c.introOver;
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

TEST_F(BattleFrame, AHeldOrPausedWorldStillDrawsButDoesNotFight) {
    struct Case {
        const char* name;
        int32_t pauseKind;
        bool held;
        bool stopAll;
        bool world, collisions, effects, combos;
    } cases[] = {
        {"running", 0, false, false, true, true, true, true},
        {"slow-motion hold", 0, true, false, false, false, true, false},
        {"freeze-all stop time", 0, false, true, true, false, true, true},
        {"paused", 100, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ResetBattle();
        g_pauseKind = c.pauseKind;
        if (c.held) Slowmotion_Add({.side = 0, .frames = 5, .power = 10000}, 0);
        if (c.stopAll) g_BtlStopTimeList.entries.push_back({.pending = 0, .ownerId = kStopTimeAll, .timer = 10});
        BtlProc_Step(1, 1, 1);
        EXPECT_EQ(Ran("roundUpdate(world)"), c.world) << c.name;
        EXPECT_EQ(Ran("collisionBookkeeping"), c.collisions) << c.name;
        EXPECT_EQ(Ran("effectUpdate"), c.effects) << c.name;
        EXPECT_EQ(Ran("comboTrackerStep(0)"), c.combos) << c.name;
        // Whatever holds the world, the frame still draws its HUD.
        EXPECT_TRUE(Ran("hudDraw")) << c.name;
    }
}

TEST_F(BattleFrame, TheSkipDrawFlagLeavesOutTheObjectsAndTheHud) {
    g_BtlProc.skipDraw = 1;
    BtlProc_Step(1, 1, 1);
    EXPECT_FALSE(Ran("hudDraw"));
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
