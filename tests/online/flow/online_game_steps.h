// What the whole-game runs of the online menus share: frames stepped a
// millisecond apart, so that the lobby service's answers come in real time
// while the game's frames run on virtual time, and a screenshot of the next
// frame kept under a name.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "files/byte_order.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/root_menu_process.h"
#include "platform/os/log.h"
#include "rollback/online_battle.h"
#include "shell/frame_step.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"

inline bool StepUntilPaced(GameRun& game, const std::function<bool()>& done, int32_t limit) {
    return game.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        },
        limit);
}

// The run skips drawing but for this one frame.
inline void ShootKept(GameRun& game, const std::filesystem::path& shots, const std::string& name) {
    g_FrameLoop.skipAlways = kSkipNone;
    game.Screenshot();
    game.Step();
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    KeptScreenshots_Keep(shots, name);
}

// A second player in a child process forked before anything else starts:
// the child waits on a pipe for the port that `startServices` (run in this
// process after the fork) answers, and runs `player`(port) as its exit
// status; a port of 0 (no service) reaches it too. The child's id, -1 when
// it could not fork.
inline pid_t ForkPlayerBesideServices(const std::function<int(uint16_t)>& player,
                                      const std::function<uint16_t()>& startServices) {
    int portPipe[2];
    if (pipe(portPipe) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(portPipe[1]);
        uint16_t port = 0;
        const bool got = read(portPipe[0], &port, sizeof port) == ssize_t(sizeof port);
        _exit(got ? player(port) : 2);
    }
    close(portPipe[0]);
    const uint16_t port = startServices();
    // A child that reads nothing ends with 2.
    const ssize_t written = write(portPipe[1], &port, sizeof port);
    (void)written;
    close(portPipe[1]);
    return child;
}

// The online top menu shows its list and takes input.
inline bool OnlineSteps_InTopMenu() {
    return g_NetMenuTop.state == kNetTopRootMenu && NetMenuTop_RootMenu().controller.window.state == kNetWinMain;
}

// The main menu's cursor down to "Online", and decided.
inline void OnlineSteps_DecideOnline(GameRun& game) {
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
}

// From the title to the main menu, its cursor down to "Online" and decided.
inline bool ChooseOnlineInMainMenu(GameRun& game) {
    if (!game.WalkToMainMenu("key J")) return false;
    OnlineSteps_DecideOnline(game);
    return true;
}

// From the main menu through "Online" and the sign-in to the top menu, and
// 20 frames on; false when the top menu did not open.
inline bool OnlineSteps_MainMenuToTopMenu(GameRun& game) {
    OnlineSteps_DecideOnline(game);
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 4000)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// From the start, through the main menu's "Online" and the sign-in, to the
// online top menu taking input; false when it does not come.
inline bool WalkToOnlineTopMenu(GameRun& game) {
    return game.WalkToMainMenu("key J") && OnlineSteps_MainMenuToTopMenu(game);
}

// The same walk, with `fighter` then the player's last online fighter (the
// rooms show each member's).
inline bool WalkToOnlineTopMenu(GameRun& game, int32_t fighter) {
    if (!WalkToOnlineTopMenu(game)) return false;
    g_NetOnlineLocal.selection.set = 1;
    g_NetOnlineLocal.selection.character = fighter;
    g_NetOnlineLocal.selection.colour = 0;
    return true;
}

// Letters, digits and blanks typed on the keyboard as a person types them
// (capitals with the left shift held), each key down for two frames and up
// for two.
inline void TypeKeys(GameRun& game, const std::string& text) {
    std::string script;
    int32_t frame = 1;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        std::string key = c == ' ' ? "Space" : std::string(1, char(std::toupper(u)));
        if (std::isupper(u)) key = "Left_Shift " + key;
        script += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 2) + " key -\n";
        frame += 4;
    }
    game.Input(script);
    for (size_t i = 0; i < text.size() * 4 + 2; ++i) game.Step();
}

// A player's own user folder below the run folder, where its screenshots
// are kept from, signed in to the lobby service on port as player number
// with the name given.
inline std::filesystem::path OnlineSteps_Player(const std::filesystem::path& run, const char* folder, uint16_t port,
                                                int number, const char* name) {
    const std::filesystem::path user = run / folder;
    std::filesystem::create_directories(user);
    g_KeptScreenshotsRun = user;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", std::to_string(number).c_str(), 1);
    setenv("TALVORIN_PERSONA_NAME", name, 1);
    return user;
}

