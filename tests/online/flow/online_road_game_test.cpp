// Two people play online from the main menu to its end, in the running game,
// each in a game process of their own (its own user folder, keys only)
// against the lobby service: A and B go from the main menu to "Online" and
// sign in to the top menu (online_top_menu.png). Each picks its fighter for
// the online battles by keys in the online settings' character select (A's
// kept: road_online_select.png), another than it had; the room battle is
// handed over and fought with the two picked on every machine. A opens Player Match,
// create (pm_top_sub_list.png), types the room's name and comment
// (road_create_menu.png) and makes the room (road_room_owner.png); B
// searches, finds it (road_search_results.png) and joins. Both ready: the
// room battle runs under rollback, A fights it to a knock-out while B's
// keys walk, crouch and jump and never strike; both see the same fighters,
// stage, facts, end and every confirmed checksum. In the winner demo B
// uploads the battle's replay to the replay board (road_replay_prompt.png)
// and A cancels; both decline the next match (road_next_match.png) and come
// back into the room (road_room_after_battle.png), then leave it, B first,
// for the top menu. Then a rank match from the rank-match screen: A hosts
// from its panel (road_rank_panel.png), B's search lists A's room and
// joins, both accept the pairing (road_rank_matching.png), B fights it to
// a knock-out while A's keys are the restless ones, and both come back to
// the top menu; B's ranking shows both players' points as their records
// hold them (road_ranking.png) and its replay board lists the room battle's
// upload (road_replay_board.png). Both leave to the main menu, answering
// the notice of the points their battles paid; A opens Customize, whose
// card shows the local record (road_customize.png).
//
// A is then started again on a copy of what its first run kept in its user
// folder: signed in, its online record (matches, points) and its local
// record are the ones the first run left (road_restarted_top_menu.png).
//
// Once on SQLite with every datagram 60 ms late (and up to 10 ms more),
// with a third player, C, who joins the room after B and watches its battle
// with A's checksums over that line (road_room_watcher.png); each machine
// hears the other's keys late there, and both roll back in each battle.
// Once on PostgreSQL behind two service processes (A on the first, B on the
// second), on the loopback as it is, drawing no frame of A's and B's, where
// A's account also signs in from another folder, whose secret is not A's:
// the service refuses it, its failure row says so (road_sign_in_refused.png)
// and the main menu is back. Every process of the road reaches no
// empty hook entry but those tests/game/empty_hooks.txt lists with their
// reasons, the entries only an online road reaches among them.
//
// A (and the restarted A, A elsewhere and C) run in child processes forked
// before anything else starts; B in the test's process. They meet through
// marker files in the run's folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/records/net_session_state.h"
#include "chara/objects/object_pools.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/select_records.h"
#include "flow/vs_screen.h"
#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_wire.h"
#include "net/postmatch/score_uploads.h"
#include "net/net_online_data.h"
#include "net/operation/net_operation.h"
#include "net/rooms/room_setting.h"
#include "online/flow/next_match_offer.h"
#include "online/flow/top_machine.h"
#include "online/matching/matching_dialog.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/postmatch/post_match_hook.h"
#include "online/rooms/postmatch/replay_upload.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/room_list_process.h"
#include "online/rooms/root_menu_process.h"
#include "online/rooms/session_steps.h"
#include "online/screens/player_match/create_menu.h"
#include "online/ui/net_header_anim.h"
#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_scene.h"
#include "playercard/record/player_result.h"
#include "replay/save/system_save_flow.h"
#include "rollback/online_battle.h"
#include "services/game_session_requests.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "support/empty_hook_list.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"
#include "online_battle_person.h"
#include "run_lobby_services.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoomName = "Night Road";
constexpr const char* kRoomComment = "Two wins";
constexpr int32_t kRankRow = 1, kRankingRow = 4, kReplayBoardRow = 6;

// The storage behind the service, and the run's third player and line.
struct RoadForm {
    bool postgres = false;
    bool watcher = false;
    bool slowLine = false;
};

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }
NetRoomProcess& RankRoom() { return NetMenuTop_RoomEntry().room; }

// A run's pictures: none on PostgreSQL, whose road is the SQLite one's.
struct Shots {
    fs::path folder;
    void Keep(GameRun& game, const std::string& name) const {
        if (!folder.empty()) ShootKept(game, folder, name);
    }
};

bool Await(GameRun& game, const fs::path& file) {
    return StepUntilPaced(game, [&] { return fs::exists(file); }, 60000);
}

// In the create menu on `row`: decide opens its text entry, Backspace
// clears what it held, the keys type `text` and Return takes it. Whether
// the menu shows it then.
bool TypeCreateRow(GameRun& game, int32_t row, const std::string& text) {
    const auto shown = [row] {
        const auto& draw = CPlayerMatchCreateMenuDrawData_Get();
        return row == kPmCreateNameRow ? draw.text1 : draw.text2;
    };
    const size_t held = shown().size();
    for (int32_t i = 0; i < row; ++i) game.Press("key S");
    game.Press("key J");
    std::string clear;
    for (size_t i = 0; i < held; ++i)
        clear += std::to_string(1 + 4 * i) + " key Backspace\n" + std::to_string(3 + 4 * i) + " key -\n";
    game.Input(clear);
    for (size_t i = 0; i < held * 4 + 2; ++i) game.Step();
    TypeKeys(game, text);
    game.Press("key Return");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    for (int32_t i = 0; i < row; ++i) game.Press("key W");
    return shown() == text;
}

