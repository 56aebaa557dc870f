// The casual match road in the running game, as a person walks it against
// the lobby service (the rooms the rank setting panel hosts, not the
// player-match rooms): from the main menu to "Online", Casual Match, and the
// room panel shows; its start looks for rooms, finds none and says so; the
// list's button makes the player's room on the service instead and the room
// waits for an opponent with its message; the player gives up waiting,
// the room is left with its message and the panel shows again; backed out
// of it, the top menu is back on its row. Two players: A hosts a room
// through the panel's item row (hosting) that turns away players who often
// leave matches and all but the best lines; B's room list (the item row's
// room list) shows A's room, B's poor line is refused, B opens the list's
// menu over the rows (casual_list_menu.png) and searches again, B (who
// often leaves) is refused with its message and stays in the list, then
// with a good record picks it again and joins it; the two
// connect, both see the matching dialog at once and accept; both go through
// the VS screen into the same one-round battle (A fights it to a
// knock-out, B does not strike back); after its result the winner demo
// asks both about the next match (next_match_question.png, its dialog
// next_match_versus.png): on
// SQLite both enter it, the room pairs them again from the winner demo,
// where the owner's wait shows its looking-for-an-opponent window and its
// connection caption over the match (next_match_waiting.png) until the
// pairing's dialog opens, its line measured anew (next_match_pairing.png),
// and they fight a second battle; after the last
// battle A gives up the next match and B is told
// (next_match_partner_gone.png); both come back to the top menu, signed
// in; A opens casual match again. On SQLite B then trains while waiting
// (the panel's training item), A hosts from the empty room list's button,
// B's search finds A's room and
// B goes on from training into the matching dialog, where B declines: B is
// sent back into training with the same fighters (the rematch,
// rematch_training.png) and leaves it by its own exit; A is told and is
// back at the top menu. B leaves to the main menu. The same as a rank
// match, where B then opens the ranking by keys and both players' rows show
// the points the match left them. Each on SQLite, and on PostgreSQL through
// two service processes; and once with a host whose process ends during
// the battle, whose loss B is told of before it comes back to the top menu. Both leave the menus for the battle through the
// rank-match screen's leave step, which fades the screen to black over 12
// frames (a rank match's shot halfway, host-rank-leave.png). While A's
// room waits, its connection caption shows (casual_connecting.png) and it
// hides once the two are paired.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "run_lobby_services.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_line_grade.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/session_steps.h"
#include "battle/records/net_session_state.h"
#include "flow/vs_screen.h"
#include "flow/win_demo.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "platform/os/log.h"
#include "platform/store/ping_estimates.h"
#include "rollback/net_rollback.h"
#include "rollback/online_battle.h"
#include "online/flow/next_match_offer.h"
#include "online/flow/top_machine.h"
#include "online/ui/net_header_anim.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/lobby_steps.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/res/status_caption.h"
#include "online/res/list_menu/list_menu_view.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/room_wait_caption.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/root_menu_process.h"
#include "online/rooms/training_road.h"
#include "chara/state/battle_flow_state.h"
#include "net/rooms/train_wait.h"
#include "shell/play_modes.h"
#include "net/postmatch/score_uploads.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"
#include "online_battle_person.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCasualRow = 0, kRankRow = 1;

NetRoomProcess& Room() { return NetMenuTop_RoomEntry().room; }

bool TopMenuShown() {
    return g_NetMenuTop.state == kNetTopRootMenu && NetMenuTop_RootMenu().controller.window.state == kNetWinMain;
}

bool PanelTakesInput() {
    return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcPanel &&
           Room().panel.host.panel.state == 4;
}

// A player's own user folder below the run folder, signed in to the service
// on port as player number.
fs::path Player(const fs::path& run, const char* folder, uint16_t port, int number, const char* name) {
    const fs::path user = run / folder;
    fs::create_directories(user);
    g_KeptScreenshotsRun = user;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", std::to_string(number).c_str(), 1);
    setenv("TALVORIN_PERSONA_NAME", name, 1);
    return user;
}

bool RoomWaits() { return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcConnecting; }

bool MatchingChoiceShown() {
    return RoomWaits() && g_NetMatchingDialog.state == kNetMatchingChoosing && g_NetMatchingDialog.confirm.state == 2;
}

// The lines of a player's log that hold `what`, from it on.
std::vector<std::string> LogLines(const fs::path& user, const std::string& what) {
    std::vector<std::string> lines;
    std::ifstream log(user / "talvorin.log");
    for (std::string line; std::getline(log, line);)
        if (const size_t at = line.find(what); at != std::string::npos) lines.push_back(line.substr(at));
    return lines;
}

// The lines of a player's log that hold `what`, a list for each battle (a
// line holding `battle` begins one).
std::vector<std::vector<std::string>> LinesByBattle(const fs::path& user, const std::string& battle,
                                                    const std::string& what) {
    std::vector<std::vector<std::string>> battles;
    std::ifstream log(user / "talvorin.log");
    for (std::string line; std::getline(log, line);) {
        if (line.find(battle) != std::string::npos) battles.emplace_back();
        if (const size_t at = line.find(what); at != std::string::npos && !battles.empty())
            battles.back().push_back(line.substr(at));
    }
    return battles;
}

// One player's best points of every fighter, as its record holds them.
int32_t BestPoints() { return g_NetOnlineLocal.stats.chara[kNetSlotAll].points; }

// A's best points before and after its match, kept in the run's folder for
// B to compare with the ranking.
void WritePoints(const fs::path& file, int32_t before, int32_t after) { std::ofstream(file) << before << ' ' << after << '\n'; }

