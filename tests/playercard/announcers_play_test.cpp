// The announcer menu in the running game, played at the keyboard: main
// menu, Customize, Announcers with 5000 IP; the standard announcer is on,
// the two fighters for sale. Kesra cannot be bought with too little IP left
// once Ombrel is bought: Ombrel for exactly 5000 IP, owned and on at once;
// her voices alternate 0900 and 0600 and carry on over to the standard
// announcer; switching the standard one off leaves Ombrel the only one on,
// who then stays on. Back to the main menu, whose auto-save keeps it: the
// game starts again on a copy of the user folder and walks into the menu.
// Screenshots: the grid on entry, the purchase question, the grid after the
// purchase, the not-enough-IP notice, the restarted game's grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "menu/main_menu.h"
#include "playercard/customize_play_support.h"
#include "playercard/customize/announcer_menu.h"
#include "playercard/customize/announcer_table.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/record/player_result.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_message_dlg.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/restarted_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCustomizeItem = 4;
constexpr int32_t kStandard = 0, kKesra = 1, kOmbrel = 2;
constexpr int32_t kStandardFlag = 50, kKesraFlag = 0, kOmbrelFlag = 1;
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

CCustomizeMenuMenuCharacter& Menu() { return *static_cast<CCustomizeMenuMenuCharacter*>(Scene().menu); }

void BuyOmbrel(GameRun& game) {
    ASSERT_TRUE(game.WalkToMainMenu("key J"));
    PlayerResult_SetIp(kAnnouncerPrice);
    game.ChooseMode("key J", "key S", kCustomizeItem, -1);
    ASSERT_TRUE(Showing(game, kCustomizeTop)) << "scene " << g_SceneState.scene;
    Key(game, "S");
    Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeMenuCharacter));
    ASSERT_EQ(Menu().Items().size(), 3u);
    ASSERT_TRUE(game.StepUntil([] { return Menu().InputFrame() > kAnnouncerInputFrame + 30; }, 200));
    EXPECT_TRUE(SaveAnnouncer_On(kStandardFlag)) << "the standard announcer starts on";
    EXPECT_FALSE(SaveAnnouncer_Owned(kOmbrelFlag));
    Shot(game);

    // Ombrel for exactly her price.
    Key(game, "D");
    Key(game, "D");
    ASSERT_EQ(Menu().Cursor(), kOmbrel);
    Key(game, "J");
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(CustomizeMenu_Dialog().kind, kDlgButtonsYesNo);
    Settle(game, 10);
    Shot(game);
    Key(game, "A");
    Key(game, "J");
    ASSERT_TRUE(game.StepUntil([] { return !CustomizeMenu_DialogOpen(); }, 60));
    EXPECT_EQ(PlayerResult_GetIp(), 0u);
    EXPECT_TRUE(SaveAnnouncer_Owned(kOmbrelFlag));
    EXPECT_TRUE(SaveAnnouncer_On(kOmbrelFlag));

    // Her voices in turn, the turn going on at the standard announcer.
    Key(game, "I");
    EXPECT_EQ(Menu().LastSample(), 900);
    EXPECT_EQ(Menu().LastVoiceItem(), kOmbrel);
    Key(game, "I");
    EXPECT_EQ(Menu().LastSample(), 600);
    Key(game, "A");
    Key(game, "A");
    ASSERT_EQ(Menu().Cursor(), kStandard);
    Key(game, "I");
    EXPECT_EQ(Menu().LastSample(), 900);
    EXPECT_EQ(Menu().LastVoiceItem(), kStandard);

    // The standard one off: Ombrel alone is on and stays on.
    Key(game, "J");
    EXPECT_FALSE(SaveAnnouncer_On(kStandardFlag));
    Key(game, "D");
    Key(game, "D");
    Key(game, "J");
    EXPECT_TRUE(SaveAnnouncer_On(kOmbrelFlag)) << "the last one on stays on";
    EXPECT_FALSE(CustomizeMenu_DialogOpen());
    Settle(game, 10);
    Shot(game);

    // Kesra with no IP left: the notice, nothing bought.
    Key(game, "A");
    ASSERT_EQ(Menu().Cursor(), kKesra);
    Key(game, "J");
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(CustomizeMenu_Dialog().kind, kDlgButtonsOk);
    Settle(game, 10);
    Shot(game);
    Key(game, "J");
    ASSERT_TRUE(game.StepUntil([] { return !CustomizeMenu_DialogOpen(); }, 60));
    EXPECT_FALSE(SaveAnnouncer_Owned(kKesraFlag));

    // Back to the main menu, which saves.
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));
    ASSERT_TRUE(LeaveCustomize(game));
}

struct SavedAnnouncers {
    bool read = false;
    bool ombrelOwned = false, ombrelOn = false, standardOn = false, kesraOwned = false;
    uint32_t ip = 1;
};

SavedAnnouncers Saved(const fs::path& user) {
    const std::string bytes = RestartedGame_SystemSave(user);
    SavedAnnouncers saved;
    if (bytes.empty()) return saved;
    const auto at = [&bytes](size_t offset) { return uint8_t(bytes[offset]); };
    constexpr size_t kOwned = kSysCustomize + 16897, kOn = kSysCustomize + 16961;
    saved.read = true;
    saved.ombrelOwned = at(kOwned + kOmbrelFlag) != 0;
    saved.ombrelOn = at(kOn + kOmbrelFlag) != 0;
    saved.standardOn = at(kOn + kStandardFlag) != 0;
    saved.kesraOwned = at(kOwned + kKesraFlag) != 0;
    const size_t ip = kSystemPackedOffset + prb::kIp;
    saved.ip = uint32_t(at(ip)) | uint32_t(at(ip + 1)) << 8 | uint32_t(at(ip + 2)) << 16 | uint32_t(at(ip + 3)) << 24;
    return saved;
}

void ExpectBought(const SavedAnnouncers& saved, const char* what) {
    ASSERT_TRUE(saved.read) << what;
    EXPECT_TRUE(saved.ombrelOwned) << what;
    EXPECT_TRUE(saved.ombrelOn) << what;
    EXPECT_FALSE(saved.standardOn) << what;
    EXPECT_FALSE(saved.kesraOwned) << what;
    EXPECT_EQ(saved.ip, 0u) << what;
}

TEST(AnnouncersPlay, OmbrelBoughtForExactly5000IpIsOnAndStaysOverARestart) {
    fs::remove_all(kShots);
    const fs::path user = kShots / "user";
    const int status = GameRun::Play({{}, user, {}, 1}, [](GameRun& game) { BuyOmbrel(game); });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ExpectBought(Saved(user), "the auto-save");

    // The restarted game into the announcer menu.
    const std::initializer_list<std::pair<int32_t, const char*>> presses = {
        {620, "Return"}, {730, "S"}, {742, "S"}, {754, "S"}, {766, "S"}, {820, "J"}, {960, "S"}, {980, "S"}, {1000, "J"}};
    const fs::path again = kShots / "again";
    const RestartedGame run = RestartedGame_Run(TALVORIN_GAME_BINARY, TALVORIN_GAME_DIR, user, again,
                                                RestartedGame_Presses(presses), 1300, 1290);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.screenshots, 1) << "the restarted game's announcer grid";
    ExpectBought(Saved(again), "after the restart");
}

}  // namespace
