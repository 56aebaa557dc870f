// The answers of the online menus kept across a restart of the game, as a
// person sees them, against the lobby service on SQLite. One user folder,
// two game processes one after the other:
//
// The first: main menu, "Online", Player Match, create. Left on one row and
// right on another change them; the name row opens the text entry with the
// store name, "ROOM1" is typed over it and confirmed; back out. Then search: two rows changed, the
// keyword row's entry takes "KEY1"; back out. Then Rank Match: on its panel
// the grade range becomes 4-9 and the round time row changes, START looks for a
// room (there is none) and the list is left for the panel; back to the top
// menu, the leave question answered, the main menu; the game quits.
//
// Between the two, the save file's connection choice of the rank-match
// record is damaged by hand to 15 (the row has 5 choices).
//
// The second: the create menu opens with "ROOM1" and the changed rows; a
// name with the sample's banned word shows dialog row 97, and after it the
// entry opens again with "ROOM1"; the search menu opens with its rows and
// keyword, and backed out of, the player-match menu previews it; the
// rank-match panel shows the same choices, and the damaged row
// its last choice.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_results.h"
#include "online/flow/top_machine.h"
#include "online/res/rank_settings/rank_setting_panel.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/root_menu_process.h"
#include "online/ui/net_header_anim.h"
#include "replay/save/net_save_block.h"
#include "replay/save/net_save_texts.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRankRow = 1;
// The store name, 17 letters: its first 16 are offered as the room name.
constexpr const char* kPersonaName = "Amelia Q. Samples";
constexpr const char* kOfferedName = "Amelia Q. Sample";
constexpr const char* kRoomName = "ROOM1";
constexpr const char* kKeyword = "KEY1";

// The create menu's rows changed, their saved slots and their values after
// one press: row 3 (8 values, from 7) one left, row 5 (5 values, from 0) one
// right.
struct ChangedRow {
    int32_t row;
    int32_t slot;
    const char* key;
    int32_t value;
};
constexpr ChangedRow kCreateChanges[] = {{3, 0, "key A", 6}, {5, 2, "key D", 1}};
// The search menu's: row 3 (4 values, from 0) one right, row 7 (the upper
// end of a range, from 9) one left.
constexpr ChangedRow kSearchChanges[] = {{3, 0, "key D", 1}, {7, 12, "key A", 8}};

// The rank-match panel's rows: the round time, the grade range's lower and
// upper ends, the connection (5 choices).
constexpr int32_t kRoundTimeRow = 2, kLowerRow = 3, kUpperRow = 4, kConnectionRow = 5;
constexpr int32_t kConnectionColumn = 3, kConnectionChoices = 5, kDamagedChoice = 15;
// Grade 4 to grade 9: choices 3 and 8 (choice 9 is no limit).
constexpr int32_t kLowerChoice = 3, kUpperChoice = 8, kRoundTimeChoice = 1;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }
NetRoomProcess& Room() { return NetMenuTop_RoomEntry().room; }
NetRoomPanel& RankPanel() { return Room().panel.host.panel; }
const NetSearchWindow& TopWindow() { return NetMenuTop_RootMenu().controller.window; }
const CPlayerMatchCreateMenuDrawData& CreateTexts() { return CPlayerMatchCreateMenuDrawData_Get(); }

bool TopMenuShown() { return g_NetMenuTop.state == kNetTopRootMenu && TopWindow().state == kNetWinMain; }