// After a rank match, from the top menu by keys: the ranking opens on its
// first category (every fighter's best points), and each of the two
// players' rows shows the points its record holds after the match; the
// points moved for one of them at least. `points` are each player's
// {before, after}, by account. Empty when it showed so, else what is wrong.
std::string CheckThePointsOnTheRanking(GameRun& game, const std::map<uint64_t, std::pair<int32_t, int32_t>>& points) {
    constexpr int32_t kRankingRow = 4;
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < kRankingRow) game.Press("key S");
    while (window.mainCursor.row > kRankingRow) game.Press("key W");
    game.Press("key J");
    const NetRankingBoard& board = g_NetRankingBoard;
    const auto listed = [&] {
        return g_NetMenuTop.state == kNetTopRankingBoard && board.state == kNetBoardList &&
               board.display.rowFill == kNetFillReady &&
               std::none_of(board.slotState.begin(), board.slotState.end(), [](int32_t s) { return s == 1; });
    };
    if (!StepUntilPaced(game, listed, 1800)) return "the ranking did not list";
    if (board.CurrentBoard() != kNetBoardUpload1) return "the ranking did not open on the best points";
    bool moved = false;
    for (const auto& [account, pair] : points) {
        const NetRankingRow* shown = nullptr;
        for (int32_t r = 0; r < board.tables.count; ++r)
            if (board.tables.rows[size_t(r)].ranking.player.idRef.accountId == account) shown = &board.tables.rows[size_t(r)];
        if (!shown) return "the ranking has no row of player " + std::to_string(account & 0xff);
        if (shown->ranking.value != pair.second)
            return "player " + std::to_string(account & 0xff) + "'s row shows " + std::to_string(shown->ranking.value) +
                   " points, the record " + std::to_string(pair.second);
        moved |= pair.first != pair.second;
    }
    if (!moved) return "the match moved no points";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, TopMenuShown, 1200)) return "the top menu did not come back from the ranking";
    return "";
}

// How a match ends: fought to its result, or the host's process ends two
// seconds into the battle (the host's run and the guest's).
enum class MatchEnd { Result, HostQuits, HostLost };

// What a player does with the question about the next match after a
// battle: enters it (and accepts the new pairing), gives up, or waits until
// the other player's giving up is told.
enum class NextAnswer { Enter, GiveUp, Await };

// From the VS screen (shot once it holds the loaded fighters, when `vsShot`)
// to the battle's end: the winner demo, or the lost host's notice. A battle
// fought to its result the host (side 0) fights to a knock-out by its keys;
// the guest does not strike back. Empty when it went so, else what went
// wrong.
std::string FightTheMatch(GameRun& game, const fs::path& shots, MatchEnd end, bool vsShot) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneVsScreen; }, 3000))
        return "the VS screen did not show";
    if (!StepUntilPaced(game, [] { return VsScreen_Scene().phase == kVsPhaseHolding; }, 1200))
        return "the VS screen did not load the fighters";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    if (vsShot) ShootKept(game, shots, "casual_vs.png");
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1200))
        return "the battle did not begin";
    if (end == MatchEnd::HostQuits) {
        for (int32_t i = 0; i < 120; ++i) game.Step();
        Log_StopFile();
        std::_Exit(0);
    }
    if (end == MatchEnd::HostLost) {
        if (!StepUntilPaced(game, [] {
                return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kOnlinePeerLostRow;
            }, 12000))
            return "the lost host's notice did not show";
    } else {
        // Some seconds of the battle run before A strikes, so that each
        // machine confirms ten seconds of it at least.
        if (g_NetSession.localSide == 0)
            OnlineBattlePerson_FightToTheEnd(game, [] { return NetRollback_ConfirmedFrame() >= 360; });
        if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 12000))
            return "the battle did not end";
    }
    return "";
}

// The winner demo's question about the next match, answered by keys: up
// held with START opens the matching dialog of both players, where decide
// enters and down, decide gives up. Entered by both, the room pairs them
// again: its matching dialog, accepted, leads to the next VS screen. Given
// up, the menus come back; the other player is told of it first. With
// `shots` the question, the pairing and the notice are kept. Empty when it
// went so, else what went wrong.
std::string AnswerTheQuestion(GameRun& game, const fs::path* shots, NextAnswer answer) {
    const NetPostMatchEntry& flow = NetNextMatch_Flow();
    if (answer == NextAnswer::Await) {
        if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchPartnerGone; }, 3000))
            return "the other player's giving up was not told (question " + std::to_string(flow.state) + ")";
        if (flow.noticeCell != kPostMatchPartnerGoneCell) return "the notice is not the partner-gone line";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        if (shots) ShootKept(game, *shots, "next_match_partner_gone.png");
        return "";
    }
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchAsking; }, 300))
        return "the winner demo did not ask about the next match";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    if (shots) ShootKept(game, *shots, "next_match_question.png");
    game.Input("1 key W\n3 key W Return\n5 key -\n");
    if (!StepUntilPaced(game, [&] {
            return flow.state == kPostMatchVersus && g_NetMatchingDialog.state == kNetMatchingChoosing;
        }, 600))
        return "the matching dialog did not offer its choice";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    if (shots) ShootKept(game, *shots, "next_match_versus.png");
    if (answer == NextAnswer::GiveUp) {
        game.Press("key S");
        game.Press("key J");
        return "";
    }
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return NetNextMatch_Stage() == kNextMatchPairing; }, 3000))
        return "the room did not pair the two again (question " + std::to_string(flow.state) + ")";
    if (g_SceneState.scene != kSceneWinDemo) return "the pairing left the winner demo";
    // While the room's owner waits for the other player, its "Looking for
    // an opponent" window stands over the winner demo, and the connection
    // caption at the foot of the screen says how it stands.
    if (shots && g_NetSession.localSide == 0) {
        if (!game.StepUntil([] {
                return (NetRoomWaitCaption_ShowsLine() && NetCommonDlg_IsShown()) || Room().PairingOpen();
            }, 600))
            return "the next pairing's wait showed neither its caption nor its window";
        if (Room().PairingOpen()) return "the two were paired before the wait's caption and window showed";
        const CSceneMessageDlg* looking = NetCommonDlg_Scene();
        if (NetCommonDlg_CurrentRow() != kNetRoomRowLooking || !looking)
            return "the next pairing's wait shows another window (row " + std::to_string(NetCommonDlg_CurrentRow()) +
                   ")";
        if (looking->layer <= kWinDemoTextLayer || looking->textLayer <= kWinDemoTextLayer)
            return "the looking-for-an-opponent window lies under the winner demo (layer " +
                   std::to_string(looking->layer) + ")";
        ShootKept(game, *shots, "next_match_waiting.png");
    }
    // The pairing's own dialog: both cards, the choice offered again. Its
    // line starts from pings reset for the pairing: not measured in its
    // first frame, measured before the choice is taken.
    const NetMatchingDialog& dialog = g_NetMatchingDialog;
    int32_t firstRoundTrip = 0;
    bool opened = false;
    if (!StepUntilPaced(game, [&] {
            if (Room().PairingOpen() && !opened) {
                opened = true;
                firstRoundTrip = dialog.line.roundTrip;
            }
            return Room().PairingOpen() && dialog.state == kNetMatchingChoosing && dialog.confirm.state == 2 &&
                   dialog.vsPanel.CardShown(0) && dialog.vsPanel.CardShown(1) && dialog.line.roundTrip >= 0;
        }, 3000))
        return "the new pairing's matching dialog did not show with its line (room " + std::to_string(Room().state) +
               ", round trip " + std::to_string(dialog.line.roundTrip) + ")";
    if (firstRoundTrip >= 0) return "the new pairing's line began with the last pairing's figures";
    for (int32_t side = 0; side < 2; ++side)
        if (dialog.vsPanel.cards[size_t(side)].main.card.accountId != (kLobbyUserIdBase | uint64_t(side + 1)))
            return "a card of the new pairing shows another player";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    if (shots) ShootKept(game, *shots, "next_match_pairing.png");
    game.Press("key J");
    return "";
}

