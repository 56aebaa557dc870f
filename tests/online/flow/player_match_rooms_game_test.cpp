// The player-match waits and the typed room, in the running game, by keys.
//
// One player against a lobby service in a process of its own, which the
// test can hold still (SIGSTOP) so that a wait lasts, and end: from the
// main menu to "Online", Player Match, create; the creation waits on the
// held service with its message (pm_creating.png), cancel closes the
// message and then the create menu is back (the room the service then makes
// is left). Search: the search waits with its message (pm_searching.png),
// cancel closes the message first and then the search menu is back, and
// the service's late answer changes nothing. Searched again, nothing is
// found: the message says so (pm_no_room.png); the re-search button
// searches again (its wait message shows) and finds nothing again; the
// message answered, the search menu is back. The service ends while a
// search waits: the online menus end with the lost connection's message
// (pm_search_failed.png), and answered, the main menu is back.
//
// Two players against one service on SQLite (the room's name and comment
// are stored and found on both back-ends by the lobby service's own tests;
// the rooms of player_match_game_test and subscreen_host_game_test meet on
// PostgreSQL): A (persona "Alpha") opens Create Room and is
// offered "Alpha", types the room's name "Dusk Court" and a comment with
// its keys and creates; B opens Search Room, decides, and its list shows
// "Dusk Court"; B backs out to the player-match menu. A leaves its room and
// visits Create Room again: "Dusk Court" and the comment are offered.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "online/dialogs/menu_results.h"
#include "online/flow/top_machine.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/root_menu_process.h"
#include "online/screens/search/room_row_table.h"
#include "services/game_session_requests.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPlayerMatchRow = 2;
// The player-match sub-list's rows: create a room, search for rooms.
constexpr int32_t kCreateSubRow = 0, kSearchSubRow = 1;
constexpr const char* kRoomName = "Dusk Court";
constexpr const char* kRoomComment = "Late games";

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

bool AtVisitMenu(int32_t menu) {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == menu && !NetLobby_IsBusyCore();
}

bool InSearchWait() {
    const int32_t state = Visit().State();
    return state == kPmSearchPrepare || state == kPmSearchStart || state == kPmSearching ||
           state == kPmReSearching;
}

bool ListSays(int32_t listState) {
    return Visit().State() == kPmRoomList && Visit().RoomList().State() == listState && NetCommonDlg_IsShown();
}

// From the top menu: Player Match and its sub-list's row; true once that
// menu (create or search) takes input.
bool EnterVisitMenu(GameRun& game, int32_t subRow) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < kPlayerMatchRow) game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, [&] { return window.state == kNetWinSub; }, 300)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    for (int32_t i = 0; i < kNetWinSubRows && window.subCursor.row != subRow; ++i)
        game.Press(window.subCursor.row < subRow ? "key S" : "key W");
    game.Press("key J");
    const int32_t menu = subRow == kCreateSubRow ? kPmCreateMenu : kPmSearchMenu;
    if (!StepUntilPaced(game, [&] { return AtVisitMenu(menu); }, 900)) return false;
    // Opened from the top menu, the menu slides in before it takes input.
    for (int32_t i = 0; i < 30; ++i) game.Step();
    return true;
}

// From the main menu through "Online" and the sign-in to the top menu, and
// on into the create or the search menu.
bool WalkToVisitMenu(GameRun& game, int32_t subRow) { return WalkToOnlineTopMenu(game) && EnterVisitMenu(game, subRow); }

// The lobby service in a process of its own on SQLite in the run folder,
// which the test holds (SIGSTOP), lets go (SIGCONT) or ends (SIGKILL).
struct ServiceProcess {
    pid_t pid = -1;
    uint16_t port = 0;

