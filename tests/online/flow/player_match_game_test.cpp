// The player-match road in the running game, as two people walk it, each in
// a game process of their own against one lobby service: A from the main
// menu to "Online", Player Match, create, and confirms the offered room name
// (the store name); A's room screen shows. B from the main menu to
// "Online", Player Match, search, confirms before A's room exists: no room
// is found and the message says so, answered it leads back to the search
// menu; once A is in its room, B confirms again,
// B's list shows A's room with
// A's name; B backs out of the list, the search menu and the player-match
// menu to the top menu, goes in again, searches, decides and is in A's
// room; both room screens list both members.
//
// A runs in a child process forked before anything else starts (the child
// waits for the service's port on a pipe); B runs in the test's process.
// They meet through marker files in the run's folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "lobby_service/lobby_server.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/room_view_feed.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/root_menu_process.h"
#include "online/screens/search/room_row_table.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPlayerMatchRow = 2;
// The player-match root menu's two choices.
constexpr int32_t kSearchChoice = 0, kCreateChoice = 1;
constexpr const char* kOwnerName = "Dusk Owner";

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

int32_t MembersShown() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    const NetRoomView view = NetRoomViewFeed_FromLobby(*lobby);
    int32_t members = 0;
    for (const NetRoomLine& line : view.lines) members += line.kind == kRoomLineMember ? 1 : 0;
    return members;
}

bool RoomScreenShown() {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == kPmInRoom &&
           NetSubScreen_IsInState(kNetSubQueryRoom) &&
           g_NetSubScreenHost.playerMatch.room.state == kRoomProcInRoom;
}

void Mark(const fs::path& file) { std::ofstream(file) << "1\n"; }

// A player's own user folder below the run folder, where its screenshots
// are kept from.
fs::path PlayerFolder(const fs::path& run, const char* name) {
    const fs::path user = run / name;
    fs::create_directories(user);
    g_KeptScreenshotsRun = user;
    Os_SetUserFolder(user.string());
    return user;
}

// From the top menu: Player Match and its sub-list's entry, create a room
// (its first) or search for rooms (its second); true once the visit's own
// menu (create or search) takes input.
bool EnterPlayerMatch(GameRun& game, int32_t choice) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < kPlayerMatchRow) game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, [&] { return window.state == kNetWinSub; }, 300)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    const int32_t subRow = choice == kCreateChoice ? 0 : 1;
    for (int32_t i = 0; i < kNetWinSubRows && window.subCursor.row != subRow; ++i)
        game.Press(window.subCursor.row < subRow ? "key S" : "key W");
    if (window.subCursor.row != subRow) return false;
    game.Press("key J");
    const int32_t menu = choice == kCreateChoice ? kPmCreateMenu : kPmSearchMenu;
    if (!StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == menu; },
                        900))
        return false;
    // Opened from the top menu, the menu slides in before it takes input.
    for (int32_t i = 0; i < 30; ++i) game.Step();
    return true;
}

// From the main menu through "Online" and the sign-in to the top menu, then
// into the player-match visit; the player's last online fighter is
// `fighter` (the room shows each member's).
bool WalkToPlayerMatch(GameRun& game, int32_t choice, int32_t fighter) {
    if (!game.WalkToMainMenu("key J")) return false;
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    if (!StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; },
                        4000))
        return false;
    g_NetOnlineLocal.selection.set = 1;
    g_NetOnlineLocal.selection.character = fighter;
    g_NetOnlineLocal.selection.colour = 0;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return EnterPlayerMatch(game, choice);
}

// Player A: creates the room, shows its room screen, waits for B in it.
int RunOwner(const fs::path& run, uint16_t port) {
    const fs::path user = PlayerFolder(run, "a");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", kOwnerName, 1);
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    int failure = 0;
    const auto fail = [&](int code, const char* what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d, leave reason %d, failed step %d, error %d)\n", what,
                     g_NetMenuTop.state, Visit().State(), Visit().LeaveReason(), NetLobbySteps_GetFailedStep(),
                     NetLobbySteps_GetError());
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToPlayerMatch(game, kCreateChoice, 0)) return fail(10, "the create menu did not open");
        // The room is made once B has searched in vain.
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-found-none"); }, 30000))
            return fail(15, "B's first search never ended");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // The title row confirms the menu with the offered name.
        game.Press("key J");
        if (!StepUntilPaced(game, RoomScreenShown, 1500)) return fail(11, "the room screen did not show");
        if (!g_NetSubScreenHost.playerMatch.room.settleFlag) return fail(12, "the owner's room did not open settled");
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "pm_room_created.png");
        Mark(run / "a-in-room");
        if (!StepUntilPaced(game, [] { return MembersShown() == 2; }, 20000))
            return fail(13, "B never showed in the room");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        if (!RoomScreenShown()) return fail(14, "the room screen went away");
        Mark(run / "a-saw-b");
        // Stay in the room until B has seen both members.
        StepUntilPaced(game, [&] { return fs::exists(run / "b-done"); }, 20000);
    });
    return failure ? failure : status;
}