// From the top menu, the fighter for the online battles picked as a person
// does: the online settings row opens character select on the player's
// fighter, the cursor steps `steps` fighters right, decide takes it and
// then its colour, and the menus come back on that row. With `shots` the
// select is kept (road_online_select.png). The fighter picked (its online
// choice once back), or -1 when the road broke.
int32_t PickTheOnlineFighter(GameRun& game, int32_t steps, const Shots* shots) {
    constexpr int32_t kOnlineSettingsRow = 3;
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    for (int32_t i = 0; i < 12 && window.mainCursor.row < kOnlineSettingsRow; ++i) game.Press("key S");
    if (window.mainCursor.row != kOnlineSettingsRow) return -1;
    game.Press("key J");
    if (!StepUntilPaced(game, [] {
            return g_SceneState.scene == kSceneCharaSelect && CharaSelect_Scene().phase == kCharaSelPhaseChoosing;
        }, 1500))
        return -1;
    // The select takes keys once its cursor has come in.
    for (int32_t i = 0; i < 40; ++i) game.Step();
    for (int32_t i = 0; i < steps; ++i) game.Press("key D");
    for (int32_t i = 0; i < 20; ++i) game.Step();
    if (shots) shots->Keep(game, "road_online_select.png");
    game.Press("key J");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 2400) || window.mainCursor.row != kOnlineSettingsRow) return -1;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    const int32_t picked = g_BtlSelectSlots[0].chara;
    return g_NetOnlineLocal.selection.character == picked ? picked : -1;
}

// The fighters the players picked for a battle (-1: not checked).
struct Picks {
    int32_t side[2] = {-1, -1};
};

// The picks read back from the markers the players left.
Picks ReadPicks(const fs::path& run) {
    Picks picks;
    std::ifstream(run / "a-picked") >> picks.side[0];
    std::ifstream(run / "b-picked") >> picks.side[1];
    return picks;
}

// Empty when the running battle's fighters are the picked ones.
std::string FoughtBy(const Picks& picks) {
    for (int32_t side = 0; side < 2; ++side) {
        if (picks.side[side] < 0) continue;
        const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
        if (!fighter || fighter->charaNo != picks.side[side])
            return "side " + std::to_string(side) + " fights with " +
                   (fighter ? std::to_string(fighter->charaNo) : std::string("no one")) + ", not the picked " +
                   std::to_string(picks.side[side]);
    }
    return "";
}

// How the person at a machine's keyboard plays a battle: fights it to its
// knock-out, keeps restless keys that never strike while the other fights
// (from the seed given), or, watching it, presses nothing.
enum class Hands { Fights, Restless, Watches };

// `what` (the room battle or the rank match, of the online mode given) from
// its VS screen to its winner demo, the keyboard played as `hands` say, its
// fighters the `picks`. Empty when it went so.
std::string FightToTheWinnerDemo(GameRun& game, const std::string& what, int32_t mode, Hands hands, uint32_t seed,
                                 const Picks& picks = Picks()) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneVsScreen; }, 3000))
        return what + "'s VS screen did not show";
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1500)) return what + " did not begin";
    if (g_NetSession.modeKind != mode) return what + " is of online mode " + std::to_string(g_NetSession.modeKind);
    if (std::string problem = FoughtBy(picks); !problem.empty()) return what + ": " + problem;
    if (hands == Hands::Fights) OnlineBattlePerson_FightToTheEnd(game);
    if (hands == Hands::Restless) {
        game.Input(OnlineBattlePerson_RestlessKeys(seed));
        StepUntilPaced(game, [] { return g_SceneState.scene != kSceneBattle; }, 20000);
        game.Input("1 key -\n");
    }
    return StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 20000) ? ""
                                                                                          : what + " did not end";
}

// Back in the room after its battle: the room's session waits again and
// the room screen has settled, so that its keys reach it.
bool SettledInTheRoom(GameRun& game) {
    const bool waits = StepUntilPaced(
        game, [] { return NetLobby_Default() && NetLobby_Default()->Phase() == kLobbyInRoom; }, 1200);
    for (int32_t i = 0; i < 120; ++i) game.Step();
    return waits && OnlineSteps_PmRoomScreenShown();
}