// Both accepted: the menus hand over to the VS screen and the battle is
// fought to its result (or the host is lost: its notice shows). After it the
// question about the next match is answered as `answers` say, one a battle:
// every battle but the last is entered again. Then the top menu opens
// again, shot too. Empty when it went so, else what went wrong.
std::string PlayTheMatch(GameRun& game, const fs::path& shots, MatchEnd end, const std::vector<NextAnswer>& answers) {
    if (!StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopMatchLeave; }, 600))
        return "the menus did not take the leave step for the battle";
    if (NetMenuTop_RoomEntry().result != kNetEntryResultBattle || Room().endKind != kNetRoomEndBattle)
        return "the visit did not end with its battle";
    // The rank-match screen's leave step on the host fades the screen to
    // black over 12 frames; a rank match's is shot halfway, on the same
    // frame of the fade on both machines.
    const NetRankMatchStep& leave = g_NetSubScreenHost.rankMatch.leave;
    if (!game.StepUntil([&] { return leave.fade.state == kNetFadeFading; }, 10))
        return "the leave step did not start its fade";
    int32_t fading = 0;
    for (; fading < 30 && leave.state != kNetRankStepFaded; ++fading) {
        if (fading == kNetScreenFadeFrames / 2 && NetMenuTop_RoomEntry().IsRanked())
            ShootKept(game, shots, "host-rank-leave.png");
        else
            game.Step();
    }
    if (fading != kNetScreenFadeFrames) return "the leave step took " + std::to_string(fading) + " frames to fade";
    for (size_t battle = 0; battle < std::max<size_t>(answers.size(), 1); ++battle) {
        const std::string at = "battle " + std::to_string(battle + 1) + ": ";
        if (std::string problem = FightTheMatch(game, shots, end, battle == 0); !problem.empty()) return at + problem;
        if (end != MatchEnd::Result) break;
        // The question and the pairing are kept once, from the first
        // battle that shows them.
        const bool shoot = answers.size() > 1 && (battle == 0 || answers[battle] == NextAnswer::Await);
        if (std::string problem = AnswerTheQuestion(game, shoot ? &shots : nullptr, answers[battle]); !problem.empty())
            return at + problem;
    }
    if (!StepUntilPaced(game, TopMenuShown, 3000)) return "the top menu did not open after the battle";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootKept(game, shots, "casual_back.png");
    if (g_NetSession.onlineBattle != 0) return "the battle's session state was not let go";
    return "";
}

// The room's wait watched frame by frame: the matching dialog opens on the
// frame the connect step has the two players connected, and is stepped once
// in that frame (from its opening state, 1, to the start of its choice, 4).
// Watched from before the opponent comes.
struct PairingOpenWatch {
    bool opened = false;
    std::string problem;

    void Observe() {
        if (opened || !RoomWaits()) return;
        if (!Room().PairingOpen()) {
            if (Room().connection.state == kNetConnectConnected && problem.empty())
                problem = "the matching dialog did not open on the frame the players were connected";
            return;
        }
        opened = true;
        if (g_NetMatchingDialog.state != kNetMatchingStartBoth && problem.empty())
            problem = "the matching dialog opened in state " + std::to_string(g_NetMatchingDialog.state);
    }
};

// The opponent's account id on the lobby service (A is its first user, B its
// second).
uint64_t OpponentAccount() { return kLobbyUserIdBase | uint64_t(Room().side == 0 ? 2 : 1); }

// Once connected: the matching dialog on this machine (opened as `watch`
// saw, with the opponent as the partner), shot once the other machine's
// shows too (each says so with its file), then accepted, which makes the
// opponent the room's partner; both accepted, the match is played
// (PlayTheMatch). Empty when it went so, else what went wrong.
std::string PairAndAccept(GameRun& game, PairingOpenWatch& watch, const fs::path& shots, const fs::path& run,
                          const char* self, const char* other, MatchEnd end, const std::vector<NextAnswer>& answers) {
    if (!StepUntilPaced(game, [&] { return watch.Observe(), MatchingChoiceShown(); }, 3000))
        return "the matching dialog did not show";
    if (!watch.problem.empty()) return watch.problem;
    if (!watch.opened) return "the matching dialog's opening was not watched";
    if (g_NetOnlineLocal.partnerId != OpponentAccount()) return "the partner is another player";
    OnlineSteps_Mark(run / self);
    if (!StepUntilPaced(game, [&] { return fs::exists(run / other); }, 3000))
        return "the other player's matching dialog did not show";
    // Both cards loaded, and the line measured.
    const NetMatchingDialog& dialog = g_NetMatchingDialog;
    if (!StepUntilPaced(game, [&] {
            return dialog.vsPanel.CardShown(0) && dialog.vsPanel.CardShown(1) && dialog.line.roundTrip >= 0;
        }, 600))
        return "the cards or the line did not show";
    // The host's card on the left, the guest's on the right, on both.
    for (int32_t side = 0; side < 2; ++side)
        if (dialog.vsPanel.cards[size_t(side)].main.card.accountId != (kLobbyUserIdBase | uint64_t(side + 1)))
            return "a card shows another player";
    ShootKept(game, shots, "casual_matching.png");
    if (g_NetMatchingDialog.state != kNetMatchingChoosing) return "the matching dialog did not wait for the choice";
    game.Press("key J");
    const NpAccountIdRecord& partner = g_NetRoomInfo.partner;
    if (!partner.valid || partner.account_id != OpponentAccount() ||
        partner.text != std::to_string(OpponentAccount()))
        return "the accepted opponent is not the room's partner";
    return PlayTheMatch(game, shots, end, answers);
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
    // The panel opens under the casual match's band; its start row is
    // decided once the band has opened.
    return game.StepUntil([] { return NetHeaderAnim::Instance().IsSettled(); }, 120);
}

