// The player-match road in the running game, as two people walk it, each in
// a game process of their own against one lobby service: A from the main
// menu to "Online", Player Match, create, raises the room's lowest rank to
// 5 and confirms the offered room name (the store name); A's room screen
// shows. B from the main menu to "Online", Player Match, search, confirms
// before A's room exists: no room is found and the message says so,
// answered it leads back to the search menu; once A is in its room, B
// searches for rooms up to rank 3, which keeps A's room out (no room
// found again), then up to rank 5 and confirms: B's list shows A's room with
// A's name; B backs out of the list, the search menu and the player-match
// menu to the top menu, goes in again, searches, decides and is in A's
// room; both room screens list both members. In one run, in the room each sees the
// other's member line with a grade; B opens the member list and closes it,
// cancels and answers the room's leave question with yes (A's room lets
// B's line go), searches and joins again, readies itself with decide and A
// sees B's ready mark; A readies too, and the room battle's start (the
// players' ready handshake) ends both visits with the room battle.
//
// In another, A first opens the room screen's member list, moves over the
// members to B's row, decides and B's player data shows over the room;
// it closes back to the list. There A's removal button on B's row asks
// whether to remove B, and no keeps B; on A's own row it says that one
// cannot remove oneself; the two plates name A and B; the list closes.
// Then the room menu: A
// presses its button and the menu opens; A
// opens the player cards (row 1), picks B and B's player data shows, closes
// it and the list and is back in the menu; A reads the
// rules (row 3) and changes one (row 4), which B's room then has; B's own
// row 4 changes nothing, and B asks to watch (row 10); in the owner's
// member list (row 6) A offers B the owner's role (button 0), B's offer
// window shows and B answers it by keys; A removes B from the same list
// and B is back in its search menu, and B's plate lets B's id go; A opens the pad and the keyboard
// settings (rows 8 and 9) and comes back from them, and leaves by row 11:
// A is back in its create menu.
//
// In a third, B is started to join A's lobby ("+connect_lobby <A's lobby
// id>"): the title goes on into the online mode by itself, B's decide picks
// its pad, and once signed in B is in A's room as a guest, without a menu
// in between; each log tells of the other's arrival. B then leaves the
// room for the player-match menu, where an invitation to the same lobby
// reaches it: the menu closes and the online menus join the lobby, so B is
// A's guest once more.
//
// The room-menu run keeps the lobby service's data on PostgreSQL (skipped
// where it is not installed), as the run that asks the service most (rules
// changed, a member removed, the owner's role offered); the ready and the
// lobby-id runs keep it on SQLite. The lobby service's own tests send every
// request these roads make to both back-ends.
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
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "lobby_service/lobby_server.h"
#include "pg_cluster.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_online_data.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "online/flow/top_machine.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/player_data_view.h"
#include "online/res/subscreen/room_view_feed.h"
#include "online/res/subscreen/subscreen_host.h"
#include "gfx/dx_device.h"
#include "gfx/dx_texture.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/postmatch/owner_grant_room.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/root_menu_process.h"
#include "net/rooms/room_setting.h"
#include "online/screens/search/room_row_table.h"
#include "online/ui/net_header_anim.h"
#include "services/game_session_requests.h"
#include "services/store_sdk.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPlayerMatchRow = 2;
// The player-match root menu's two choices.
constexpr int32_t kSearchChoice = 0, kCreateChoice = 1;
constexpr const char* kOwnerName = "Dusk Owner";
// What the two players do once both are in the room: the room menu (rules,
// the owner's change, a watch request, removal, the settings screens,
// leaving), or the member lines, the leave question and both readying for
// the room battle; or B comes by A's lobby id given at its start and only
// looks.
enum class PmRoad { RoomMenu, Ready, LobbyId };

// The creation menu's row of the room's lowest rank, and the search menu's
// of the highest rank searched for (choice 0 is rank 1): A's room is for
// rank 5 and up, B searches up to rank 3 (A's room is out), then up to
// rank 5.
constexpr int32_t kCreateRankFromRow = 6, kOwnerRankFrom = 4;
constexpr int32_t kSearchRankUpToRow = 7, kSearchDefaultRankUpTo = 9, kSearchLowRankUpTo = 2,
                  kSearchOwnersRankUpTo = 4;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

// From a menu's title row down to `row`, `presses` of `key` there, and back
// up to the title row.
void SetRow(GameRun& game, int32_t row, const char* key, int32_t presses) {
    for (int32_t i = 0; i < row; ++i) game.Press("key S");
    for (int32_t i = 0; i < presses; ++i) game.Press(key);
    for (int32_t i = 0; i < row; ++i) game.Press("key W");
}

int32_t MembersShown() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    const NetRoomView view = NetRoomViewFeed_FromLobby(*lobby);
    int32_t members = 0;
    for (const NetRoomLine& line : view.lines) members += line.kind == kRoomLineMember ? 1 : 0;
    return members;
}

// The grade of the line to the other member, as this machine's room lines
// show it (-1 while the other is not in a line).
int32_t OtherMembersGrade() {
    for (const NetRoomMemberLine& line : Visit().InRoom().Lines().lines)
        if (line.kind == kMemberLineMember && !line.local) return line.grade;
    return -1;
}