// In the winner demo: the replay prompt answered (upload with decide, or
// cancel), then the next match declined (up held with START opens the
// matching dialog; down, decide declines); back into the same room through
// the title. With `shots` the prompt and the dialog are kept. Empty when it
// went so.
std::string UploadOrNotAndDecline(GameRun& game, uint64_t lobby, bool upload, const Shots* shots) {
    const NetReplayUpload& replay = NetPostMatchHook_ReplayUpload();
    if (!StepUntilPaced(game, [&] { return replay.prompt.state == kTimedChoiceChoosing; }, 600))
        return "the replay prompt did not open";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    if (shots) shots->Keep(game, "road_replay_prompt.png");
    game.Press(upload ? "key J" : "key K");
    if (!StepUntilPaced(game, [&] { return replay.state == kReplayUploadFinished; }, 1800))
        return "the replay prompt did not end";
    if (replay.sent != (upload ? 2 : 0)) return "the upload reached the wrong boards";
    const NetPostMatchEntry& flow = NetPostMatchHook_Flow();
    if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchAsking; }, 300))
        return "the winner demo did not ask about the next match";
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Input("1 key W\n3 key W Return\n5 key -\n");
    const auto choosing = [&] {
        return flow.state == kPostMatchVersus && g_NetMatchingDialog.state == kNetMatchingChoosing;
    };
    if (!StepUntilPaced(game, choosing, 600)) return "the matching dialog did not offer its choice";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    if (shots) shots->Keep(game, "road_next_match.png");
    game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 3000)) return "the room screen did not come back";
    if (GameSession_CurrentLobby() != lobby) return "back in another room";
    return "";
}

// From the top menu on `row`, decide. Whether the cursor got there.
bool DecideTopRow(GameRun& game, int32_t row) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    for (int32_t i = 0; i < 12 && window.mainCursor.row < row; ++i) game.Press("key S");
    for (int32_t i = 0; i < 12 && window.mainCursor.row > row; ++i) game.Press("key W");
    if (window.mainCursor.row != row) return false;
    game.Press("key J");
    return true;
}

bool RankPanelTakesInput() {
    return g_NetMenuTop.state == kNetTopCasualRoom && RankRoom().state == kNetRoomProcPanel &&
           RankRoom().panel.host.panel.state == 4;
}

bool RankRoomWaits() { return g_NetMenuTop.state == kNetTopCasualRoom && RankRoom().state == kNetRoomProcConnecting; }

// From the top menu into the rank-match screen's panel, its band opened.
bool OpenRankPanel(GameRun& game) {
    if (!DecideTopRow(game, kRankRow)) return false;
    if (!StepUntilPaced(game, RankPanelTakesInput, 900)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    return game.StepUntil([] { return NetHeaderAnim::Instance().IsSettled(); }, 120);
}

int32_t BestPoints() { return g_NetOnlineLocal.stats.chara[kNetSlotAll].points; }

// The rank match once both wait in A's room: the matching dialog accepted,
// the menus' leave step, the VS screen, the battle to its result (B fights
// it, A's keys are the restless ones), the next match given up by A (down
// in the matching dialog) and its giving up told to B, and the top menu
// again. Empty when it went so.
std::string PlayTheRankMatch(GameRun& game, bool host, const Shots& shots) {
    if (!StepUntilPaced(game, [] {
            return RankRoomWaits() && g_NetMatchingDialog.state == kNetMatchingChoosing &&
                   g_NetMatchingDialog.confirm.state == 2;
        }, 6000))
        return "the matching dialog did not show";
    const NetMatchingDialog& dialog = g_NetMatchingDialog;
    const auto shown = [&] {
        return dialog.vsPanel.CardShown(0) && dialog.vsPanel.CardShown(1) && dialog.line.roundTrip >= 0;
    };
    if (!StepUntilPaced(game, shown, 600))
        return "the matching dialog's cards or line did not show";
    if (!host) shots.Keep(game, "road_rank_matching.png");
    game.Press("key J");
    if (std::string problem =
            FightToTheWinnerDemo(game, "the rank match", kNetModeRanked, host ? Hands::Restless : Hands::Fights, 1);
        !problem.empty())
        return problem;
    const NetPostMatchEntry& flow = NetNextMatch_Flow();
    if (host) {
        if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchAsking; }, 300))
            return "the winner demo did not ask about the next match";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Input("1 key W\n3 key W Return\n5 key -\n");
        if (!StepUntilPaced(game, [&] {
                return flow.state == kPostMatchVersus && g_NetMatchingDialog.state == kNetMatchingChoosing;
            }, 600))
            return "the next match's matching dialog did not offer its choice";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key S");
        game.Press("key J");
    } else if (!StepUntilPaced(game, [&] { return flow.state == kPostMatchPartnerGone; }, 3000)) {
        return "the other player's giving up was not told";
    }
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 3000)) return "the top menu did not open after the rank match";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return "";
}

// The board the top menu's `row` opens, listed.
std::string OpenBoard(GameRun& game, int32_t row, int32_t state) {
    if (!DecideTopRow(game, row)) return "the top menu's cursor did not reach the board's row";
    const NetRankingBoard& board = g_NetRankingBoard;
    const auto listed = [&] {
        return g_NetMenuTop.state == state && board.state == kNetBoardList && board.display.rowFill == kNetFillReady &&
               std::none_of(board.slotState.begin(), board.slotState.end(), [](int32_t s) { return s == 1; });
    };
    if (!StepUntilPaced(game, listed, 1800)) return "the board did not list";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return "";
}

std::string BackToTheTopMenu(GameRun& game) {
    game.Press("key K");
    return StepUntilPaced(game, OnlineSteps_InTopMenu, 1200) ? "" : "the top menu did not come back from the board";
}

