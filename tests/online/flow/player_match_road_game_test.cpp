// The player-match road as two people walk it by keys, each in a game
// process of their own against one lobby service on SQLite, in one run:
//
// A from the main menu goes to "Online", Player Match, create; on the name
// row it rubs out the offered name (its store name) and types "Dusk Court",
// sets eight of the rules away from their defaults with right, and confirms
// the menu: A's room screen shows with that name.
//
// B from the main menu goes to "Online", Player Match, search and confirms:
// its list shows "Dusk Court" with A's id and one member of nine; the room
// info window beside it has two pages of rules and right turns to the
// second. B decides and is in A's room; both room screens list both
// members.
//
// B presses the chat button, goes to the next message category and back,
// picks the third message of the first and sends it: A's chat log gets the
// line with B's id and the message's chat sound plays on A's machine.
//
// B opens the room menu and leaves by its last row: B is back at its search
// menu, and A's room screen no longer lists B. A backs out through the room's leave question, the create menu, the
// player-match menu and the top menu's leave question to the main menu.
//
// A runs in a child process forked before anything else starts; B runs in
// the test's process. They meet through marker files in the run's folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "net/net_room_state.h"
#include "net/rooms/room_setting.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/room_view_feed.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/chat_log.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/root_menu_process.h"
#include "online/screens/search/room_row_table.h"
#include "platform/os/folders.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_element.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kSearchChoice = 0, kCreateChoice = 1;
constexpr const char* kRoomName = "Dusk Court";
// A's store name, which the create menu offers as the room's name and the
// name entry starts from; A rubs it out and types the room's name, which
// the room is made with.
constexpr const char* kOwnerName = "Dusk Owner";
// The create menu's value rows A moves off their defaults (rounds, play
// order, round time, matches in a row, stage, music, training while waiting
// and input delay), top to bottom; the member count and the rank and
// connection rules stay, so that B's search finds the room and the room
// holds nine.
constexpr int32_t kChangedRows[] = {5, 8, 9, 11, 12, 13, 14, 15};
// The chat message B sends: the first category's third message, which has
// a chat sound.
constexpr int32_t kChatCategory = 0, kChatMessage = 2;
// Frames within which a member who left is gone from the others' room
// screens: the room's member time-out and a second to spare.
constexpr int32_t kMemberDropFrames = kNetRoomMemberTimeout + 60;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }
NetRoomScreenProcess& RoomScreen() { return g_NetSubScreenHost.playerMatch.room; }

void Mark(const fs::path& file) { std::ofstream(file) << "1\n"; }

uint64_t ReadNumber(const fs::path& file) {
    uint64_t value = 0;
    std::ifstream(file) >> value;
    return value;
}

bool WaitFor(GameRun& game, const fs::path& file, int32_t frames = 30000) {
    return StepUntilPaced(game, [&] { return fs::exists(file); }, frames);
}

int32_t MembersShown() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    const NetRoomView view = NetRoomViewFeed_FromLobby(*lobby);
    int32_t members = 0;
    for (const NetRoomLine& line : view.lines) members += line.kind == kRoomLineMember ? 1 : 0;
    return members;
}

// This machine's account as its room has it, or the other member's (0
// while there is none).
uint64_t MemberAccount(bool own) {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    for (int32_t slot = 0; slot < kNetRoomMembers; ++slot)
        if (lobby->IsOwnSlot(slot) == own && lobby->Profile(slot).accountId != 0) return lobby->Profile(slot).accountId;
    return 0;
}

bool RoomScreenShown() {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == kPmInRoom &&
           NetSubScreen_IsInState(kNetSubQueryRoom) && RoomScreen().state == kRoomProcInRoom;
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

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

// Keys pressed one after the other as a person types them: each down for
// two frames and up for two; capitals with the left shift held, '\b' the
// backspace.
void Type(GameRun& game, const std::string& keys) {
    std::string script;
    int32_t frame = 1;
    for (const char c : keys) {
        std::string key = c == ' '    ? "Space"
                          : c == '\b' ? "Backspace"
                                      : std::string(1, char(std::toupper(static_cast<unsigned char>(c))));
        if (std::isupper(static_cast<unsigned char>(c))) key = "Left_Shift " + key;
        script += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 2) + " key -\n";
        frame += 4;
    }
    game.Input(script);
    for (size_t i = 0; i < keys.size() * 4 + 2; ++i) game.Step();
}