// The line this machine's datagrams take: a slow one, as a real one is
// (every datagram leaves 60 ms late and up to 10 ms more, in the order it
// was sent; each machine's jitter its own, seeded by its player number), or
// the loopback as it is.
inline void OnlineSteps_UseTheLine(bool slow, int number) {
    if (slow)
        setenv("TALVORIN_PEER_FAULTS", ("delay=60,jitter=10,seed=" + std::to_string(number)).c_str(), 1);
    else
        unsetenv("TALVORIN_PEER_FAULTS");
}

// The player-match search results window lists the rooms found and takes
// input.
inline bool PlayerMatchResultsShown() {
    return NetSubScreen_IsInState(kNetSubQuerySearchResults) &&
           g_NetSubScreenHost.playerMatch.results.state == kPmResultInput;
}

// A board entry's details block as the score service stores it: its bytes
// as little-endian words, the last one padded with zeros.
inline std::vector<int32_t> BoardDetails_Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> padded(bytes);
    padded.resize((bytes.size() + 3) / 4 * 4, 0);
    std::vector<int32_t> words(padded.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) words[i] = Le_ReadI32(padded.data() + 4 * i);
    return words;
}

// The lines of a player's log (in its user folder) that hold `what`, each
// from it on.
inline std::vector<std::string> OnlineSteps_LogLines(const std::filesystem::path& user, const std::string& what) {
    std::vector<std::string> lines;
    std::ifstream log(user / "talvorin.log");
    for (std::string line; std::getline(log, line);)
        if (const size_t at = line.find(what); at != std::string::npos) lines.push_back(line.substr(at));
    return lines;
}

// This player's process ends two seconds into the battle, as a machine that
// is switched off would: its log is closed first.
[[noreturn]] inline void OnlineSteps_QuitInBattle(GameRun& game) {
    for (int32_t i = 0; i < 120; ++i) game.Step();
    Log_StopFile();
    std::_Exit(0);
}

// The battle says the other player was lost (within the frames given).
inline bool OnlineSteps_AwaitPeerLost(GameRun& game, int32_t limit) {
    return StepUntilPaced(
        game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kOnlinePeerLostRow; }, limit);
}

// The player-match visit shows its room screen, in the room.
inline bool OnlineSteps_PmRoomScreenShown() {
    return g_NetMenuTop.state == kNetTopPlayerMatch &&
           NetPlayerMatchRootProcess_Get().Controller().State() == kPmInRoom &&
           NetSubScreen_IsInState(kNetSubQueryRoom) && g_NetSubScreenHost.playerMatch.room.state == kRoomProcInRoom;
}

// From the player-match search menu: the search confirmed and the first
// room found joined; true once its room screen shows.
inline bool OnlineSteps_PmSearchAndJoin(GameRun& game) {
    game.Press("key J");
    if (!StepUntilPaced(game, PlayerMatchResultsShown, 1500)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    return StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500);
}

// From the top menu: Player Match and its sub-list's entry, create a room
// (its first) or search for rooms (its second); true once the visit's own
// menu takes input, after it has slid in. With `shots`, the sub-list is
// kept once its pointer has glided to the chosen sub-row
// (pm_top_sub_list.png).
inline bool OnlineSteps_OpenPlayerMatchMenu(GameRun& game, bool create,
                                            const std::filesystem::path* shots = nullptr) {
    constexpr int32_t kPlayerMatchTopRow = 2;
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < kPlayerMatchTopRow) game.Press("key S");
    while (window.mainCursor.row > kPlayerMatchTopRow) game.Press("key W");
    game.Press("key J");
    if (!StepUntilPaced(game, [&] { return window.state == kNetWinSub; }, 300)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    const int32_t subRow = create ? 0 : 1;
    for (int32_t i = 0; i < kNetWinSubRows && window.subCursor.row != subRow; ++i)
        game.Press(window.subCursor.row < subRow ? "key S" : "key W");
    if (window.subCursor.row != subRow) return false;
    if (shots) {
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, *shots, "pm_top_sub_list.png");
    }
    game.Press("key J");
    const int32_t menu = create ? kPmCreateMenu : kPmSearchMenu;
    if (!StepUntilPaced(game,
                        [&] {
                            return g_NetMenuTop.state == kNetTopPlayerMatch &&
                                   NetPlayerMatchRootProcess_Get().Controller().State() == menu &&
                                   !NetLobby_IsBusyCore();
                        },
                        900))
        return false;
    for (int32_t i = 0; i < 30; ++i) game.Step();
    return true;
}

