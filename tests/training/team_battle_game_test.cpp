// The sample team battle in the running game, as a developer reaches it:
// the debug menu (--debug-menu) on its second page, decide, and the battle
// of Kesra with Ombrel waiting against a CPU Ombrel starts; in the fight,
// down, down and heavy on player 1's pad hands the field to Ombrel, and the
// cockpit and the screenshot after it show her fighting for Kesra's side.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/camera/object_drawing.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/loop/round_intro.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/team_switch.h"
#include "shell/debug_menu.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToMenu = 1200;
constexpr int64_t kToFight = 3000;
constexpr int32_t kCallFrames = 90;
constexpr int32_t kAttempts = 20;
constexpr int32_t kAttemptFrames = 16;
constexpr int32_t kKesra = 0;
constexpr int32_t kOmbrel = 1;

bool Fighting() { return g_SceneState.scene == kSceneBattle && g_BtlRoundFlow.phase == kFlowFight; }

TEST(TeamBattleGame, TheDebugMenusSampleFieldsATeamWhoseSwitchTheKeysMake) {
    const TempFolder user{"talvorin-team-battle"};
    DebugMenu_RequestAtStart(true);
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n"}, [&](GameRun& game) {
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneDebugMenu; }, kToMenu));
        game.Press("pad1 right");
        EXPECT_EQ(DebugMenu_GetPage(), 1);
        game.Press("pad1 a");
        ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[0];
        ASSERT_EQ(record.teamFlag, kSideTag);
        PLAYER_DATA& kesra = g_BtlPlayerPool[0];
        PLAYER_DATA& ombrel = g_BtlPlayerPool[2];
        ASSERT_TRUE(ombrel.inUse);
        EXPECT_EQ(kesra.charaNo, kKesra);
        EXPECT_EQ(ombrel.charaNo, kOmbrel);
        EXPECT_TRUE(BtlTeam_IsWaiting(ombrel));
        EXPECT_FALSE(BtlChara_IsDrawn(ombrel));

        // The fighters may act once the round's call has faded; then down,
        // down and heavy inside the fighter's eight-frame command window.
        for (int32_t i = 0; i < kCallFrames; ++i) game.Step();
        // The CPU may be hitting Kesra as the keys come: the player tries
        // again, as a person would, while the switch has not come.
        for (int32_t attempt = 0; attempt < kAttempts && record.activeMember == 0; ++attempt) {
            game.Input("1 pad2\n1 pad1 down\n3 pad1\n5 pad1 down\n7 pad1 down b\n11 pad1\n");
            game.StepUntil([&] { return record.activeMember == 1; }, kAttemptFrames);
        }
        ASSERT_EQ(record.activeMember, 1) << "the switch did not come: " << kesra.move.mvName;
        EXPECT_EQ(BtlSide_GetActiveFighter(0), &ombrel);
        EXPECT_TRUE(BtlTeam_IsWaiting(kesra));
        EXPECT_TRUE(BtlChara_IsDrawn(ombrel));
        EXPECT_FALSE(BtlChara_IsDrawn(kesra));
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ASSERT_NE(BtlCockpit_Get(), nullptr);
        EXPECT_EQ(BtlCockpit_Get()->portrait[0]->character, kOmbrel) << "the cockpit shows who fights";
        game.Screenshot();
        game.Step();
    });
    DebugMenu_RequestAtStart(false);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(user.Path() / "ScreenShot" / "00000000.png"));
}

}  // namespace
