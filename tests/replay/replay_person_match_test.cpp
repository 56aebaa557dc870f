// The replay of a match a person played against the CPU: the person walks
// through the main menu to versus CPU on the keyboard, picks a fighter and
// fights on side 1P while the CPU plays 2P; the match's replay, saved as the
// winner demo offers it, plays back with every state hash equal to the
// recording's. Playback has no person at the keyboard: side 1P must take the recorded
// input, and nothing the person's keys touched may be missing from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/records/game_settings.h"
#include "chara/objects/object_pools.h"
#include "menu/system_setting_record.h"
#include "replay/replay_controller.h"
#include "replay/replay_name.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToFight = 3000;
constexpr int64_t kMatchFrames = 20000;
constexpr SystemTime kSavedAt{2026, 12, 2, 12, 9, 5, 7, 0};
// The main menu's versus item and its versus CPU entry.
constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusCpu = 1;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

// The winner demo is up and has run a frame, as it has by the time a person
// can act in it: until then the scene switcher still holds the battle as the
// scene it left, and lets go of the battle's data at the next frame.
bool InWinnerDemo() { return InScene(kSceneWinDemo) && SceneProc_PreviousScene() == kSceneWinDemo; }

// The person's fight: walking in (D) with the light attack (U) pressed every
// 12 frames, now and then a jump (W) or a crouching heavy attack (S K), so
// that the recording holds directions, several buttons and their releases.
std::string Fight(int times) {
    std::string script;
    for (int i = 0; i < times; ++i) {
        const int at = 1 + i * 12;
        const char* keys = i % 9 == 4 ? "W" : i % 7 == 3 ? "S K" : "D U";
        script += std::to_string(at) + " key " + keys + "\n" + std::to_string(at + 4) + " key D\n";
    }
    return script;
}

TEST(ReplayPersonMatch, AMatchAgainstTheCpuPlaysBackWithEveryHashEqual) {
    TempFolder temp{"talvorin-replay-person"};
    const int status = GameRun::Play({{}, temp.Path() / "user", {}, 5}, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("key J", "key S", kVersusItem, kVersusCpu));
        // One round of 45 seconds decides the match.
        g_GameSetting.vsRounds = 1;
        SystemSetting_Live().SetByte(kSetVersusTime, 0);
        game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBattle); }, kToFight)) << "scene " << g_SceneState.scene;
        ASSERT_EQ(g_BtlPlayerPool[0].isCpu, 0);
        ASSERT_EQ(g_BtlPlayerPool[1].isCpu, 1);
        game.Input(Fight(2000));
        ASSERT_TRUE(game.StepUntil(InWinnerDemo, kMatchFrames)) << "the match did not end";
        const ReplayFileHeader& header = g_ReplayCtl.replay.header;
        EXPECT_EQ(header.sides[0].cpu, 0u) << "side 1P was the person";
        EXPECT_EQ(header.sides[1].cpu, 1u);
        std::string saved;
        ASSERT_TRUE(VsRepSave_SaveReplay(kSavedAt, &saved));

        // Played back with nobody at the keyboard, as the replay menu does.
        game.Input("");
        CReplayFile& replay = g_ReplayCtl.replay;
        ASSERT_EQ(replay.LoadFile(saved.c_str()), 1) << replay.errorText;
        ASSERT_TRUE(ReplayCtl_StartPlayback()) << g_ReplayCtl.notice;
        ASSERT_TRUE(game.StepUntil([] { return ReplayCtl_PlayResult() != ReplayPlayResult::Running; }, kMatchFrames));
        EXPECT_EQ(ReplayCtl_PlayResult(), ReplayPlayResult::Finished) << g_ReplayCtl.notice;
        EXPECT_GT(g_ReplayCtl.hashesCompared, 2);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
