// A run whose first player plays a named user's profile (--player bob): the
// user's ini holds "playername" and "title", which the battle's plate of the
// person's side shows, drawn as typed. Screenshot: the fight with both
// plates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/hud/player_plate.h"
#include "battle/loop/round_intro.h"
#include "chara/state/battle_side_record.h"
#include "playercard/record/player_result.h"
#include "playercard/side_profiles.h"
#include "shell/scene_state.h"
#include "support/game_run.h"

namespace fs = std::filesystem;

namespace {
constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusCpu = 1;
constexpr int64_t kToFight = 3000;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

TEST(NamedUserPlay, TheFirstPlayersPlateShowsTheUsersNameAndTitle) {
    fs::remove_all(kShots);
    fs::create_directories(kShots / "user" / "winsave" / "userdata");
    std::ofstream(kShots / "user" / "winsave" / "userdata" / "bob.ini") << "[data]\r\nplayername=Bob <kg_return>\r\ntitle=The Brave\r\n";
    const int status = GameRun::Play({{}, kShots / "user", "1 pad1\n", 1}, [](GameRun& game) {
        ASSERT_TRUE(PlayerSides_SetUser("bob"));
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusCpu));
        game.Input("1 pad1 a\n5 pad1\n40 pad1 a\n44 pad1\n80 pad1 a\n84 pad1\n");
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneBattle && BtlRoundFlow_IsPastFadeIn(); },
                                   kToFight))
            << "scene " << g_SceneState.scene;
        const BtlPlateProfile own = BtlPlate_Profile(0, g_BtlPlayerRecords[0].chara);
        EXPECT_EQ(own.name, "Bob <kg_return>");
        EXPECT_EQ(own.title, "The Brave");
        EXPECT_EQ(g_PlayerResultSides[0].userName, "bob");
        game.StepUntil([] { return false; }, 10);
        game.Screenshot();
        game.Step();
    });
    EXPECT_EQ(status, 0);
    PlayerSides_SetUser("");
}
}  // namespace
