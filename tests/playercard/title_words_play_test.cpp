// The title words in the running game, played at the keyboard: main menu,
// Customize, the card texts, the title; the letter A's words, two bought for
// 50 IP each and composed into a title, the set-title question answered
// yes; the card's first info row cannot take the title its second row
// holds, the second takes it again, and the top menu's card shows it; back to the main menu,
// whose auto-save keeps it; a versus CPU fight's plate shows it. The game
// then starts again on a copy of the user folder and its customize top
// menu shows the card with the title. Screenshots: the word
// list with owned and unowned words and the title so far, the purchase
// question, the set-title question, the top menu's card, the fight, and the
// restarted game's top menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/hud/player_plate.h"
#include "battle/loop/round_intro.h"
#include "chara/state/battle_side_record.h"
#include "files/byte_order.h"
#include "menu/main_menu.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/customize/title_words_menu.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_message_dlg.h"
#include "shell/scene_state.h"
#include "support/game_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCustomizeItem = 4;
constexpr int32_t kVersusCpu = 1;
constexpr int32_t kLetterA = 10;
constexpr int32_t kAzureRow = 5;
constexpr int32_t kTitleItem = 10;
constexpr int64_t kToFight = 3000;
const char* const kTitle = "Azure Ace";
const fs::path kShots = TALVORIN_SCREENSHOT_DIR;

CustomizeSceneView Scene() { return CustomizeScene_View(); }

bool Showing(GameRun& game, int32_t kind) {
    return game.StepUntil([kind] { return Scene().state == kCustomizeActive && Scene().currentKind == kind; }, 600);
}

void Key(GameRun& game, const std::string& key) { game.Press("key " + key); }

void Shot(GameRun& game) {
    game.Screenshot();
    game.Step();
}

// Accepts the open yes/no question: its cursor starts on "no".
void Accept(GameRun& game) {
    for (int32_t i = 0; i < 10; ++i) game.Step();
    Key(game, "A");
    Key(game, "J");
    game.StepUntil([] { return !CustomizeMenu_DialogOpen(); }, 60);
}

void PlayTitleWords(GameRun& game) {
    ASSERT_TRUE(game.WalkToMainMenu("key J"));
    game.ChooseMode("key J", "key S", kCustomizeItem, -1);
    ASSERT_TRUE(Showing(game, kCustomizeTop)) << "scene " << g_SceneState.scene;
    // The player card's sub-list, its card texts, the title entry.
    Key(game, "J");
    Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeCardTexts));
    for (int32_t i = 0; i < 3; ++i) Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeTitleWords));
    auto& menu = *static_cast<CCustomizeTitleWords*>(Scene().menu);
    PlayerResult_SetIp(120);

    // Ten categories on, past the syllabary, the letter A.
    for (int32_t i = 0; i < kLetterA; ++i) Key(game, "L");
    ASSERT_EQ(menu.Category(), kLetterA);
    ASSERT_GT(menu.Rows().size(), 13u) << "a list long enough to scroll";
    for (int32_t i = 0; i < kAzureRow; ++i) Key(game, "S");
    ASSERT_STREQ(menu.RowAtCursor()->word, "Azure ");
    Key(game, "J");
    ASSERT_TRUE(CustomizeMenu_DialogOpen()) << "an unowned word is bought first";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    Shot(game);
    Accept(game);
    EXPECT_EQ(PlayerResult_GetIp(), 70u);
    EXPECT_EQ(menu.ComposeTitle(), "Azure") << "the bought word is added";
    // Taken back and chosen again, now owned, for nothing.
    Key(game, "K");
    EXPECT_EQ(menu.WordCount(), 0);
    Key(game, "J");
    EXPECT_EQ(menu.ComposeTitle(), "Azure");
    EXPECT_EQ(PlayerResult_GetIp(), 70u) << "an owned word costs nothing";
    for (int32_t i = 0; i < kAzureRow; ++i) Key(game, "W");
    ASSERT_STREQ(menu.RowAtCursor()->word, "Ace ");
    Key(game, "J");
    Accept(game);
    EXPECT_EQ(PlayerResult_GetIp(), 20u);
    EXPECT_EQ(menu.ComposeTitle(), kTitle);
    Key(game, "S");
    EXPECT_TRUE(menu.CandidateFits());
    EXPECT_EQ(menu.ComposeTitle(menu.RowAtCursor()->word), "Azure Ace Arcane") << "the preview's words read apart";
    for (int32_t i = 0; i < 12; ++i) game.Step();
    Shot(game);

    // Start asks to set the title; yes goes back to the card texts.
    Key(game, "Return");
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    EXPECT_TRUE(menu.AskingSetTitle());
    for (int32_t i = 0; i < 10; ++i) game.Step();
    Shot(game);
    Accept(game);
    ASSERT_TRUE(Showing(game, kCustomizeCardTexts));
    EXPECT_EQ(PlayerResult_GetTitle(PlayerResult_GetLocalRecord()), kTitle);
    char word[kSaveTitleWordBytes];
    SaveProfile_TitleWord(1, word);
    EXPECT_STREQ(word, "Ace ");

    // A new save's card shows the title in its second info row; the first
    // cannot take it while the second holds it, and the second takes it
    // again by keys.
    EXPECT_EQ(SaveProfile_InfoRow(1), kTitleItem);
    for (int32_t i = 0; i < 3; ++i) Key(game, "W");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeInfoItems));
    for (int32_t i = 0; i < kTitleItem; ++i) Key(game, "S");
    Key(game, "J");
    EXPECT_TRUE(Showing(game, kCustomizeInfoItems)) << "the first row took the second row's item";
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeCardTexts));
    Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeInfoItems));
    for (int32_t i = 0; i < kTitleItem; ++i) Key(game, "S");
    Key(game, "J");
    ASSERT_TRUE(Showing(game, kCustomizeCardTexts));
    EXPECT_EQ(SaveProfile_InfoRow(0), 1) << "the first row kept its item";
    EXPECT_EQ(SaveProfile_InfoRow(1), kTitleItem);

    // The top menu's card carries it.
    Key(game, "K");
    ASSERT_TRUE(Showing(game, kCustomizeTop));
    for (int32_t i = 0; i < 12; ++i) game.Step();
    Shot(game);

    // The main menu's entry saves.
    Key(game, "K");
    Key(game, "K");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneMainMenu && !Scene().exists; }, 120));
    ASSERT_TRUE(game.StepUntil([] { return !SaveDataFlow_IsBusy() && MainMenu_State() == kMainMenuInput; }, 600));

    // Versus CPU, three places up: the person's plate shows the title.
    for (int32_t i = 0; i < kCustomizeItem - 1; ++i) Key(game, "W");
    ASSERT_TRUE(game.ChooseMode("key J", "key S", 0, kVersusCpu));
    game.Input("1 key J\n5 key\n40 key J\n44 key\n80 key J\n84 key\n");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneBattle && BtlRoundFlow_IsPastFadeIn(); }, kToFight))
        << "scene " << g_SceneState.scene;
    EXPECT_EQ(BtlPlate_Profile(0, g_BtlPlayerRecords[0].chara).title, kTitle);
    game.StepUntil([] { return false; }, 10);
    Shot(game);
}