TEST(PlayerMatchGame, OnePlayerCreatesARoomAnotherFindsItAndJoinsAndBothSeeBothMembers) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    int portPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        close(portPipe[1]);
        uint16_t port = 0;
        const bool got = read(portPipe[0], &port, sizeof port) == ssize_t(sizeof port);
        _exit(got ? RunOwner(run, port) : 2);
    }
    close(portPipe[0]);
    std::string error;
    LobbyServer server;
    const bool started = server.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error);
    const uint16_t port = started ? uint16_t(server.Port()) : 0;
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), ssize_t(sizeof port));
    close(portPipe[1]);
    ASSERT_TRUE(started) << error;

    const fs::path user = PlayerFolder(run, "b");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "2", 1);
    setenv("TALVORIN_PERSONA_NAME", "Searcher", 1);
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToPlayerMatch(game, kSearchChoice, 1)) << "top " << g_NetMenuTop.state << " visit "
                                                             << Visit().State();
        // Nobody's room yet: the search finds none, the list waits for a
        // room it could show and then says none came; the message answered,
        // the search menu is back.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Visit().State() == kPmRoomList && Visit().RoomList().State() == kPmListNothingShown &&
                   NetCommonDlg_IsShown();
        }, kRoomListNothingFrames + 300)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNothingShown);
        EXPECT_FALSE(NetSubScreen_IsInState(kNetSubQuerySearchResults)) << "no list window over nothing";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "pm_no_room.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmSearchMenu; }, 600))
            << "visit " << Visit().State();
        Mark(run / "b-found-none");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-in-room"); }, 30000))
            << "A never reached its room";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // The title row confirms the search.
        game.Press("key J");
        const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput;
        }, 1500)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        ASSERT_GE(g_NetRoomRowTable.count, 1);
        EXPECT_STREQ(g_NetRoomRowTable.rows[0].name, kOwnerName) << "the offered name is the owner's store name";
        EXPECT_EQ(g_NetRoomRowTable.rows[0].members, 1);
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "host-search-results.png");

        // Back from the list to the search menu, from there to the
        // player-match menu, and from there to the top menu, on its row.
        const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Visit().State() == kPmSearchMenu && NetSubScreen_IsInState(kNetSubQueryClosed);
        }, 600)) << "visit " << Visit().State() << " host " << g_NetSubScreenHost.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu &&
                   g_NetSubScreenHost.playerMatch.rootMenu.state == kPmRootChoosing;
        }, 600)) << "top " << g_NetMenuTop.state << " visit " << Visit().State();
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain;
        }, 600)) << "top " << g_NetMenuTop.state;
        EXPECT_EQ(window.mainCursor.row, kPlayerMatchRow);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // In again: search, confirm, and A's room is chosen.
        ASSERT_TRUE(EnterPlayerMatch(game, kSearchChoice)) << "top " << g_NetMenuTop.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput;
        }, 1500)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        for (int32_t i = 0; i < 20; ++i) game.Step();

        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, RoomScreenShown, 1500)) << "visit " << Visit().State();
        EXPECT_FALSE(NetLobby_Default()->IsHost()) << "B is a guest";
        ASSERT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
        EXPECT_STREQ(NetRoomViewFeed_FromLobby(*NetLobby_Default()).title.name, kOwnerName) << "the room's name";
        for (int32_t i = 0; i < 240; ++i) game.Step();
        ShootKept(game, shots, "pm_room_joined.png");
        EXPECT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-saw-b"); }, 20000))
            << "A's room screen never listed B";
        Mark(run / "b-done");
    });
    EXPECT_EQ(status, 0);
    Mark(run / "b-done");
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    ASSERT_TRUE(WIFEXITED(ownerStatus));
    EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";
}

}  // namespace