// B's look at the boards after the rank match: the ranking's best points
// row of each player shows the points its record holds; the replay board
// lists B's upload of the room battle, with its file. Empty when so.
std::string SeeTheBoards(GameRun& game, const Shots& shots, const std::map<uint64_t, int32_t>& points) {
    if (std::string problem = OpenBoard(game, kRankingRow, kNetTopRankingBoard); !problem.empty())
        return "ranking: " + problem;
    const NetRankingBoard& board = g_NetRankingBoard;
    if (board.CurrentBoard() != kNetBoardUpload1) return "the ranking did not open on the best points";
    for (const auto& [account, value] : points) {
        const NetRankingRow* shown = nullptr;
        for (int32_t r = 0; r < board.tables.count; ++r)
            if (const NetRankingRow& row = board.tables.rows[size_t(r)]; row.ranking.player.idRef.accountId == account)
                shown = &row;
        if (!shown) return "the ranking has no row of player " + std::to_string(account & 0xff);
        if (shown->ranking.value != value)
            return "player " + std::to_string(account & 0xff) + "'s row shows " + std::to_string(shown->ranking.value) +
                   " points, the record " + std::to_string(value);
    }
    // The own place comes after the rows; the loading word stands until then.
    if (!StepUntilPaced(game, [&] { return board.display.ownState != kNetOwnLoading; }, 900))
        return "the ranking's own place did not come";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    shots.Keep(game, "road_ranking.png");
    if (std::string problem = BackToTheTopMenu(game); !problem.empty()) return problem;
    if (std::string problem = OpenBoard(game, kReplayBoardRow, kNetTopReplayBoard); !problem.empty())
        return "replay board: " + problem;
    bool listed = false;
    for (const NetRankingQuery& window : board.windows)
        for (const LeaderboardRankingEntry& entry : window.entries)
            listed |= entry.account.account_id == (kLobbyUserIdBase | 2) && !entry.attachedFileId.empty();
    if (!listed) return "the replay board does not list B's upload";
    shots.Keep(game, "road_replay_board.png");
    return BackToTheTopMenu(game);
}

// What a player's records hold, written for the restarted run to compare:
// its online matches and best points, its local record's totals.
std::string RecordsLine() {
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    constexpr int32_t kTotals = kPlayerResultCharas - 1;
    std::ostringstream line;
    line << "matches " << g_NetOnlineLocal.matches << " points " << BestPoints() << " local played "
         << PlayerResult_Played(local, kTotals, kPlayerResultPlayable) << " won "
         << PlayerResult_Won(local, kTotals, kPlayerResultPlayable) << " ip " << PlayerResult_GetIp();
    return line.str();
}

// From the main menu: Customize, its top menu with the player's card.
bool OpenCustomize(GameRun& game) {
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionCustomize) break;
        game.Press("key S");
    }
    game.Press("key J");
    return game.StepUntil(
        [] {
            const CustomizeSceneView scene = CustomizeScene_View();
            return scene.state == kCustomizeActive && scene.currentKind == kCustomizeTop;
        },
        3000);
}

struct Player {
    fs::path run;
    RoadForm form;
    Shots shots;
    int failure = 0;
    const char* name;

    void Fail(int code, const std::string& what) {
        std::fprintf(stderr, "player %s: %s (top %d, visit %d, scene %d)\n", name, what.c_str(), g_NetMenuTop.state,
                     Visit().State(), g_SceneState.scene);
        failure = code;
    }
};

