// A player-match room's battle in the running game, as two people play it,
// each in a game process of their own against one lobby service on SQLite,
// over a slow line (every datagram 60 ms late and up to 10 ms more):
// A from the main menu to "Online", Player Match, create, and confirms the
// room; B is started to join A's lobby ("+connect_lobby <A's lobby id>")
// and lands in A's room as a guest. B readies itself with
// decide, then A: the room battle starts on both, goes through the VS
// screen into a one-round battle, with the same confirmed checksums on
// both machines: A walks at B's fighter and strikes until it is down, B
// does not strike back, and A skips the winner's poses and calls by decide
// as a person does; after the winner demo both come back into the same
// room, still members, neither ready. A's room screen is kept then
// (pm_room_after_battle.png). Both ready again and play the
// room's second battle the same way; A then leaves the room and backs out
// of the player-match menus and the top menu to the main menu, and B's room
// is gone with it. A made the room for sets of two wins in which nobody
// makes way: the player who wins both battles ends the set, and both
// machines hear the leading count, the set's end and the places alike and
// hold the same tallies after each battle. A's battles paid it points, which
// the main menu tells it on its way back. Through each battle a restless
// person at B's keyboard walks, crouches and jumps; what each keyboard does
// reaches the other machine late over the slow line: both machines roll
// back many times in each battle and still agree. The same run again on
// PostgreSQL behind two service processes (A signed in to the first, B to
// the second), on the loopback as it is, plays the first of the two
// battles, draws no frame and keeps no screenshot.
//
// In another run B joins A's lobby the same way and A's process ends two
// seconds into the first battle: B is told the other player was lost, comes
// back to the room, which is gone, and is told so on the way back to its
// player-match menu. In the other runs B searches, finds A's room and
// joins it. In a third, C joins the room after B, sends A the second
// player's ready (151) once both players are ready, which A drops as a
// message C may not send, and watches the one battle A and B play, with A's
// checksums, and comes back into the room too; the loser makes way for C,
// and all three room screens' plates name the new pair, the set's tallies
// cleared (pm_room_plates_swapped.png, C's); then A's process is killed
// in its room, and B is told the room is lost and is back at its search
// menu. In another, C joins the
// room while A and B fight, opens the room menu and asks to watch by its
// watch row; the first player takes it in, it catches up and watches the
// rest of the battle live (pm_late_watcher.png) with A's checksums (A
// strikes only from then on), and all three are back in the room after it.
// In a fifth, B holds the room menu's button two seconds into the battle:
// the menu opens over it
// (pm_battle_room_menu.png); B chooses to leave and answers yes, the battle
// stops under the notice of B's leave (pm_battle_leave_notice.png), and
// once B has answered it B is back at its search menu, out of the room. A
// is told the other player was lost and comes back into its room, which
// holds A alone.
//
// A runs in a child process forked before anything else starts; B in the
// test's process. They meet through marker files in the run's folder (A's
// room marker holds its lobby id).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "battle/records/net_session_state.h"
#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/leave_notice.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/root_menu_process.h"
#include "platform/os/log.h"
#include "rollback/online_battle.h"
#include "services/game_session_requests.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"
#include "online_battle_person.h"
#include "run_lobby_services.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kSearchChoice = 0, kCreateChoice = 1;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

// From the main menu through "Online" to the top menu, Player Match and its
// sub-list's entry (create or search); true once that menu takes input.
// The player's online fighter is `fighter`.
bool WalkToPlayerMatch(GameRun& game, int32_t choice, int32_t fighter) {
    return WalkToOnlineTopMenu(game, fighter) && OnlineSteps_OpenPlayerMatchMenu(game, choice == kCreateChoice);
}

// Decide readies the player for a battle of one round: the player's online
// rule, which the room's battle takes and which stays so after it.
void ReadyForOneRound(GameRun& game) {
    g_OnlineMatchSetting.rounds = 1;
    game.Press("key J");
}

// How the first battle ends: fought to its result, or A's process ends in
// it (A's run and B's), or B leaves it by the room's menu (B's run and A's).
enum class BattleEnd { Result, OwnerQuits, OwnerLost, GuestLeaves, GuestLeft };

// The runs: two battles of A and B; A lost in the first; one battle that C
// watches; one that C asks to watch while it runs; B leaves the first by
// the room's menu.
enum class RoomRun { Fought, OwnerLost, Watched, LateWatcher, LeftByMenu };

// A run and the lobby storage behind it: one service process on SQLite, or
// two sharing a PostgreSQL cluster; and the line between the players: the
// loopback as it is, or a slow line.
struct RoomRunForm {
    RoomRun kind = RoomRun::Fought;
    bool postgres = false;
    bool slowLine = false;
};

bool HasWatcher(RoomRun kind) { return kind == RoomRun::Watched || kind == RoomRun::LateWatcher; }
// B is started to join A's lobby, or searches for A's room.
bool JoinsByLobbyId(RoomRun kind) { return kind == RoomRun::Fought || kind == RoomRun::OwnerLost; }

// A screenshot of the next frame kept under a name, in a stretch of drawn
// frames.
void ShootDrawn(GameRun& game, const fs::path& shots, const std::string& name) {
    game.Screenshot();
    game.Step();
    KeptScreenshots_Keep(shots, name);
}

