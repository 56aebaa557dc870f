// Arcade runs of the whole game in the test's process, from the main menu's
// mode start to the title: every fight of the sample course goes through
// the arcade menu, the interlude and the VS screen into a real battle, whose
// rounds the test ends by time-over as soon as they are fought, with the
// round's winner override deciding who won. Each run is one case of the
// table and, the game living in its globals, one process (ctest runs them
// one by one).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "boot/mode_start.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "menu/main_menu.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "stage/stage_load.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/talk_services.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kFrameLimit = 60000;

// How a fight ends for the run's player (side 0): won, or lost with the
// countdown left alone (a run nobody plays continues by itself).
enum Fight { kWin, kLose };

struct ArcadeCase {
    const char* name;
    const char* modeKey;  // both sides CPU, or a person on side 0
    std::vector<Fight> fights;
    // The course positions (from 1) of the fights, in order.
    std::vector<int32_t> positions;
    int32_t continues;
    int32_t runEnd;  // game clear or game over
};

void PrintTo(const ArcadeCase& c, std::ostream* out) { *out << c.name; }

// What the test saw of one fight as it started.
struct FightSeen {
    int32_t position = 0;
    bool opponentOfTheEntry = false;
    bool stageOfTheEntry = false;
};

// The frame about to run is not drawn: what it does to the game is the same,
// and software rendering every frame of the run would take minutes.
void Undrawn() { g_FrameLoop.skipMode = kSkipDrawAndPace; }

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
bool Fighting() { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }

FightSeen SeeFight() {
    const BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[0];
    const BtlStageEntry& entry = player.stageTable[player.stageIndex];
    FightSeen seen;
    seen.position = player.stageIndex + 1;
    seen.opponentOfTheEntry = g_BtlPlayerRecords[1].chara == entry.opponent && g_BtlPlayerRecords[1].isHuman == 0;
    seen.stageOfTheEntry = BtlBg_GetCurrentStage() == entry.background;
    return seen;
}

// Frames until the battle is left; its rounds end by time-over once fought,
// each won by `winner`.
void PlayFight(GameRun& game, int32_t winner) {
    ASSERT_TRUE(game.StepUntil(
        [&] {
            if (!InScene(kSceneBattle)) return true;
            g_BtlRoundState.winnerOverride = winner;
            if (Fighting()) g_BtlRoundTimer.timeOver = 1;
            return false;
        },
        kFrameLimit));
}

// The main menu at rest, where the mode starts as the demo starts it.
void StartFromMainMenu(GameRun& game, const char* key) {
    ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBoot); }, 2000));
    for (int32_t i = 0; i < 400 && !(InScene(kSceneMainMenu) && MainMenu_State() == kMainMenuInput); ++i) {
        game.Input("1 key J\n3 key\n");
        for (int32_t frame = 0; frame < 10; ++frame) {
            Undrawn();
            game.Step();
        }
    }
    ASSERT_TRUE(InScene(kSceneMainMenu));
    MainMenu_Release();
    MainMenu_StartByKey(key, 0);
}

const ArcadeCase kCases[] = {
    {"WinEveryEntry", "ArcadeCvC_Auto", {kWin, kWin, kWin, kWin}, {1, 2, 3, 4}, 0, kSceneGameClear},
    {"LoseEntryTwoAndContinue",
     "ArcadeCvC_Auto",
     {kWin, kLose, kWin, kWin, kWin},
     {1, 2, 2, 3, 4},
     1,
     kSceneGameClear},
    {"LoseAndLetTheCountRunOut", "NormalBattle", {kLose}, {1}, 0, kSceneGameOver},
};

class ArcadeRunTest : public ::testing::TestWithParam<ArcadeCase> {
protected:
    TempFolder temp{"talvorin-arcade"};
};

TEST_P(ArcadeRunTest, EachFightIsTheCourseEntryAndTheRunEndsAsDecided) {
    const ArcadeCase& c = GetParam();
    std::vector<FightSeen> seen;
    std::vector<int32_t> scenesAfterLastFight;
    int32_t continues = -1;
    int32_t cleared = -1;
    const GameRunOptions options{{}, temp.Path() / "user"};
    const int status = GameRun::Play(options, [&](GameRun& game) {
        // Nobody reads along: talks send their pages by themselves, as in a
        // headless run.
        g_TalkMessageOptions.autoSetting = 0;
        g_TalkMessageOptions.unattended = true;
        StartFromMainMenu(game, c.modeKey);
        if (::testing::Test::HasFatalFailure()) return;
        // A person picks the fighter and the colour with decide.
        if (InScene(kSceneCharaSelect) && std::string(c.modeKey) == "NormalBattle")
            game.Input("1 key J\n3 key\n40 key J\n43 key\n80 key J\n83 key\n");
        for (const Fight fight : c.fights) {
            ASSERT_TRUE(game.StepUntil(
                [] {
                    Undrawn();
                    return InScene(kSceneBattle);
                },
                kFrameLimit))
                << "scene " << g_SceneState.scene;
            seen.push_back(SeeFight());
            PlayFight(game, fight == kWin ? 0 : 1);
            if (::testing::Test::HasFatalFailure()) return;
        }
        scenesAfterLastFight.push_back(g_SceneState.scene);
        ASSERT_TRUE(game.StepUntil(
            [&] {
                Undrawn();
                if (scenesAfterLastFight.back() != g_SceneState.scene)
                    scenesAfterLastFight.push_back(g_SceneState.scene);
                if (InScene(c.runEnd)) {
                    continues = g_BtlPlayerRecords[0].continueCount;
                    cleared = g_BtlPlayerRecords[0].cleared;
                }
                return InScene(kSceneTitle) || InScene(kSceneBattle);
            },
            kFrameLimit));
    });
    EXPECT_EQ(status, 0);
    std::vector<int32_t> positions;
    for (const FightSeen& fight : seen) {
        positions.push_back(fight.position);
        EXPECT_TRUE(fight.opponentOfTheEntry) << "fight at " << fight.position;
        EXPECT_TRUE(fight.stageOfTheEntry) << "fight at " << fight.position;
    }
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(continues, c.continues);
    EXPECT_EQ(cleared, c.runEnd == kSceneGameClear ? 1 : 0);
    const std::vector<int32_t> clearWay{kSceneWinDemo, kSceneSingleWinDemoC, kSceneGameClear, kSceneTitle};
    const std::vector<int32_t> overWay{kSceneWinDemo, kSceneGameOver, kSceneTitle};
    EXPECT_EQ(scenesAfterLastFight, c.runEnd == kSceneGameClear ? clearWay : overWay);
}

INSTANTIATE_TEST_SUITE_P(Runs, ArcadeRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArcadeCase>& info) { return info.param.name; });

}  // namespace