bool RankPanelTakesInput() {
    return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcPanel && RankPanel().state == 4;
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

// From the top menu, Player Match's sub-list and its create (sub-row 0) or
// search (sub-row 1) entry; true once that menu takes input.

// Back from the open create or search menu to the player-match menu and
// from there to the top menu. With `shots`, the player-match menu is kept
// once its preview has come in (pm_root_menu.png).
bool BackToTopMenu(GameRun& game, const fs::path* shots = nullptr) {
    game.Press("key K");
    if (!StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu &&
                   g_NetSubScreenHost.playerMatch.rootMenu.state == kPmRootChoosing;
        }, 600))
        return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    if (shots) {
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, *shots, "pm_root_menu.png");
    }
    game.Press("key K");
    if (!StepUntilPaced(game, TopMenuShown, 600)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// From the menu's title row down to `row`.
void DownTo(GameRun& game, int32_t row) {
    for (int32_t i = 0; i < row; ++i) game.Press("key S");
}

// Each row changed by its press, from the title row and back to it.
template <size_t N>
void ChangeRows(GameRun& game, const ChangedRow (&changes)[N]) {
    for (const ChangedRow& change : changes) {
        DownTo(game, change.row);
        game.Press(change.key);
        for (int32_t i = 0; i < change.row; ++i) game.Press("key W");
    }
}

// Backspace pressed `count` times, a press a character.
void EraseTyped(GameRun& game, size_t count) {
    for (size_t i = 0; i < count; ++i) game.Press("key Backspace");
}

// The create menu's name row shows the entry's text with its caret.
bool NameEntryShows(const std::string& text) {
    const std::string& shown = CreateTexts().text1;
    return shown.size() == text.size() + 1 && shown.compare(0, text.size(), text) == 0;
}

// From the top menu into the rank-match panel, once its header has settled.
bool OpenRankPanel(GameRun& game) {
    const NetSearchWindow& window = TopWindow();
    while (window.mainCursor.row > kRankRow) game.Press("key W");
    while (window.mainCursor.row < kRankRow) game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, RankPanelTakesInput, 900)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    return game.StepUntil([] { return NetHeaderAnim::Instance().IsSettled(); }, 120);
}

// Back from the rank-match panel to the top menu, then to the main menu
// through the leave question; true once the main menu takes input and the
// system save is written.
bool LeaveToMainMenu(GameRun& game) {
    game.Press("key K");
    if (!StepUntilPaced(game, TopMenuShown, 1500)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key K");
    if (!game.StepUntil([] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConfirmLeave; },
                        120))
        return false;
    game.Press("key J");
    if (!StepUntilPaced(game, InMainMenu, 1200)) return false;
    return game.StepUntil([] { return !SaveDataFlow_IsBusy(); }, 600);
}

// The player's folder below the run folder, where its screenshots are kept
// from, signed in as player 1 on the service at `port`.
fs::path PlayerFolder(const fs::path& run, uint16_t port) {
    const fs::path user = run / "player";
    fs::create_directories(user);
    g_KeptScreenshotsRun = user;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", kPersonaName, 1);
    return user;
}