// The restarted game into customize, as the game binary plays it.
std::string RestartScript() {
    std::string lines;
    const auto press = [&lines](int32_t frame, const char* key) {
        lines += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 4) + " key\n";
    };
    // Decide skips the opening movie, which plays on the wall clock, so the
    // title takes the start at the same frame in a run without drawing.
    press(540, "J");
    press(620, "Return");
    for (int32_t i = 0; i < kCustomizeItem; ++i) press(730 + 12 * i, "S");
    press(820, "J");
    return lines;
}

// The title in the profile the system save file on disk holds.
std::string SavedTitle(const fs::path& user) {
    for (const auto& entry : fs::recursive_directory_iterator(user / "Save")) {
        if (entry.path().filename() != "SYS-DATA") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.size() < kSystemSaveBytes) return "";
        const char* title = bytes.data() + kSystemPackedOffset + prb::kTitle;
        return std::string(title, strnlen(title, prb::kTitleBytes));
    }
    return "";
}

TEST(TitleWordsPlay, ATitleComposedFromBoughtWordsShowsOnTheCardAndThePlateAndStays) {
    fs::remove_all(kShots);
    const fs::path user = kShots / "user";
    const int status = GameRun::Play({{}, user, {}, 1}, [](GameRun& game) { PlayTitleWords(game); });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(SavedTitle(user), kTitle) << "the auto-save kept it";

    const fs::path again = kShots / "again";
    fs::create_directories(again);
    for (const char* kept : {"Save", "winsave", "store_user.txt", "lobby_secret"})
        if (fs::exists(user / kept)) fs::copy(user / kept, again / kept, fs::copy_options::recursive);
    const fs::path input = kShots / "restart.txt";
    std::ofstream(input) << RestartScript();
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                TALVORIN_GAME_BINARY + "' --no-draw --no-demo --seed 1 --frames 900 --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + again.string() +
                                "' --screenshot-frames 890 --input '" + input.string() + "' > '" +
                                (kShots / "restart.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int32_t shots = 0;
    for (const auto& entry : fs::directory_iterator(again / "ScreenShot")) shots += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(shots, 1) << "the restarted game's top menu";
    EXPECT_EQ(SavedTitle(again), kTitle);
}

}  // namespace