    bool Start(const fs::path& run) {
        int portPipe[2];
        if (pipe(portPipe) != 0) return false;
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            close(portPipe[0]);
            LobbyServer server;
            std::string error;
            const bool started = server.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error);
            const uint16_t served = started ? server.Port() : 0;
            const ssize_t written = write(portPipe[1], &served, sizeof served);
            (void)written;
            if (!started) _exit(2);
            for (;;) pause();
        }
        close(portPipe[1]);
        const bool got = read(portPipe[0], &port, sizeof port) == ssize_t(sizeof port);
        close(portPipe[0]);
        return got && port != 0;
    }
    // A stop signal wakes one thread of the service, which then stops the
    // others: until it has run, they go on answering. So the hold waits
    // until the whole process stands still.
    void Hold() const {
        kill(pid, SIGSTOP);
        for (;;) {
            int status = 0;
            const pid_t waited = waitpid(pid, &status, WUNTRACED);
            if ((waited == pid && WIFSTOPPED(status)) || (waited < 0 && errno != EINTR)) return;
        }
    }
    void LetGo() const { kill(pid, SIGCONT); }
    void End() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~ServiceProcess() { End(); }
};

// From the player-match menu (create or search) back to the top menu: the
// menu, then the player-match sub-list.
bool BackToTopMenu(GameRun& game) {
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopPlayerMatchMenu; }, 600)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 600)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// Cancel during a wait on the held service: the wait's message closes
// while the visit still waits, and once the service is let go, `menu` is
// back without the wait's outcome. Empty when it went so.
std::string CancelWait(GameRun& game, ServiceProcess& service, int32_t menu) {
    const int32_t waiting = Visit().State();
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return !NetCommonDlg_IsShown(); }, 120)) return "the message did not close";
    // The visit goes back only once the held service has answered.
    if (Visit().State() != waiting && Visit().State() != kPmBackToMenu) return "the wait ended another way";
    service.LetGo();
    for (int32_t i = 0; i < 3000 && !AtVisitMenu(menu); ++i) {
        if (Visit().State() == kPmRoomList || Visit().State() == kPmInRoom) return "the wait went on past the cancel";
        if (NetCommonDlg_IsShown()) return "a message showed after the cancel";
        StepUntilPaced(game, [] { return false; }, 1);
    }
    return AtVisitMenu(menu) ? "" : "the menu did not come back";
}

TEST(PlayerMatchWaitsGame, CancelledWaitsNoRoomFoundAndSearchedAgainAndTheServiceStoppedMidSearch) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    fs::remove(run / "lobby.db");
    ServiceProcess service;
    ASSERT_TRUE(service.Start(run)) << "the lobby service did not start";
    const fs::path user = OnlineSteps_Player(run, "a", service.port, 1, "Waiting Player");
    fs::remove(user / "talvorin.log");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToVisitMenu(game, kCreateSubRow)) << "top " << g_NetMenuTop.state << " visit "
                                                          << Visit().State();
        // The creation waits on the held service with its message; cancel
        // closes it, and once the service answers (the room it made is
        // left), the create menu is back.
        service.Hold();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmCreating; }, 120));
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ASSERT_EQ(Visit().State(), kPmCreating);
        EXPECT_TRUE(NetCommonDlg_IsShown());
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowCreateWait);
        ShootKept(game, shots, "pm_creating.png");
        EXPECT_EQ(CancelWait(game, service, kPmCreateMenu), "");
        EXPECT_EQ(GameSession_CurrentLobby(), 0u) << "the room made after the cancel was left";
        for (int32_t i = 0; i < 30; ++i) game.Step();

        // The search waits on the held service; cancel closes its message
        // first, then the search menu is back; the late answer is dropped.
        ASSERT_TRUE(BackToTopMenu(game)) << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(EnterVisitMenu(game, kSearchSubRow)) << "visit " << Visit().State();
        service.Hold();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, InSearchWait, 120)) << "visit " << Visit().State();
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ASSERT_TRUE(InSearchWait()) << "visit " << Visit().State();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowSearchWait);
        ShootKept(game, shots, "pm_searching.png");
        EXPECT_EQ(CancelWait(game, service, kPmSearchMenu), "");
        for (int32_t i = 0; i < 120; ++i) game.Step();
        EXPECT_TRUE(AtVisitMenu(kPmSearchMenu)) << "the late answer changed the visit: " << Visit().State();

        // Nobody's room: the search finds none and says so at once.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return ListSays(kPmListNoRoom); }, 1500))
            << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNoRoom);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "pm_no_room.png");
        // The re-search button (the Return key) searches again: its wait
        // shows while the service is held, then nothing is found again.
        service.Hold();
        game.Press("key Return");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmReSearching; }, 60))
            << "visit " << Visit().State();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_EQ(Visit().State(), kPmReSearching);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowSearchWait);
        service.LetGo();
        ASSERT_TRUE(StepUntilPaced(game, [] { return ListSays(kPmListNoRoom); }, 1500))
            << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return AtVisitMenu(kPmSearchMenu); }, 600))
            << "visit " << Visit().State();
        for (int32_t i = 0; i < 30; ++i) game.Step();

        // The service ends while the search waits for it: the player is
        // signed out, so the online menus end with the lost connection's
        // message, and answered, the main menu is back.
        service.Hold();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmSearching; }, 120))
            << "visit " << Visit().State();
        for (int32_t i = 0; i < 10; ++i) game.Step();
        service.End();
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopErrorMessage && NetCommonDlg_IsShown();
        }, 3000)) << "top " << g_NetMenuTop.state << " visit " << Visit().State();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConnectionLost);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "pm_search_failed.png");
        game.Press("key J");
        EXPECT_TRUE(StepUntilPaced(game, [] {
            return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput;
        }, 1500)) << "top " << g_NetMenuTop.state << " scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
}