// A: makes the room, plays its battle, leaves; hosts the rank match; leaves
// to the main menu and looks at its card in Customize.
int RunOwner(Player& a, uint16_t port) {
    const fs::path user = OnlineSteps_Player(a.run, "a", port, 1, "Road Owner");
    OnlineSteps_UseTheLine(a.form.slowLine, 1);
    const fs::path& run = a.run;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 0)) return a.Fail(10, "the top menu did not open");
        a.shots.Keep(game, "online_top_menu.png");
        // A's fighter for the room battle: the next one right of its own.
        const int32_t picked = PickTheOnlineFighter(game, 1, &a.shots);
        if (picked < 0 || picked == 0) return a.Fail(31, "A picked no new fighter in the online select");
        OnlineSteps_Mark(run / "a-picked", std::to_string(picked));
        const fs::path* listShots = a.shots.folder.empty() ? nullptr : &a.shots.folder;
        if (!OnlineSteps_OpenPlayerMatchMenu(game, true, listShots)) return a.Fail(11, "the create menu did not open");
        if (!TypeCreateRow(game, kPmCreateNameRow, kRoomName)) return a.Fail(12, "the room's name did not take");
        if (!TypeCreateRow(game, kPmCreateCommentRow, kRoomComment)) return a.Fail(13, "the comment did not take");
        a.shots.Keep(game, "road_create_menu.png");
        game.Press("key J");
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500))
            return a.Fail(14, "the room screen did not show");
        if (std::string(g_NetRoomSetting.name) != kRoomName) return a.Fail(15, "the room has another name");
        const uint64_t lobby = GameSession_CurrentLobby();
        OnlineSteps_Mark(run / "a-in-room", std::to_string(lobby));
        if (!StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 60000))
            return a.Fail(16, "B's ready mark never showed");
        for (int32_t i = 0; i < 30; ++i) game.Step();
        a.shots.Keep(game, "road_room_owner.png");
        g_OnlineMatchSetting.rounds = 1;
        game.Press("key J");
        if (std::string problem =
                FightToTheWinnerDemo(game, "the room battle", kNetModeRoom, Hands::Fights, 0, ReadPicks(run));
            !problem.empty())
            return a.Fail(17, problem);
        if (std::string problem = UploadOrNotAndDecline(game, lobby, false, nullptr); !problem.empty())
            return a.Fail(18, problem);
        for (int32_t i = 0; i < 60; ++i) game.Step();
        a.shots.Keep(game, "road_room_after_battle.png");
        OnlineSteps_Mark(run / "a-back");
        // The guests leave first; then the owner.
        if (!Await(game, run / "b-left")) return a.Fail(19, "B never left the room");
        if (a.form.watcher && !Await(game, run / "c-left")) return a.Fail(20, "C never left the room");
        if (!SettledInTheRoom(game)) return a.Fail(29, "A's room did not settle");
        if (std::string problem = OnlineSteps_PmLeaveTheRoomForTheTopMenu(game, true); !problem.empty())
            return a.Fail(21, problem);

        // The rank match: A hosts from its panel (the list's host button).
        for (int32_t i = 0; i < 20; ++i) game.Step();
        if (!OpenRankPanel(game)) return a.Fail(22, "the rank panel did not open");
        a.shots.Keep(game, "road_rank_panel.png");
        g_NetRoomInfo.lobbyWord1 = NetSession_LocalDataVersion();
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return RankRoom().list.state == kNetRoomListEmpty; }, 1500))
            return a.Fail(23, "the rank room list did not come up empty");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key Return");
        if (!StepUntilPaced(game, RankRoomWaits, 3000)) return a.Fail(24, "the rank room was not made");
        OnlineSteps_Mark(run / "a-hosts");
        if (std::string problem = PlayTheRankMatch(game, true, a.shots); !problem.empty()) return a.Fail(25, problem);
        std::ofstream(run / "a-points") << BestPoints() << "\n";
        OnlineSteps_Mark(run / "a-ranked");
        if (!Await(game, run / "b-boards")) return a.Fail(26, "B never looked at the boards");
        if (!OnlineSteps_TopMenuToMainMenu(game)) return a.Fail(27, "the main menu did not come back");
        if (!OpenCustomize(game)) return a.Fail(28, "the customize top menu did not show");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        a.shots.Keep(game, "road_customize.png");
        // The room battle and the rank match count into A's own record,
        // whose totals Customize's card reads.
        if (PlayerResult_Played(PlayerResult_GetLocalRecord(), kPlayerResultCharas - 1, kPlayerResultPlayable) != 2)
            return a.Fail(30, "A's own record holds \"" + RecordsLine() + "\", not the two matches it played");
        OnlineSteps_Mark(run / "a-records", RecordsLine());
    });
    return a.failure ? a.failure : status;
}

// B: finds and joins A's room, plays its battle and uploads the replay,
// leaves; joins A's rank room and plays it; looks at the boards.
int RunGuest(Player& b, uint16_t port) {
    const fs::path user = OnlineSteps_Player(b.run, "b", port, 2, "Road Guest");
    OnlineSteps_UseTheLine(b.form.slowLine, 2);
    const fs::path& run = b.run;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 1)) return b.Fail(40, "the top menu did not open");
        const int32_t pointsBefore = BestPoints();
        // B's fighter for the room battle: the next one right of its own.
        const int32_t picked = PickTheOnlineFighter(game, 1, nullptr);
        if (picked < 0 || picked == 1) return b.Fail(63, "B picked no new fighter in the online select");
        OnlineSteps_Mark(run / "b-picked", std::to_string(picked));
        if (!OnlineSteps_OpenPlayerMatchMenu(game, false)) return b.Fail(41, "the search menu did not open");
        if (!Await(game, run / "a-in-room")) return b.Fail(42, "A never reached its room");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        if (!StepUntilPaced(game, PlayerMatchResultsShown, 1500)) return b.Fail(43, "no room was found");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        b.shots.Keep(game, "road_search_results.png");
        game.Press("key J");
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500))
            return b.Fail(44, "B did not get into the room");
        const uint64_t lobby = GameSession_CurrentLobby();
        OnlineSteps_Mark(run / "b-in-room");
        if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 2; }, 3000))
            return b.Fail(61, "B's room does not show both members");
        if (b.form.watcher && !Await(game, run / "c-in-room")) return b.Fail(45, "C never came into the room");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        g_OnlineMatchSetting.rounds = 1;
        // A decide the room screen takes before it takes keys is pressed
        // again, as a person would.
        const auto ready = [] { return Visit().InRoom().ReadyMarks()[1] == 1; };
        for (int32_t press = 0; press < 3 && !ready(); ++press) {
            game.Press("key J");
            StepUntilPaced(game, ready, 300);
        }
        if (!ready()) return b.Fail(62, "B's ready mark did not show");
        if (std::string problem =
                FightToTheWinnerDemo(game, "the room battle", kNetModeRoom, Hands::Restless, 2, ReadPicks(run));
            !problem.empty())
            return b.Fail(46, problem);
        if (std::string problem = UploadOrNotAndDecline(game, lobby, true, &b.shots); !problem.empty())
            return b.Fail(47, problem);
        if (!Await(game, run / "a-back")) return b.Fail(48, "A never came back into the room");
        if (!SettledInTheRoom(game)) return b.Fail(60, "B's room did not settle after the battle");
        if (std::string problem = OnlineSteps_PmLeaveTheRoomForTheTopMenu(game, false); !problem.empty())
            return b.Fail(49, problem);
        OnlineSteps_Mark(run / "b-left");

        // The rank match: B's search lists A's room, and B joins it.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        if (!OpenRankPanel(game)) return b.Fail(50, "the rank panel did not open");
        if (!Await(game, run / "a-hosts")) return b.Fail(51, "A never hosted");
        game.Press("key J");
        NetRoomListProcess& list = RankRoom().list;
        if (!StepUntilPaced(game, [&] { return list.state == kNetRoomListShown && list.view.state == kNetListInput; },
                            3000))
            return b.Fail(52, "the rank room list did not show A's room");
        if (list.table.count != 1) return b.Fail(53, "the rank room list holds another count of rooms");
        for (int32_t i = 0; i < 40; ++i) game.Step();
        game.Press("key J");
        if (!StepUntilPaced(game, RankRoomWaits, 3000)) return b.Fail(54, "B did not get into A's rank room");
        if (std::string problem = PlayTheRankMatch(game, false, b.shots); !problem.empty()) return b.Fail(55, problem);
        if (!Await(game, run / "a-ranked")) return b.Fail(56, "A never came back from the rank match");
        int32_t ownersPoints = -1;
        std::ifstream(run / "a-points") >> ownersPoints;
        if (pointsBefore == BestPoints() && ownersPoints == pointsBefore)
            return b.Fail(57, "the rank match moved no points");
        const std::map<uint64_t, int32_t> points = {{kLobbyUserIdBase | 1, ownersPoints},
                                                    {kLobbyUserIdBase | 2, BestPoints()}};
        if (std::string problem = SeeTheBoards(game, b.shots, points); !problem.empty())
            return b.Fail(58, problem);
        OnlineSteps_Mark(run / "b-boards");
        if (!OnlineSteps_TopMenuToMainMenu(game)) return b.Fail(59, "the main menu did not come back");
    });
    return b.failure ? b.failure : status;
}

