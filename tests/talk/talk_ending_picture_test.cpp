// The back log, the pause menu and the ending of the staged sample game in
// real pixels: the log with a voiced entry chosen, the menu with its chosen
// row and then asking its confirmation, the ending's staff roll with the
// card mid-turn and its last picture, each against a stored golden; and the ending played from its
// talk to the end through the roll and the pictures, its choice answered
// with the second answer, whose card (the road at night) the companion
// script gives the roll.
#include "gfx/gfx_fixture.h"
#include "gfx/golden_image.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/records/mode_info.h"
#include "input/input_lock.h"
#include "input/pad_state.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "shell/scene_state.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"
#include "talk_staged_game.h"

namespace {
constexpr int32_t kFrameLimit = 6000;

class TalkEndingPictureTest : public TalkStagedEngineTest {
protected:
    void SetUp() override {
        TalkStagedEngineTest::SetUp();
        SceneState_Reset();
        g_SceneState.scene = kSceneVsScreen;
        TalkServices services;
        services.talkPrefix = GameMode_GetTalkPrefix;
        services.category = [] { return int32_t(kCategoryPlain); };
        services.characterName = [] { return std::string("kesra"); };
        services.character = [] { return 0; };
        services.stagePosition = [] { return 0; };
        Talk_SetServices(services);
        TalkStage_UseLanguage(1, kArcadeTalkMessageConfig);
        ASSERT_GE(SysWinSkin_Load(), 1) << "the menu's and dialog's window sheets";
        ASSERT_EQ(SysString_Load(), 1) << "the dialog's yes and no";
    }
    void TearDown() override {
        Talk_Release();
        SysWinSkin_Release();
        TalkStagedEngineTest::TearDown();
    }