#include "online/res/subscreen/room_view_feed.h"

// How many members the room screen's member lines show in this machine's
// room (0 outside a room).
inline int32_t OnlineSteps_PmMembersShown() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    int32_t members = 0;
    for (const NetRoomLine& line : NetRoomViewFeed_FromLobby(*lobby).lines) members += line.kind == kRoomLineMember;
    return members;
}

#include <cstdio>

#include "net/net_battle_log.h"
#include "net/net_record_codec.h"

// A record with `battles` matches of both sample fighters, counted and
// logged as the game logs them: the newest on 2026-12-19, one a day back,
// every third one lost; a few counters for the sheet's counts and rates.
inline std::vector<uint8_t> OnlineSteps_RecordImage(const std::string& name, int32_t battles) {
    NetOnlineData record;
    std::snprintf(record.stats.header.name, sizeof record.stats.header.name, "%s", name.c_str());
    for (int32_t& part : record.stats.header.cardWords) part = 1;
    for (int32_t i = battles - 1; i >= 0; --i) {
        const int32_t fighter = i % 2;
        const bool won = i % 3 != 0;
        NetOnlineData_CountMatch(record, fighter, false, 1 - fighter, false, won);
        uint16_t column[kNetLogRows] = {};
        column[0] = 2026;
        column[1] = 12;
        column[2] = uint16_t(19 - i);
        column[3] = uint16_t(20 - i % 5);
        column[4] = uint16_t(5 * i);
        column[kNetLogRowChara] = uint16_t(fighter);
        column[kNetLogRowResult] = won ? kNetLogWon : kNetLogLost;
        column[15] = 1;
        column[16] = won ? 1 : 0;
        column[kNetLogRowMaxA] = uint16_t(i % 4);
        column[kNetLogRowMaxB] = uint16_t(12 + i);
        column[55] = won ? 0 : 1;
        column[56] = won ? 1 : 0;
        column[90] = i % 2 ? 1 : 0;
        NetBattleLog_PushColumn(record.log, column);
    }
    NetOnlineData_SetPoints(record, 0, 820);
    NetOnlineData_SetPoints(record, 1, 1260);
    record.stats.rankLevel = 4;
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(record, image.data());
    return image;
}

// The players of these runs settled their search mode on an earlier visit:
// a match row of the top menu goes straight on instead of asking for one
// first (the top-menu run of online_mode_game_test meets that question).
inline const bool g_OnlineStepsSearchModeSettled = [] {
    NetSearchModeSetting_Get().chosen = true;
    return true;
}();

#include "online/rooms/lobby_session.h"
#include "services/game_session_requests.h"
#include "shell/scene_state.h"

// A room battle's end: its winner demo, then the room screen again, in the
// same room, waiting for the next battle. Empty when it went so, else what
// went wrong.
inline std::string OnlineSteps_PmBackInTheRoomAfterItsBattle(GameRun& game, uint64_t lobby) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 12000))
        return "the room battle did not end";
    if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 3000))
        return "the room screen did not come back after the battle";
    if (GameSession_CurrentLobby() != lobby) return "back in another room";
    const NetLobbyState* session = NetLobby_Default();
    if (!StepUntilPaced(game, [&] { return session->Phase() == kLobbyInRoom; }, 600))
        return "the room does not wait again";
    return "";
}

#include "replay/save/system_save_flow.h"

// The main menu takes input.
inline bool OnlineSteps_InMainMenu() {
    return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput;
}

// On the way out of the online menus: true once the main menu takes input
// (within `limit` frames), answering first the notice of the points the
// battles paid when it shows.
inline bool OnlineSteps_ReachMainMenu(GameRun& game, int32_t limit) {
    const auto inMenu = [](int32_t state) {
        return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == state;
    };
    if (!StepUntilPaced(game, [&] { return inMenu(kMainMenuInput) || inMenu(kMainMenuPointsNotice); }, limit))
        return false;
    if (inMenu(kMainMenuPointsNotice)) {
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Press("key J");
    }
    return StepUntilPaced(game, OnlineSteps_InMainMenu, 120);
}

