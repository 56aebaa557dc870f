// The matching window as a player sees it over the staged sample game, with
// the online sheets, texts and window pattern loaded as the online menus load
// them and the two players' cards, with their rows, from the sample's card
// tables. The window is driven frame by frame with the menu pad and kept as
// three screenshots:
// the choice with both cards shown (matching-choice.png), the frames after
// the local player accepted, the ready burst over the lit plate
// (matching-accepted.png), and the waiting window (matching-waiting.png);
// and a room of only the two players, whose second choice is grey
// (matching-room-two.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "online/matching/matching_dialog.h"
#include "online/res/board_loader.h"
#include "online/res/resource_record.h"
#include "online/rows/rows_shell_hooks.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"
#include "persona_names.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"
#include "scene/sys_window.h"
#include "scene/online_sheets.h"
#include "scene/scene_menu_cursor.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/menu_pads.h"
#include "support/staged_screens.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kLayer = 400;
constexpr int32_t kJapanese = 0;


DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// A player of the card look, whose card rows show what a new save's card
// shows: the rank points (1,200), the title (none) and the last results
// (won, lost, no result).
NetMatchingPlayer Player(const char* name, uint64_t id, int32_t look) {
    NetMatchingPlayer player;
    player.accountId = id;
    NetPlayerSlotRecord& record = player.searchSlot;
    for (int32_t& part : record.header) part = look;
    const uint8_t rows[3] = {1, 10, 6};
    const int32_t values[3] = {1200, 0, 1 + 2 * 4 + 3 * 16};
    for (size_t row = 0; row < 3; ++row) {
        record.slot.info.bytes[row] = rows[row];
        record.slot.info.ids[row] = values[row];
    }
    NetRecord_SetText(record.slot.info.name, name);
    record.slot.ref.idRef.accountId = id;
    return player;
}

class MatchingWindowPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        shots = TALVORIN_SCREENSHOT_DIR;
        user = PictureTest_UseOwnUserFolder(shots);
        StagedScreens_Start();
        NetFont_ResetState();
        MatchingTest_NamePersonas(true);
        g_SceneState.scene = kSceneOnlineMenu;
        g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,  kNetStepIconSheet0 + 1,
                                  kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepListSheet,
                                  kNetStepFpsLevel,       kNetStepStageSample, kNetStepSystemFont,
                                  kNetStepWindowPattern,  kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        ASSERT_TRUE(g_NetMenuRes.patWindow.loaded);
        OnlineSheets_SetGetter(RecordSheet);
        ASSERT_TRUE(cursorPattern.Load("./grpdat/System/cursor_ef00.pat"));
        SceneMenuCursor_SetPattern(&cursorPattern);
        ASSERT_GE(PlayerBoardTables_LoadAll(), 1);
        ASSERT_EQ(PlayerInfoItems_Load(), kPlayerInfoKinds);
        // The cards' rows draw the points and marks as the game's start-up
        // has them draw.
        cardServices = PlayerBoard_Services();
        OnlineRows_ShellHooks().loadGlobalResources();
        g_NetBoardLoader.pending.clear();
        NetMatchingDialog_Reset();
    }
    void TearDown() override {
        NetMatchingDialog_Reset();
        g_NetBoardLoader.Shutdown();
        PlayerBoardTables_ReleaseAll();
        PlayerInfoItems_Release();
        PlayerBoard_SetServices(cardServices);
        SceneMenuCursor_SetPattern(nullptr);
        cursorPattern.Free();
        OnlineSheets_SetGetter(nullptr);
        g_NetMenuRes.Release(kNetReleaseAll);
        g_SceneState.scene = 0;
        MatchingTest_NamePersonas(false);
        NetFont_ResetState();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    void Frames(int32_t count, int32_t pressed = -1) {
        for (int32_t frame = 0; frame < count; ++frame) {
            pads.Set({frame == 0 ? pressed : -1});
            NetMatchingDialog_Update();
        }
    }
    // Draws the window, saves the picture and keeps it under the name.
    void Keep(const char* name) {
        Shoot([] { NetMatchingDialog_Draw(kLayer); });
        picture = Picture();
        PictureTest_Keep(user, shots, name);
    }
    int32_t Lit(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return PictureTest_Lit(picture, x0, y0, x1, y1);
    }
    // The rectangle's pixels summed, to tell two pictures of one place apart.
    uint64_t Sum(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        uint64_t sum = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) sum += picture.argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF;
        return sum;
    }

    // The largest channel of any pixel of the rectangle.
    uint32_t Brightest(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        uint32_t most = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                most = std::max({most, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
            }
        return most;
    }

    // Pixels of the rectangle near white, as the choices' texts are drawn.
    int32_t White(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t c = picture.argb[size_t(y) * 1280 + size_t(x)];
                n += ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0;
            }
        return n;
    }

    fs::path shots;
    fs::path user;
    ImagePixels picture;
    PlayerBoardServices cardServices;
    CPaniData cursorPattern;
    MenuPads pads;
};