// The other member's account, as this machine's room has it.
uint64_t OthersAccount() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
        if (!lobby->IsOwnSlot(slot) && lobby->Profile(slot).accountId != 0) return lobby->Profile(slot).accountId;
    return 0;
}

// The other member's slot in this machine's room (or this machine's own
// with `own`), -1 while there is none.
int32_t MembersSlot(bool own = false) {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return -1;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
        if (lobby->IsOwnSlot(slot) == own && lobby->Profile(slot).accountId != 0) return slot;
    return -1;
}

int32_t OthersSlot() { return MembersSlot(); }

uint64_t OwnAccount() {
    const int32_t slot = MembersSlot(true);
    return slot >= 0 ? NetLobby_Default()->Profile(slot).accountId : 0;
}

// The account id the room screen's plate on `side` (0 left, 1 right) names.
uint64_t PlateAccount(int32_t side) {
    return g_NetSubScreenHost.playerMatch.room.plates[size_t(side)].shown.idRef.accountId;
}

// The summed alpha of the text row the plate on `side` has painted into its
// texture: 0 when nothing is painted there.
uint64_t PlateInk(int32_t side) {
    const NetRenderTexture& texture = g_NetSubScreenHost.playerMatch.room.plates[size_t(side)].Texture();
    GpuSurface* surface = DxTex_GetSurface(texture.Texture());
    constexpr int32_t kRows = 40;
    std::vector<uint32_t> row(size_t(NetAccountIdPlate::kTextureSize) * kRows);
    if (!surface || DxDevice_ReadPixels(surface, 0, 0, NetAccountIdPlate::kTextureSize, kRows, row.data()) != 1)
        return 0;
    uint64_t ink = 0;
    for (uint32_t pixel : row) ink += pixel >> 24;
    return ink;
}

bool RoomBattleStarted() {
    const NetLobbyState* lobby = NetLobby_Default();
    return NetPlayerMatchRootProcess_Get().Result() == kPmRootRoomBattle && lobby &&
           lobby->Phase() >= kLobbyBattleFirst && lobby->RoomReadyState() == kReadyDone;
}

bool RoomScreenShown() {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == kPmInRoom &&
           NetSubScreen_IsInState(kNetSubQueryRoom) &&
           g_NetSubScreenHost.playerMatch.room.state == kRoomProcInRoom;
}

PlayerMatchExtraMenu& RoomMenu() { return PlayerMatchExtraMenu_Get(); }

int32_t MenuRow() { return RoomMenu().cursor.top + RoomMenu().cursor.row; }

// The room menu's button (pad button 8, the Return key); true once the menu
// takes input.
bool OpenRoomMenu(GameRun& game) {
    game.Press("key Return");
    return StepUntilPaced(game, [] { return RoomMenu().frame.IsOpen(); }, 120);
}

// Down the menu's rows to `row` and decide on it.
void DecideRow(GameRun& game, int32_t row) {
    for (int32_t i = 0; i < kRoomMenuRows && MenuRow() != row; ++i) game.Press("key S");
    game.Press("key J");
    for (int32_t i = 0; i < 4; ++i) game.Step();
}

// A guest's cancel in the room asks whether to leave it; the question has
// shown a while once this is true.
bool AskToLeaveTheRoom(GameRun& game) {
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kPmRowLeaveAskGuest; },
                        300))
        return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// Back in the visit's own menu (the create menu for the owner, the search