// Two seconds into the battle the room menu's button (pad button 8, the
// Return key) opens the menu over it; its leave row and yes to its question
// stop the battle under the leave's notice, which the player answers; then
// the visit is back at its search menu. The menu and the notice run on drawn
// frames. Empty when it went so, else what went wrong.
std::string LeaveByTheRoomMenu(GameRun& game, const fs::path& shots) {
    g_FrameLoop.skipAlways = kSkipNone;
    for (int32_t i = 0; i < 120; ++i) game.Step();
    if (g_SceneState.scene != kSceneBattle) return "the battle was over before the menu";
    PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
    game.Press("key Return");
    if (!StepUntilPaced(game, [&] { return menu.frame.IsOpen(); }, 120)) return "the room menu did not open";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootDrawn(game, shots, "pm_battle_room_menu.png");
    for (int32_t i = 0; i < kRoomMenuRows && menu.cursor.top + menu.cursor.row != kRowLeave; ++i)
        game.Press("key S");
    game.Press("key J");
    const auto asked = [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kRoomMenuRowLeaveGuest; };
    if (!StepUntilPaced(game, asked, 120)) return "the menu's leave question did not show";
    for (int32_t i = 0; i < 12; ++i) game.Step();
    game.Press("key J");
    const int32_t noticeRow = NetLeaveNotice_FirstRow(kReasonGuestLeftByMenu, NetLeaveSession());
    const auto notice = [&] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == noticeRow; };
    if (!StepUntilPaced(game, notice, 300)) return "the leave's notice did not show";
    if (g_SceneState.scene != kSceneBattle) return "the notice did not show over the battle";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootDrawn(game, shots, "pm_battle_leave_notice.png");
    game.Press("key J");
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    if (!StepUntilPaced(game, [] { return Visit().State() == kPmSearchMenu && !NetLobby_IsBusyCore(); }, 3000))
        return "the search menu did not come back after the leave";
    if (NetLobby_Default() && NetLobby_Default()->Phase() > 0 && NetLobby_Default()->Phase() != kLobbyClosed)
        return "the room's session goes on after the leave";
    return "";
}

// The two-battle run's second battle is not played again on PostgreSQL:
// the storage shows in the meeting, the join and the first battle.
int32_t BattlesOf(const RoomRunForm& form) { return form.kind == RoomRun::Fought && !form.postgres ? 2 : 1; }

// The two-battle run's room plays sets of two wins and keeps its two
// players whatever the standing: the creation menu's play-order row (8)
// two steps right, its round-time row (9, whose word is the set rule too)
// one step.
constexpr int32_t kPlayOrderRow = 8, kNobodyMakesWay = 2, kSetOfTwoWins = 1;

void SetSetOfTwoWinsWithNobodyMakingWay(GameRun& game) {
    for (int32_t row = 0; row < kPlayOrderRow; ++row) game.Press("key S");
    for (int32_t step = 0; step < kNobodyMakesWay; ++step) game.Press("key D");
    game.Press("key S");
    for (int32_t step = 0; step < kSetOfTwoWins; ++step) game.Press("key D");
    for (int32_t row = 0; row <= kPlayOrderRow; ++row) game.Press("key W");
}

// The set's tallies this machine holds once it is back in the room after
// a battle of the two-battle run: every battle counted for both players,
// no tally cleared (the players never change), and the set's wins and
// losses the host's results gave. Empty when they are so.
std::string SetTalliesAfter(int32_t battles) {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return "no room after battle " + std::to_string(battles);
    const NetRoomMemberInfo players[2] = {lobby->Profile(0), lobby->Profile(1)};
    uint32_t wins = 0;
    for (const NetRoomMemberInfo& player : players) {
        if (player.setBattles != uint32_t(battles) || player.setWins + player.setLosses != uint32_t(battles))
            return "after battle " + std::to_string(battles) + " a player's set counts " +
                   std::to_string(player.setBattles) + " battles, " + std::to_string(player.setWins) + " won, " +
                   std::to_string(player.setLosses) + " lost";
        wins += player.setWins;
    }
    if (wins != uint32_t(battles)) return "the set's wins do not add up to its battles";
    return "";
}

// The host's tallies reach each member with its profiles, a little after
// the battle.
std::string AwaitSetTallies(GameRun& game, int32_t battles) {
    StepUntilPaced(game, [&] { return SetTalliesAfter(battles).empty(); }, 600);
    return SetTalliesAfter(battles);
}

// The watcher's member slot: it came into the room third.
constexpr int16_t kWatcherSlot = 2;

// After the watched battle its loser makes way for the watcher, who takes
// the loser's place (the room's rotation rule 0): this machine's room
// screen names the winner and the watcher on its plates, the watcher's side
// without the last battle's word, and the set's tallies started again with
// the new pair. Empty when it is so.
std::string AwaitTheNewPair(GameRun& game) {
    const auto newPair = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        if (!lobby || !OnlineSteps_PmPlatesShowThePlayers()) return false;
        const NetRoomBattleRecord order = lobby->PlayOrder();
        if (order.queue[0] != kWatcherSlot && order.queue[1] != kWatcherSlot) return false;
        // The watcher did not fight: its side shows no word of the battle.
        const int32_t side = order.queue[0] == kWatcherSlot ? 0 : 1;
        if (g_NetSubScreenHost.playerMatch.room.visual.results[size_t(side)].kind != kPopupNone) return false;
        for (int32_t slot = 0; slot < kNetRoomMembers; ++slot) {
            const NetRoomMemberInfo player = lobby->Profile(slot);
            if (player.setBattles != 0 || player.setWins != 0 || player.setLosses != 0) return false;
        }
        return true;
    };
    if (StepUntilPaced(game, newPair, 1200)) return "";
    const NetRoomBattleRecord order = NetLobby_Default() ? NetLobby_Default()->PlayOrder() : NetRoomBattleRecord();
    const auto& plates = g_NetSubScreenHost.playerMatch.room.plates;
    return "the new pair " + std::to_string(order.queue[0]) + " and " + std::to_string(order.queue[1]) +
           " does not show: the plates name " + std::to_string(plates[0].shown.idRef.accountId) + " and " +
           std::to_string(plates[1].shown.idRef.accountId) + " (states " + std::to_string(plates[0].state) + ", " +
           std::to_string(plates[1].state) + ")";
}