// C: joins the room after B, watches its battle and comes back into the
// room; leaves once A is back.
int RunWatcher(Player& c, uint16_t port) {
    const fs::path user = OnlineSteps_Player(c.run, "c", port, 3, "Road Watcher");
    OnlineSteps_UseTheLine(c.form.slowLine, 3);
    const fs::path& run = c.run;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 2)) return c.Fail(60, "the top menu did not open");
        if (!OnlineSteps_OpenPlayerMatchMenu(game, false)) return c.Fail(61, "the search menu did not open");
        if (!Await(game, run / "b-in-room")) return c.Fail(62, "B never reached the room");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        if (!OnlineSteps_PmSearchAndJoin(game)) return c.Fail(63, "C did not get into the room");
        if (!StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 3; }, 3000))
            return c.Fail(64, "C sees not all three");
        const uint64_t lobby = GameSession_CurrentLobby();
        g_OnlineMatchSetting.rounds = 1;
        for (int32_t i = 0; i < 30; ++i) game.Step();
        c.shots.Keep(game, "road_room_watcher.png");
        OnlineSteps_Mark(run / "c-in-room");
        if (std::string problem =
                FightToTheWinnerDemo(game, "the room battle", kNetModeRoom, Hands::Watches, 0, ReadPicks(run));
            !problem.empty())
            return c.Fail(65, problem);
        if (std::string back = OnlineSteps_PmBackInTheRoomAfterItsBattle(game, lobby); !back.empty())
            return c.Fail(66, back);
        if (!Await(game, run / "b-left")) return c.Fail(67, "B never left the room");
        if (!SettledInTheRoom(game)) return c.Fail(70, "C's room did not settle");
        if (std::string problem = OnlineSteps_PmLeaveTheRoomForTheTopMenu(game, false); !problem.empty())
            return c.Fail(68, problem);
        OnlineSteps_Mark(run / "c-left");
        if (!OnlineSteps_TopMenuToMainMenu(game)) return c.Fail(69, "the main menu did not come back");
    });
    return c.failure ? c.failure : status;
}

// A again, once its first run is over, on a fresh folder that holds what
// the first kept: signed in, the records are the first run's.
int RunRestartedOwner(Player& a, uint16_t port) {
    while (!fs::exists(a.run / "a-done")) usleep(20000);
    const fs::path again = OnlineSteps_Player(a.run, "a-again", port, 1, "Road Owner");
    // The whole folder but the first run's log, lock and pictures.
    for (const fs::directory_entry& kept : fs::directory_iterator(a.run / "a")) {
        const std::string name = kept.path().filename().string();
        if (name != "talvorin.log" && name != "Talvorin.lock" && name != "ScreenShot")
            fs::copy(kept.path(), again / name, fs::copy_options::recursive);
    }
    unsetenv("TALVORIN_PEER_FAULTS");
    std::string before;
    std::getline(std::ifstream(a.run / "a-records"), before);
    const int status = GameRun::Play({{}, again, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game)) return a.Fail(80, "the restarted top menu did not open");
        a.shots.Keep(game, "road_restarted_top_menu.png");
        if (RecordsLine() != before)
            return a.Fail(81, "the restart holds \"" + RecordsLine() + "\", not \"" + before + "\"");
        if (!OnlineSteps_TopMenuToMainMenu(game)) return a.Fail(82, "the main menu did not come back");
    });
    return a.failure ? a.failure : status;
}

