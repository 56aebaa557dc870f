// The replay of a session's second match: the game plays CPU against CPU
// from its main menu twice in one process, and the second match's replay,
// saved as the winner demo offers it, plays back in the same process with
// every state hash equal to the recording's, and so does the game binary,
// which starts from nothing. Whatever the first match left in the battle's
// state must be gone when the second one is set up, since playback starts
// from a battle set up afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "battle/records/game_settings.h"
#include "menu/menu_demo.h"
#include "replay/replay_controller.h"
#include "replay/replay_binary_run.h"
#include "replay/replay_name.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kMatchFrames = 40000;
constexpr SystemTime kSavedAt{2026, 12, 2, 12, 9, 5, 7, 0};

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

// The winner demo is up and has run a frame, as it has by the time a person
// can act in it: until then the scene switcher still holds the battle as the
// scene it left, and lets go of the battle's data at the next frame.
bool InWinnerDemo() { return InScene(kSceneWinDemo) && SceneProc_PreviousScene() == kSceneWinDemo; }

TEST(ReplaySecondMatch, TheSecondMatchOfASessionPlaysBackWithEveryHashEqual) {
    TempFolder temp{"talvorin-replay-second"};
    std::string saved;
    int32_t playedHashes = 0;
    ReplayPlayResult played = ReplayPlayResult::Running;
    std::string notice;
    std::future<ReplayProcess> fresh;
    MenuDemo_SetEnabled(true);
    const int status = GameRun::Play({{}, temp.Path() / "user", {}, 11}, [&](GameRun& game) {
        // After the wake-up, which loads the settings from the save data: the
        // highest damage keeps both matches' rounds short.
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneCharaSelect); }, kMatchFrames));
        g_GameSetting.damageLevel = 4;
        for (int match = 0; match < 2; ++match) {
            ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBattle); }, kMatchFrames)) << "match " << match;
            ASSERT_TRUE(game.StepUntil(InWinnerDemo, kMatchFrames)) << "match " << match;
        }
        ASSERT_EQ(g_ReplayCtl.mode, kReplayCtlRecord);
        ASSERT_FALSE(g_ReplayCtl.replay.rounds.empty());
        ASSERT_TRUE(VsRepSave_SaveReplay(kSavedAt, &saved));
        // The game binary plays the file beside this process's playback.
        fresh = std::async(std::launch::async, [&] { return PlayWithBinary(saved, temp.Path() / "fresh"); });
        MenuDemo_SetEnabled(false);
        CReplayFile& replay = g_ReplayCtl.replay;
        ASSERT_EQ(replay.LoadFile(saved.c_str()), 1) << replay.errorText;
        ASSERT_TRUE(ReplayCtl_StartPlayback()) << g_ReplayCtl.notice;
        ASSERT_TRUE(game.StepUntil([] { return ReplayCtl_PlayResult() != ReplayPlayResult::Running; }, kMatchFrames));
        played = ReplayCtl_PlayResult();
        playedHashes = g_ReplayCtl.hashesCompared;
        notice = g_ReplayCtl.notice;
    });
    MenuDemo_SetEnabled(false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(played, ReplayPlayResult::Finished) << notice;
    EXPECT_GT(playedHashes, 10);

    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(fresh.valid());
    const ReplayProcess binary = fresh.get();
    EXPECT_EQ(binary.status, 0) << binary.output;
    EXPECT_NE(binary.output.find("state hashes compared, all equal"), std::string::npos) << binary.output;
}

}  // namespace