// The room is lost under the player: its message shows, is answered, and
// the menu the visit came from is back. Empty when it went so.
std::string AnswerTheLostRoom(GameRun& game, const std::function<bool()>& backInTheMenu) {
    const auto lostMessage = [] {
        return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == kPmLeaving && NetCommonDlg_IsShown();
    };
    if (!StepUntilPaced(game, lostMessage, 12000)) return "the lost room's message did not show";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, backInTheMenu, 1200)) return "the menu did not come back after the lost room";
    return "";
}

// How the person at this machine's keyboard plays a battle fought to its
// result: a script from the battle's start (empty: no key), or, once
// `fightFrom` answers true (empty: at once), fighting to the end
// (OnlineBattlePerson_FightToTheEnd).
struct BattleKeys {
    std::string script;
    bool fights = false;
    std::function<bool()> fightFrom;
};

// Both ready: the room battle's VS screen, the battle to its winner demo,
// and back into the same room with neither player ready. Through a battle
// fought to its result, the keyboard plays as `keys` say. Empty when it
// went so, else what went wrong.
std::string PlayRoomBattle(GameRun& game, uint64_t lobby, BattleEnd end = BattleEnd::Result, int32_t members = 2,
                           const fs::path& shots = {}, const BattleKeys& keys = {}) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneVsScreen; }, 3000))
        return "the room battle's VS screen did not show";
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1500))
        return "the room battle did not begin";
    if (g_NetSession.modeKind != kNetModeRoom) return "the battle is not the room's";
    if (end == BattleEnd::OwnerQuits) OnlineSteps_QuitInBattle(game);
    if (end == BattleEnd::GuestLeaves) return LeaveByTheRoomMenu(game, shots);
    if (end == BattleEnd::GuestLeft) {
        if (!OnlineSteps_AwaitPeerLost(game, 12000)) return "the left player's loss did not show";
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 3000))
            return "the room screen did not come back after the left battle";
        if (GameSession_CurrentLobby() != lobby) return "back in another room";
        if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 1; }, 3000))
            return "the player who left still shows in the room";
        return "";
    }
    if (end == BattleEnd::OwnerLost) {
        if (!OnlineSteps_AwaitPeerLost(game, 12000)) return "the lost owner's notice did not show";
        // Back in the room, which is gone: its message, then the menu the
        // visit came from (the player-match menu, for a lobby joined at
        // launch).
        return AnswerTheLostRoom(game, [] { return g_NetMenuTop.state == kNetTopPlayerMatchMenu; });
    }
    if (!keys.script.empty()) {
        game.Input(keys.script);
        StepUntilPaced(game, [] { return g_SceneState.scene != kSceneBattle; }, 60000);
    }
    if (keys.fights) OnlineBattlePerson_FightToTheEnd(game, keys.fightFrom);
    if (!keys.script.empty()) game.Input("1 key -\n");
    if (std::string back = OnlineSteps_PmBackInTheRoomAfterItsBattle(game, lobby); !back.empty()) return back;
    // A watcher comes back from its watch on its own time: the room lists
    // every member once each is back.
    if (!StepUntilPaced(game, [&] { return OnlineSteps_PmMembersShown() == members; }, 3000))
        return "the room does not hold every member";
    if (Visit().InRoom().ReadyMarks()[0] != 0 || Visit().InRoom().ReadyMarks()[1] != 0)
        return "a player is still ready after the battle";
    if (g_NetSession.onlineBattle != 0) return "the battle's session words were not let go";
    if (g_OnlineMatchSetting.rounds != 1) return "the online rule did not come back from the battle";
    return "";
}

