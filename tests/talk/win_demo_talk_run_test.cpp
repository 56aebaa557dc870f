// The winner demo's talk after a won fight in the running game: Kesra's
// talk names the course's first stage, which the talk loads when the fight
// left it released and shows behind its pictures, the winner demo running
// no battle frames of its own. The player (side 0) wins the first fight by
// the round's winner override and time-over; screenshots of the stage
// behind the talk (before the talk's own background fades over it) in
// English and in Japanese land in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"
#include "talk_single_play_walk.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kWinDemoRunLimit = 60000;

bool InWinDemoRunScene(int32_t scene) { return g_SceneState.scene == scene; }
bool WinDemoRunFighting() {
    return InWinDemoRunScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0;
}

// The talk has its stage in place and its own background still faint.
bool StageShowsBehindTheTalk() {
    const TalkEngine* engine = Talk_Engine();
    return InWinDemoRunScene(kSceneWinDemo) && engine && engine->stage >= 0 && !engine->stagePending &&
           engine->background.sprite.alpha < 96;
}

class WinDemoTalkRunTest : public ::testing::TestWithParam<const char*> {
protected:
    TempFolder temp{"talvorin-win-demo-talk"};
};

TEST_P(WinDemoTalkRunTest, TheTalkAfterAWonFightShowsTheStageItNames) {
    const std::string language = GetParam();
    const GameRunOptions options = TalkWalk_Options(temp.Path(), language);
    const fs::path& user = options.userFolder;
    int32_t talkStage = -1;
    int32_t loadedStage = -2;
    bool ready = false;
    const int status = GameRun::Play(options, [&](GameRun& game) {
        TalkWalk_ChooseKesra(game);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game.StepUntil(
            [] {
                TalkWalk_Undrawn();
                return InWinDemoRunScene(kSceneBattle);
            },
            kWinDemoRunLimit));
        ASSERT_TRUE(game.StepUntil(
            [] {
                TalkWalk_Undrawn();
                if (!InWinDemoRunScene(kSceneBattle)) return true;
                g_BtlRoundState.winnerOverride = 0;
                if (WinDemoRunFighting()) g_BtlRoundTimer.expired = 1;
                return false;
            },
            kWinDemoRunLimit));
        ASSERT_TRUE(game.StepUntil(
            [] {
                TalkWalk_Undrawn();
                return StageShowsBehindTheTalk();
            },
            kWinDemoRunLimit))
            << "scene " << g_SceneState.scene;
        talkStage = Talk_Engine()->stage;
        loadedStage = BtlBg_IsStageLoaded() ? BtlBg_GetCurrentStage() : -1;
        g_FrameLoop.skipMode = kSkipNone;
        game.Screenshot();
        game.Step();
        ready = BtlBg_IsReady();
        // The screenshot is written after its frame.
        for (int32_t frame = 0; frame < 4; ++frame) {
            TalkWalk_Undrawn();
            game.Step();
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_GE(talkStage, 0);
    EXPECT_EQ(loadedStage, talkStage) << "the stage the talk named is the one loaded";
    EXPECT_TRUE(ready) << "the talk drew the stage";
    // The stage, camera and actor hooks are filled.
    for (const std::string& entry : Hook_EmptyReached())
        for (const char* hook : {"Stage", "stage", "setCameraOffset", "Actor", "actor"})
            EXPECT_TRUE(entry.find("talk/") != 0 || entry.find(hook) == std::string::npos) << "left empty: " << entry;
    const fs::path shots = user / "ScreenShot";
    ASSERT_TRUE(fs::exists(shots));
    const fs::path to = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(to);
    for (const auto& file : fs::directory_iterator(shots))
        fs::copy_file(file.path(), to / ("win_demo_talk_stage_" + language + ".png"),
                      fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Languages, WinDemoTalkRunTest, ::testing::Values("English", "Japanese"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