// menu for the member who searched), the room left behind.
bool AtVisitMenu(int32_t menu) {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == menu && !NetLobby_IsBusyCore();
}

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
// menu (create or search) takes input. With `shots`, the sub-list is kept
// once its pointer has glided to the chosen sub-row (pm_top_sub_list.png).
bool EnterPlayerMatch(GameRun& game, int32_t choice, const fs::path* shots = nullptr) {
    return OnlineSteps_OpenPlayerMatchMenu(game, choice == kCreateChoice, shots);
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

// From the search menu: confirms the search, and the first room found is
// joined; true once its room screen shows.
bool SearchAndJoin(GameRun& game) {
    const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
    game.Press("key J");
    if (!StepUntilPaced(game, [&] {
            return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput;
        }, 1500))
        return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    return StepUntilPaced(game, RoomScreenShown, 1500);
}

// Player A: creates the room, shows its room screen, waits for B in it.
int RunOwner(const fs::path& run, uint16_t port, PmRoad road) {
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
        // The room is made once B has searched in vain (B given the room's
        // lobby id searches nothing).
        if (road != PmRoad::LobbyId &&
            !StepUntilPaced(game, [&] { return fs::exists(run / "b-found-none"); }, 30000))
            return fail(15, "B's first search never ended");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // The creation menu stands under the creation's header band, with
        // the fighter's picture sent away by the top menu.
        if (!NetHeaderAnim::Instance().IsPlayerMatchCreate()) return fail(16, "the header band is not the creation's");
        ShootKept(game, shots, "pm_create_menu.png");
        // The room is for rank 5 and up; the title row confirms the menu
        // with the offered name.
        SetRow(game, kCreateRankFromRow, "key D", kOwnerRankFrom);
        game.Press("key J");
        if (!StepUntilPaced(game, RoomScreenShown, 1500)) return fail(11, "the room screen did not show");
        if (!g_NetSubScreenHost.playerMatch.room.settleFlag) return fail(12, "the owner's room did not open settled");
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "pm_room_created.png");
        // The room's lobby, for a player who is given its id.
        OnlineSteps_Mark(run / "a-in-room", std::to_string(GameSession_CurrentLobby()));
        if (!StepUntilPaced(game, [] { return MembersShown() == 2; }, 20000))
            return fail(13, "B never showed in the room");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        if (!RoomScreenShown()) return fail(14, "the room screen went away");
        OnlineSteps_Mark(run / "a-saw-b");
        if (road == PmRoad::LobbyId) {
            // B leaves and comes back by an invitation.
            if (!StepUntilPaced(game, [] { return MembersShown() == 1; }, 20000))
                return fail(21, "B's line stayed after B left");
            OnlineSteps_Mark(run / "a-saw-b-leave");
            if (!StepUntilPaced(game, [] { return MembersShown() == 2; }, 20000))
                return fail(22, "B never came back into the room");
            OnlineSteps_Mark(run / "a-saw-b-again");
        }
        if (road == PmRoad::RoomMenu) {
            if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-in-room"); }, 20000))
                return fail(16, "B never settled in the room");

            // The room screen's member list: A moves down to B's row and
            // decides; B's player data shows over the room and closes back
            // to the list, which button 5 closes.
            NetRoomScreenProcess& screen = g_NetSubScreenHost.playerMatch.room;
            const NetRoomMemberList& list = screen.visual.memberList;
            game.Press("key O");
            if (!StepUntilPaced(game, [&] { return list.state == kMemberListBrowsing; }, 300))
                return fail(50, "the room screen's member list did not open");
            for (int32_t i = 0; i < kNetRoomMemberRows && list.list.row != OthersSlot(); ++i) game.Press("key S");
            if (list.list.row != OthersSlot()) return fail(51, "the list's cursor never reached B's row");
            for (int32_t i = 0; i < 10; ++i) game.Step();
            game.Press("key J");
            if (!StepUntilPaced(game, [&] { return screen.MemberShown() == OthersAccount(); }, 60))
                return fail(52, "B's player data did not open from the list");
            const NetPlayerDataView& listData = NetRoomMenu_MemberData();
            if (!StepUntilPaced(game, [&] {
                    return listData.ViewState() >= kNetBoardViewTabs && listData.ViewState() <= kNetBoardViewSecondPage;
                }, 1200))
                return fail(53, "B's player data never showed over the room");
            for (int32_t i = 0; i < 30; ++i) game.Step();
            ShootKept(game, shots, "pm_room_list_member_data.png");
            game.Press("key K");
            if (!StepUntilPaced(game, [&] { return screen.MemberShown() == 0 && list.state == kMemberListBrowsing; }, 120))
                return fail(54, "B's player data did not close back to the list");
            for (int32_t i = 0; i < 10; ++i) game.Step();
            // Both plates still show their painted names once B's data has
            // covered them and gone.
            if (PlateInk(0) == 0 || PlateInk(1) == 0 || screen.plates[0].Alpha() != 255 || screen.plates[1].Alpha() != 255)
                return fail(63, "a plate lost its painted name behind B's player data");
            ShootKept(game, shots, "pm_room_list_after_member_data.png");
            // The owner's removal button (pad button 9, Backspace) on B's
            // row asks whether to remove B; no keeps B in the room.
            game.Press("key Backspace");
            if (!StepUntilPaced(game, [&] {
                    return list.state == kMemberListRemoval && screen.RemovalState() == kKickAsking;
                }, 60))
                return fail(56, ("the removal question did not open from the list (list state " +
                                 std::to_string(list.state) + ", removal allowed " +
                                 std::to_string(list.removalAllowed) + ", removal state " +
                                 std::to_string(screen.RemovalState()) + ")")
                                    .c_str());
            for (int32_t i = 0; i < 12; ++i) game.Step();
            ShootKept(game, shots, "pm_room_list_remove_ask.png");
            game.Press("key K");
            if (!StepUntilPaced(game, [&] { return list.state == kMemberListBrowsing; }, 120))
                return fail(57, "the removal question did not close back to the list");
            for (int32_t i = 0; i < 60; ++i) game.Step();
            if (MembersShown() != 2 || OthersAccount() == 0) return fail(58, "no to the question removed B");
            // On the owner's own row the button says one cannot remove
            // oneself (row 76); answered, the list is back.
            for (int32_t i = 0; i < kNetRoomMemberRows && list.list.row != MembersSlot(true); ++i) game.Press("key W");
            if (list.list.row != MembersSlot(true)) return fail(59, "the list's cursor never reached A's row");
            for (int32_t i = 0; i < 10; ++i) game.Step();
            game.Press("key Backspace");
            if (!StepUntilPaced(game, [&] {
                    return list.state == kMemberListRemoval && NetCommonDlg_IsShown() &&
                           NetCommonDlg_CurrentRow() == NetRoomMemberList::kSelfRemovalRow;
                }, 60))
                return fail(60, "the list's removal on A's own row did not say row 76");
            for (int32_t i = 0; i < 12; ++i) game.Step();
            ShootKept(game, shots, "pm_room_list_remove_self.png");
            game.Press("key J");
            if (!StepUntilPaced(game, [&] { return list.state == kMemberListBrowsing && !NetCommonDlg_IsShown(); }, 120))
                return fail(61, "row 76 did not close back to the list");
            // The plates name the two fighters: A on the left, B on the right.
            if (PlateAccount(0) != OwnAccount() || PlateAccount(1) != OthersAccount())
                return fail(62, ("the plates name " + std::to_string(PlateAccount(0)) + " and " +
                                 std::to_string(PlateAccount(1)))
                                    .c_str());
            const uint64_t removedAccount = OthersAccount();
            game.Press("key O");
            if (!StepUntilPaced(game, [&] { return screen.state == kRoomProcInRoom && list.state == kMemberListFrame; },
                                300))
                return fail(55, "the member list did not close");

            // Row 1: the members' cards; B's (the second row) opens B's
            // player data over the room, which closes back to the list.
            if (!OpenRoomMenu(game)) return fail(20, "the room menu did not open");
            DecideRow(game, kRowCards);
            if (!StepUntilPaced(game, [] { return RoomMenu().memberWindow.frame.IsOpen(); }, 60))
                return fail(40, "the card list did not open");
            for (int32_t i = 0; i < 10; ++i) game.Step();
            ShootKept(game, shots, "pm_room_card_list.png");
            game.Press("key S");
            game.Press("key J");
            if (!StepUntilPaced(game, [] { return RoomMenu().MemberShown() != 0; }, 30))
                return fail(41, "B's player data did not open");
            if (RoomMenu().MemberShown() != OthersAccount()) return fail(42, "the data opened is not B's");
            const NetPlayerDataView& data = NetRoomMenu_MemberData();
            const auto dataShown = [&] {
                return data.ViewState() >= kNetBoardViewTabs && data.ViewState() <= kNetBoardViewSecondPage;
            };
            if (!StepUntilPaced(game, dataShown, 1200)) return fail(43, "B's player data never showed");
            for (int32_t i = 0; i < 30; ++i) game.Step();
            ShootKept(game, shots, "pm_room_member_data.png");
            std::fprintf(stderr, "player A: B's data shows in view state %d, record status %d\n", data.ViewState(),
                         data.RecordStatus());
            game.Press("key K");
            if (!StepUntilPaced(game, [] { return RoomMenu().MemberShown() == 0; }, 120))
                return fail(44, "B's player data did not close");
            if (!RoomMenu().memberWindow.frame.IsOpen()) return fail(45, "the card list did not come back");
            for (int32_t i = 0; i < 10; ++i) game.Step();
            game.Press("key K");
            if (!StepUntilPaced(game, [] { return RoomMenu().memberWindow.frame.IsClosed(); }, 60))
                return fail(46, "the card list did not close");
            if (!RoomMenu().frame.IsOpen()) return fail(47, "the menu did not come back from the card list");

            // The rules, then the owner's change of the first rule, applied
            // with the menu's button.
            DecideRow(game, kRowRules);
            if (!StepUntilPaced(game, [] { return RoomMenu().settingWindow.frame.IsOpen(); }, 60))
                return fail(21, "the rules window did not open");
            ShootKept(game, shots, "pm_room_rules.png");
            game.Press("key K");
            if (!StepUntilPaced(game, [] { return RoomMenu().settingWindow.frame.IsClosed(); }, 60))
                return fail(22, "the rules window did not close");
            const int32_t before = NetLobby_Default()->RoomSetting().rule1;
            DecideRow(game, kRowChangeRules);
            if (!StepUntilPaced(game, [] { return RoomMenu().settingList.state == kSettingListInput; }, 120))
                return fail(23, "the owner's setting list did not open");
            game.Press("key D");
            game.Press("key Return");
            if (!StepUntilPaced(game, [] { return !RoomMenu().settingPending; }, 1200))
                return fail(24, "the setting change did not end");
            if (!StepUntilPaced(game, [&] { return NetLobby_Default()->RoomSetting().rule1 != before; }, 600))
                return fail(25, "the owner's room did not take its new rule");
            OnlineSteps_Mark(run / "a-changed", std::to_string(NetLobby_Default()->RoomSetting().rule1));

            // B asks to watch; then A removes B.
            if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-asked"); }, 20000))
                return fail(26, "B never asked to watch");
            if (!RoomMenu().frame.IsOpen() && !OpenRoomMenu(game)) return fail(27, "the room menu did not open again");
            DecideRow(game, kRowRemove);
            if (!StepUntilPaced(game, [] { return RoomMenu().memberWindow.frame.IsOpen(); }, 60))
                return fail(28, "the removal list did not open");
            // The window keeps the row it was left on (B's, from the cards).
            for (int32_t i = 0; i < 2 && RoomMenu().memberWindow.row != 1; ++i) game.Press("key S");
            // There the owner's button offers B the owner's role first.
            game.Press("key U");
            OnlineSteps_Mark(run / "a-offered");
            if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-answered"); }, 6000))
                return fail(48, "B never answered the owner's offer");
            if (!RoomMenu().memberWindow.frame.IsOpen() || RoomMenu().memberWindow.kick.active)
                return fail(49, "the offer left the removal list");
            game.Press("key J");
            if (!StepUntilPaced(game, [] { return RoomMenu().memberWindow.kick.state == kKickAsking; }, 60))
                return fail(29, ("the removal question did not open (row " + std::to_string(RoomMenu().memberWindow.row) +
                                 ", removal state " + std::to_string(RoomMenu().memberWindow.kick.state) + ")")
                                    .c_str());
            for (int32_t i = 0; i < 12; ++i) game.Step();
            ShootKept(game, shots, "pm_room_remove_ask.png");
            game.Press("key A");
            game.Press("key J");
            if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-removed"); }, 6000))
                return fail(30, "B was not removed");
            // B's fighter gone, the right plate lets B's id go while the
            // left one keeps A's.
            if (!StepUntilPaced(game, [&] { return MembersShown() == 1 && PlateAccount(1) != removedAccount; }, 6000))
                return fail(38, ("the right plate still names B (members " + std::to_string(MembersShown()) +
                                 ", plate state " + std::to_string(g_NetSubScreenHost.playerMatch.room.plates[1].state) +
                                 ", room screen " + std::to_string(g_NetSubScreenHost.playerMatch.room.state) + ")")
                                    .c_str());
            if (PlateAccount(0) != OwnAccount()) return fail(39, "the left plate lost A");

            // Rows 8 and 9: the pad and the keyboard settings open over the room
            // and, cancelled, give the menu back.
            for (int32_t i = 0; i < 30; ++i) game.Step();
            if (!RoomMenu().frame.IsOpen() && !OpenRoomMenu(game)) return fail(31, "the room menu did not open again");
            for (const int32_t row : {kRowPadSettings, kRowKeySettings}) {
                DecideRow(game, row);
                const auto screenUp = [] { return RoomMenu().padScreen || RoomMenu().keyboardScreen; };
                if (!screenUp()) return fail(35, "a settings screen did not open");
                for (int32_t i = 0; i < 30; ++i) game.Step();
                ShootKept(game, shots, row == kRowPadSettings ? "pm_room_pad_settings.png" : "pm_room_key_settings.png");
                // Back is cancel on the pad page and START (Return) on the
                // keyboard page.
                for (int32_t i = 0; i < 10 && screenUp(); ++i) {
                    game.Press(row == kRowPadSettings ? "key K" : "key Return");
                    StepUntilPaced(game, [&] { return !screenUp(); }, 30);
                }
                if (screenUp()) return fail(36, "a settings screen did not close");
                if (!RoomMenu().frame.IsOpen()) return fail(37, "the menu did not come back from a settings screen");
            }
            // A leaves by the menu's last row.
            DecideRow(game, kRowLeave);
            if (!StepUntilPaced(game, NetCommonDlg_IsShown, 60)) return fail(33, "the leave question did not show");
            for (int32_t i = 0; i < 12; ++i) game.Step();
            game.Press("key J");
            if (!StepUntilPaced(game, [] { return AtVisitMenu(kPmCreateMenu); }, 3000))
                return fail(34, "A did not get back to the create menu");
            OnlineSteps_Mark(run / "a-left");
        } else if (road == PmRoad::Ready) {
            if (!StepUntilPaced(game, [] { return OtherMembersGrade() > 0; }, 1200))
                return fail(16, "B's line never showed a grade");
            // B leaves the room and its line goes; B comes back.
            if (!StepUntilPaced(game, [] { return OtherMembersGrade() == -1; }, 20000))
                return fail(19, "B's line stayed after B left");
            OnlineSteps_Mark(run / "a-saw-b-leave");
            if (!StepUntilPaced(game, [] { return OtherMembersGrade() > 0; }, 20000))
                return fail(20, "B never came back into the room");
            // B readies itself: its mark comes with the ready cue.
            if (!StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 20000))
                return fail(17, "B's ready mark never showed");
            for (int32_t i = 0; i < 20; ++i) game.Step();
            ShootKept(game, shots, "room_ready.png");
            game.Press("key J");
            if (!StepUntilPaced(game, RoomBattleStarted, 3000)) return fail(18, "the room battle did not start");
            OnlineSteps_Mark(run / "a-battle");
        }
        StepUntilPaced(game, [&] { return fs::exists(run / "b-done"); }, 20000);
    });
    return failure ? failure : status;
}