// Player A: creates the room, readies once B is ready, plays the battle,
// comes back into the room, then leaves to the main menu. Its room screen
// after the first battle is kept below `shots` unless that is empty.
int RunOwner(const fs::path& run, const fs::path& shots, uint16_t port, const RoomRunForm& form) {
    const RoomRun kind = form.kind;
    const fs::path user = OnlineSteps_Player(run, "a", port, 1, "Room Owner");
    OnlineSteps_UseTheLine(form.slowLine, 1);
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d, scene %d)\n", what.c_str(), g_NetMenuTop.state,
                     Visit().State(), g_SceneState.scene);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToPlayerMatch(game, kCreateChoice, 0)) return fail(10, "the create menu did not open");
        if (kind == RoomRun::Fought) SetSetOfTwoWinsWithNobodyMakingWay(game);
        game.Press("key J");
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500))
            return fail(11, "the room screen did not show");
        if (kind == RoomRun::Fought && (g_NetRoomSetting.rule8 != kSetOfTwoWins || g_NetRoomSetting.rule11 != kNobodyMakesWay))
            return fail(22, "the room was made with set rule " + std::to_string(g_NetRoomSetting.rule8) +
                                " and rotation " + std::to_string(g_NetRoomSetting.rule11));
        const uint64_t lobby = GameSession_CurrentLobby();
        OnlineSteps_Mark(run / "a-in-room", std::to_string(lobby));
        for (int32_t battle = 1; battle <= BattlesOf(form); ++battle) {
            if (!StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 30000))
                return fail(12, "B's ready mark never showed");
            for (int32_t i = 0; i < 20; ++i) game.Step();
            ReadyForOneRound(game);
            const BattleEnd end = kind == RoomRun::OwnerLost    ? BattleEnd::OwnerQuits
                                  : kind == RoomRun::LeftByMenu ? BattleEnd::GuestLeft
                                                                : BattleEnd::Result;
            const int32_t members = HasWatcher(kind) ? 3 : 2;
            // A fights; with a late watcher, once it watches the battle live.
            BattleKeys keys{"", true, {}};
            if (kind == RoomRun::LateWatcher) keys.fightFrom = [&] { return fs::exists(run / "c-watches-live"); };
            if (const std::string problem = PlayRoomBattle(game, lobby, end, members, {}, keys); !problem.empty())
                return fail(13, problem);
            for (int32_t i = 0; i < 60; ++i) game.Step();
            if (battle == 1 && kind == RoomRun::Fought && !shots.empty())
                ShootKept(game, shots, "pm_room_after_battle.png");
            if (kind == RoomRun::Fought)
                if (const std::string problem = AwaitSetTallies(game, battle); !problem.empty()) return fail(23, problem);
            if (kind == RoomRun::Watched)
                if (const std::string problem = AwaitTheNewPair(game); !problem.empty()) return fail(24, problem);
            OnlineSteps_Mark(run / ("a-back-" + std::to_string(battle)));
            if (kind == RoomRun::LeftByMenu) return;
            if (!StepUntilPaced(game, [&] { return fs::exists(run / ("b-back-" + std::to_string(battle))); }, 20000))
                return fail(14, "B never came back into the room");
        }
        if (HasWatcher(kind) && !StepUntilPaced(game, [&] { return fs::exists(run / "c-back-1"); }, 20000))
            return fail(21, "C never came back into the room");
        // The watched run's owner stays in its room until the test's process
        // kills it.
        if (kind == RoomRun::Watched) {
            OnlineSteps_Mark(run / "a-waits-in-room");
            StepUntilPaced(game, [] { return false; }, 60000);
            return fail(25, "A's process was not killed");
        }
        // Leaving: the room's leave question (yes), the create menu, the
        // player-match menu, the top menu and its leave question; the
        // battles A won paid it points, which the main menu tells it first.
        if (const std::string problem = OnlineSteps_PmLeaveTheRoomForTheTopMenu(game, true); !problem.empty())
            return fail(15, problem);
        if (!OnlineSteps_TopMenuToMainMenu(game)) return fail(16, "the main menu did not show");
    });
    return failure ? failure : status;
}

// C, in the room while A and B fight, opens the room menu (the Return
// key), goes down to its watch row and answers yes to its question; the
// host has the first player take C in, and C's battle begins. Empty when it
// went so, else what went wrong.
std::string AskToWatchByTheRoomMenu(GameRun& game) {
    PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
    game.Press("key Return");
    if (!StepUntilPaced(game, [&] { return menu.frame.IsOpen(); }, 120)) return "the room menu did not open";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    for (int32_t i = 0; i < kRoomMenuRows && menu.cursor.top + menu.cursor.row != kRowWatch; ++i) game.Press("key S");
    if (menu.cursor.top + menu.cursor.row != kRowWatch) return "the cursor did not reach the watch row";
    game.Press("key J");
    const auto asked = [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kRoomMenuRowWatch; };
    if (!StepUntilPaced(game, asked, 120)) return "the watch row's question did not show";
    for (int32_t i = 0; i < 12; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 3000))
        return "the watched battle did not begin";
    if (g_NetSession.modeKind != kNetModeRoom) return "the watched battle is not the room's";
    return "";
}

