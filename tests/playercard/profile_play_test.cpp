// The profile in the running game, played with a scripted pad as a person
// plays: main menu, versus CPU, a fighter chosen, a match played out to the
// winner demo. The person's side plays the local profile: the battle's
// plate shows the player's name and title. The match pays IP into the
// profile, which is the balance the gallery shows, and play points that
// raise the play level, and counts into the profile's record of matches
// and wins; the auto-save after the match writes them into the system save
// file. Back in the main menu, past the notice of the points gained,
// Customize's card shows the counted record in its first info row and the
// new save's other two rows.
// Screenshots: the VS screen, the fight with both plates, the winner demo,
// Customize's top menu with the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/hud/player_plate.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "chara/state/battle_side_record.h"
#include "files/byte_order.h"
#include "menu/gallery/player_points.h"
#include "flow/win_demo.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/customize/top_menu.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "replay/save/system_save.h"
#include "shell/scene_state.h"
#include "support/game_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusCpu = 1;
constexpr int64_t kToFight = 3000;
constexpr int64_t kMatchFrames = 30000;
constexpr int32_t kMatchesItem = 3;
constexpr int32_t kNewSaveRows[3] = {1, 10, 6};
constexpr int32_t kTotals = kPlayerResultCharas - 1;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

// A press every `every` frames of `key`, held for 4 frames, with `held` kept
// down throughout.
std::string Presses(const std::string& held, const std::string& key, int every, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) {
        script += std::to_string(1 + i * every) + " pad1 " + held + " " + key + "\n";
        script += std::to_string(5 + i * every) + " pad1 " + held + "\n";
    }
    return script;
}

// The profile's bytes that the system save file on disk holds (empty
// without a file).
std::vector<uint8_t> SavedProfile() {
    for (const auto& entry : fs::recursive_directory_iterator(kShots / "user" / "Save")) {
        if (entry.path().filename() != "SYS-DATA") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.size() < kSystemSaveBytes) return {};
        return {bytes.begin() + kSystemPackedOffset, bytes.begin() + kSystemPackedOffset + kPlayerResultBlockBytes};
    }
    return {};
}

uint32_t SavedIp() {
    const std::vector<uint8_t> profile = SavedProfile();
    return profile.empty() ? 0 : Le_ReadU32(profile.data() + prb::kIp);
}

// All matches the saved profile's record counts (its totals row).
uint32_t SavedMatches() {
    const std::vector<uint8_t> profile = SavedProfile();
    return profile.empty() ? 0
                           : Le_ReadU16(profile.data() + prb::kRows + kTotals * prb::kRowBytes + prb::kRowPlayed +
                                        prb::kRowSum);
}

// From the main menu: Customize, its top menu with the player's card.
bool OpenCustomize(GameRun& game) {
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionCustomize) break;
        game.Press("pad1 down");
    }
    game.Press("pad1 a");
    return game.StepUntil(
        [] {
            const CustomizeSceneView scene = CustomizeScene_View();
            return scene.state == kCustomizeActive && scene.currentKind == kCustomizeTop;
        },
        3000);
}