// B started with "+connect_lobby <A's lobby id>": the title goes on into
// the online mode by itself (past the opening movie's skip), B's decide
// picks its pad, and once signed in B is in A's room as a guest.
int JoinByLobbyId(const fs::path& run, const fs::path& user, uint64_t lobby) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    EXPECT_TRUE(LobbyId_IsLobby(lobby)) << "A's room has no lobby: " << lobby;
    if (!LobbyId_IsLobby(lobby)) return -1;
    return GameRun::Play({{}, user, "", 7, "+connect_lobby " + std::to_string(lobby)}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        // B's last online fighter is the one the other roads' B has.
        ASSERT_EQ(OnlineSteps_JoinTheLaunchLobby(game, 1), "")
            << "leave reason " << Visit().LeaveReason() << " error " << NetLobbySteps_GetError();
        EXPECT_EQ(Visit().Activity(), kPmActivityJoiningById);
        EXPECT_FALSE(NetLobby_Default()->IsHost()) << "B is a guest";
        ASSERT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
        EXPECT_STREQ(NetRoomViewFeed_FromLobby(*NetLobby_Default()).title.name, kOwnerName) << "the room's name";
        EXPECT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-saw-b"); }, 20000))
            << "A's room screen never listed B";
        for (int32_t i = 0; i < 240; ++i) game.Step();
        ShootKept(game, shots, "pm_room_joined_by_id.png");
        // B leaves the room by its question and sits in the player-match
        // menu; an invitation to A's lobby accepted there, as the store
        // overlay would hand it over, closes the menu and the online menus
        // join the lobby it names: B is in A's room once more.
        ASSERT_TRUE(AskToLeaveTheRoom(game)) << NetCommonDlg_CurrentRow();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopPlayerMatchMenu; }, 3000))
            << "top " << g_NetMenuTop.state << " visit " << Visit().State();
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-saw-b-leave"); }, 20000))
            << "A's room kept B's line";
        for (int32_t i = 0; i < 60; ++i) game.Step();
        LaunchLobby_Request(lobby);
        ASSERT_TRUE(StepUntilPaced(game, RoomScreenShown, 6000))
            << "top " << g_NetMenuTop.state << " visit " << Visit().State() << " leave reason "
            << Visit().LeaveReason();
        EXPECT_EQ(Visit().Activity(), kPmActivityJoiningById);
        EXPECT_FALSE(LaunchLobby_IsRequested()) << "the join took the request";
        EXPECT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
        EXPECT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-saw-b-again"); }, 20000))
            << "A's room never listed B again";
        for (int32_t i = 0; i < 120; ++i) game.Step();
        ShootKept(game, shots, "pm_room_joined_by_invitation.png");
    });
}