// Player C: joins once B is in the room, so that it waits behind the two
// players, and watches their battle; or, coming late, joins once their
// fight has begun and asks to watch it by the room menu, and once it
// follows the battle live its view is kept (pm_late_watcher.png). Back in
// the room, it stays until A leaves.
int RunWatcher(const fs::path& run, const fs::path& shots, uint16_t port, bool late) {
    const fs::path user = OnlineSteps_Player(run, "c", port, 3, "Room Watcher");
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player C: %s (top %d, visit %d, scene %d)\n", what.c_str(), g_NetMenuTop.state,
                     Visit().State(), g_SceneState.scene);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToPlayerMatch(game, kSearchChoice, 2)) return fail(30, "the search menu did not open");
        const auto reached = [&] {
            return late ? !OnlineSteps_LogLines(run / "a", "online: the fight begins").empty()
                        : fs::exists(run / "b-in-room");
        };
        if (!StepUntilPaced(game, reached, 30000))
            return fail(31, late ? "A's fight never began" : "B never reached the room");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        if (!OnlineSteps_PmSearchAndJoin(game)) return fail(32, "C did not get into the room");
        if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 3; }, 3000))
            return fail(33, "C sees not all three");
        const uint64_t lobby = GameSession_CurrentLobby();
        // The room's set-up takes the rounds of each member's online rule,
        // which the watcher's greeting must agree on with the first player.
        g_OnlineMatchSetting.rounds = 1;
        OnlineSteps_Mark(run / "c-in-room");
        if (!late) {
            // Once both players are ready, C says it is the second player's
            // ready to A, which only B may send.
            const auto bothReady = [] {
                return NetLobby_Default() && NetRoomQueue_BothReady(NetLobby_Default()->PlayOrder());
            };
            if (!StepUntilPaced(game, bothReady, 30000)) return fail(40, "the players never were both ready");
            if (!NetLobby_Default()->SendToMember(0, RoomMessage(kRoomReadyKind)))
                return fail(41, "C's ready could not be sent");
            if (const std::string problem = PlayRoomBattle(game, lobby, BattleEnd::Result, 3); !problem.empty())
                return fail(34, problem);
            if (const std::string problem = AwaitTheNewPair(game); !problem.empty()) return fail(39, problem);
            ShootKept(game, shots, "pm_room_plates_swapped.png");
        } else {
            if (const std::string problem = AskToWatchByTheRoomMenu(game); !problem.empty()) return fail(35, problem);
            const auto live = [&] {
                return !OnlineSteps_LogLines(user, "rollback: the watcher follows the match live").empty();
            };
            if (!StepUntilPaced(game, live, 6000)) return fail(36, "C never followed the battle live");
            g_FrameLoop.skipAlways = kSkipNone;
            for (int32_t i = 0; i < 30; ++i) game.Step();
            ShootDrawn(game, shots, "pm_late_watcher.png");
            g_FrameLoop.skipAlways = kSkipDrawAndPace;
            OnlineSteps_Mark(run / "c-watches-live");
            if (std::string back = OnlineSteps_PmBackInTheRoomAfterItsBattle(game, lobby); !back.empty())
                return fail(37, back);
            if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 3; }, 3000))
                return fail(38, "the room does not hold every member after the watch");
        }
        OnlineSteps_Mark(run / "c-back-1");
        StepUntilPaced(game, [] { return Visit().State() != kPmInRoom; }, 30000);
    });
    return failure ? failure : status;
}

// Each confirmed frame's checksum a player's log logged, by frame.
std::map<int32_t, std::string> ConfirmedChecksums(const fs::path& user) {
    static const std::regex line("online: confirmed frame (\\d+) checksum (\\w+)");
    std::map<int32_t, std::string> frames;
    for (const std::string& text : OnlineSteps_LogLines(user, "online: confirmed frame"))
        if (std::smatch m; std::regex_search(text, m, line)) frames[std::stoi(m[1])] = m[2];
    return frames;
}

// The room's score as a player's log follows it: the leading count, the
// set's end, the places and a level standing, in order.
std::vector<std::string> ScoreLines(const fs::path& user) {
    std::vector<std::string> lines;
    for (const std::string& line : OnlineSteps_LogLines(user, "lobby: "))
        for (const char* what : {"lobby: the leading player has", "stands in place", "lobby: the set is over",
                                 "lobby: the players stand level"})
            if (line.find(what) != std::string::npos) lines.push_back(line);
    return lines;
}

// The room's ready cues and B's ready mark as A's log follows them, in
// order.
std::vector<std::string> GuestReadyLines(const fs::path& user) {
    std::vector<std::string> lines;
    for (const std::string& line : OnlineSteps_LogLines(user, "player match: "))
        if (line.find("the room's ready cue") != std::string::npos ||
            line.find("fighter 1 (member 1) is ready") != std::string::npos)
            lines.push_back(line);
    return lines;
}

class PlayerMatchRoomBattleGame : public testing::TestWithParam<RoomRunForm> {};