// From the online top menu: back, yes to the leave question; true once the
// main menu takes input (its notice of the points paid answered) and the
// system save it writes on the way is done.
inline bool OnlineSteps_TopMenuToMainMenu(GameRun& game) {
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 600)) return false;
    game.Press("key K");
    if (!game.StepUntil([] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConfirmLeave; },
                        120))
        return false;
    game.Press("key J");
    if (!OnlineSteps_ReachMainMenu(game, 1200)) return false;
    return game.StepUntil([] { return !SaveDataFlow_IsBusy(); }, 600);
}

// The room screen's two name plates stand shown with the room's two players
// in the order of play: the first on the left, the second on the right.
inline bool OnlineSteps_PmPlatesShowThePlayers() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return false;
    const NetRoomBattleRecord order = lobby->PlayOrder();
    for (int32_t side = 0; side < 2; ++side) {
        const int16_t slot = order.queue[size_t(side)];
        const NetAccountIdPlate& plate = g_NetSubScreenHost.playerMatch.room.plates[size_t(side)];
        if (slot < 0 || slot >= kNetRoomMembers || plate.state != kPlateShown || plate.Alpha() != 255 ||
            plate.shown.idRef.accountId != lobby->Profile(slot).accountId)
            return false;
    }
    return true;
}

#include <algorithm>

// The confirmed frames each battle of a player's log logged, a battle
// beginning with its hand-over.
inline std::vector<std::vector<std::string>> OnlineSteps_ConfirmedByBattle(const std::filesystem::path& user) {
    std::vector<std::vector<std::string>> battles;
    for (const std::string& line : OnlineSteps_LogLines(user, "online: ")) {
        if (line.rfind("online: the match hands over", 0) == 0) battles.emplace_back();
        else if (line.rfind("online: confirmed frame", 0) == 0 && !battles.empty()) battles.back().push_back(line);
    }
    return battles;
}

// Two fighters' logs of the same `battles` battles: every frame both
// confirmed has the same checksum on both (one may have confirmed one more
// before it stopped), at least five of each battle. Empty when so, else
// what differs.
inline std::string OnlineSteps_SameConfirmedFrames(const std::filesystem::path& one, const std::filesystem::path& other,
                                                   size_t battles) {
    std::vector<std::vector<std::string>> confirmed[2] = {OnlineSteps_ConfirmedByBattle(one),
                                                          OnlineSteps_ConfirmedByBattle(other)};
    if (confirmed[0].size() != battles || confirmed[1].size() != battles)
        return "the logs hold " + std::to_string(confirmed[0].size()) + " and " +
               std::to_string(confirmed[1].size()) + " battles";
    for (size_t battle = 0; battle < battles; ++battle) {
        std::vector<std::string>& a = confirmed[0][battle];
        std::vector<std::string>& b = confirmed[1][battle];
        const size_t both = std::min(a.size(), b.size());
        const std::string which = "battle " + std::to_string(battle + 1) + ": ";
        if (both < 5) return which + "too few confirmed frames";
        if (std::max(a.size(), b.size()) - both > 1) return which + "one side confirmed frames the other never did";
        for (size_t i = 0; i < both; ++i)
            if (a[i] != b[i]) return which + "\"" + a[i] + "\" against \"" + b[i] + "\"";
    }
    return "";
}

#include "training/training_menu.h"

// Training's menu (START), its pages turned (R1) and its rows walked until
// the cursor is on `item`; false when no page has it.
inline bool OnlineSteps_FindTrainingItem(GameRun& game, int32_t item) {
    game.Press("key Return");
    if (!game.StepUntil([] { return TrainingMenu_Get() && TrainingMenu_Get()->inputActive; }, 300)) return false;
    CBtlTrainingMenu& menu = *TrainingMenu_Get();
    for (int32_t page = 0; page < kTrainingPageCount; ++page) {
        for (int32_t row = 0; row <= menu.RowCount(menu.page); ++row) {
            if (menu.CurrentItem() && menu.CurrentItem()->id == item) return true;
            game.Press("key S");
        }
        game.Press("key L");
    }
    return false;
}

