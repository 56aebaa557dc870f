// The casual match road in the running game, as a person walks it against
// the lobby service (the rooms the rank setting panel hosts, not the
// player-match rooms): from the main menu to "Online", Casual Match, and the
// room panel shows; its start looks for rooms, finds none and says so; the
// list's button makes the player's room on the service instead and the room
// waits for an opponent with its message; the player gives up waiting,
// the room is left with its message and the panel shows again; backed out
// of it, the top menu is back on its row.
#include <gtest/gtest.h>

#include <filesystem>

#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "online/flow/top_machine.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/root_menu_process.h"
#include "shell/frame_step.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCasualRow = 0;

NetRoomProcess& Room() { return NetMenuTop_RoomEntry().room; }

bool TopMenuShown() {
    return g_NetMenuTop.state == kNetTopRootMenu && NetMenuTop_RootMenu().controller.window.state == kNetWinMain;
}

bool PanelTakesInput() {
    return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcPanel &&
           Room().panel.host.panel.state == 4;
}

// From the main menu through "Online" and the sign-in to the top menu.
bool WalkToTopMenu(GameRun& game) {
    if (!game.WalkToMainMenu("key J")) return false;
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    if (!StepUntilPaced(game, TopMenuShown, 4000)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// From the top menu, on its row, into the room panel.
bool OpenPanel(GameRun& game, int32_t row) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < row) game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, PanelTakesInput, 900)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    return true;
}

TEST(CasualMatchGame, APlayerHostsACasualRoomGivesUpWaitingAndBacksOutToTheTopMenu) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    LobbyServer server;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error)) << error;
    const fs::path user = run / "a";
    fs::create_directories(user);
    g_KeptScreenshotsRun = user;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", "Casual Host", 1);
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToTopMenu(game)) << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(OpenPanel(game, kCasualRow)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        EXPECT_EQ(Room().side, 1) << "the player looks for a room first";
        ShootKept(game, shots, "casual_panel.png");

        // The start row: the room list looks for rooms and finds none; its
        // button hosts a room instead, which is made and waits for an
        // opponent.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Room().state == kNetRoomProcListing && Room().list.state == kNetRoomListEmpty;
        }, 1500)) << "room " << Room().state << " list " << Room().list.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowNoRoom);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key Return");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Room().state == kNetRoomProcConnecting; }, 1500))
            << "room " << Room().state << " failed step " << NetLobbySteps_GetFailedStep() << " error "
            << NetLobbySteps_GetError() << " end row " << (Room().state == kNetRoomProcEndMessage ? Room().EndDialogRow() : 0);
        EXPECT_EQ(NetLobbySteps_Get().state, kLobbyFinished) << "the room's lobby was made on the service";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ASSERT_EQ(Room().state, kNetRoomProcConnecting) << "the room still waits";
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
        ShootKept(game, shots, "casual_hosting.png");

        // Given up: the room is left and the panel shows again.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, PanelTakesInput, 1500)) << "room " << Room().state;
        for (int32_t i = 0; i < 10; ++i) game.Step();
        // Backed out of the panel: the top menu, on its row.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, TopMenuShown, 900)) << "top " << g_NetMenuTop.state;
        EXPECT_EQ(window.mainCursor.row, kCasualRow);
        EXPECT_EQ(NetMenuTop_RoomEntry().result, kNetEntryResultPanelLeft);
        EXPECT_FALSE(NetLobby_IsBusyCore()) << "the room was left";
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