bool RoomListEmpty() { return g_NetMenuTop.state == kNetTopCasualRoom && Room().list.state == kNetRoomListEmpty; }

// The panel's rows: the item row, and the connection row whose strictest
// choice lets in none but the best lines.
constexpr int32_t kConnectionRow = 5, kAnyLine = 0, kBestLinesOnly = 4;

// On the panel's first row: row `row` set to `choice` by left and right,
// and the cursor back on the first row. Whether it took.
bool SetPanelRow(GameRun& game, int32_t row, int32_t choice) {
    const NetRoomPanel& panel = Room().panel.host.panel;
    for (int32_t i = 0; i < row; ++i) game.Press("key S");
    for (int32_t i = 0; i < 10 && panel.Row(row)->current != choice; ++i)
        game.Press(panel.Row(row)->current < choice ? "key D" : "key A");
    for (int32_t i = 0; i < row; ++i) game.Press("key W");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    return panel.Row(row)->current == choice && panel.list.Absolute() == 0;
}

bool TrainingWhileWaiting() {
    return g_SceneState.scene == kSceneBattle && g_BtlModeInfo.playKind == kPlayKindTraining &&
           NetTrainingRoad_Kind() == kTrainingRoadVisit;
}

// The training battle's two fighters.
std::pair<int32_t, int32_t> TrainingFighters() { return {g_BtlPlayerRecords[0].chara, g_BtlPlayerRecords[1].chara}; }

// A, back at the top menu once B trains: hosts a casual room from the empty
// room list; B comes from training into the pairing and declines, and A,
// told so by its message, is back at the top menu. Empty when it went so.
std::string HostForTheTrainingGuest(GameRun& game, const fs::path& shots, const fs::path& run) {
    if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-trains"); }, 60000)) return "B never trained";
    if (!OpenPanel(game, kCasualRow)) return "the panel did not open for the training guest";
    // The panel kept the last visit's choices (hosting, the best lines
    // only): the room list this time, whose button hosts, and any line.
    if (!SetPanelRow(game, kNetRoomPanelItemRow, kNetRoomItemList) || !SetPanelRow(game, kConnectionRow, kAnyLine))
        return "the panel's rows did not take the room list and any line";
    game.Press("key J");
    if (!StepUntilPaced(game, RoomListEmpty, 3000)) return "the room list did not come up empty";
    game.Press("key Return");
    if (!StepUntilPaced(game, RoomWaits, 3000)) return "the room for the training guest was not made";
    if (!StepUntilPaced(game, MatchingChoiceShown, 60000)) return "the training guest's pairing did not show";
    if (!StepUntilPaced(game, [] { return Room().state == kNetRoomProcEndMessage; }, 3000))
        return "the training guest's decline was not told";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    // Answered, the visit goes on: the room is made again under the list's
    // notice; given up, the panel and then the top menu.
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return RoomWaits() && Room().list.state == kNetRoomListNotice; }, 3000))
        return "the room was not made again after the decline";
    if (NetCommonDlg_CurrentRow() != kNetRoomRowLooking) return "the room made again waits without its notice";
    if (!StepUntilPaced(game, [] { return Room().StatusCaption().state == kStatusCaptionConnection; }, 600))
        return "the connection caption did not show for the room made again";
    ShootKept(game, shots, "casual_room_again.png");
    game.Press("key K");
    if (!StepUntilPaced(game, PanelTakesInput, 1500)) return "the panel did not come back after the decline";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, TopMenuShown, 1500)) return "the top menu did not come back after the decline";
    return "";
}

// B, at the top menu: trains while waiting from the panel's training item;
// once A's room is found the notice's decide takes B into the matching dialog,
// where B declines; after its message B trains again with the same
// fighters (the rematch, shot), and training's own exit and the panel's
// back lead to the top menu. Empty when it went so.
std::string DeclineFromTrainingAndTrainAgain(GameRun& game, const fs::path& shots, const fs::path& run) {
    if (!OpenPanel(game, kCasualRow)) return "the panel did not open to train";
    if (!SetPanelRow(game, kNetRoomPanelItemRow, kNetRoomItemTraining))
        return "the panel's item row did not take training";
    game.Press("key J");
    if (!StepUntilPaced(game, TrainingWhileWaiting, 3000)) return "the training wait did not begin";
    const std::pair<int32_t, int32_t> fighters = TrainingFighters();
    OnlineSteps_Mark(run / "b-trains");
    if (!StepUntilPaced(game, [] { return g_NetTrainWait.noticeState == 1 && g_NetTrainWait.window.state == 1; },
                        60000))
        return "A's room was not found while training";
    for (int32_t i = 0; i < 60; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, MatchingChoiceShown, 3000)) return "the matching dialog did not show after training";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return Room().state == kNetRoomProcEndMessage; }, 3000))
        return "the decline's message did not show";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, TrainingWhileWaiting, 3000)) return "the rematch did not go back into training";
    if (TrainingFighters() != fighters) return "the rematch trains with other fighters";
    for (int32_t i = 0; i < 60; ++i) game.Step();
    if (g_NetTrainWait.state != kTrainWaitSearching) return "the rematch does not search again";
    ShootKept(game, shots, "rematch_training.png");
    if (!OnlineSteps_FindTrainingItem(game, kTrItemCasualExit)) return "training's menu has no casual match exit";
    game.Press("key J");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, PanelTakesInput, 3000)) return "training's exit did not lead to the panel";
    if (!game.StepUntil([] { return NetHeaderAnim::Instance().IsSettled(); }, 120)) return "the panel's band did not settle";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, TopMenuShown, 1500)) return "the top menu did not come back from the panel";
    return "";
}

// One player, named so, against the lobby service on SQLite, walked to the
// top menu; then `play` with the folder the run's pictures are kept in.
// The run's status.
int PlayAlone(const char* name, const std::function<void(GameRun&, const fs::path&)>& play) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    LobbyServer server;
    if (!server.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    const fs::path user = Player(run, "a", uint16_t(server.Port()), 1, name);
    return GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToTopMenu(game)) << "top " << g_NetMenuTop.state;
        play(game, shots);
    });
}

