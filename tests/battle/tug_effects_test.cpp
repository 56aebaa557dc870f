// The TUG gauge's effect animations follow the records as the draw step sees
// them: nothing at the first draw, then the flashes of newly shown cells, a
// break's shards, the judge's result and the astral loops; they run with the
// gauge's frames, however often those are drawn.
#include "battle/hud/tug_effects.h"

#include "battle/records/tug_judge.h"
#include "chara/objects/object_pools.h"
#include "cockpit_fixture.h"
#include "sprite/pat_writer.h"

namespace {

class TugEffectsTest : public CockpitTest {
protected:
    void SetUp() override {
        CockpitTest::SetUp();
        BtlPcGauge_InitBattle();
        PatFileDesc desc;
        PatPageDesc page;
        page.width = page.height = 2;
        page.bgra.assign(16, 0xFF);
        desc.pages.push_back(page);
        BtlTug_LoadGraphics(PatFile_Write(desc));
        for (int32_t side = 0; side < 2; ++side) {
            PLAYER_DATA& fighter = g_BtlPlayerPool[side];
            fighter.inUse = 1;
            fighter.side = uint8_t(side);
            fighter.ownerPlayer = &fighter;
        }
        Draw();
    }
    void TearDown() override {
        BtlTug_ReleaseGraphics();
        BtlPcGauge_InitBattle();
        for (int32_t side = 0; side < 2; ++side) {
            g_BtlPlayerPool[side].inUse = 0;
            g_BtlPlayerPool[side].ownerPlayer = nullptr;
            g_BtlPlayerPool[side].astralSurgeMode = 0;
        }
        CockpitTest::TearDown();
    }
    // A battle frame of the gauge, then its draw.
    void Draw() {
        ++g_BtlTugState.blinkCounter;
        DrawAgain();
    }
    void DrawAgain() { BtlTug_DrawEffects(&list, 0); }
};

TEST_F(TugEffectsTest, WhatChangedSinceTheLastDrawStartsItsAnimation) {
    EXPECT_FALSE(BtlTug_EffectVisible("fl_0_00"));
    EXPECT_FALSE(BtlTug_EffectVisible("draw"));

    // Three cells shown: their flashes, and no others.
    g_BtlTugSides[0].shownCells = 3;
    Draw();
    for (const char* name : {"fl_0_00", "fl_0_01", "fl_0_02"}) EXPECT_TRUE(BtlTug_EffectVisible(name)) << name;
    for (const char* name : {"fl_0_03", "fl_1_00", "break_0_00"}) EXPECT_FALSE(BtlTug_EffectVisible(name)) << name;

    // A break: the side's six shards.
    BtlTug_SetBreak(g_BtlTugSides[1], 300, 300);
    Draw();
    for (const char* name : {"break_1_00", "break_1_05"}) EXPECT_TRUE(BtlTug_EffectVisible(name)) << name;
    EXPECT_FALSE(BtlTug_EffectVisible("break_0_00"));

    // A judge: the winner's burst, or the even one.
    g_BtlTugSides[0].judgeResult = kTugJudgeLost;
    g_BtlTugSides[1].judgeResult = kTugJudgeSurge;
    ++g_BtlTugState.cycleIndex;
    Draw();
    EXPECT_TRUE(BtlTug_EffectVisible("win2"));
    EXPECT_FALSE(BtlTug_EffectVisible("win1"));
    g_BtlTugSides[1].judgeResult = kTugJudgeEven;
    ++g_BtlTugState.cycleIndex;
    Draw();
    EXPECT_TRUE(BtlTug_EffectVisible("draw"));
}

TEST_F(TugEffectsTest, TheAstralLoopShowsWhileItsSideSurgesInAstralMode) {
    struct Case {
        int32_t result, mode;
        bool shown;
    };
    const Case cases[] = {{kTugJudgeSurge, 1, true}, {kTugJudgeSurge, 0, false}, {kTugJudgeEven, 1, false}};
    for (const Case& c : cases) {
        g_BtlTugSides[0].judgeResult = c.result;
        g_BtlPlayerPool[0].astralSurgeMode = c.mode;
        Draw();
        EXPECT_EQ(BtlTug_EffectVisible("astsg_0p000"), c.shown) << c.result << " " << c.mode;
        EXPECT_EQ(BtlTug_IsAstralSurge(0), c.shown);
        EXPECT_FALSE(BtlTug_EffectVisible("astsg_1p000"));
    }
}

// A cell's flash lasts a few tenths of a second of battle frames: drawing
// one frame over and over (a machine waiting for its peer) does not play it
// out, and frames left undrawn are played at the next draw.
TEST_F(TugEffectsTest, TheAnimationsRunWithTheBattlesFramesNotTheDraws) {
    g_BtlTugSides[0].shownCells = 1;
    Draw();
    ASSERT_TRUE(BtlTug_EffectVisible("fl_0_00"));
    for (int i = 0; i < 120; ++i) DrawAgain();
    EXPECT_TRUE(BtlTug_EffectVisible("fl_0_00")) << "the same frame drawn again";
    g_BtlTugState.blinkCounter += 120;
    Draw();
    EXPECT_FALSE(BtlTug_EffectVisible("fl_0_00")) << "two seconds of frames drawn at once";
}

}  // namespace