    // One frame with these keys pressed.
    void Frame(std::initializer_list<int32_t> pressed = {}) {
        TalkEngine& engine = *Talk_Engine();
        TalkKeys_Clear(engine.keys);
        for (const int32_t key : pressed) engine.keys.pressed[key] = 1;
        engine.StepFrame();
    }
    // Frames, advancing every key wait, until the engine stands at.
    bool PlayUntil(bool (*at)(const TalkEngine&)) {
        TalkEngine& engine = *Talk_Engine();
        for (int32_t frame = 0; frame < kFrameLimit && engine.state != kTalkFinished; ++frame) {
            if (at(engine)) return true;
            if (engine.state == kTalkKeyWait) Frame({kTalkKeyAdvance});
            else Frame();
        }
        return at(engine);
    }
    void ExpectGolden(const char* name) {
        DrawList_Reset(DrawList_Default());
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        Talk_Draw();
        DrawList_Flush(nullptr);
        ExpectMatchesGolden(ImageHalved(ReadBackBuffer(kStageWidth, kStageHeight)),
                            std::string(TALVORIN_TALK_GOLDENS) + "/" + name + ".png");
    }
};

TEST_F(TalkEndingPictureTest, TheBackLogWithAVoicedEntryChosen) {
    ASSERT_EQ(Talk_StartArcadeTalk60(0, 1), 1);
    TalkEngine& engine = *Talk_Engine();
    // The third page's wait: two voiced pages lie behind it.
    ASSERT_TRUE(
        PlayUntil([](const TalkEngine& e) { return e.state == kTalkKeyWait && e.backLog.entries.size() >= 3; }));
    Frame({kTalkKeyBackLog});
    ASSERT_EQ(engine.state, kTalkBackLog);
    for (int32_t i = 0; i < 12; ++i) Frame();
    Frame({kTalkKeyHeldUp});
    for (int32_t i = 0; i < 4; ++i) Frame();
    const TalkBackLogEntry& chosen = engine.backLog.entries[size_t(engine.backLog.selected)];
    ASSERT_TRUE(chosen.voice.has) << chosen.text;
    Frame({kTalkKeyDecide});
    ExpectGolden("talk_backlog_voice");
}

TEST_F(TalkEndingPictureTest, ThePauseMenuItsCursorAndItsConfirmation) {
    ASSERT_EQ(Talk_StartArcadeTalk40(0), 1);
    TalkEngine& engine = *Talk_Engine();
    ASSERT_TRUE(PlayUntil([](const TalkEngine& e) { return e.state == kTalkKeyWait; }));
    Frame({kTalkKeyMenu});
    ASSERT_EQ(engine.state, kTalkPauseMenu);
    for (int32_t i = 0; i < 6; ++i) Frame();
    // The last item but one: back to the main menu, under the cursor's band
    // with its help line, which asks first.
    Frame({kTalkKeyUp});
    Frame({kTalkKeyUp});
    for (int32_t i = 0; i < 8; ++i) Frame();
    ExpectGolden("talk_pause_menu");
    Frame({kTalkKeyMenuDecide});
    ASSERT_TRUE(engine.pauseMenu.dialogOpen);
    for (int32_t i = 0; i < kDlgFadeFrames + 2; ++i) Frame();
    ExpectGolden("talk_pause_confirm");
}

TEST_F(TalkEndingPictureTest, TheEndingRunsThroughItsStaffRollAndLastPictures) {
    ASSERT_EQ(Talk_StartArcadeTalk90(0), 1);
    TalkEngine& engine = *Talk_Engine();
    EXPECT_EQ(engine.kindFlags, uint32_t(kTalkKindEnding));
    EXPECT_EQ(engine.endingLength, 94) << "kesra's ending information";
    // Every page of the ending shows its text.
    std::vector<int32_t> states{engine.state};
    bool turned = false, pictured = false, musicBeforeScroll = false;
    for (int32_t frame = 0; frame < kFrameLimit && engine.state != kTalkFinished; ++frame) {
        if (engine.state == kTalkKeyWait) {
            EXPECT_GT(engine.revealed, 0) << "page " << engine.backLog.entries.size();
            EXPECT_FALSE(engine.page.widths.empty());
            Frame({kTalkKeyAdvance});
        } else if (engine.state == kTalkChoice && engine.choiceDlg.phase == kDlgPhaseInput) {
            // The player takes the second answer: walk on into the night.
            engine.choiceDlg.result = kDlgResultAccepted + 1;
            Frame();
            EXPECT_EQ(engine.GetChosen(), 1);
        } else if (engine.state == kTalkStaffRoll && engine.staffRoll.stage == 3 &&
                   engine.staffRoll.turnCounter == 90 && !turned) {
            turned = true;
            ExpectGolden("talk_staff_roll_card");
            Frame();
        } else if (engine.state == kTalkStaffRoll && turned) {
            if (engine.staffRoll.stage < 4 && engine.staffRoll.scrollStarted == 2) musicBeforeScroll = true;
            Frame({kTalkKeyDecideHeld});
        } else if (engine.state == kTalkLastPicture && engine.lastPictures.current == 1 &&
                   engine.lastPictures.state == TalkLastPictures::kHolding && !pictured) {
            pictured = true;
            ExpectGolden("talk_last_picture");
            Frame();
        } else {
            Frame();
        }
        if (states.back() != engine.state) states.push_back(engine.state);
    }
    EXPECT_EQ(engine.state, kTalkFinished);
    EXPECT_EQ(engine.staffRoll.cardOverride, "kesra_ed002") << "the card of the answer chosen";
    EXPECT_TRUE(turned && pictured);
    EXPECT_FALSE(musicBeforeScroll) << "the music waits for the scroll";
    const auto at = [&](int32_t s) { return std::find(states.begin(), states.end(), s) - states.begin(); };
    EXPECT_LT(at(kTalkStaffRoll), at(kTalkLastPicture));
    EXPECT_LT(at(kTalkLastPicture), int32_t(states.size()));
}

}  // namespace