// A's account signed in from another folder, once A has signed in: its
// secret is that folder's own, so the service refuses it; the player is
// told by the sign-in's failure row (road_sign_in_refused.png) and is back
// in the main menu.
int RunRefusedSignIn(Player& elsewhere, uint16_t port) {
    while (!fs::exists(elsewhere.run / "a-in-room")) usleep(20000);
    const fs::path user = OnlineSteps_Player(elsewhere.run, "a-elsewhere", port, 1, "Road Owner");
    unsetenv("TALVORIN_PEER_FAULTS");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!game.WalkToMainMenu("key J")) return elsewhere.Fail(90, "the main menu did not show");
        OnlineSteps_DecideOnline(game);
        const auto failed = [] {
            const int32_t row = NetCommonDlg_CurrentRow();
            return NetCommonDlg_IsShown() && row != kNetRowSigningIn && row != 0;
        };
        if (!StepUntilPaced(game, failed, kNetLogInLimitFrames + 300))
            return elsewhere.Fail(91, "the refused sign-in showed no failure row");
        // Told as a refusal, not as a cancelled sign-in or a service that
        // does not answer.
        if (NetOperation_Get().signIn.result != kNetSignInRefusedError ||
            NetCommonDlg_CurrentRow() != NetOperation_SignInRow(kNetSignInRefusedError))
            return elsewhere.Fail(92, "the refusal shows row " + std::to_string(NetCommonDlg_CurrentRow()) +
                                          " for the sign-in's result " +
                                          std::to_string(NetOperation_Get().signIn.result));
        for (int32_t i = 0; i < 20; ++i) game.Step();
        elsewhere.shots.Keep(game, "road_sign_in_refused.png");
        game.Press("key J");
        if (!StepUntilPaced(game, OnlineSteps_InMainMenu, 1200))
            return elsewhere.Fail(93, "the main menu did not come back after the refusal");
    });
    return elsewhere.failure ? elsewhere.failure : status;
}

// The empty entries a player's log names that the empty-hook list does not.
std::vector<std::string> UnlistedEmptyHooks(const fs::path& user, const EmptyHookList& listed) {
    std::set<std::string> reached;
    EmptyHooks_AddLogged(user / "talvorin.log", reached);
    std::vector<std::string> unlisted;
    for (const std::string& entry : reached)
        if (!listed.count(entry)) unlisted.push_back(entry);
    return unlisted;
}