// The create menu's two texts as it draws them (the caret left out).
std::string ShownName() { return CPlayerMatchCreateMenuDrawData_Get().text1; }
std::string ShownComment() { return CPlayerMatchCreateMenuDrawData_Get().text2; }

// In the create menu on `row` (the name or the comment): decide opens its
// text entry, Backspace clears what it held, the keys type `text` and Return
// takes it. With `shots`, the entry is kept with its caret before Return
// (room-create-caret.png).
bool TypeRow(GameRun& game, int32_t row, const std::string& held, const std::string& text, const fs::path* shots) {
    for (int32_t i = 0; i < row; ++i) game.Press("key S");
    game.Press("key J");
    std::string clear;
    for (size_t i = 0; i < held.size(); ++i)
        clear += std::to_string(1 + 4 * i) + " key Backspace\n" + std::to_string(3 + 4 * i) + " key -\n";
    game.Input(clear);
    for (size_t i = 0; i < held.size() * 4 + 2; ++i) game.Step();
    TypeKeys(game, text);
    const std::string& shown = row == kPmCreateNameRow ? CPlayerMatchCreateMenuDrawData_Get().text1
                                                       : CPlayerMatchCreateMenuDrawData_Get().text2;
    if (shown.rfind(text, 0) != 0) return false;
    if (shots) {
        // Shot while the blinking caret shows behind the text.
        const auto caretShown = [&] { return shown == text + "_"; };
        if (!game.StepUntil(caretShown, 120)) return false;
        game.Step();
        if (!caretShown() && !game.StepUntil(caretShown, 120)) return false;
        ShootKept(game, *shots, "room-create-caret.png");
    }
    game.Press("key Return");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    for (int32_t i = 0; i < row; ++i) game.Press("key W");
    return (row == kPmCreateNameRow ? ShownName() : ShownComment()) == text;
}