// The first run, in a child process; its exit status says what failed (0
// none), the log why.
int FirstRun(const fs::path& run, const fs::path& shots, uint16_t port) {
    const fs::path user = PlayerFolder(run, port);
    int failure = 0;
    const auto fail = [&](int code, const char* what) {
        std::fprintf(stderr, "first run: %s (top %d, visit %d, room %d, panel %d)\n", what, g_NetMenuTop.state,
                     Visit().State(), Room().state, RankPanel().state);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game)) return fail(10, "the top menu did not open");

        // Create: the store name is offered.
        if (!OnlineSteps_OpenPlayerMatchMenu(game, true)) return fail(11, "the create menu did not open");
        if (CreateTexts().text1 != kOfferedName) return fail(12, ("offered " + CreateTexts().text1).c_str());
        ChangeRows(game, kCreateChanges);
        DownTo(game, kPmCreateNameRow);
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return NameEntryShows(kOfferedName); }, 60))
            return fail(13, "the name entry did not open with the offered name");
        EraseTyped(game, std::string(kOfferedName).size());
        TypeKeys(game, kRoomName);
        if (!NameEntryShows(kRoomName)) return fail(14, ("the entry shows " + CreateTexts().text1).c_str());
        ShootKept(game, shots, "pm_name_entry.png");
        game.Press("key Return");
        if (!StepUntilPaced(game, [] { return CreateTexts().text1 == kRoomName; }, 60))
            return fail(15, "the entered name was not taken");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        if (!BackToTopMenu(game)) return fail(16, "the create menu did not lead back to the top menu");
        for (const ChangedRow& change : kCreateChanges)
            if (NetSave_GroupWord(kNetSaveCreateAnswers, change.slot) != change.value)
                return fail(17, "a changed create row was not stored");
        if (NetSaveText_Read(kNetSaveRoomName) != kRoomName || !NetSaveText_NameRemembered())
            return fail(18, "the room name was not stored");

        // Search: two rows and the keyword.
        if (!OnlineSteps_OpenPlayerMatchMenu(game, false)) return fail(20, "the search menu did not open");
        ChangeRows(game, kSearchChanges);
        DownTo(game, kPmSearchKeywordRow);
        game.Press("key J");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        TypeKeys(game, kKeyword);
        game.Press("key Return");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        if (!BackToTopMenu(game)) return fail(21, "the search menu did not lead back to the top menu");
        for (const ChangedRow& change : kSearchChanges)
            if (NetSave_GroupWord(kNetSaveSearchAnswers, change.slot) != change.value)
                return fail(22, "a changed search row was not stored");
        if (NetSaveText_Read(kNetSaveKeyword) != kKeyword) return fail(23, "the keyword was not stored");

        // Rank match: grades 4 to 9 and the short round time, then START.
        if (!OpenRankPanel(game)) return fail(30, "the rank-match panel did not open");
        DownTo(game, kRoundTimeRow);
        game.Press("key D");
        DownTo(game, kLowerRow - kRoundTimeRow);
        for (int32_t i = 0; i < kLowerChoice; ++i) game.Press("key D");
        DownTo(game, kUpperRow - kLowerRow);
        for (int32_t i = 0; i < 9 - kUpperChoice; ++i) game.Press("key A");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        const NetRoomPanel& panel = RankPanel();
        if (panel.Row(kRoundTimeRow)->current != kRoundTimeChoice || panel.Row(kLowerRow)->current != kLowerChoice ||
            panel.Row(kUpperRow)->current != kUpperChoice)
            return fail(31, "the panel did not take the choices");
        OnlineSteps_Mark(run / "rank-record", std::to_string(panel.mode));
        game.Press("key Return");
        if (!StepUntilPaced(game, [] {
                return Room().state == kNetRoomProcListing && Room().list.state == kNetRoomListEmpty;
            }, 1500))
            return fail(32, "START did not look for a room");
        if (RankPanel().outcome[kLowerRow] != kLowerChoice || RankPanel().outcome[kUpperRow] != kUpperChoice)
            return fail(33, "the visit did not get the grade range");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key K");
        if (!StepUntilPaced(game, RankPanelTakesInput, 1500)) return fail(34, "the panel did not come back");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        if (!LeaveToMainMenu(game)) return fail(35, "the main menu did not come back");
    });
    return failure != 0 ? failure : status;
}

// The save's connection choice of the rank-match record `group` set to a
// value past the row's choices, through the network block's own reader and
// writer; false when the file is not there or not whole.
bool DamageConnectionChoice(const fs::path& save, int32_t group) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(save, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.size() != kSystemSaveBytes) return false;
    const int32_t version = int32_t(Le_ReadU32(bytes.data() + kSysHeaderVersion));
    uint8_t* block = bytes.data() + kSystemNetBlockOffset;
    NetSaveData_Read(version, block, kNetSaveBlockBytes);
    if (NetSave_GroupWord(group, kConnectionColumn) != 0) return false;
    NetSave_SetGroupWord(group, kConnectionColumn, kDamagedChoice);
    NetSaveData_Write(block);
    std::ofstream(save, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
    return true;
}