// From the main menu through "Online" and the sign-in to the top menu, then
// Player Match and its sub-list's create or search; true once the visit's
// menu takes input.
bool WalkToPlayerMatch(GameRun& game, int32_t choice, int32_t fighter) {
    return WalkToOnlineTopMenu(game, fighter) && OnlineSteps_OpenPlayerMatchMenu(game, choice == kCreateChoice);
}

// Whether a member's chat sound is playing on this machine: a chat-window
// slot that has just played, or a loaded sound still sounding.
bool ChatSoundPlaying() {
    const NetRoomMemberTable& sounds = RoomScreen().visual.chatWindow.memberSounds;
    for (int32_t place = 0; place < kNetChatSoundPlaces; ++place) {
        const NetChatSoundSlot& slot = sounds.Slot(place);
        const CSoundEffect_Element* element = slot.holder.Element();
        if (slot.state == kChatSoundPlayed || (element && element->IsPlaying())) return true;
    }
    return false;
}

// Whether this machine's chat log holds a line from `account` carrying the
// chat message B sends.
bool ChatLineFrom(uint64_t account) {
    const NetChatLog& log = NetChatLog_Get();
    for (int32_t i = 0; i < log.count && i < kNetChatLogEntries; ++i) {
        const NetChatLogEntry& entry = log.entries[size_t(i)];
        if (entry.used && entry.sender.set && account != 0 && entry.sender.accountId == account &&
            entry.category == kChatCategory && entry.message == kChatMessage)
            return true;
    }
    return false;
}

struct Failure {
    int code = 0;
    void Set(int withCode, const char* what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d, leave reason %d, failed step %d, error %d)\n", what,
                     g_NetMenuTop.state, Visit().State(), Visit().LeaveReason(), NetLobbySteps_GetFailedStep(),
                     NetLobbySteps_GetError());
        code = withCode;
    }
};

