// Placing the fighters by their round-start position codes, and the start
// frames' word.
#include "battle/loop/round_restart.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/camera/battle_camera.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle_mode_fixture.h"
#include "chara/battle_object_fixture.h"
#include "script/chara_status_data.h"

namespace {

// Sends fighters through the round-start placement and checks the x position and facing that come
// out. Positions are pixels from the stage centre times kUnit, so the plain spot of 200 pixels is
// 25600. Each test starts from a freshly built camera, whose stage width gives the edges, and a
// cleared g_BtlProc, where a training load leaves its request. Fighter() supplies the spacing
// through the status record, so it has to run before any placing call.
constexpr int32_t kSpacing = 200;  // pixels from the centre
constexpr int32_t kUnit = 128;

class RoundRestart : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        ResetBattleObjects();
        BtlCamera_Construct();
        g_BtlProc = BtlProcState{};
    }
    void TearDown() override {
        ResetBattleObjects();
        g_BtlProc = BtlProcState{};
        BattleModeTest::TearDown();
    }
    static PLAYER_DATA& Fighter(int32_t side) {
        PLAYER_DATA& f = TestFighter(side, uint8_t(side));
        f.statusRecord = std::make_unique<CharaStatusData>();
        f.statusRecord->StartPosition = kSpacing;
        // 7 is none of the expected positions, so a fighter still at 7 was never placed.
        f.posX = 7;
        return f;
    }
};

TEST_F(RoundRestart, PositionCodesPlaceAndFaceTheFighter) {
    // The width is halved in whole pixels before scaling; both edge positions lie this far from
    // the centre.
    const int32_t half = BtlCamera_Get().stageWidth / 2 * kUnit;
    const int32_t near = kSpacing * kUnit;
    const int32_t far = 1280 * kUnit;
    struct Case {
        const char* name;
        int32_t playerSide, sideFlag, code, x, muki;
    } cases[] = {
        {"plain, side 0", 0, 0, 0, -near, 0},
        {"plain, side 1", 0, 1, 1, near, 1},
        {"swapped", 0, 0, kPlaceSwapped, near, 1},
        {"far", 0, 1, kPlaceFar, far, 1},
        {"far swapped", 0, 1, kPlaceFarSwapped, -far, 0},
        {"right edge", 0, 0, kPlaceRightEdge, half, 1},
        {"left edge", 0, 1, kPlaceLeftEdge2, -half, 0},
        {"player's right", 0, 0, kPlacePlayerRight, half, 1},
        {"player's right, crossed", 1, 0, kPlacePlayerRight, -half, 0},
        {"player's left 2, crossed", 1, 0, kPlacePlayerLeft2, half, 1},
        {"unknown code", 0, 1, 57, near, 1},
        {"above 200", 0, 0, 201, -near, 0},
    };
    // In each case a fighter right of the centre gets muki 1 and one left of it muki 0. Codes 57
    // and 201 fall back to the plain spot of the side flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.side = c.playerSide;
        PLAYER_DATA& f = Fighter(0);
        BtlRoundFlow_PlaceByCode(f, c.sideFlag, c.code);
        EXPECT_EQ(f.posX, c.x);
        EXPECT_EQ(f.muki, c.muki);
    }
}

TEST_F(RoundRestart, TrainingCodeLoadsTheStateInsteadOfPlacing) {
    PLAYER_DATA& f = Fighter(0);
    BtlRoundFlow_PlaceByCode(f, 0, kPlaceTrainingLoad);
    EXPECT_EQ(f.posX, 7);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateLoad);
    EXPECT_EQ(g_BtlProc.trainingPending, 1);
    // A request already waiting is kept.
    g_BtlProc.trainingRequest = kTrainingStateSave;
    // Cleared by hand so that a second load request would show: both words must stay as they are.
    g_BtlProc.trainingPending = 0;
    BtlRoundFlow_PlaceByCode(f, 0, kPlaceTrainingLoad);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateSave);
    EXPECT_EQ(g_BtlProc.trainingPending, 0);
}

TEST_F(RoundRestart, NothingHappensToAFighterOutOfPlay) {
    PLAYER_DATA& f = Fighter(0);
    f.inUse = 0;
    for (int32_t code : {0, int32_t(kPlaceFar), int32_t(kPlaceRightEdge), int32_t(kPlaceTrainingLoad)}) BtlRoundFlow_PlaceByCode(f, 1, code);
    EXPECT_EQ(f.posX, 7);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateNone);
}

TEST_F(RoundRestart, ResetPositionsUsesEachOwnersCodeAndSpreadKeepsSides) {
    PLAYER_DATA& a = Fighter(0);
    PLAYER_DATA& b = Fighter(1);
    b.roundStartType = kPlaceFar;
    BtlRoundFlow_ResetPositions();
    EXPECT_EQ(a.posX, -kSpacing * kUnit);
    EXPECT_EQ(b.posX, 1280 * kUnit);
    BtlRoundFlow_SpreadPlayers(a, 50);
    EXPECT_EQ(a.posX, -kSpacing * kUnit);
    // The other fighter lands 50 pixels to the right of a, at 50 - 200 = -150 pixels, while a
    // itself stays put.
    EXPECT_EQ(b.posX, (50 - kSpacing) * kUnit);
}

TEST_F(RoundRestart, StartFramesWordIsClearAfterwards) {
    g_BtlStartFrames = 5;
    BtlRoundFlow_StartFrames();
    EXPECT_EQ(g_BtlStartFrames, 0);
}

}  // namespace