TEST(MenuAnswersRestartGame, PlayerMatchAndRankMatchAnswersComeBackAfterARestart) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    LobbyServer server;
    std::string error;
    const pid_t first = ForkPlayerBesideServices([&](uint16_t port) { return port ? FirstRun(run, shots, port) : 2; },
                                                 [&]() -> uint16_t {
                                                     if (!server.Start({"127.0.0.1", 0, (run / "lobby.db").string()},
                                                                       &error))
                                                         return 0;
                                                     return uint16_t(server.Port());
                                                 });
    ASSERT_GE(first, 0);
    int firstStatus = 0;
    ASSERT_EQ(waitpid(first, &firstStatus, 0), first);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(WIFEXITED(firstStatus));
    ASSERT_EQ(WEXITSTATUS(firstStatus), 0) << "the first run (its reason is in the log above)";

    const fs::path user = PlayerFolder(run, uint16_t(server.Port()));
    int32_t rankRecord = -1;
    std::ifstream(run / "rank-record") >> rankRecord;
    ASSERT_TRUE(rankRecord == 0 || rankRecord == 1) << rankRecord;
    const int32_t group = rankRecord == 0 ? kNetSaveRankSettingsRecord0 : kNetSaveRankSettingsRecord1;
    std::vector<fs::path> saves;
    for (const auto& entry : fs::recursive_directory_iterator(user))
        if (entry.path().filename() == "SYS-DATA") saves.push_back(entry.path());
    ASSERT_EQ(saves.size(), 1u) << "the first run wrote no system save";
    ASSERT_TRUE(DamageConnectionChoice(saves[0], group));

    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game)) << "top " << g_NetMenuTop.state;

        // The create menu as it was left.
        ASSERT_TRUE(OnlineSteps_OpenPlayerMatchMenu(game, true)) << "top " << g_NetMenuTop.state << " visit " << Visit().State();
        EXPECT_EQ(CreateTexts().text1, kRoomName);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "pm_create_menu.png");
        // A banned name: row 97, then the entry again with the name before.
        DownTo(game, kPmCreateNameRow);
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return NameEntryShows(kRoomName); }, 60)) << CreateTexts().text1;
        EraseTyped(game, std::string(kRoomName).size());
        TypeKeys(game, "BANNED");
        game.Press("key Return");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetImeRefusedDialogRow;
        }, 120)) << NetCommonDlg_CurrentRow();
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ShootKept(game, shots, "pm_name_refused.png");
        game.Press("key J");
        EXPECT_TRUE(StepUntilPaced(game, [] { return NameEntryShows(kRoomName); }, 60)) << CreateTexts().text1;
        game.Press("key Escape");
        EXPECT_TRUE(StepUntilPaced(game, [] { return CreateTexts().text1 == kRoomName; }, 60)) << CreateTexts().text1;
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ASSERT_TRUE(BackToTopMenu(game)) << "top " << g_NetMenuTop.state;
        // Read back from the save the first run wrote, and kept.
        for (const ChangedRow& change : kCreateChanges)
            EXPECT_EQ(NetSave_GroupWord(kNetSaveCreateAnswers, change.slot), change.value) << "create row " << change.row;
        EXPECT_EQ(NetSaveText_Read(kNetSaveRoomName), kRoomName);

        // The search menu as it was left; closed, its result record holds
        // the rows it showed.
        ASSERT_TRUE(OnlineSteps_OpenPlayerMatchMenu(game, false)) << "top " << g_NetMenuTop.state << " visit " << Visit().State();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "pm_search_menu.png");
        ASSERT_TRUE(BackToTopMenu(game, &shots)) << "top " << g_NetMenuTop.state;
        const CPlayerMatchSearchMenuResult& searched = CPlayerMatchSearchMenuResult_Get();
        for (const ChangedRow& change : kSearchChanges)
            EXPECT_EQ(searched.condition[size_t(change.row - 3)], change.value) << "search row " << change.row;
        EXPECT_EQ(NetSaveText_Read(kNetSaveKeyword), kKeyword);

        // The rank-match panel as it was left; the damaged row on its last
        // choice.
        ASSERT_TRUE(OpenRankPanel(game)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        const NetRoomPanel& panel = RankPanel();
        EXPECT_EQ(panel.mode, rankRecord);
        EXPECT_EQ(panel.Row(kRoundTimeRow)->current, kRoundTimeChoice);
        EXPECT_EQ(panel.Row(kLowerRow)->current, kLowerChoice);
        EXPECT_EQ(panel.Row(kUpperRow)->current, kUpperChoice);
        EXPECT_EQ(panel.Row(kConnectionRow)->current, kConnectionChoices - 1);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "rank_panel_kept.png");
        ASSERT_TRUE(LeaveToMainMenu(game)) << "top " << g_NetMenuTop.state << " scene " << g_SceneState.scene;
        EXPECT_EQ(NetSave_GroupWord(group, kConnectionColumn), kConnectionChoices - 1) << "no bad value saved back";
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