// A's part: the named room with its rules, B's chat line and sound, and the
// way back to the main menu.
void OwnerRoad(GameRun& game, const fs::path& run, const fs::path& shots, Failure& failure) {
    const auto fail = [&](int code, const char* what) { failure.Set(code, what); };
    if (!WalkToPlayerMatch(game, kCreateChoice, 0)) return fail(10, "the create menu did not open");
    // The name row opens the text entry on the offered name; the name is
    // rubbed out and typed anew.
    game.Press("key S");
    game.Press("key J");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    Type(game, std::string(std::char_traits<char>::length(kOwnerName), '\b'));
    Type(game, kRoomName);
    ShootKept(game, shots, "pm_create_name_entry.png");
    game.Press("key Return");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    int32_t row = 1;
    for (const int32_t changed : kChangedRows) {
        for (; row < changed; ++row) game.Press("key S");
        game.Press("key D");
    }
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootKept(game, shots, "pm_create_menu_named.png");
    // The menu's confirm button (START) creates the room from any row.
    game.Press("key Return");
    if (!StepUntilPaced(game, RoomScreenShown, 1500)) return fail(11, "the room screen did not show");
    // The room was made with the name, and its screen shows it as the title.
    const NetLobbyState* lobby = NetLobby_Default();
    if (std::string(g_NetRoomSetting.name) != kRoomName || !lobby ||
        std::string(NetRoomViewFeed_FromLobby(*lobby).title.name) != kRoomName)
        return fail(12, "the room is not named as typed");
    if (!StepUntilPaced(game, [] { return MemberAccount(true) != 0; }, 600)) return fail(22, "A has no account in its room");
    std::ofstream(run / "a-in-room") << MemberAccount(true) << "\n";
    if (!StepUntilPaced(game, [] { return MembersShown() == 2; }, 30000)) return fail(13, "B never showed in the room");
    Mark(run / "a-saw-b");

    // B's chat line comes with B's id, and its sound plays here.
    bool heard = false;
    if (!StepUntilPaced(game, [&] {
            heard = heard || ChatSoundPlaying();
            return heard && ChatLineFrom(MemberAccount(false));
        }, 20000)) {
        const NetChatLog& log = NetChatLog_Get();
        for (int32_t i = 0; i < log.count && i < kNetChatLogEntries; ++i)
            std::fprintf(stderr, "player A: chat line %d from %llu: %d, %d\n", i,
                         static_cast<unsigned long long>(log.entries[size_t(i)].sender.accountId),
                         log.entries[size_t(i)].category, log.entries[size_t(i)].message);
        return fail(14, ChatLineFrom(MemberAccount(false)) ? "B's chat sound never played" : "B's chat line never came");
    }
    for (int32_t i = 0; i < 4; ++i) game.Step();
    // Shot while the newest line still flashes.
    ShootKept(game, shots, "room_chat_log.png");
    Mark(run / "a-heard");

    // B leaves by the room menu, and its line goes from A's room screen
    // once A's room misses B (its keep-alives stop: 480 frames), not when
    // B's game ends.
    if (!WaitFor(game, run / "b-left")) return fail(15, "B never left");
    if (!StepUntilPaced(game, [] { return MembersShown() == 1; }, kMemberDropFrames))
        return fail(23, "A's room screen kept B's line after B left");
    for (int32_t i = 0; i < 30; ++i) game.Step();
    // A backs out: the room's leave question, the create menu, the
    // player-match menu, the top menu and its leave question.
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kPmRowLeaveAskHost; },
                        300))
        return fail(16, "the owner's leave question did not show");
    for (int32_t i = 0; i < 12; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return AtVisitMenu(kPmCreateMenu); }, 3000))
        return fail(17, "A did not get back to the create menu");
    for (int32_t i = 0; i < 30; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu &&
                   g_NetSubScreenHost.playerMatch.rootMenu.state == kPmRootChoosing;
        }, 900))
        return fail(18, "A did not get back to the player-match menu");
    game.Press("key K");
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 900)) return fail(19, "A did not get back to the top menu");
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConfirmLeave; },
                        300))
        return fail(20, "the top menu's leave question did not show");
    game.Press("key J");
    if (!StepUntilPaced(game, InMainMenu, 1500)) return fail(21, "A did not get back to the main menu");
    Mark(run / "a-main-menu");
}

int RunOwner(const fs::path& run, uint16_t port) {
    const fs::path user = PlayerFolder(run, "a");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", kOwnerName, 1);
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    Failure failure;
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        OwnerRoad(game, run, shots, failure);
        WaitFor(game, run / "b-done", 20000);
    });
    return failure.code ? failure.code : status;
}

