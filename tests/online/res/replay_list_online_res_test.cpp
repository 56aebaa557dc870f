// A person opens the replay list from the main menu ("Versus", "Replays")
// and goes back, sets Japanese on the options' System page, and opens the
// list again. Each visit loads the list's thirteen steps of the online
// resources from the tables of the language the game shows, and leaving the
// list lets them go again, leaving no cell pointing into a freed text; each
// visit also opens the online card items' reset and closes it on the way
// out, and reads the room settings' labels with the tables. The rooms' chat messages are read at the wake-up and again in the
// new language. The first visit's list is kept as a screenshot.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "files/code_page.h"
#include "gfx/image_pixels.h"
#include "menu/main_menu.h"
#include "menu/options_scene.h"
#include "online/res/board_loader.h"
#include "online/res/menu_info_tables.h"
#include "online/res/message_table.h"
#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online_cells.h"
#include "replay/list/replay_list_scene.h"
#include "shell/scene_state.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int32_t kTopVersus = 1;
constexpr int32_t kSubReplays = 3;
constexpr int32_t kTopOptions = 6;
// On the System page, the options' first entry, the language is the ninth row.
constexpr int32_t kLanguageRow = 8;
const std::vector<int32_t> kReplayListSteps = {2, 3, 5, 9, 20, 14, 15, 16, 25, 26, 24, 19, 13};

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }

bool ListTakesInput() {
    const ReplayListScene* list = ReplayList_Current();
    return InScene(kSceneReplayList) && list && list->state == kRepListInput;
}

class ReplayListVisits {
public:
    explicit ReplayListVisits(GameRun& game) : game_(game) {}

    // Up or down the main menu's top row to the item.
    void ToTop(int32_t top) {
        for (int32_t i = 0; i < 20 && MainMenuCursorPos != top; ++i)
            game_.Press(MainMenuCursorPos < top ? "key S" : "key W");
        ASSERT_EQ(MainMenuCursorPos, top);
    }

    // Into the list, the loaded resources looked at, and out again through
    // its question, which ends on the title.
    void Visit(const std::string& firstRowWord, bool screenshot) {
        ToTop(kTopVersus);
        game_.Press("key J");
        ASSERT_EQ(MainMenu_Level(), 1);
        for (int32_t i = 0; i < kSubReplays; ++i) game_.Press("key S");
        game_.Press("key J");
        ASSERT_TRUE(game_.StepUntil(ListTakesInput, 900)) << "scene " << g_SceneState.scene;

        EXPECT_TRUE(g_NetMenuRes.loadFinished);
        EXPECT_EQ(g_NetMenuRes.loadSteps, kReplayListSteps);
        const char* word = g_NetMenuRes.Text(kNetRootMenuText, 0);
        EXPECT_EQ(word ? std::string(word) : "(null)", firstRowWord);
        for (int32_t table = 0; table < kNetCsvTableCount; ++table)
            EXPECT_NE(g_NetMenuRes.Text(NetCsvTableId(table), 0), nullptr) << kNetCsvTableLayouts[table].name;
        EXPECT_STRNE(PlayerMatchCreateMenuInfo_GetText(15, 0), "");
        EXPECT_TRUE(g_NetMenuRes.patMenu.loaded);
        EXPECT_STRNE(g_NetRoomListSettings.Text(12, 3), "");
        EXPECT_EQ(g_NetItemBoards.Phase(), 1);
        EXPECT_EQ(g_NetItemBoards.IdCount(), 144);
        if (screenshot) {
            game_.Screenshot();
            game_.Step();
        }

        game_.Press("key K");
        game_.Press("key A");
        game_.Press("key J");
        ASSERT_TRUE(game_.StepUntil([] { return InScene(kSceneTitle); }, 600)) << "scene " << g_SceneState.scene;
        EXPECT_FALSE(g_NetMenuRes.loadFinished);
        for (int32_t table = 0; table < kNetCsvTableCount; ++table)
            EXPECT_EQ(g_NetMenuRes.Text(NetCsvTableId(table), 0), nullptr) << kNetCsvTableLayouts[table].name;
        EXPECT_STREQ(PlayerMatchCreateMenuInfo_GetText(15, 0), "");
        EXPECT_FALSE(g_NetMenuRes.patMenu.loaded || g_NetMenuRes.patReplay.loaded);
        EXPECT_TRUE(g_NetItemBoards.IsClosed());
        EXPECT_STREQ(g_NetRoomListSettings.Text(0, 0), "");
        ReadEveryOnlineCell(g_NetMenuRes);
        ASSERT_TRUE(game_.WalkToMainMenu("key J"));
    }