TEST(CasualMatchGame, APlayerHostsACasualRoomGivesUpWaitingAndBacksOutToTheTopMenu) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    const int status = PlayAlone("Casual Host", [&](GameRun& game, const fs::path& shots) {
        // The menus' music stopped on the top menu: the visit loads the
        // player's (the theme of a first visit) again before its panel opens.
        NetMusic_StopMenuMusic();
        ASSERT_EQ(Bgm_GetPlayingNo(), -1);
        ASSERT_TRUE(OpenPanel(game, kCasualRow)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        EXPECT_EQ(Bgm_GetPlayingNo(), kNetBgmTheme) << "the visit's music plays as its panel opens";
        EXPECT_EQ(Room().music.state, kNetBgmLoaderIdle) << "its loader was cleared";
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

        // Given up: the list's notice fades, the room is left and the panel
        // shows again.
        EXPECT_EQ(Room().list.state, kNetRoomListNotice);
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, PanelTakesInput, 1500)) << "room " << Room().state;
        EXPECT_EQ(Room().list.state, kNetRoomListClosed);
        EXPECT_EQ(Room().list.endKind, kNetRoomListEndBack) << "the notice's cancel left the room";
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

// Rank match runs the casual match's room visit as a rank match: its panel
// (the upper end of the rank range changed), the room list (no room yet),
// the room hosted instead and given up, the panel backed out of to the top
// menu; the choice is saved for the next visit.
TEST(RankMatchGame, APlayerSetsTheRankMatchSearchesHostsThenLeavesToTheTopMenu) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    const int status = PlayAlone("Rank Player", [&](GameRun& game, const fs::path& shots) {
        ASSERT_TRUE(OpenPanel(game, kRankRow)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        NetRoomEntryProcess& visit = NetMenuTop_RoomEntry();
        EXPECT_TRUE(visit.IsRanked());

        // The upper end of the rank range starts open; one step down it is
        // rank 9.
        NetRoomPanel& panel = Room().panel.host.panel;
        constexpr int32_t kUpperRow = 4, kOpenEnd = 9;
        ASSERT_NE(panel.Row(kUpperRow), nullptr);
        EXPECT_EQ(panel.Row(kUpperRow)->current, kOpenEnd);
        for (int32_t row = 0; row < kUpperRow; ++row) game.Press("key S");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ShootKept(game, shots, "rank_match_settings.png");
        game.Press("key A");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        EXPECT_EQ(panel.Row(kUpperRow)->current, kOpenEnd - 1);

        // Started from the panel's first row: the room list looks for rank
        // rooms; none is open.
        for (int32_t row = 0; row < kUpperRow; ++row) game.Press("key W");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcListing &&
                   Room().list.state == kNetRoomListEmpty;
        }, 1500)) << "top " << g_NetMenuTop.state << " room " << Room().state << " list " << Room().list.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowNoRoom);
        EXPECT_EQ(panel.outcome[kUpperRow], kOpenEnd - 1) << "the visit has the upper end the player set";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "rank_room_list.png");

        // The list's button hosts a rank room instead; it waits for an
        // opponent with the hosting message.
        game.Press("key Return");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Room().state == kNetRoomProcConnecting; }, 1500))
            << "room " << Room().state << " end row " << (Room().state == kNetRoomProcEndMessage ? Room().EndDialogRow() : 0);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
        ShootKept(game, shots, "rank_hosting.png");

        // Given up: the room is left and the panel shows again; backed out
        // of, the top menu on the rank match's row.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, PanelTakesInput, 1500)) << "room " << Room().state;
        for (int32_t i = 0; i < 10; ++i) game.Step();
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, TopMenuShown, 1500)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        EXPECT_EQ(visit.result, kNetEntryResultPanelLeft);
        EXPECT_TRUE(visit.IsRanked());
        EXPECT_EQ(window.mainCursor.row, kRankRow);
        EXPECT_FALSE(NetLobby_IsBusyCore()) << "the room was left";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "rank_back_to_top.png");

        // In again, the panel shows the upper end as set.
        ASSERT_TRUE(OpenPanel(game, kRankRow)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        ASSERT_NE(Room().panel.host.panel.Row(kUpperRow), nullptr);
        EXPECT_EQ(Room().panel.host.panel.Row(kUpperRow)->current, kOpenEnd - 1) << "the choice was saved";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, TopMenuShown, 900)) << "top " << g_NetMenuTop.state;
        EXPECT_EQ(window.mainCursor.row, kRankRow);
    });
    EXPECT_EQ(status, 0);
}

