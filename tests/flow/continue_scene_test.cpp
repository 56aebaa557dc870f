// The continue scene (13) on the sample game's script with the credit object
// behind it, frame by frame as the frame step runs them: the credit's input
// first, then the scene. Left alone the count runs from 9 to 0 and the game
// goes on to game over; decide during the count continues the run.
#include <vector>

#include "boot/boot_test_support.h"
#include "boot/scene_continue.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/select_pads.h"
#include "flow/app_credit.h"
#include "flow/credit_frame.h"
#include "flow/flow_shell_hooks.h"
#include "gfx/draw_list.h"

namespace {

constexpr int32_t kFrameLimit = 2000;

class ContinueSceneTest : public BootDeviceTest {
protected:
    void SetUp() override {
        BootDeviceTest::SetUp();
        UseSampleGame();
        GlobalResources_Load();
        AppCredit_Reset();
        Flow_InstallCreditServices();
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlPlayerRecords[0] = BTL_PLAYER_RECORD{};
        Scene_Change(kSceneContinue);
    }
    void TearDown() override {
        SceneContinue_Reset();
        AppCredit_Reset();
        Boot_SetServices(BootServices{});
        BootDeviceTest::TearDown();
    }

    // One frame: the credit reads the pads, then the scene runs; side 0's
    // pad presses decide when asked.
    void Frame(bool decide = false) {
        if (decide) pads.Press(0, 0, pads.Decide());
        CreditFrame_Input(true);
        SceneProc_Continue();
        pads.Clear();
        DrawList_Reset(nullptr);
    }

    // Frames until the scene is left; each count the scene announced is
    // kept. With pressAt set, decide is pressed on the frame after that
    // count was announced.
    void RunScene(int32_t pressAt = -1) {
        bool pressed = false;
        for (int32_t frame = 0; frame < kFrameLimit && g_SceneState.scene == kSceneContinue; ++frame) {
            const bool press = !pressed && pressAt >= 0 && announced.size() > 0 && announced.back() == pressAt;
            pressed |= press;
            Frame(press);
            const int32_t count = g_SceneContinue.lastCount;
            if (g_SceneContinue.state == kContinueCounting && count >= 0 && (announced.empty() || announced.back() != count))
                announced.push_back(count);
        }
    }

    ScriptedMenuPads pads;
    std::vector<int32_t> announced;
};

TEST_F(ContinueSceneTest, LeftAloneTheCountRunsFromNineToZeroAndTheGameIsOver) {
    RunScene();
    EXPECT_EQ(announced, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(g_SceneState.scene, kSceneGameOver);
    EXPECT_EQ(g_SceneEntered, kEnteredJust);
    EXPECT_EQ(g_SceneContinue.state, kContinueTimeOver);
    EXPECT_EQ(g_SceneContinue.loaded, 0) << "the script was finalised";
    EXPECT_EQ(AppCredit().EntryState(0), kCreditIdle) << "so game over may end";
    EXPECT_EQ(g_BtlPlayerRecords[0].continueCount, 0);
}

TEST_F(ContinueSceneTest, DecideDuringTheCountContinuesTheRun) {
    RunScene(5);
    EXPECT_EQ(announced, (std::vector<int32_t>{9, 8, 7, 6, 5})) << "the count stops where the player continued";
    EXPECT_EQ(g_SceneState.scene, kSceneCharaSelect);
    EXPECT_EQ(g_SceneEntered, kEnteredJust);
    EXPECT_EQ(g_SceneContinue.state, kContinueChosen);
    EXPECT_EQ(AppCredit().EntryState(0), kCreditEntered) << "the side plays again";
    EXPECT_EQ(AppCredit().entries[0].continues, 1);
    EXPECT_EQ(g_BtlPlayerRecords[0].continueCount, 1);
}

// The other side's pad has no say over side 0's countdown.
TEST_F(ContinueSceneTest, OnlyTheCountingSideCanContinue) {
    g_BtlModeInfo.side = 0;
    for (int32_t frame = 0; frame < 200; ++frame) {
        pads.Press(1, 0, pads.Decide());
        CreditFrame_Input(true);
        SceneProc_Continue();
        pads.Clear();
        DrawList_Reset(nullptr);
    }
    EXPECT_EQ(g_SceneContinue.state, kContinueCounting);
    RunScene();
    EXPECT_EQ(g_SceneState.scene, kSceneGameOver);
}

}  // namespace