TEST_P(PlayerMatchRoomBattleGame, TwoPlayersReadyPlayTheRoomBattleAndComeBackIntoTheRoom) {
    const RoomRunForm form = GetParam();
    const RoomRun kind = form.kind;
    const bool ownerQuits = kind == RoomRun::OwnerLost;
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* player : {"a", "b", "c"}) fs::remove(run / player / "talvorin.log");
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    // A signs in to the first service, B (and C) to the last.
    const auto startServices = [&]() -> uint16_t {
        services = RunLobbyServices_Start(form.postgres, run, &cluster, &error, &missing);
        return services.empty() ? 0 : uint16_t(services.front()->Port());
    };
    const fs::path ownerShots = form.postgres ? fs::path() : shots;
    const auto ownerRun = [&](uint16_t port) { return port ? RunOwner(run, ownerShots, port, form) : 2; };
    pid_t watcher = -1;
    const auto startWatcherAndServices = [&]() -> uint16_t {
        // The watcher is forked before the services start too.
        if (!HasWatcher(kind)) return startServices();
        watcher = ForkPlayerBesideServices(
            [&](uint16_t port) { return port ? RunWatcher(run, shots, port, kind == RoomRun::LateWatcher) : 2; },
            [&]() -> uint16_t {
                startServices();
                return services.empty() ? 0 : uint16_t(services.back()->Port());
            });
        return services.empty() ? 0 : uint16_t(services.front()->Port());
    };
    const pid_t owner = ForkPlayerBesideServices(ownerRun, startWatcherAndServices);
    ASSERT_GE(owner, 0);
    if (services.empty()) {
        waitpid(owner, nullptr, 0);
        if (watcher > 0) waitpid(watcher, nullptr, 0);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }

    const fs::path user = OnlineSteps_Player(run, "b", uint16_t(services.back()->Port()), 2, "Room Guest");
    OnlineSteps_UseTheLine(form.slowLine, 2);
    const bool byId = JoinsByLobbyId(kind);
    const uint64_t ownersLobby = byId ? OnlineSteps_AwaitLobbyId(run / "a-in-room") : 0;
    ASSERT_TRUE(!byId || ownersLobby != 0) << "A never reached its room";
    const std::string launch = byId ? "+connect_lobby " + std::to_string(ownersLobby) : "";
    const int status = GameRun::Play({{}, user, "", 7, launch}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (byId) {
            ASSERT_EQ(OnlineSteps_JoinTheLaunchLobby(game, 1), "");
            EXPECT_EQ(Visit().Activity(), kPmActivityJoiningById);
        } else {
            ASSERT_TRUE(WalkToPlayerMatch(game, kSearchChoice, 1)) << "top " << g_NetMenuTop.state;
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-in-room"); }, 30000))
                << "A never reached its room";
            for (int32_t i = 0; i < 20; ++i) game.Step();
            ASSERT_TRUE(OnlineSteps_PmSearchAndJoin(game)) << "visit " << Visit().State();
        }
        ASSERT_TRUE(StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 2; }, 3000));
        if (byId) EXPECT_EQ(GameSession_CurrentLobby(), ownersLobby);
        const uint64_t lobby = GameSession_CurrentLobby();
        OnlineSteps_Mark(run / "b-in-room");
        if (kind == RoomRun::Watched)
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "c-in-room"); }, 30000))
                << "C never came into the room";
        for (int32_t battle = 1; battle <= BattlesOf(form); ++battle) {
            for (int32_t i = 0; i < 60; ++i) game.Step();
            ReadyForOneRound(game);
            ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 600));
            const BattleEnd end = ownerQuits                    ? BattleEnd::OwnerLost
                                  : kind == RoomRun::LeftByMenu ? BattleEnd::GuestLeaves
                                                                : BattleEnd::Result;
            BattleKeys keys;
            if (form.slowLine) keys.script = OnlineBattlePerson_RestlessKeys(2);
            const std::string problem = PlayRoomBattle(game, lobby, end, HasWatcher(kind) ? 3 : 2, shots, keys);
            ASSERT_EQ(problem, "") << "battle " << battle << " top " << g_NetMenuTop.state << " visit "
                                   << Visit().State() << " scene " << g_SceneState.scene;
            if (kind == RoomRun::Fought) ASSERT_EQ(AwaitSetTallies(game, battle), "");
            if (kind == RoomRun::Watched) ASSERT_EQ(AwaitTheNewPair(game), "");
            OnlineSteps_Mark(run / ("b-back-" + std::to_string(battle)));
            if (ownerQuits) return;
            if (kind == RoomRun::LeftByMenu) {
                ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-back-1"); }, 20000))
                    << "A never came back into its room";
                return;
            }
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / ("a-back-" + std::to_string(battle))); },
                                       20000));
        }
        if (kind == RoomRun::Watched) {
            // A's process is killed while all three wait in its room: B is
            // told the room is lost and goes back to its search menu.
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-waits-in-room"); }, 20000));
            kill(owner, SIGKILL);
            EXPECT_EQ(AnswerTheLostRoom(game, [] { return Visit().State() == kPmSearchMenu; }), "");
            return;
        }
        // A's leave reaches B's room: the room is lost and B's visit goes
        // back to its search menu with the message.
        EXPECT_TRUE(StepUntilPaced(game, [] { return Visit().State() != kPmInRoom; }, 20000));
    });
    EXPECT_EQ(status, 0);
    for (const char* mark : {"b-back-1", "b-back-2"}) OnlineSteps_Mark(run / mark);
    if (kind == RoomRun::Watched) kill(owner, SIGKILL);
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    if (kind == RoomRun::Watched) {
        EXPECT_TRUE(WIFSIGNALED(ownerStatus) && WTERMSIG(ownerStatus) == SIGKILL) << "player A was not killed";
    } else {
        ASSERT_TRUE(WIFEXITED(ownerStatus));
        EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";
    }
    if (watcher >= 0) {
        int watcherStatus = 0;
        ASSERT_EQ(waitpid(watcher, &watcherStatus, 0), watcher);
        ASSERT_TRUE(WIFEXITED(watcherStatus));
        EXPECT_EQ(WEXITSTATUS(watcherStatus), 0) << "player C's run (its reason is in the log above)";
    }

    if (kind == RoomRun::LeftByMenu) {
        // B left with a guest's reason and its battle stopped; A lost B and
        // kept its room.
        EXPECT_EQ(OnlineSteps_LogLines(run / "b", "lobby: this machine leaves by the room's menu (reason 9)").size(),
                  1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "b", "room battle: this machine leaves it (reason 9)").size(), 1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "b", "online: this machine leaves the battle").size(), 1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "b", "room battle: the leave notice is over").size(), 1u);
        EXPECT_TRUE(OnlineSteps_LogLines(run / "b", "online: the other player was lost").empty());
        EXPECT_EQ(OnlineSteps_LogLines(run / "a", "online: the other player was lost").size(), 1u);
        EXPECT_TRUE(OnlineSteps_LogLines(run / "a", "player match: the room is lost").empty());
        EXPECT_TRUE(OnlineSteps_LogLines(run / "a", "lobby: this machine leaves by the room's menu").empty());
        return;
    }
    if (ownerQuits) {
        EXPECT_EQ(OnlineSteps_LogLines(run / "b", "online: the other player was lost").size(), 1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "b", "player match: the room is lost").size(), 1u);
        return;
    }
    // B came in by A's lobby id: each room logs the other's member line
    // with a grade.
    if (kind == RoomRun::Fought)
        for (const auto& [player, other] : {std::pair{"a", 1}, std::pair{"b", 0}}) {
            const std::regex graded("member " + std::to_string(other) + ", status \\d+, grade [1-5],");
            bool found = false;
            for (const std::string& line : OnlineSteps_LogLines(run / player, "player match: room line "))
                found |= std::regex_search(line, graded);
            EXPECT_TRUE(found) << player << " logged no graded line of member " << other;
        }
    if (kind == RoomRun::LateWatcher) {
        // C asked by the room menu; the host had A take it in, and C caught
        // up quietly, then followed the battle live with A's checksums.
        EXPECT_EQ(OnlineSteps_LogLines(run / "c", "room menu: asked the owner to watch the battle (sent)").size(), 1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "a", "lobby: member 2 asks to watch the running battle").size(), 1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "a", "lobby: member 2 watches this machine's battle from now on").size(),
                  1u);
        EXPECT_EQ(OnlineSteps_LogLines(run / "c", "lobby: the running battle of members 0 and 1 takes this machine")
                      .size(),
                  1u);
        const std::vector<std::string> live =
            OnlineSteps_LogLines(run / "c", "rollback: the watcher follows the match live from frame ");
        // Its first live frame: a watcher that falls behind again later
        // catches up again, quietly too.
        ASSERT_FALSE(live.empty());
        const int32_t firstLive = std::stoi(live[0].substr(live[0].rfind(' ') + 1));
        EXPECT_GT(firstLive, 60) << "C came in while the battle ran";
        const std::map<int32_t, std::string> players = ConfirmedChecksums(run / "a");
        int32_t liveCompared = 0;
        for (const auto& [frame, checksum] : ConfirmedChecksums(run / "c")) {
            if (frame < firstLive || !players.count(frame)) continue;
            EXPECT_EQ(checksum, players.at(frame)) << "frame " << frame;
            ++liveCompared;
        }
        EXPECT_GE(liveCompared, 3) << "frames compared after C followed live";
        for (const char* what :
             {"online: a fighter is down", "online menus: back from the room's battle; into the room again"})
            EXPECT_EQ(OnlineSteps_LogLines(run / "c", what), OnlineSteps_LogLines(run / "a", what)) << what;
        return;
    }
    if (kind == RoomRun::Watched) {
        // C's ready to A was dropped and logged once; the battle went on
        // with the players' own handshake.
        EXPECT_EQ(OnlineSteps_LogLines(run / "a", "lobby: member 2 sent a room message of kind 151").size(), 1u);
        // A's killed process took the room with it for both others: their
        // room sessions heard nothing more from the host (17), and each
        // visit left with its message of a lost room (13).
        for (const char* member : {"b", "c"})
            EXPECT_EQ(OnlineSteps_LogLines(run / member, "player match: the room is lost").size(), 1u) << member;
        for (const char* member : {"b", "c"})
            EXPECT_EQ(OnlineSteps_LogLines(run / member, "player match: the room is lost (reason 13), the room "
                                                         "session's reason " +
                                                             std::to_string(kLobbyReasonHostSilent))
                          .size(),
                      1u)
                << member;
        // The watcher ran the players' battle: its hand-over, its facts and
        // every frame it confirmed as the first player has them.
        for (const char* what : {"online: the match hands over to the battle", "online: the fight begins",
                                 "online: a fighter is down", "player match: the room battle starts",
                                 "online menus: back from the room's battle; into the room again"})
            EXPECT_EQ(OnlineSteps_LogLines(run / "c", what), OnlineSteps_LogLines(run / "a", what)) << what;
        EXPECT_EQ(OnlineSteps_LogLines(run / "c", "online: watching peer").size(), 1u);
        // The loser made way once, and all three hold the new order.
        EXPECT_EQ(OnlineSteps_LogLines(run / "a", "lobby: the players change; the set's tallies start again").size(),
                  1u);
        const std::vector<std::string> order = OnlineSteps_LogLines(run / "a", "lobby: the order of play:");
        ASSERT_FALSE(order.empty());
        for (const char* member : {"b", "c"}) {
            const std::vector<std::string> theirs = OnlineSteps_LogLines(run / member, "lobby: the order of play:");
            EXPECT_EQ(theirs.empty() ? "" : theirs.back(), order.back()) << member;
        }
        std::vector<std::vector<std::string>> frames[2] = {OnlineSteps_ConfirmedByBattle(run / "a"),
                                                           OnlineSteps_ConfirmedByBattle(run / "c")};
        ASSERT_EQ(frames[0].size(), 1u);
        ASSERT_EQ(frames[1].size(), 1u);
        const size_t both = std::min(frames[0][0].size(), frames[1][0].size());
        EXPECT_GE(both, 5u);
        frames[0][0].resize(both);
        frames[1][0].resize(both);
        EXPECT_EQ(frames[0][0], frames[1][0]);
        return;
    }
    // The same battles on both: their hand-overs, the frames their facts
    // showed at and how they ended.
    const int32_t battles = BattlesOf(form);
    const std::string ended = "online: the battle ended after";
    const std::vector<std::string> facts = {"online: the match hands over to the battle", ended,
                                            "online: the fight begins", "online: a fighter is down"};
    for (const std::string& what : facts) {
        std::vector<std::string> lines[2] = {OnlineSteps_LogLines(run / "a", what),
                                             OnlineSteps_LogLines(run / "b", what)};
        ASSERT_EQ(lines[0].size(), size_t(battles)) << what;
        // The end line closes on how often this machine rolled back; its
        // state checksum is compared with the confirmed frames' below.
        if (what == ended)
            for (std::vector<std::string>& side : lines)
                for (std::string& line : side)
                    line = line.substr(0, line.find(", state")) +
                           line.substr(line.find(", life"), line.rfind(", ") - line.find(", life"));
        EXPECT_EQ(lines[0], lines[1]) << what;
    }
    // Over the slow line A's blows and B's restless keys reach the other
    // machine late, so its guesses of them are often wrong: both roll back many times in every
    // battle (hundreds, on an idle machine), and still agree on all of the
    // above and below.
    if (form.slowLine)
        for (const char* player : {"a", "b"})
            for (const std::string& line : OnlineSteps_LogLines(run / player, ended)) {
                std::printf("player %s over the slow line: %s\n", player, line.c_str());
                EXPECT_GE(std::stoi(line.substr(line.rfind(", ") + 2)), 20) << player << ": " << line;
            }
    // Every frame both confirmed of each battle has the same checksum (one
    // side may have confirmed one more before it stopped). The second
    // battle's snapshot holds side records the first one's result changed on
    // each machine: both machines build them from the member data they
    // exchanged again, never from their own records.
    EXPECT_EQ(OnlineSteps_SameConfirmedFrames(run / "a", run / "b", battles), "");
    // Each machine holds its inputs back by its online level setting (2
    // unless the player changed it).
    for (const char* player : {"a", "b"})
        EXPECT_EQ(
            OnlineSteps_LogLines(run / player, "online: the rollback session holds this machine's inputs back by 2 frames")
                .size(),
            size_t(battles))
            << player;
    for (const char* player : {"a", "b"}) {
        // Each battle's plates name both players as the lobby service does,
        // from the first battle on.
        for (const char* line : {"profile: side 1 plays online as \"Room Owner\"",
                                 "profile: side 2 plays online as \"Room Guest\""})
            EXPECT_EQ(OnlineSteps_LogLines(run / player, line).size(), size_t(2 * battles)) << player << ": " << line;
        for (const char* line : {"player match: the room battle starts",
                                 "online menus: back from the room's battle; into the room again",
                                 "player match: back in the room after its battle"})
            EXPECT_EQ(OnlineSteps_LogLines(run / player, line).size(), size_t(battles)) << player << ": " << line;
    }
    // The room plays sets of two wins and keeps its players: the host
    // counts each battle's result, nobody makes way and the tallies are
    // never cleared, so the player who won both battles ends the set (a
    // run of one battle has its leader). The leading count, the set's end
    // and the places reach both machines alike, in the order the host sent
    // them.
    const std::vector<std::string> counted = OnlineSteps_LogLines(run / "a", "lobby: the battle's result counts");
    ASSERT_EQ(counted.size(), size_t(battles));
    for (const std::string& line : counted) EXPECT_NE(line.find("both players stay"), std::string::npos) << line;
    EXPECT_TRUE(OnlineSteps_LogLines(run / "a", "lobby: the players change").empty());
    const std::string& last = counted.back();
    ASSERT_NE(last.find("leading with " + std::to_string(battles)), std::string::npos)
        << "the battles were split: " << last;
    const int32_t winner = last.find("standing 1") != std::string::npos ? 0 : 1;
    const std::string first = "lobby: member " + std::to_string(winner) + " stands in place 1";
    const std::string second = "lobby: member " + std::to_string(1 - winner) + " stands in place 2";
    std::vector<std::string> score = {"lobby: the leading player has 1 set wins", first, second};
    if (battles == 2)
        score.insert(score.end(), {"lobby: the leading player has 2 set wins",
                                   "lobby: the set is over (standing " + std::to_string(winner + 1) + ")", first,
                                   second});
    for (const char* player : {"a", "b"}) EXPECT_EQ(ScoreLines(run / player), score) << player;
    // B readied by keys before each battle: each time its mark showed on A,
    // A's room played the ready cue (151) with it.
    const std::vector<std::string> ready = GuestReadyLines(run / "a");
    int32_t marks = 0;
    for (size_t i = 0; i < ready.size(); ++i) {
        if (ready[i].find("is ready") == std::string::npos) continue;
        ++marks;
        EXPECT_TRUE(i > 0 && ready[i - 1] == "player match: the room's ready cue 151") << "mark " << marks;
    }
    EXPECT_GE(marks, battles) << "a mark before each battle";
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayerMatchRoomBattleGame,
                         testing::Values(RoomRunForm{RoomRun::Fought, false, true}, RoomRunForm{RoomRun::Fought, true},
                                         RoomRunForm{RoomRun::OwnerLost}, RoomRunForm{RoomRun::Watched},
                                         RoomRunForm{RoomRun::LateWatcher}, RoomRunForm{RoomRun::LeftByMenu}),
                         [](const testing::TestParamInfo<RoomRunForm>& info) {
                             const RoomRun kind = info.param.kind;
                             const std::string name = kind == RoomRun::Fought        ? "Fought"
                                                      : kind == RoomRun::OwnerLost   ? "OwnerLost"
                                                      : kind == RoomRun::Watched     ? "Watched"
                                                      : kind == RoomRun::LateWatcher ? "LateWatcher"
                                                                                     : "LeftByMenu";
                             if (info.param.slowLine) return name + "OverASlowLine";
                             return info.param.postgres ? name + "OnPostgres" : name;
                         });

}  // namespace