// Player A, in a child process: hosts through the panel's item row (by
// keys, with the connection row on its strictest choice) as soon as B has
// reached its panel, with a room that turns away players who often leave
// matches and a battle of one round; waits in it until B is done.
// Back from the battle, it opens casual match again and backs out. A rank
// match goes the same way from its own row.
int RunHost(const fs::path& run, const fs::path& shots, uint16_t port, bool quits, bool rank,
            const std::vector<NextAnswer>& answers, bool rematch) {
    const fs::path user = Player(run, "a", port, 1, "Casual Host");
    int failure = 0;
    const auto fail = [&](int code, const char* what) {
        std::fprintf(stderr, "player A: %s (top %d, room %d, list %d)\n", what, g_NetMenuTop.state, Room().state,
                     Room().list.state);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToTopMenu(game)) return fail(10, "the top menu did not open");
        const int32_t pointsBefore = BestPoints();
        ShootKept(game, shots / "a", "casual_top.png");
        if (!OpenPanel(game, rank ? kRankRow : kCasualRow)) return fail(11, "the panel did not open");
        // The room's rules: no player who often leaves matches; the host's
        // battle is won in one round.
        g_OnlineMatchSetting.rounds = 1;
        g_NetRoomInfo.lobbyFlag = 1;
        g_NetRoomInfo.lobbyWord1 = NetSession_LocalDataVersion();
        // The panel's item row on hosting; and no player whose line is
        // longer than the first two frame classes: the strictest choice of
        // the connection row. START hosts from any row.
        if (!SetPanelRow(game, kNetRoomPanelItemRow, kNetRoomItemHost))
            return fail(12, "the panel's item row did not take hosting");
        if (!SetPanelRow(game, kConnectionRow, kBestLinesOnly)) return fail(23, "the connection row did not take");
        const NetRoomPanel& panel = Room().panel.host.panel;
        game.Press("key Return");
        if (!StepUntilPaced(game, RoomWaits, 3000)) return fail(13, "the room was not made");
        // The host's room waits with its message; no room list ran.
        if (Room().mode != kNetRoomModeHost || Room().side != 0 || Room().list.state != kNetRoomListIdle ||
            NetCommonDlg_CurrentRow() != kNetRoomRowLooking)
            return fail(22, "the room does not wait as the host's");
        if (panel.outcome[kConnectionRow] != kBestLinesOnly)
            return fail(24, "the visit has another connection choice");
        if (NetMenuTop_RoomEntry().IsRanked() != rank) return fail(19, "the visit is of the other kind");
        // While the room waits for its opponent, the connection caption at
        // the foot of the screen says how the connection stands.
        if (!StepUntilPaced(game, [] { return Room().StatusCaption().state == kStatusCaptionConnection; }, 600))
            return fail(20, "the connection caption did not show");
        ShootKept(game, shots / "a", "casual_connecting.png");
        OnlineSteps_Mark(run / "a-hosts");
        PairingOpenWatch watch;
        if (!StepUntilPaced(game, [&] { return watch.Observe(), fs::exists(run / "b-joins"); }, 60000))
            return fail(14, "B never joined");
        if (const std::string problem = PairAndAccept(game, watch, shots / "a", run, "a-matching", "b-matching",
                                                      quits ? MatchEnd::HostQuits : MatchEnd::Result, answers);
            !problem.empty())
            return fail(15, problem.c_str());
        WritePoints(run / "a-points", pointsBefore, BestPoints());
        // Casual match again from the top menu, and backed out of.
        if (!OpenPanel(game, kCasualRow)) return fail(16, "the panel did not open again after the battle");
        game.Press("key K");
        if (!StepUntilPaced(game, TopMenuShown, 900)) return fail(17, "the top menu did not come back");
        OnlineSteps_Mark(run / "a-back");
        if (rematch)
            if (const std::string problem = HostForTheTrainingGuest(game, shots / "a", run); !problem.empty())
                return fail(21, problem.c_str());
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-back"); }, 60000))
            return fail(18, "B never came back from the battle");
    });
    return failure ? failure : status;
}

// A casual match on the lobby service on SQLite, and a rank match (its
// rooms, its refusal rows and a ranked battle) on two service processes on
// one PostgreSQL database with A and B on different ones (skipped where
// PostgreSQL is not installed); on SQLite also a rank match whose host's
// process ends during the battle: B is told and comes back to the top menu,
// which reaches the battle through the rank leave step.
struct CasualRun {
    bool postgres = false;
    bool hostQuits = false;
    bool rank = false;
    const char* name = "";
    // Both enter the next match after the first battle and fight it; after
    // the last battle A gives up the next one and B is told.
    bool nextMatch = false;
};
class CasualMatchRoomList : public testing::TestWithParam<CasualRun> {};