// Player A: in the create menu, offered its store name, types the room's
// name and comment and creates the room; waits in it until B is done, then
// leaves it (yes to the room's question) and visits Create Room again from
// the top menu, which offers the typed name and comment.
int RunCreator(const fs::path& run, const fs::path& shots, uint16_t port) {
    const fs::path user = OnlineSteps_Player(run, "a", port, 1, "Alpha");
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d)\n", what.c_str(), g_NetMenuTop.state, Visit().State());
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToVisitMenu(game, kCreateSubRow)) return fail(10, "the create menu did not open");
        if (ShownName() != "Alpha") return fail(11, "the create menu offers \"" + ShownName() + "\"");
        if (!TypeRow(game, kPmCreateNameRow, "Alpha", kRoomName, &shots))
            return fail(12, "the typed name shows as \"" + ShownName() + "\"");
        if (!TypeRow(game, kPmCreateCommentRow, ShownComment(), kRoomComment, nullptr))
            return fail(13, "the typed comment shows as \"" + ShownComment() + "\"");
        // The title row creates the room.
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return Visit().State() == kPmInRoom; }, 1500))
            return fail(14, "the room was not made");
        if (std::string(g_NetRoomSetting.name) != kRoomName)
            return fail(15, std::string("the room is named ") + g_NetRoomSetting.name);
        if (std::string(g_NetRoomSetting.comment) != kRoomComment)
            return fail(16, std::string("the room's comment is ") + g_NetRoomSetting.comment);
        OnlineSteps_Mark(run / "a-in-room");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-done"); }, 60000)) return fail(17, "B never finished");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key K");
        if (!StepUntilPaced(game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kPmRowLeaveAskHost; },
                            300))
            return fail(18, "the room's leave question did not show");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return AtVisitMenu(kPmCreateMenu); }, 3000))
            return fail(19, "leaving the room did not lead to the create menu");
        for (int32_t i = 0; i < 30; ++i) game.Step();
        if (!BackToTopMenu(game) || !EnterVisitMenu(game, kCreateSubRow))
            return fail(20, "Create Room did not open again from the top menu");
        if (ShownName() != kRoomName) return fail(21, "the next visit offers \"" + ShownName() + "\"");
        if (ShownComment() != kRoomComment) return fail(22, "the next visit's comment is \"" + ShownComment() + "\"");
        ShootKept(game, shots, "pm_create_offers_typed_name.png");
    });
    return failure ? failure : status;
}

TEST(PlayerMatchTypedRoomGame, OnePlayerTypesTheRoomsNameAndCommentAnotherFindsItAndBothAreOfferedNextVisit) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "sqlite";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* player : {"a", "b"}) fs::remove_all(run / player);
    for (const char* mark : {"a-in-room", "b-done"}) fs::remove(run / mark);
    std::string error;
    LobbyServer service;
    // A is forked before the service starts.
    const pid_t creator = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunCreator(run, shots, port) : 2; },
                                                   [&]() -> uint16_t {
        const bool started = service.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error);
        return started ? uint16_t(service.Port()) : 0;
    });
    ASSERT_GE(creator, 0);
    if (service.Port() == 0) {
        waitpid(creator, nullptr, 0);
        FAIL() << error;
    }
    // A's game, once it has ended (B stops waiting for it then).
    int creatorStatus = 0;
    bool creatorExited = false;
    const auto creatorEnded = [&] {
        if (!creatorExited && waitpid(creator, &creatorStatus, WNOHANG) == creator) creatorExited = true;
        return creatorExited;
    };
    const fs::path user = OnlineSteps_Player(run, "b", service.Port(), 2, "Searcher");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToVisitMenu(game, kSearchSubRow)) << "top " << g_NetMenuTop.state << " visit "
                                                          << Visit().State();
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-in-room") || creatorEnded(); }, 60000));
        ASSERT_FALSE(creatorEnded()) << "A's game ended before its room was made";
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, PlayerMatchResultsShown, 1500))
            << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        ASSERT_GE(g_NetRoomRowTable.count, 1);
        EXPECT_STREQ(g_NetRoomRowTable.rows[0].name, kRoomName);
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "pm_found_typed_room.png");
        // Back out of the list to the search menu, and on to the
        // player-match menu.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Visit().State() == kPmSearchMenu && NetSubScreen_IsInState(kNetSubQueryClosed);
        }, 600)) << "visit " << Visit().State();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key K");
        EXPECT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu &&
                   g_NetSubScreenHost.playerMatch.rootMenu.state == kPmRootChoosing;
        }, 600)) << "top " << g_NetMenuTop.state;
    });
    EXPECT_EQ(status, 0);
    OnlineSteps_Mark(run / "b-done");
    if (!creatorExited) {
        ASSERT_EQ(waitpid(creator, &creatorStatus, 0), creator);
    }
    ASSERT_TRUE(WIFEXITED(creatorStatus));
    EXPECT_EQ(WEXITSTATUS(creatorStatus), 0) << "player A's game (its reason is in the log above)";
}

}  // namespace
