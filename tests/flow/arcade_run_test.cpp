// Arcade runs of the whole game in the test's process, from the main menu's
// mode start to the title: every fight of the sample course goes through
// the arcade menu, the interlude and the VS screen into a real battle, whose
// rounds the test ends by time-over as soon as they are fought, with the
// round's winner override deciding who won. Each run is one case of the
// table and, the game living in its globals, one process (ctest runs them
// one by one).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "boot/mode_start.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/vs_screen.h"
#include "flow/win_demo.h"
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
    std::vector<std::string> shots;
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

// Screenshots of the run, each taken once on the first frame its moment
// comes; they are copied out of the user folder under their names.
struct Shot {
    const char* name;
    std::function<bool()> when;
    bool taken = false;
};

class Shots {
public:
    explicit Shots(std::vector<Shot> shots) : shots_(std::move(shots)) {}
    // Before a frame: asks for a screenshot of it when a moment came, else
    // leaves the frame undrawn.
    void BeforeFrame(GameRun& game) {
        for (Shot& shot : shots_) {
            if (shot.taken || !shot.when()) continue;
            shot.taken = true;
            order_.push_back(shot.name);
            game.Screenshot();
            return;
        }
        Undrawn();
    }
    // The screenshots under their names in `to`; each must have been taken.
    void CopyOut(const fs::path& user, const fs::path& to) const {
        for (const Shot& shot : shots_) EXPECT_TRUE(shot.taken) << shot.name;
        std::vector<fs::path> files;
        if (fs::exists(user / "ScreenShot"))
            for (const auto& file : fs::directory_iterator(user / "ScreenShot")) files.push_back(file.path());
        std::sort(files.begin(), files.end());
        ASSERT_EQ(files.size(), order_.size());
        fs::create_directories(to);
        for (size_t i = 0; i < files.size(); ++i)
            fs::copy_file(files[i], to / (order_[i] + ".png"), fs::copy_options::overwrite_existing);
    }

private:
    std::vector<Shot> shots_;
    std::vector<std::string> order_;
};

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

// True on the `frames`-th frame in a row that `holds` answers true.
std::function<bool()> After(int32_t frames, std::function<bool()> holds) {
    return [frames, holds, run = 0]() mutable {
        run = holds() ? run + 1 : 0;
        return run == frames;
    };
}

int32_t PlayerStage() { return g_BtlPlayerRecords[0].stageIndex; }

std::vector<Shot> ShotsOf(const std::vector<std::string>& names) {
    std::vector<Shot> shots;
    for (const std::string& name : names) {
        if (name == "arcade_menu_entry2")
            shots.push_back({"arcade_menu_entry2", After(60, [] { return InScene(kSceneArcadeMenu) && PlayerStage() == 1; })});
        if (name == "vs_screen_entry2")
            shots.push_back({"vs_screen_entry2", After(10, [] {
                                 return InScene(kSceneVsScreen) && PlayerStage() == 1 &&
                                        VsScreen_Scene().phase == kVsPhaseHolding;
                             })});
        if (name == "continue_countdown")
            shots.push_back({"continue_countdown", After(60, [] {
                                 return InScene(kSceneWinDemo) && WinDemo_Scene().phase == kWinDemoContinue;
                             })});
        if (name == "game_clear")
            shots.push_back({"game_clear", After(120, [] { return InScene(kSceneGameClear); })});
        if (name == "game_over") shots.push_back({"game_over", After(120, [] { return InScene(kSceneGameOver); })});
    }
    return shots;
}

// Frames until the battle is left; its rounds end by time-over once fought,
// each won by `winner`.
void PlayFight(GameRun& game, Shots& shots, int32_t winner) {
    ASSERT_TRUE(game.StepUntil(
        [&] {
            shots.BeforeFrame(game);
            if (!InScene(kSceneBattle)) return true;
            g_BtlRoundState.winnerOverride = winner;
            if (Fighting()) g_BtlRoundTimer.expired = 1;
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
    {"WinEveryEntry", "ArcadeCvC_Auto", {kWin, kWin, kWin, kWin}, {1, 2, 3, 4}, 0, kSceneGameClear, {}},
    {"LoseEntryTwoAndContinue",
     "ArcadeCvC_Auto",
     {kWin, kLose, kWin, kWin, kWin},
     {1, 2, 2, 3, 4},
     1,
     kSceneGameClear,
     {"arcade_menu_entry2", "vs_screen_entry2", "continue_countdown", "game_clear"}},
    {"LoseAndLetTheCountRunOut", "NormalBattle", {kLose}, {1}, 0, kSceneGameOver, {"game_over"}},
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
    Shots shots(ShotsOf(c.shots));
    GameRunOptions options;
    options.userFolder = temp.Path() / "user";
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
                [&] {
                    shots.BeforeFrame(game);
                    return InScene(kSceneBattle);
                },
                kFrameLimit))
                << "scene " << g_SceneState.scene;
            seen.push_back(SeeFight());
            PlayFight(game, shots, fight == kWin ? 0 : 1);
            if (::testing::Test::HasFatalFailure()) return;
        }
        scenesAfterLastFight.push_back(g_SceneState.scene);
        ASSERT_TRUE(game.StepUntil(
            [&] {
                shots.BeforeFrame(game);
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
    const std::vector<int32_t> clearWay{kSceneWinDemo, kSceneSingleWinDemoC, kSceneEnding, kSceneGameClear, kSceneTitle};
    const std::vector<int32_t> overWay{kSceneWinDemo, kSceneGameOver, kSceneTitle};
    EXPECT_EQ(scenesAfterLastFight, c.runEnd == kSceneGameClear ? clearWay : overWay);
    shots.CopyOut(temp.Path() / "user", fs::path(TALVORIN_SCREENSHOT_DIR) / c.name);
}

INSTANTIATE_TEST_SUITE_P(Runs, ArcadeRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArcadeCase>& info) { return info.param.name; });

}  // namespace