// The lobby service on SQLite, or on a PostgreSQL database (skipped where
// PostgreSQL is not installed).
enum class PmStorage { Sqlite, Postgres };

// Both players' runs over one lobby service; `road` is what they do once
// both are in the room.
void RunBothPlayers(PmStorage storageKind, PmRoad road) {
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
        _exit(got ? RunOwner(run, port, road) : 2);
    }
    close(portPipe[0]);
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    const std::string storage = PgCluster_TestStorage(storageKind == PmStorage::Postgres, (run / "lobby.db").string(),
                                                      &cluster, &error, &missing);
    LobbyServer server;
    const bool started = !storage.empty() && server.Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error);
    const uint16_t port = started ? uint16_t(server.Port()) : 0;
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), ssize_t(sizeof port));
    close(portPipe[1]);
    if (missing) {
        int ownerStatus = 0;
        waitpid(owner, &ownerStatus, 0);
        GTEST_SKIP() << "skipped: " << error;
    }
    ASSERT_TRUE(started) << error;

    const fs::path user = PlayerFolder(run, "b");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "2", 1);
    setenv("TALVORIN_PERSONA_NAME", "Searcher", 1);
    const auto searcher = [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToPlayerMatch(game, kSearchChoice, 1)) << "top " << g_NetMenuTop.state << " visit "
                                                             << Visit().State();
        // Nobody's room yet: the search finds none and says so at once; the
        // message answered, the search menu is back.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Visit().State() == kPmRoomList && Visit().RoomList().State() == kPmListNoRoom &&
                   NetCommonDlg_IsShown();
        }, kRoomListNothingFrames + 300)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNoRoom);
        EXPECT_FALSE(NetSubScreen_IsInState(kNetSubQuerySearchResults)) << "no list window over nothing";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "pm_no_room.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmSearchMenu; }, 600))
            << "visit " << Visit().State();
        OnlineSteps_Mark(run / "b-found-none");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-in-room"); }, 30000))
            << "A never reached its room";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // A search for rooms up to rank 3 keeps A's room (from rank 5) out:
        // the service finds none.
        SetRow(game, kSearchRankUpToRow, "key A", kSearchDefaultRankUpTo - kSearchLowRankUpTo);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ShootKept(game, shots, "pm_search_rank_range.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Visit().State() == kPmRoomList && Visit().RoomList().State() == kPmListNoRoom &&
                   NetCommonDlg_IsShown();
        }, kRoomListNothingFrames + 300)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        EXPECT_EQ(g_NetPlayerMatchSearch.ruleHigh, kSearchLowRankUpTo);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmSearchMenu; }, 600))
            << "visit " << Visit().State();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // Up to rank 5 takes it in; the title row confirms the search.
        SetRow(game, kSearchRankUpToRow, "key D", kSearchOwnersRankUpTo - kSearchLowRankUpTo);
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
        ASSERT_TRUE(EnterPlayerMatch(game, kSearchChoice, &shots)) << "top " << g_NetMenuTop.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ASSERT_TRUE(SearchAndJoin(game)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
        EXPECT_FALSE(NetLobby_Default()->IsHost()) << "B is a guest";
        ASSERT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
        EXPECT_STREQ(NetRoomViewFeed_FromLobby(*NetLobby_Default()).title.name, kOwnerName) << "the room's name";
        for (int32_t i = 0; i < 240; ++i) game.Step();
        ShootKept(game, shots, "pm_room_joined.png");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-saw-b"); }, 20000))
            << "A's room screen never listed B";
        if (road == PmRoad::RoomMenu) {
            OnlineSteps_Mark(run / "b-in-room");

            // A's new rule reaches B's room.
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-changed"); }, 30000)) << "A changed nothing";
            int32_t changed = -1;
            std::ifstream(run / "a-changed") >> changed;
            ASSERT_TRUE(StepUntilPaced(game, [&] { return NetLobby_Default()->RoomSetting().rule1 == changed; }, 600))
                << "B's room has rule " << NetLobby_Default()->RoomSetting().rule1 << ", A's " << changed;
            const uint32_t serial = NetLobby_Default()->AppliedSettingSerial();
            // B's menu: the rules show; B's own change opens nothing.
            ASSERT_TRUE(OpenRoomMenu(game)) << "B's room menu did not open";
            DecideRow(game, kRowRules);
            EXPECT_TRUE(StepUntilPaced(game, [] { return RoomMenu().settingWindow.frame.IsOpen(); }, 60));
            game.Press("key K");
            ASSERT_TRUE(StepUntilPaced(game, [] { return RoomMenu().settingWindow.frame.IsClosed(); }, 60));
            DecideRow(game, kRowChangeRules);
            EXPECT_FALSE(RoomMenu().settingPending) << "a guest's row 4 opens no list";
            for (int32_t i = 0; i < 60; ++i) game.Step();
            EXPECT_EQ(NetLobby_Default()->AppliedSettingSerial(), serial) << "no new rules after a guest's row 4";
            // B asks to watch.
            DecideRow(game, kRowWatch);
            ASSERT_TRUE(StepUntilPaced(game, NetCommonDlg_IsShown, 60)) << "the watch question did not show";
            EXPECT_EQ(NetCommonDlg_CurrentRow(), kRoomMenuRowWatch);
            for (int32_t i = 0; i < 12; ++i) game.Step();
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, [] { return RoomMenu().frame.IsClosed(); }, 120));
            EXPECT_TRUE(RoomMenu().hidden[kRowWatch]) << "the asked row goes";
            OnlineSteps_Mark(run / "b-asked");
            // A offers B its role: the offer window, closed by its keys
            // (up held, START), then the answer dialog, answered.
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-offered"); }, 20000));
            const NetOwnerGrantRequest& grant = NetOwnerGrant_Window();
            ASSERT_TRUE(StepUntilPaced(game, [&] { return grant.state == kOwnerGrantOffer; }, 600))
                << "no offer window on B";
            EXPECT_EQ(grant.sender, 0) << "the offer is the owner's";
            for (int32_t i = 0; i < 30; ++i) game.Step();
            ShootKept(game, shots, "owner_offer_sent.png");
            game.Input("1 key W\n3 key W Return\n5 key -\n");
            ASSERT_TRUE(StepUntilPaced(game, [&] { return grant.state == kOwnerGrantAnswer; }, 300));
            EXPECT_EQ(NetCommonDlg_CurrentRow(), kOwnerGrantDialogRow);
            for (int32_t i = 0; i < 20; ++i) game.Step();
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, [&] { return grant.state == kOwnerGrantIdle; }, 300));
            OnlineSteps_Mark(run / "b-answered");
            // A removes B: B is back at the player-match menu.
            ASSERT_TRUE(StepUntilPaced(game, [] { return AtVisitMenu(kPmSearchMenu); }, 6000))
                << "top " << g_NetMenuTop.state << " visit " << Visit().State();
            OnlineSteps_Mark(run / "b-removed");
            EXPECT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-left"); }, 20000)) << "A never left";
        } else {
            EXPECT_TRUE(StepUntilPaced(game, [] { return OtherMembersGrade() > 0; }, 1200)) << OtherMembersGrade();
            // The member list shows each member's state and line grade.
            const NetRoomScreenProcess& room = g_NetSubScreenHost.playerMatch.room;
            game.Press("key O");
            EXPECT_TRUE(StepUntilPaced(game, [&] { return room.state == kRoomProcMemberList; }, 300)) << room.state;
            for (int32_t i = 0; i < 40; ++i) game.Step();
            ShootKept(game, shots, "room_member_lines.png");
            game.Press("key O");
            EXPECT_TRUE(StepUntilPaced(game, [&] { return room.state == kRoomProcInRoom; }, 300)) << room.state;
            for (int32_t i = 0; i < 20; ++i) game.Step();
            // Cancel asks whether to leave the room; yes leaves it for the
            // search menu, and A's room lets B's line go.
            ASSERT_TRUE(AskToLeaveTheRoom(game)) << NetCommonDlg_CurrentRow();
            ShootKept(game, shots, "room_leave_question.png");
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmSearchMenu; }, 1200))
                << "visit " << Visit().State();
            ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-saw-b-leave"); }, 20000))
                << "A's room kept B's line";
            for (int32_t i = 0; i < 20; ++i) game.Step();
            ASSERT_TRUE(SearchAndJoin(game)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
            ASSERT_TRUE(StepUntilPaced(game, [] { return OtherMembersGrade() > 0; }, 3000)) << OtherMembersGrade();
            for (int32_t i = 0; i < 60; ++i) game.Step();
            // B is the second player: decide readies it.
            game.Press("key J");
            EXPECT_TRUE(StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 600));
            EXPECT_TRUE(StepUntilPaced(game, RoomBattleStarted, 20000)) << "the room battle did not start";
            EXPECT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-battle"); }, 3000));
        }
        OnlineSteps_Mark(run / "b-done");
    };
    const uint64_t lobby = road == PmRoad::LobbyId ? OnlineSteps_AwaitLobbyId(run / "a-in-room") : 0;
    const int status = road == PmRoad::LobbyId ? JoinByLobbyId(run, user, lobby)
                                               : GameRun::Play({{}, user, "", 7}, searcher);
    EXPECT_EQ(status, 0);
    OnlineSteps_Mark(run / "b-done");
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    ASSERT_TRUE(WIFEXITED(ownerStatus));
    EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";
    if (road == PmRoad::RoomMenu) {
        // The offer went from A's list to B, whose window took it as the
        // owner's and answered it.
        const std::string guestLog = ReadFileBytes(run / "b" / "talvorin.log");
        const std::string ownerLog = ReadFileBytes(run / "a" / "talvorin.log");
        EXPECT_NE(ownerLog.find("room menu: the owner's role offered to member 1 (sent)"), std::string::npos);
        // B's row 10 reached the owner, which logs a fighter's ask to watch
        // the battle it plays and drops it.
        EXPECT_NE(guestLog.find("room menu: asked the owner to watch the battle (sent)"), std::string::npos);
        EXPECT_NE(ownerLog.find("lobby: member 1 asks to watch the battle it plays; the ask is dropped"),
                  std::string::npos);
        EXPECT_NE(guestLog.find("owner grant: the room's owner (member 0) offers this member its role"),
                  std::string::npos);
        EXPECT_TRUE(std::regex_search(guestLog, std::regex("owner grant: the offer of member 0 is answered yes")));
    }
    if (road != PmRoad::LobbyId) return;
    // Each log tells of the other: B joined the lobby it was given and is a
    // guest in A's room; A's room got B's line.
    const std::string guestLog = ReadFileBytes(run / "b" / "talvorin.log");
    const std::string ownerLog = ReadFileBytes(run / "a" / "talvorin.log");
    const size_t joining = guestLog.find("online menus: joining lobby " + std::to_string(lobby));
    const size_t guest = guestLog.find("online menus: in the player-match room (a guest)");
    EXPECT_NE(joining, std::string::npos) << guestLog;
    EXPECT_NE(guest, std::string::npos) << guestLog;
    EXPECT_LT(joining, guest);
    // The invitation: the lobby joined again and B a guest in the room
    // again.
    const size_t rejoining = guestLog.find("online menus: joining lobby " + std::to_string(lobby), guest);
    EXPECT_NE(rejoining, std::string::npos) << guestLog;
    EXPECT_NE(guestLog.find("online menus: in the player-match room (a guest)", rejoining), std::string::npos)
        << guestLog;
    EXPECT_EQ(guestLog.find("not in this game yet"), std::string::npos) << guestLog;
    EXPECT_NE(ownerLog.find("online menus: in the player-match room (its owner)"), std::string::npos) << ownerLog;
    EXPECT_TRUE(std::regex_search(ownerLog, std::regex(R"(player match: room line \d+: member \d+, status)")))
        << ownerLog;
}

TEST(PlayerMatchGame, OnePlayerCreatesARoomAnotherJoinsAndTheRoomMenuChangesRulesRemovesAndLeaves) {
    RunBothPlayers(PmStorage::Postgres, PmRoad::RoomMenu);
}

TEST(PlayerMatchReadyGame, OnePlayerCreatesARoomAnotherJoinsBothSeeTheLinesReadyAndStartTheRoomBattle) {
    RunBothPlayers(PmStorage::Sqlite, PmRoad::Ready);
}

TEST(PlayerMatchLobbyIdGame, APlayerStartedWithTheRoomsLobbyIdLandsInItsRoom) {
    RunBothPlayers(PmStorage::Sqlite, PmRoad::LobbyId);
}

}  // namespace