int Reap(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class OnlineRoadGame : public testing::TestWithParam<RoadForm> {};

TEST_P(OnlineRoadGame, TwoPlayersWalkTheOnlineRoadFromTheMainMenuAndARestartKeepsTheirRecords) {
    const RoadForm form = GetParam();
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / (form.postgres ? "postgres" : "sqlite");
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* folder : {"a", "b", "c", "a-again", "a-elsewhere"}) fs::remove_all(run / folder);
    for (const char* mark : {"a-in-room", "b-in-room", "c-in-room", "a-back", "b-left", "c-left", "a-hosts", "a-points",
                             "a-ranked", "b-boards", "a-records", "a-done", "a-picked", "b-picked"})
        fs::remove(run / mark);
    const Shots kept{form.postgres ? fs::path() : shots};
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    // The watcher's room and the refused sign-in are kept in either run:
    // each shows in one run only.
    Player a{run, form, kept, 0, "A"}, b{run, form, kept, 0, "B"}, c{run, form, Shots{shots}, 0, "C"},
        again{run, form, kept, 0, "A (restarted)"};
    // Every child is forked before the services start; A (and A again) sign
    // in to the first service, B and C to the last.
    Player elsewhere{run, form, Shots{shots}, 0, "A (elsewhere)"};
    pid_t watcher = -1, restarted = -1, refused = -1;
    const auto startServices = [&]() -> uint16_t {
        services = RunLobbyServices_Start(form.postgres, run, &cluster, &error, &missing);
        return services.empty() ? 0 : uint16_t(services.back()->Port());
    };
    const auto firstPort = [&]() -> uint16_t { return services.empty() ? 0 : uint16_t(services.front()->Port()); };
    const pid_t owner = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunOwner(a, port) : 2; }, [&] {
        restarted = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunRestartedOwner(again, port) : 2; },
                                             [&] {
                                                 if (form.watcher)
                                                     watcher = ForkPlayerBesideServices(
                                                         [&](uint16_t port) { return port ? RunWatcher(c, port) : 2; },
                                                         startServices);
                                                 else
                                                     refused = ForkPlayerBesideServices(
                                                         [&](uint16_t port) {
                                                             return port ? RunRefusedSignIn(elsewhere, port) : 2;
                                                         },
                                                         [&] { return (startServices(), firstPort()); });
                                                 return firstPort();
                                             });
        return firstPort();
    });
    ASSERT_GE(owner, 0);
    if (services.empty()) {
        for (const pid_t child : {owner, restarted, watcher, refused}) Reap(child);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }

    EXPECT_EQ(RunGuest(b, uint16_t(services.back()->Port())), 0) << "player B's run (its reason is in the log above)";
    // Nothing of the road waits for ever: every marker the others wait for
    // is left once B is done, whatever became of B.
    for (const char* mark : {"b-in-room", "b-left", "b-boards"}) OnlineSteps_Mark(run / mark);
    EXPECT_EQ(Reap(owner), 0) << "player A's run (its reason is in the log above)";
    // Each run forks one of the two.
    EXPECT_EQ(watcher < 0 ? 0 : Reap(watcher), 0) << "player C's run (its reason is in the log above)";
    EXPECT_EQ(refused < 0 ? 0 : Reap(refused), 0) << "the refused sign-in's run (its reason is in the log above)";
    OnlineSteps_Mark(run / "a-done");
    EXPECT_EQ(Reap(restarted), 0) << "the restarted A's run (its reason is in the log above)";

    // The same room battle on both players (and on the watcher): its
    // hand-over (fighters, stage, seed), its facts, how it ended, and every
    // frame both confirmed.
    const std::string ended = "online: the battle ended after";
    for (const char* what : {"online: the match hands over to the battle", "online: the fight begins",
                             "online: a fighter is down", "online: the ranked result shows"}) {
        const std::vector<std::string> owners = OnlineSteps_LogLines(run / "a", what);
        EXPECT_EQ(owners, OnlineSteps_LogLines(run / "b", what)) << what;
    }
    // The end line closes on how often the machine rolled back, its own.
    std::vector<std::string> ends[2] = {OnlineSteps_LogLines(run / "a", ended), OnlineSteps_LogLines(run / "b", ended)};
    for (std::vector<std::string>& side : ends)
        for (std::string& line : side) line = line.substr(0, line.rfind(", "));
    EXPECT_EQ(ends[0].size(), 2u) << "the room battle and the rank match";
    EXPECT_EQ(ends[0], ends[1]);
    // Over the slow line each machine hears the other's keys late and often
    // guessed them wrong: both roll back in each battle (far more often on
    // an idle machine) and still agree on all of the above and below.
    if (form.slowLine)
        for (const char* player : {"a", "b"})
            for (const std::string& line : OnlineSteps_LogLines(run / player, ended)) {
                std::printf("player %s over the slow line: %s\n", player, line.c_str());
                EXPECT_GE(std::stoi(line.substr(line.rfind(", ") + 2)), 20) << player << ": " << line;
            }
    EXPECT_EQ(OnlineSteps_SameConfirmedFrames(run / "a", run / "b", 2), "");
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "online: the ranked result shows").size(), 1u);
    // The room battle was handed over with the fighters A and B picked, on
    // both machines alike (checked above) and on the watcher's (below).
    const Picks picks = ReadPicks(run);
    const std::vector<std::string> handOvers =
        OnlineSteps_LogLines(run / "a", "online: the match hands over to the battle");
    ASSERT_FALSE(handOvers.empty());
    EXPECT_NE(picks.side[0], picks.side[1]);
    EXPECT_GE(picks.side[1], 0);
    for (int32_t side = 0; side < 2; ++side)
        if (picks.side[side] >= 0)
            EXPECT_NE(handOvers.front().find("side " + std::to_string(side) + " chara " +
                                             std::to_string(picks.side[side]) + " colour"),
                      std::string::npos)
                << handOvers.front();
    if (form.watcher) {
        // The watcher followed the first battle as its players had it.
        EXPECT_EQ(OnlineSteps_LogLines(run / "c", "online: watching peer").size(), 1u);
        EXPECT_EQ(OnlineSteps_WatchedAsPlayed(run / "a", run / "c"), "");
        for (const char* what : {"online: the match hands over to the battle", "online: a fighter is down"}) {
            const std::vector<std::string> owners = OnlineSteps_LogLines(run / "a", what);
            EXPECT_EQ(std::vector<std::string>(owners.begin(), owners.begin() + std::min<size_t>(1, owners.size())),
                      OnlineSteps_LogLines(run / "c", what))
                << what;
        }
    }
    // Every process of the road reached no empty hook entry but the listed.
    std::string faults;
    const EmptyHookList listed = EmptyHooks_ReadList(TALVORIN_EMPTY_HOOKS_LIST, faults);
    ASSERT_EQ(faults, "") << TALVORIN_EMPTY_HOOKS_LIST;
    std::vector<const char*> players = {"a", "b", "a-again"};
    players.push_back(form.watcher ? "c" : "a-elsewhere");
    for (const char* player : players) {
        EXPECT_TRUE(fs::exists(run / player / "talvorin.log")) << player;
        EXPECT_EQ(UnlistedEmptyHooks(run / player, listed), std::vector<std::string>()) << player;
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, OnlineRoadGame,
                         testing::Values(RoadForm{false, true, true}, RoadForm{true, false, false}),
                         [](const testing::TestParamInfo<RoadForm>& info) {
                             return info.param.postgres ? "PostgresBehindTwoServices" : "SqliteWatchedOverASlowLine";
                         });

}  // namespace