TEST_P(CasualMatchRoomList, APlayerPicksAnotherPlayersRoomIsRefusedForItsRulesThenJoinsIt) {
    const bool postgres = GetParam().postgres;
    const bool hostQuits = GetParam().hostQuits;
    const bool rank = GetParam().rank;
    const bool nextMatch = GetParam().nextMatch;
    const std::vector<NextAnswer> hostAnswers =
        nextMatch ? std::vector<NextAnswer>{NextAnswer::Enter, NextAnswer::GiveUp} : std::vector<NextAnswer>{NextAnswer::GiveUp};
    const std::vector<NextAnswer> guestAnswers =
        nextMatch ? std::vector<NextAnswer>{NextAnswer::Enter, NextAnswer::Await} : std::vector<NextAnswer>{NextAnswer::Await};
    const size_t battles = nextMatch ? 2 : 1;
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / GetParam().name;
    for (const char* player : {"a", "b"}) fs::create_directories(shots / player);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    // Each player's log holds this run's lines only.
    for (const char* player : {"a", "b"}) fs::remove(run / player / "talvorin.log");
    fs::remove(run / "a-points");
    fs::remove(run / "b-trains");
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    const pid_t host = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunHost(run, shots, port, hostQuits, rank, hostAnswers, nextMatch) : 2; },
                                                [&]() -> uint16_t {
        services = RunLobbyServices_Start(postgres, run, &cluster, &error, &missing);
        return services.empty() ? 0 : uint16_t(services.front()->Port());
    });
    ASSERT_GE(host, 0);
    if (services.empty() || services.back()->Port() == 0) {
        waitpid(host, nullptr, 0);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }
    const uint16_t port = uint16_t(services.back()->Port());

    const fs::path user = Player(run, "b", port, 2, "Casual Guest");
    // B's line to A is poor at first: 200 ms between any two locations.
    setenv("TALVORIN_PING_ESTIMATES", "default=200", 1);
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToTopMenu(game)) << "top " << g_NetMenuTop.state;
        const int32_t pointsBefore = BestPoints();
        ASSERT_TRUE(OpenPanel(game, rank ? kRankRow : kCasualRow)) << "top " << g_NetMenuTop.state << " room "
                                                                   << Room().state;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-hosts"); }, 60000)) << "A never hosted";
        // B often leaves matches: A's room turns B away.
        g_NetOnlineLocal.disconnects = 30;
        g_NetOnlineLocal.matches = 40;
        game.Press("key J");
        NetRoomListProcess& list = Room().list;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return list.state == kNetRoomListShown && list.view.state == kNetListInput;
        }, 3000)) << "room " << Room().state << " list " << list.state;
        ASSERT_EQ(list.table.count, 1);
        const uint64_t hostId = kLobbyUserIdBase | 1;
        EXPECT_EQ(list.table.entries[0].info.idsB[0], uint32_t(hostId)) << "A's room";
        // A's row shows the grade of the line to A once it is measured:
        // one bar for the poor line.
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.roomList.LineGrade(0) != kNetGradeNone; }, 600));
        for (int32_t i = 0; i < 40; ++i) game.Step();
        EXPECT_EQ(list.table.entries[0].words[kNetListWordLevel], 1);
        // The list's guide names the refresh button (pad button 0, the
        // square mark) among its keys.
        const NetCaption* guide = list.view.view.currentCaption;
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->messageId, kNetListHelpMessage);
        EXPECT_FALSE(guide->hidden);
        EXPECT_NE(NetCaption_GetMessageText(kNetListHelpMessage).find("%SQUARE%"), std::string::npos);
        ShootKept(game, shots, "casual_room_list.png");
        // A guide without words draws as a bare box: under a window that
        // holds the rows it is hidden, or it shows words of its own.
        const auto bareGuideBox = [&] {
            return !guide->hidden && guide->shown && guide->messageId == 0 && guide->text.empty();
        };
        // The line is too long for A's room.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.state == kNetRoomListRefused && NetCommonDlg_IsShown(); },
                                   600))
            << "list " << list.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), rank ? 184 : 84);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_FALSE(bareGuideBox()) << "message " << guide->messageId;
        if (!rank) ShootKept(game, shots, "casual_line_refused.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return list.state == kNetRoomListShown && list.view.state == kNetListInput;
        }, 600)) << "list " << list.state;
        // A good line (the table's default): the list measures it again
        // after its pause, and the record decides.
        StorePing_Configure(PingEstimates());
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.roomList.LineGrade(0) == kNetGradeBest; }, 900));
        // The menu button opens the list's menu over the rows, the guide
        // naming the menu's keys; its first choice searches again: its
        // message over the rows held, then the rows of the new search, A's
        // room measured anew.
        game.Press("key U");
        const NetListSubMenu& menu = list.view.subMenu;
        ASSERT_TRUE(game.StepUntil([&] { return menu.state == kNetSubMenuChoosing; }, 60)) << "menu " << menu.state;
        game.Step();
        ASSERT_EQ(menu.count, 3);
        EXPECT_EQ(menu.choices[0], kNetRoomMenuSearchAgain);
        EXPECT_EQ(menu.choices[1], kNetRoomMenuHost);
        EXPECT_EQ(menu.choices[2], kNetRoomMenuBack);
        EXPECT_NE(guide->messageId, kNetListHelpMessage);
        EXPECT_EQ(NetCaption_GetMessageText(guide->messageId).find("%SQUARE%"), std::string::npos)
            << "the guide names the menu's keys";
        EXPECT_EQ(list.state, kNetRoomListShown) << "the rows wait under the menu";
        if (!rank) ShootKept(game, shots, "casual_list_menu.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.state == kNetRoomListRefreshing && NetCommonDlg_IsShown(); },
                                   300))
            << "list " << list.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowRefreshing);
        // The held rows take no key: no guide box stands under the window.
        game.Step();
        EXPECT_TRUE(guide->hidden) << "message " << guide->messageId;
        if (!rank) ShootKept(game, shots, "casual_refreshing.png");
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return list.state == kNetRoomListShown && list.view.state == kNetListInput;
        }, 3000)) << "list " << list.state;
        game.Step();
        EXPECT_FALSE(guide->hidden);
        EXPECT_EQ(guide->messageId, kNetListHelpMessage) << "the guide's words again with the rows";
        ASSERT_EQ(list.table.count, 1);
        EXPECT_EQ(list.table.entries[0].info.idsB[0], uint32_t(hostId)) << "A's room again";
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.roomList.LineGrade(0) == kNetGradeBest; }, 900));
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.state == kNetRoomListRefused && NetCommonDlg_IsShown(); },
                                   600))
            << "list " << list.state;
        // A rank room refuses with its own row.
        EXPECT_EQ(NetCommonDlg_CurrentRow(), rank ? 185 : 86);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_FALSE(bareGuideBox()) << "message " << guide->messageId;
        ShootKept(game, shots, "casual_refused.png");
        // Answered, the list again; with a good record the room is joined.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return list.state == kNetRoomListShown && list.view.state == kNetListInput;
        }, 600)) << "list " << list.state;
        g_NetOnlineLocal.disconnects = 0;
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, RoomWaits, 3000)) << "room " << Room().state << " list " << list.state;
        EXPECT_EQ(NetLobbySteps_Get().state, kLobbyFinished) << "B is in A's room";
        OnlineSteps_Mark(run / "b-joins");
        PairingOpenWatch watch;
        const std::string problem = PairAndAccept(game, watch, shots / "b", run, "b-matching", "a-matching",
                                                  hostQuits ? MatchEnd::HostLost : MatchEnd::Result, guestAnswers);
        ASSERT_EQ(problem, "") << "top " << g_NetMenuTop.state << " room " << Room().state << " connection "
                               << Room().connection.state << " dialog " << g_NetMatchingDialog.state << " scene "
                               << g_SceneState.scene;
        OnlineSteps_Mark(run / "b-back");
        if (!hostQuits)
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-back"); }, 60000)) << "A never came back";
        if (nextMatch)
            ASSERT_EQ(DeclineFromTrainingAndTrainAgain(game, shots / "b", run), "")
                << "top " << g_NetMenuTop.state << " room " << Room().state << " scene " << g_SceneState.scene;
        if (rank && !hostQuits) {
            std::pair<int32_t, int32_t> host;
            std::ifstream(run / "a-points") >> host.first >> host.second;
            EXPECT_EQ(CheckThePointsOnTheRanking(game, {{kLobbyUserIdBase | 1, host},
                                                        {kLobbyUserIdBase | 2, {pointsBefore, BestPoints()}}}),
                      "");
        }
        // Left to the main menu: back, and yes to the leave question.
        game.Press("key K");
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConfirmLeave; }, 120));
        game.Press("key J");
        // The match paid B points: the main menu tells them first.
        ASSERT_TRUE(OnlineSteps_ReachMainMenu(game, 1200)) << "top " << g_NetMenuTop.state << " scene "
                                                           << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    unsetenv("TALVORIN_PING_ESTIMATES");
    for (const char* mark : {"b-joins", "b-matching", "b-back", "b-trains"}) OnlineSteps_Mark(run / mark);
    int hostStatus = 0;
    ASSERT_EQ(waitpid(host, &hostStatus, 0), host);
    ASSERT_TRUE(WIFEXITED(hostStatus));
    EXPECT_EQ(WEXITSTATUS(hostStatus), 0) << "player A's run (its reason is in the log above)";

    // B's list measured the line to A's owner three times: poor, good, and
    // good again after its refresh.
    const std::vector<std::string> lines = LogLines(run / "b", "room list: the line to room 0's owner");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "room list: the line to room 0's owner is 172000 us one way, grade 1");
    EXPECT_EQ(lines[1], "room list: the line to room 0's owner is 2000 us one way, grade 5");
    EXPECT_EQ(lines[2], "room list: the line to room 0's owner is 2000 us one way, grade 5");
    EXPECT_EQ(LogLines(run / "b", "room list: its menu opens over the rooms").size(), 1u);
    EXPECT_EQ(LogLines(run / "b", "room list: searching again").size(), 1u);
    // The first pairing opened with its two cues on each, against the other.
    const std::vector<std::string> hostOpens = LogLines(run / "a", "casual room: connected; the matching dialog");
    const std::vector<std::string> guestOpens = LogLines(run / "b", "casual room: connected; the matching dialog");
    ASSERT_FALSE(hostOpens.empty() || guestOpens.empty());
    EXPECT_EQ(hostOpens[0], "casual room: connected; the matching dialog opens as side 0 against " +
                                std::to_string(kLobbyUserIdBase | 2) + " with cues 153 and 275");
    EXPECT_EQ(guestOpens[0], "casual room: connected; the matching dialog opens as side 1 against " +
                                 std::to_string(kLobbyUserIdBase | 1) + " with cues 153 and 275");
    // A hosted B's room through the panel's item; the training guest's
    // room from its list's notice, and once more when its visit went on
    // after the training guest's decline; the list made way for that
    // pairing.
    const std::string visit = rank ? "rank room" : "casual room";
    EXPECT_EQ(LogLines(run / "a", visit + ": the panel's start, item 0").size(), 1u);
    EXPECT_EQ(LogLines(run / "b", visit + ": the panel's start, item 1").size(), 1u);
    EXPECT_EQ(LogLines(run / "a", "room list: a room of the player's own waits under the notice").size(),
              nextMatch ? 2u : 0u);
    EXPECT_EQ(LogLines(run / "a", "room list: skipped for the pairing").size(), nextMatch ? 1u : 0u);
    EXPECT_EQ(LogLines(run / "a", "casual room: the visit goes on after its message").size(), nextMatch ? 1u : 0u);

    // A's connection caption showed the message of a member alone in its
    // room while the room waited, once a pairing, and hid while the two
    // were paired.
    // A's room for B's training wait too, and A's room made again after
    // B's decline (not paired).
    const size_t waits = battles + (nextMatch ? 1 : 0);
    EXPECT_EQ(LogLines(run / "a", visit + ": the connection caption shows message 15").size(),
              waits + (nextMatch ? 1 : 0));
    EXPECT_EQ(LogLines(run / "a", visit + ": the connection caption is hidden").size(), waits);
    // The next pairing's wait shows its caption over the match.
    EXPECT_EQ(LogLines(run / "a", "room: the status caption shows message 15").size(), battles - 1);

    // Leaving the menus for the match's battle lets go of the large
    // resources only: the menus come back after it. The next match leaves
    // from the winner demo, not from the menus.
    const char* const battleRelease = "online menus: leaving with result 1 lets go of level 1";
    // B's training and its rematch leave the menus the same way.
    EXPECT_EQ(LogLines(run / "b", battleRelease).size(), nextMatch ? 3u : 1u);
    if (nextMatch)
        EXPECT_EQ(LogLines(run / "b", "online menus: the pairing from training did not go ahead; training again").size(),
                  1u);
    if (!hostQuits) {
        EXPECT_EQ(LogLines(run / "a", battleRelease).size(), 1u);
    }
    if (hostQuits) {
        EXPECT_EQ(LogLines(run / "b", "online: the other player was lost").size(), 1u);
        EXPECT_EQ(LogLines(run / "b", "online: back to the online menus").size(), 1u);
        return;
    }
    // Each battle the same on both: its fighters, stage and seed, the state
    // it ended in, and the checksum of every frame both confirmed (one side
    // may have confirmed one more before the battle stopped).
    const char* const handOver = "online: the match hands over to the battle";
    const char* const ended = "online: the battle ended after";
    // The end line closes on how often this machine rolled back, which is
    // its own: the end lines are compared without it.
    const auto sharedPart = [&](const char* what, std::vector<std::string> lines) {
        if (what == ended)
            for (std::string& line : lines) line = line.substr(0, line.rfind(", "));
        return lines;
    };
    for (const char* what : {handOver, ended}) {
        const std::vector<std::string> host = LogLines(run / "a", what);
        EXPECT_EQ(host.size(), battles) << what;
        EXPECT_EQ(sharedPart(what, host), sharedPart(what, LogLines(run / "b", what))) << what;
    }
    const std::vector<std::vector<std::string>> confirmed[2] = {
        LinesByBattle(run / "a", handOver, "online: confirmed frame"),
        LinesByBattle(run / "b", handOver, "online: confirmed frame")};
    ASSERT_EQ(confirmed[0].size(), battles);
    ASSERT_EQ(confirmed[1].size(), battles);
    for (size_t battle = 0; battle < battles; ++battle) {
        std::vector<std::string> a = confirmed[0][battle], b = confirmed[1][battle];
        const size_t both = std::min(a.size(), b.size());
        EXPECT_GE(both, 10u) << "battle " << battle + 1 << " of ten seconds at least";
        EXPECT_LE(std::max(a.size(), b.size()) - both, 1u) << "battle " << battle + 1;
        a.resize(both);
        b.resize(both);
        EXPECT_EQ(a, b) << "battle " << battle + 1;
    }
    // A rank match's battle shows the ranked result, at the same frame on
    // both; a casual one does not.
    const char* const rankedResult = "online: the ranked result shows";
    EXPECT_EQ(LogLines(run / "a", rankedResult).size(), rank ? 1u : 0u);
    EXPECT_EQ(LogLines(run / "a", rankedResult), LogLines(run / "b", rankedResult));
    for (const char* player : {"a", "b"}) {
        EXPECT_EQ(LogLines(run / player, "online: back to the online menus").size(), 1u) << player;
        EXPECT_EQ(LogLines(run / player, "next match: both players entered").size(), battles - 1) << player;
        // The reset for the next match takes its locks one at a time.
        EXPECT_EQ(LogLines(run / player, "lock order:"), std::vector<std::string>()) << player;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CasualMatchRoomList,
                         ::testing::Values(CasualRun{false, false, false, "sqlite", true},
                                           CasualRun{true, false, true, "postgres_rank"},
                                           CasualRun{false, true, true, "sqlite_rank_host_lost"}),
                         [](const ::testing::TestParamInfo<CasualRun>& info) {
                             if (info.param.hostQuits) return "SqliteRankHostLost";
                             return info.param.rank ? "PostgresRank" : "Sqlite";
                         });

}  // namespace