// B's part: the search, the room info pages, the join, the chat and the
// leave by the room menu.
void SearcherRoad(GameRun& game, const fs::path& run, const fs::path& shots) {
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    ASSERT_TRUE(WalkToPlayerMatch(game, kSearchChoice, 1)) << "top " << g_NetMenuTop.state << " visit "
                                                         << Visit().State();
    ASSERT_TRUE(WaitFor(game, run / "a-in-room")) << "A never reached its room";
    const uint64_t a = ReadNumber(run / "a-in-room");
    for (int32_t i = 0; i < 20; ++i) game.Step();
    // The title row confirms the search.
    game.Press("key J");
    const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
    ASSERT_TRUE(StepUntilPaced(game, [&] {
        return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput;
    }, 1500)) << "visit " << Visit().State() << " list " << Visit().RoomList().State();
    ASSERT_GE(g_NetRoomRowTable.count, 1);
    const NetRoomSearchRow& found = g_NetRoomRowTable.rows[0];
    EXPECT_STREQ(found.name, kRoomName);
    EXPECT_EQ(found.owner.idRef.accountId, a) << "the row names A";
    EXPECT_EQ(found.members, 1);
    EXPECT_EQ(found.capacity, 9);
    for (int32_t i = 0; i < 40; ++i) game.Step();
    ShootKept(game, shots, "pm_search_results.png");

    // The room's changed rules fill two pages; right turns to the second.
    NetRoomInfoRecord info;
    NetRoomSearchRow_FillInfo(found, info);
    EXPECT_GE(NetRoomInfoWindow::PageCount(info), 2) << NetRoomInfo_ListedLines(info) << " lines listed";
    EXPECT_EQ(list.visual.info.Page(), 0);
    game.Press("key D");
    for (int32_t i = 0; i < 10; ++i) game.Step();
    EXPECT_EQ(list.visual.info.Page(), 1);
    ShootKept(game, shots, "pm_room_info_page2.png");

    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, RoomScreenShown, 1500))
        << "visit " << Visit().State() << " list " << Visit().RoomList().State();
    EXPECT_FALSE(NetLobby_Default()->IsHost()) << "B is a guest";
    ASSERT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
    ASSERT_TRUE(WaitFor(game, run / "a-saw-b", 20000)) << "A's room screen never listed B";
    for (int32_t i = 0; i < 240; ++i) game.Step();
    ShootKept(game, shots, "pm_room_joined.png");

    // The chat button opens the picker; the shoulder buttons go to the next
    // category and back; the third message is sent.
    NetRoomScreenProcess& room = RoomScreen();
    game.Press("key U");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return room.stampMenu.state == kStampRunning; }, 120))
        << "the picker did not open (state " << room.stampMenu.state << ")";
    game.Press("key L");
    EXPECT_EQ(room.picker.category, 1) << "the next category";
    game.Press("key O");
    EXPECT_EQ(room.picker.category, kChatCategory) << "back to the first";
    for (int32_t i = 0; i < kChatMessage; ++i) game.Press("key S");
    EXPECT_EQ(room.picker.cursor.top + room.picker.cursor.row, kChatMessage);
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "room_chat_picker.png");
    game.Press("key J");
    EXPECT_TRUE(StepUntilPaced(game, [&] { return !room.stampMenu.open; }, 120)) << "the picker stayed";
    // The decide was the picker's: B, the second fighter, is not ready.
    EXPECT_EQ(Visit().InRoom().ReadyMarks()[1], 0) << "the picker's decide readied B";
    EXPECT_TRUE(WaitFor(game, run / "a-heard", 20000)) << "A's log never got B's line with its sound";

    // The room menu's last row leaves the room for the search menu.
    PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
    game.Press("key Return");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return menu.frame.IsOpen(); }, 120)) << "the room menu did not open";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "pm_room_menu.png");
    for (int32_t i = 0; i < kRoomMenuRows && menu.cursor.top + menu.cursor.row != kRowLeave; ++i) game.Press("key S");
    ASSERT_EQ(menu.cursor.top + menu.cursor.row, kRowLeave);
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, NetCommonDlg_IsShown, 60)) << "the leave question did not show";
    for (int32_t i = 0; i < 12; ++i) game.Step();
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, [] { return AtVisitMenu(kPmSearchMenu); }, 3000))
        << "top " << g_NetMenuTop.state << " visit " << Visit().State();
    Mark(run / "b-left");
    EXPECT_TRUE(WaitFor(game, run / "a-main-menu", 20000)) << "A never got back to the main menu";
}

TEST(PlayerMatchRoadGame, ARoomNamedByKeysIsFoundReadPageByPageJoinedChattedInAndLeftByTheRoomMenu) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    LobbyServer server;
    std::string error;
    const pid_t owner = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunOwner(run, port) : 2; },
                                                 [&]() -> uint16_t {
                                                     const bool started = server.Start(
                                                         LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()},
                                                         &error);
                                                     return started ? uint16_t(server.Port()) : 0;
                                                 });
    ASSERT_GE(owner, 0);
    ASSERT_NE(server.Port(), 0) << error;

    const fs::path user = PlayerFolder(run, "b");
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "2", 1);
    setenv("TALVORIN_PERSONA_NAME", "Searcher", 1);
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) { SearcherRoad(game, run, shots); });
    EXPECT_EQ(status, 0);
    Mark(run / "b-done");
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    ASSERT_TRUE(WIFEXITED(ownerStatus));
    EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";
}

}  // namespace