// A game started with "+connect_lobby <id>": past the opening movie the
// title goes on into the online mode by itself, decide picks the pad, and
// once signed in the player-match visit joins that lobby at once, the
// player's online fighter `fighter` (the sign-in brings none). Empty once
// the room's screen shows, else what went wrong.
inline std::string OnlineSteps_JoinTheLaunchLobby(GameRun& game, int32_t fighter) {
    game.StepUntil([&] { return game.Frames() >= 539; }, 600);
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopPadChoice; }, 4000))
        return "the pad choice did not show (top " + std::to_string(g_NetMenuTop.state) + ")";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopPlayerMatch; }, 4000))
        return "the player-match visit did not start (top " + std::to_string(g_NetMenuTop.state) + ")";
    g_NetOnlineLocal.selection.set = 1;
    g_NetOnlineLocal.selection.character = fighter;
    g_NetOnlineLocal.selection.colour = 0;
    if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 6000))
        return "the lobby's room did not show (visit " +
               std::to_string(NetPlayerMatchRootProcess_Get().Controller().State()) + ", failed step " +
               std::to_string(NetLobbySteps_GetFailedStep()) + ")";
    return "";
}

// The lobby id a room's owner leaves in its marker file once its room is
// up, waited for (0 when it never comes).
inline uint64_t OnlineSteps_AwaitLobbyId(const std::filesystem::path& marker) {
    uint64_t lobby = 0;
    for (int32_t wait = 0; wait < 12000 && lobby == 0; ++wait) {
        std::ifstream(marker) >> lobby;
        if (lobby == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lobby;
}

// Leaves a marker file for the other game process of a run, whole: it is
// written under a temporary name and renamed, so a reader that waits for it
// to exist never reads it empty or half written.
inline void OnlineSteps_Mark(const std::filesystem::path& file, const std::string& text = "1") {
    std::filesystem::path part = file;
    part += ".part";
    std::ofstream(part) << text << "\n";
    std::filesystem::rename(part, file);
}

#include "online/rooms/player_match_controller.h"

// From the player-match visit's own menu (create or search): back to the
// player-match menu, and back to the top menu. Empty when it went so.
inline std::string OnlineSteps_PmMenuToTopMenu(GameRun& game) {
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopPlayerMatchMenu; }, 600))
        return "the player-match menu did not show";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 600)) return "the top menu did not show";
    return "";
}

// In a player-match room: back, yes to the room's leave question (the
// owner's or a guest's), the visit's own menu (create for the owner, search
// for a guest), then out to the top menu. Empty when it went so.
inline std::string OnlineSteps_PmLeaveTheRoomForTheTopMenu(GameRun& game, bool owner) {
    const int32_t question = owner ? kPmRowLeaveAskHost : kPmRowLeaveAskGuest;
    const int32_t menu = owner ? kPmCreateMenu : kPmSearchMenu;
    game.Press("key K");
    if (!StepUntilPaced(game, [&] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == question; }, 300))
        return "the room's leave question did not show";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    const auto back = [&] {
        return NetPlayerMatchRootProcess_Get().Controller().State() == menu && !NetLobby_IsBusyCore();
    };
    if (!StepUntilPaced(game, back, 3000))
        return "the visit's menu did not come back after the leave";
    return OnlineSteps_PmMenuToTopMenu(game);
}

// A watcher's log against its first player's: the one battle it watched
// is the player's first, with every frame both confirmed alike (at least
// five). Empty when so, else what differs.
inline std::string OnlineSteps_WatchedAsPlayed(const std::filesystem::path& player,
                                               const std::filesystem::path& watcher) {
    std::vector<std::vector<std::string>> frames[2] = {OnlineSteps_ConfirmedByBattle(player),
                                                       OnlineSteps_ConfirmedByBattle(watcher)};
    if (frames[0].empty() || frames[1].size() != 1)
        return "the logs hold " + std::to_string(frames[0].size()) + " and " + std::to_string(frames[1].size()) +
               " battles";
    const size_t both = std::min(frames[0][0].size(), frames[1][0].size());
    if (both < 5) return "too few confirmed frames";
    for (size_t i = 0; i < both; ++i)
        if (frames[0][0][i] != frames[1][0][i])
            return "\"" + frames[0][0][i] + "\" against \"" + frames[1][0][i] + "\"";
    return "";
}