TEST_F(MatchingWindowPicture, BothCardsThenTheAcceptAndTheWaitingWindow) {
    NetMatchingDialog_OpenSearch(Player("Kestrel", 1, 1), Player("Marlow", 2, 2), 0, 3, nullptr, nullptr);
    NetMatchingLine line;
    line.roundTrip = 45000;
    line.jitter = 3000;
    line.loss = 0;
    line.icon = {4, 0, 4, false};
    NetMatchingDialog_SetLine(line);
    Frames(30);
    ASSERT_EQ(g_NetMatchingDialog.state, kNetMatchingChoosing);
    ASSERT_TRUE(g_NetMatchingDialog.vsPanel.CardShown(0));
    ASSERT_TRUE(g_NetMatchingDialog.vsPanel.CardShown(1));
    Keep("matching-choice.png");
    EXPECT_GT(Lit(80, 263, 592, 439), 20000) << "the first player's card";
    EXPECT_GT(Lit(688, 263, 1200, 439), 20000) << "the second player's card";
    // Under each name the card's rows: the points and the last results.
    EXPECT_GT(White(132, 340, 560, 420), 200) << "the first card's rows";
    EXPECT_GT(White(740, 340, 1168, 420), 200) << "the second card's rows";
    EXPECT_GT(Lit(560, 495, 720, 565), 200) << "the two choices";
    const uint64_t plateBefore = Sum(248, 227, 440, 291);

    Frames(3, pads.Decide());
    Keep("matching-accepted.png");
    EXPECT_NE(Sum(248, 227, 440, 291), plateBefore) << "the local plate lit";
    EXPECT_EQ(g_NetMatchingDialog.vsPanel.readyEffects[0].state, kNetReadyEffectPlaying);

    Frames(30);
    ASSERT_EQ(g_NetMatchingDialog.state, kNetMatchingWaiting);
    ASSERT_EQ(g_NetMatchingDialog.infoPanel.state, kNetPanelShown);
    EXPECT_EQ(g_NetMatchingDialog.result, kNetMatchingAccepted);
    Keep("matching-waiting.png");
}

// In Japanese the cards' rows read in Japanese: the last results' marks are
// the Japanese table's (won, lost, no result); the window's title picture
// and the stage's banner are the Japanese folder's, lettered in Japanese,
// where the English ones read in English.
TEST_F(MatchingWindowPicture, TheCardsRowsReadInTheGamesLanguage) {
    const int32_t language = g_DisplaySettings.Language;
    // What the game's language change reads again: the fonts, the system
    // sheets and the online menus' resources, from the language's folder.
    const auto speak = [](int32_t spoken) {
        g_DisplaySettings.Language = spoken;
        LangPath_SelectLanguage(spoken);
        BMFont_LoadLanguageSet(spoken);
        NetFont_ResetState();
        SysWinSkin_Reload();
        g_NetMenuRes.Release(kNetReleaseAll);
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
    };
    const auto open = [&] {
        NetMatchingDialog_OpenSearch(Player("Kestrel", 1, 1), Player("Marlow", 2, 2), 0, 3, nullptr, nullptr);
        Frames(30);
        ASSERT_TRUE(g_NetMatchingDialog.vsPanel.CardShown(0));
        ASSERT_TRUE(g_NetMatchingDialog.vsPanel.CardShown(1));
    };
    speak(kJapanese);
    ASSERT_EQ(PlayerInfoItems_Load(), kPlayerInfoKinds);
    open();
    const char* won = NetProfile_Text(kNetProfileMarkWon);
    ASSERT_TRUE(won);
    EXPECT_STRNE(won, "W");
    char row[kBoardRowTextBytes];
    PlayerBoard_FormatInfoRow(6, true, 1 + 2 * 4 + 3 * 16, 0, "", row, sizeof row);
    EXPECT_NE(std::string(row).find(won), std::string::npos) << "the Japanese mark of a won match";
    Keep("matching-choice-jp.png");
    EXPECT_GT(White(132, 340, 560, 420), 200) << "the first card's rows";
    EXPECT_GT(White(740, 340, 1168, 420), 200) << "the second card's rows";
    const uint64_t title = Sum(512, 104, 768, 136), banner = Sum(384, 205, 896, 235);

    NetMatchingDialog_Reset();
    speak(language);
    ASSERT_EQ(PlayerInfoItems_Load(), kPlayerInfoKinds);
    open();
    Shoot([] { NetMatchingDialog_Draw(kLayer); });
    picture = Picture();
    EXPECT_NE(Sum(512, 104, 768, 136), title) << "the title picture";
    EXPECT_NE(Sum(384, 205, 896, 235), banner) << "the stage's banner";
}

// After a room's battle the top menu's tables have been let go of, as the
// battle's release leaves them; the dialog still names both choices.
TEST_F(MatchingWindowPicture, AfterABattleTheChoicesStillHaveTheirTexts) {
    g_NetMenuRes.Release(kNetReleaseLarge, true);
    NetMatchingDialog_OpenSearch(Player("Kestrel", 1, 1), Player("Marlow", 2, 2), 0, 3, nullptr, nullptr);
    Frames(30);
    ASSERT_EQ(g_NetMatchingDialog.state, kNetMatchingChoosing);
    Keep("matching-after-battle.png");
    EXPECT_GT(White(540, 507, 740, 535), 60) << "the accept text";
    EXPECT_GT(White(540, 539, 740, 567), 60) << "the decline text";
}

// A room of only the two players offers no choice: the second line is grey.
TEST_F(MatchingWindowPicture, ARoomOfTwoGreysTheSecondChoice) {
    NetMatchingPlayer first = Player("Kestrel", 1, 1), second = Player("Marlow", 2, 2);
    for (NetMatchingPlayer* p : {&first, &second}) p->roomSlot.slot = p->searchSlot.slot;
    NetMatchingDialog_OpenRoom(first, second, 0, 2);
    Frames(30);
    ASSERT_EQ(g_NetMatchingDialog.confirm.state, 2);
    Keep("matching-room-two.png");
    EXPECT_GT(Brightest(600, 507, 680, 535), 0xC0u) << "the first choice in white";
    const uint32_t grey = Brightest(600, 539, 680, 567);
    EXPECT_GT(grey, 0x40u) << "the second choice is drawn";
    EXPECT_LT(grey, 0x80u) << "in grey";
}

}  // namespace