    // The System page's language one step to the left (English to
    // Japanese); leaving the page reloads every text and ends in the main
    // menu.
    void ChooseJapanese() {
        ToTop(kTopOptions);
        game_.Press("key J");
        ASSERT_TRUE(game_.StepUntil([] { return OptionsScene_State() == kOptionsList; }, 600));
        game_.Press("key J");
        ASSERT_TRUE(game_.StepUntil([] { return OptionsScene_State() == kOptionsPage; }, 600));
        for (int32_t i = 0; i < kLanguageRow; ++i) game_.Press("key S");
        game_.Press("key A");
        game_.Press("key K");
        ASSERT_TRUE(game_.StepUntil([] { return InScene(kSceneMainMenu) && MainMenu_State() == kMainMenuInput; }, 1800))
            << "scene " << g_SceneState.scene;
    }

private:
    GameRun& game_;
};

TEST(ReplayListOnlineResources, EachVisitLoadsTheListsStepsInTheLanguageShownAndLetsThemGo) {
    TempFolder temp{"talvorin-replay-online-res"};
    std::string japanese, greetings, yes;
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "カジュアルマッチ", japanese));
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "あいさつ", greetings));
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "はい", yes));
    const int status = GameRun::Play({{}, temp.Path() / "user", {}}, [&](GameRun& game) {
        ReplayListVisits visits(game);
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        EXPECT_STREQ(g_NetMessageTable.CategoryName(0), "Greetings");
        EXPECT_STREQ(g_NetMessageTable.Text(1, 0), "Yes");
        visits.Visit("Casual Match", true);
        visits.ChooseJapanese();
        EXPECT_EQ(std::string(g_NetMessageTable.CategoryName(0)), greetings);
        EXPECT_EQ(std::string(g_NetMessageTable.Text(1, 0)), yes);
        EXPECT_EQ(g_NetMessageTable.CategoryCount(), 2);
        visits.Visit(japanese, false);
    });
    EXPECT_EQ(status, 0);

    std::ifstream file(temp.Path() / "user" / "talvorin.log");
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string loaded = "online resources: loaded the steps 2 3 5 9 20 14 15 16 25 26 24 19 13";
    const std::string released = "online resources: released the steps 2 3 5 9 20 14 15 16 25 26 24 19 13";
    const size_t english = log.find("tables read (language folder \"en/\")");
    const size_t japaneseTables = log.find("tables read (language folder \"jp/\")");
    ASSERT_NE(english, std::string::npos) << log;
    ASSERT_NE(japaneseTables, std::string::npos) << log;
    EXPECT_LT(english, japaneseTables);
    EXPECT_NE(log.find(loaded, japaneseTables), std::string::npos);
    EXPECT_NE(log.find(released, japaneseTables), std::string::npos);
    EXPECT_NE(log.find(released, english), std::string::npos);
    EXPECT_LT(log.find(released, english), japaneseTables) << "the first visit let its steps go before the second";

    // The list as the person saw it: its caption and the empty list's
    // message lettered over the dark backdrop.
    const std::filesystem::path shots = temp.Path() / "user" / "ScreenShot";
    ASSERT_TRUE(std::filesystem::is_directory(shots));
    std::vector<std::filesystem::path> taken;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) taken.push_back(entry.path());
    ASSERT_EQ(taken.size(), 1u);
    const std::vector<uint8_t> png = ReadFileBytes<std::vector<uint8_t>>(taken[0]);
    ImagePixels shot;
    ASSERT_TRUE(Png_Decode(png.data(), uint32_t(png.size()), &shot));
    ASSERT_EQ(shot.width, 1280);
    const auto lettered = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t bright = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) bright += (shot.argb[size_t(y) * 1280 + size_t(x)] & 0xFF) > 200;
        return bright;
    };
    EXPECT_GT(lettered(80, 20, 420, 60), 100) << "the caption";
    EXPECT_GT(lettered(540, 345, 740, 375), 100) << "the empty list's message";
    EXPECT_EQ(lettered(0, 150, 500, 330), 0) << "nothing over the empty list";
}

}  // namespace