TEST(ProfilePlay, AVersusCpuMatchShowsTheProfileAndPaysIpAndPlayPointsIntoIt) {
    fs::remove_all(kShots);
    // The store's persona name of the player at the machine.
    fs::create_directories(kShots / "user");
    std::ofstream(kShots / "user" / "store_user.txt") << "id=77\nname=Kestrel\n";
    const int status = GameRun::Play({{}, kShots / "user", "1 pad1\n", 1}, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusCpu));
        PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        // The title the customize menus would give the profile.
        PlayerResult_SetTitle(local, "Wanderer");
        const uint32_t ipBefore = PlayerResult_GetIp();
        const uint32_t pointsBefore = PlayerResult_Word(local, prb::kPlayPoints);
        const uint32_t matchesBefore = PlayerResult_Played(local, kTotals, kPlayerResultPlayable);
        const uint32_t winsBefore = PlayerResult_Won(local, kTotals, kPlayerResultPlayable);
        EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data())) << "start-up left a valid profile";
        // The new save's card rows (rank points, title, last results) are
        // the profile's, which the online card shows too.
        for (int32_t row = 0; row < 3; ++row) {
            EXPECT_EQ(SaveProfile_InfoRow(row), kNewSaveRows[row]) << row;
            EXPECT_EQ(PlayerResult_Word(local, prb::kInfoItems + 4 * size_t(row)), uint32_t(kNewSaveRows[row])) << row;
        }
        // The card's first info row shows the matches, as the card texts
        // menu would set it.
        PlayerResult_SetWord(local, prb::kInfoItems, kMatchesItem);
        PlayerResult_Changed(local);
        // Fighter, colour, then the stage select's random position.
        game.Input("1 pad1 a\n5 pad1\n40 pad1 a\n44 pad1\n80 pad1 a\n84 pad1\n");
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneVsScreen); }, kToFight)) << "scene " << g_SceneState.scene;
        game.StepUntil([] { return false; }, 20);
        game.Screenshot();
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn(); }, kToFight))
            << "scene " << g_SceneState.scene;
        // The person's side plays the local profile, the CPU's as a guest.
        const BtlPlateProfile own = BtlPlate_Profile(0, g_BtlPlayerRecords[0].chara);
        EXPECT_EQ(own.name, "Kestrel");
        EXPECT_EQ(own.title, "Wanderer");
        EXPECT_EQ(BtlPlate_Profile(1, g_BtlPlayerRecords[1].chara).name, "PLAYER 2");
        EXPECT_STREQ(g_PlayerResultSides[0].displayName, "Kestrel");
        game.StepUntil([] { return false; }, 10);
        game.Screenshot();
        game.Step();
        game.Input(Presses("right", "x", 12, 2000));
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames)) << "scene " << g_SceneState.scene;
        game.StepUntil([] { return false; }, 60);
        game.Screenshot();
        game.Step();

        // A versus match pays 500 at least; the gallery spends the same balance.
        EXPECT_GE(PlayerResult_GetIp(), ipBefore + 500);
        EXPECT_EQ(PlayerPoints_Get(), PlayerResult_GetIp());
        // The game-start and versus-start bonuses at least (24 + 12).
        EXPECT_GE(PlayerResult_Word(local, prb::kPlayPoints), pointsBefore + 36);
        EXPECT_GE(PlayerResult_Word(local, prb::kLevel), 1u);
        EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data()));
        // The match counts into the profile's record: one match more, and a
        // win more when the person's side won.
        const uint32_t won = g_BtlRoundState.winner == 0 ? 1 : 0;
        const uint32_t matches = PlayerResult_Played(local, kTotals, kPlayerResultPlayable);
        EXPECT_EQ(matches, matchesBefore + 1);
        EXPECT_EQ(PlayerResult_Won(local, kTotals, kPlayerResultPlayable), winsBefore + won);
        EXPECT_EQ(PlayerResult_Played(local, g_BtlPlayerRecords[0].chara, g_BtlPlayerRecords[1].chara), 1u)
            << "against the CPU's fighter";
        // The auto-save after the match writes the profile into SYS-DATA.
        const uint32_t ip = PlayerResult_GetIp();
        EXPECT_TRUE(game.StepUntil([ip] { return SavedIp() == ip; }, 600)) << "saved IP " << SavedIp();
        EXPECT_EQ(SavedMatches(), matches);

        // The winner demo's menu: down to the main menu, then Customize,
        // whose card reads the record.
        ASSERT_TRUE(game.StepUntil([] { return WinDemo_Scene().phase == kWinDemoMenu; }, 1200));
        game.Press("pad1 down");
        game.Press("pad1 down");
        game.Press("pad1 a");
        // The main menu first tells the points the match paid.
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneMainMenu) && MainMenu_State() == kMainMenuPointsNotice; },
                                   3000))
            << "scene " << g_SceneState.scene << " menu state " << MainMenu_State();
        game.StepUntil([] { return false; }, 30);
        game.Press("pad1 a");
        ASSERT_TRUE(game.StepUntil([] { return MainMenu_State() == kMainMenuInput; }, 600))
            << "menu state " << MainMenu_State();
        ASSERT_TRUE(OpenCustomize(game)) << "scene " << g_SceneState.scene;
        game.StepUntil([] { return false; }, 12);
        const std::string row = std::to_string(matches) + " matches";
        const CPlayerBoard& card = static_cast<CCustomizeMenuTop*>(CustomizeScene_View().menu)->Board();
        EXPECT_STREQ(card.rowText[0], row.c_str());
        // The other two rows stay the new save's.
        EXPECT_EQ(card.rowKind[1], kNewSaveRows[1]);
        EXPECT_EQ(card.rowKind[2], kNewSaveRows[2]);
        game.Screenshot();
        game.Step();
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
