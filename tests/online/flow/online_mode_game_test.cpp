// The online mode in the running game, as a person reaches it: the main
// menu's "Online", the now-loading screen while the online resources load,
// the sign-in to the lobby service with its dialog (also through two service
// processes on PostgreSQL), the top menu with the upload of the player's
// online data (or its failure's row), the online settings' character select
// and the way back, one's own data with the replay it offers and the way
// back from its playback, down its rows and out through its
// leave question, back in the main menu; without a service the sign-in's
// failure row, answered, then the main menu; a link lost while signing in takes the error exit and its row; a
// forced return to the title while the resources load joins the loader and
// keeps nothing of the load. Only the frames of screenshots are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "charaselect/select_online_setup.h"
#include "input/input_lock.h"
#include "input/input_services.h"
#include "lobby_service/lobby_server.h"
#include "lobby_service/sql_link.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_cloud_slots.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_online_data.h"
#include "net/net_record_codec.h"
#include "net/stats/local_store.h"
#include "net/operation/net_operation.h"
#include "online/dialogs/menu_input.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/own_data.h"
#include "online/res/board_view/player_data_view.h"
#include "online/rooms/root_menu_process.h"
#include "replay/list/replay_info_dialog.h"
#include "online/matching/chara_pair_panel.h"
#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "online/flow/boot_loader.h"
#include "online/flow/menu_bgm_loader.h"
#include "online/flow/top_machine.h"
#include "online/res/chara_picture.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/res/resource_record.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/player_match_root_process.h"
#include "replay/save/net_save_block.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "pg_cluster.h"
#include "playercard/screenshot_pixels.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "services/online_status.h"
#include "services/store_sdk.h"
#include "shell/frame_step.h"
#include "sound/bgm_player.h"
#include "shell/scene_state.h"
#include "boot/global_resources.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/select_records.h"
#include "support/file_bytes.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "uploaded_replay_samples.h"

namespace fs = std::filesystem;

namespace {

// The top menu's rows of rank match, of the online settings, whose screen
// is not in the game yet, and of player match, whose sub-list opens in
// place.
constexpr int32_t kRankMatchRow = 1, kPlayerMatchRow = 2, kOnlineSettingsRow = 3;
// The view kind of one's own data, whose replay the cloud's small-data slot
// keeps.
constexpr int32_t kOwnViewKind = 4;

// The log lines of the online scene's releases: a leave of the menus whose
// flow has ended lets go of everything, as does a forced return to the
// title.
const std::string kEndedRelease = "online menus: leaving with result 8 lets go of level 0";
const std::string kForcedRelease = "online menus: a return to the title lets go of level 0";

// Frames run undrawn, as the game's --no-draw does, except a screenshot's.
void Shoot(GameRun& game) {
    g_FrameLoop.skipAlways = kSkipNone;
    game.Screenshot();
    game.Step();
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
}

// Frames at least a millisecond apart: the network operation's stop-flag
// poller ends in real time (up to 100 ms), while the game's frames run on
// virtual time.
bool StepUntilPaced(GameRun& game, const std::function<bool()>& done, int32_t limit) {
    return game.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        },
        limit);
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

// From the main menu taking input: down to "Online" and decide; true once
// the online scene runs.
bool ChooseOnline(GameRun& game) {
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    return game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu && g_NetMenuTop.state != kNetTopStopped; },
                          120);
}

// From the start, undrawn, through the main menu's "Online" to the
// sign-in; true once it runs.
bool WalkToSignIn(GameRun& game) {
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    return game.WalkToMainMenu("key J") && ChooseOnline(game) &&
           game.StepUntil([] { return g_NetMenuTop.state == kNetTopSigningIn; }, 600);
}

// Once the top menu takes input: back, and "yes" to the leave question
// (with the keys given, the keyboard's by default); true once the main menu
// takes input again.
bool LeaveTopMenu(GameRun& game, const char* back = "key K", const char* yes = "key J") {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    if (!StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; }, 3600))
        return false;
    game.Press(back);
    if (!game.StepUntil([] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConfirmLeave; }, 120))
        return false;
    game.Press(yes);
    return StepUntilPaced(game, InMainMenu, 1200);
}

// The player's online record as the service keeps it: one file of the
// record's whole size, under the account of user number 1 (the player of
// these runs).
void ExpectTheWholeRecordStored(SqlLink* db, const std::string& error) {
    ASSERT_TRUE(db) << error;
    std::vector<SqlRow> files;
    ASSERT_TRUE(db->Exec("SELECT owner, length(bytes) FROM shared_files", {}, &files)) << db->Error();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0][0], std::to_string(int64_t(kLobbyUserIdBase | 1)));
    EXPECT_EQ(files[0][1], std::to_string(kNetSaveImageBytes));
}

// The service the game signs in to, and the game's settings for it: one
// process on an SQLite file, or two sharing a PostgreSQL database, the game
// on the second.
class Service {
public:
    explicit Service(const fs::path& folder, int processes = 1, const std::string& storage = "") {
        for (int i = 0; i < processes; ++i) {
            servers_.push_back(std::make_unique<LobbyServer>());
            std::string error;
            ok_ = servers_.back()->Start(
                LobbyServerConfig{"127.0.0.1", 0, storage.empty() ? (folder / "lobby.db").string() : storage}, &error);
            EXPECT_TRUE(ok_) << error;
            if (!ok_) return;
        }
        Point("127.0.0.1:" + std::to_string(servers_.back()->Port()));
    }
    bool Ok() const { return ok_; }
    // Where the game looks for the service.
    static void Point(const std::string& address) {
        setenv("TALVORIN_LOBBY_SERVICE", address.c_str(), 1);
        setenv("TALVORIN_USER_NUMBER", "1", 1);
        setenv("TALVORIN_PERSONA_NAME", "Online Tester", 1);
    }

private:
    std::vector<std::unique_ptr<LobbyServer>> servers_;
    bool ok_ = false;
};

struct OnlineRun {
    TempFolder temp{"talvorin-online-mode"};
    fs::path user = temp.Path() / "user";

    // The game's screenshots of the run, in the order they were taken.
    std::vector<fs::path> Shots() const {
        std::vector<fs::path> files;
        if (fs::exists(user / "ScreenShot"))
            for (const auto& entry : fs::directory_iterator(user / "ScreenShot")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The run's screenshots kept beside the test binary as <name>-<n>.png,
    // in the order they were taken; answers how many.
    size_t KeepShots(const std::string& name) const {
        const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
        fs::create_directories(shots);
        const std::vector<fs::path> files = Shots();
        for (size_t i = 0; i < files.size(); ++i)
            fs::copy_file(files[i], shots / (name + "-" + std::to_string(i + 1) + ".png"),
                          fs::copy_options::overwrite_existing);
        return files.size();
    }

    // How often the game's log (read once the run is over) holds `line`.
    size_t LogLines(const std::string& line) const {
        const std::string log = ReadFileBytes(user / "talvorin.log");
        size_t count = 0;
        for (size_t at = log.find(line + '\n'); at != std::string::npos; at = log.find(line + '\n', at + 1)) ++count;
        return count;
    }

    // The run's last screenshot also kept beside the test binary as `name`.
    void KeepLast(const std::string& name) const {
        const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
        fs::create_directories(shots);
        const std::vector<fs::path> files = Shots();
        ASSERT_FALSE(files.empty()) << name;
        fs::copy_file(files.back(), shots / name, fs::copy_options::overwrite_existing);
    }
};

// The sign-in, once, with the service there: the now-loading screen, the
// signing-in dialog, and the main menu again.
TEST(OnlineMode, APlayerSignsInFromTheMainMenuAndComesBackToIt) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        ASSERT_TRUE(MainMenuTargets_Leads(kMainMenuActionOnline));
        // A player new to the online modes: no search mode chosen yet.
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
        // The load is played out as it runs, so its screen shows.
        SceneResourceThread_SetWaitOnPoll(false);
        ASSERT_TRUE(ChooseOnline(game));
        EXPECT_EQ(g_NetMenuTop.state, kNetTopBooting);
        ASSERT_TRUE(game.StepUntil([] { return g_NowLoading.Alpha() == 255 || g_NetMenuTop.state != kNetTopBooting; }, 120))
            << "state " << g_NetMenuTop.state << " loader " << g_NetMenuBoot.state.load() << " counter " << g_NowLoading.counter;
        ASSERT_EQ(g_NetMenuTop.state, kNetTopBooting) << "the load ended before its screen was shown";
        Shoot(game);  // 0001: now loading
        SceneResourceThread_SetWaitOnPoll(true);

        // The fade-in takes 12 frames and goes straight on into the sign-in.
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state == kNetTopFadeIn; }, 600));
        EXPECT_TRUE(g_NetMenuTop.musicStarted);
        EXPECT_TRUE(g_NetMenuRes.loadFinished);
        const std::vector<int32_t>& steps = g_NetMenuRes.loadSteps;
        EXPECT_EQ(steps.size(), size_t(kNetLoadStepCount - 1));
        EXPECT_NE(std::find(steps.begin(), steps.end(), kNetStepNormalEntry), steps.end());
        EXPECT_EQ(std::find(steps.begin(), steps.end(), kNetStepOtherEntry), steps.end()) << "a fresh visit's items";
        // The plain header band and the network background run behind the
        // sign-in from here on.
        EXPECT_TRUE(NetHeaderAnim::Instance().Built());
        EXPECT_EQ(NetHeaderAnim::Instance().state, 0);
        EXPECT_TRUE(NetNetworkBg_Active());
        for (int32_t i = 0; i < kNetTopFadeFrames - 1; ++i) game.Step();
        EXPECT_EQ(g_NetMenuTop.state, kNetTopFadeIn);
        // The music loader opened the online menus' music during the fade.
        EXPECT_EQ(Bgm_GetPlayingNo(), 41) << "the online menus' music";
        game.Step();
        EXPECT_EQ(g_NetMenuTop.state, kNetTopSigningIn);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowSigningIn);
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown() || g_NetMenuTop.state != kNetTopSigningIn; }, 120));
        ASSERT_EQ(g_NetMenuTop.state, kNetTopSigningIn);
        Shoot(game);  // 0002: signing in, over the header band and the network background
        // A screen's band half open over the same frame: the casual band
        // slides in over three pictures of 8 frames.
        NetHeaderAnim& header = NetHeaderAnim::Instance();
        header.Open(NetHeader::CasualMatch);
        ASSERT_EQ(header.state, 4);
        for (int32_t i = 0; i < 11; ++i) game.Step();
        EXPECT_EQ(header.state, 4) << "still opening";
        Shoot(game);  // 0003: the casual band half open
        header.Reset();

        // Signed in, the top menu opens and first sends the player's online
        // data to the service.
        NetRootMenuProcess& menu = NetMenuTop_RootMenu();
        NetSearchWindow& window = menu.controller.window;
        ASSERT_TRUE(StepUntilPaced(
            game, [] { return g_NetMenuTop.state != kNetTopSigningIn && NetCommonDlg_IsShown(); }, 1200));
        ASSERT_EQ(g_NetMenuTop.state, kNetTopRootMenu);
        EXPECT_EQ(menu.controller.state, kNetRootCtrlUploading);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowRootUploading);
        Shoot(game);  // 0004: uploading
        // The upload's message stays at least its 90 frames from its
        // opening, of which its fade-in took the first 8 before it showed
        // whole (a quick answer from the service closes it right then).
        int32_t uploadShown = kDlgFadeFrames + 1;
        while (NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowRootUploading && uploadShown < 2000) {
            game.Step();
            ++uploadShown;
        }
        EXPECT_GE(uploadShown, kNetRootUploadFrames);
        // The sign-in took the player's record from the service; a new
        // player's names no fighter. The fighter and colour an online match
        // leaves as the player's choice, before the top menu opens.
        EXPECT_EQ(g_NetOnlineLocal.selection.character, -1);
        ASSERT_FALSE(g_BtlCharaTable.order.empty());
        const int32_t fighter = g_BtlCharaTable.order.front();
        NetMatchEntry_SetLocal(g_NetOnlineLocal, fighter, 1, 0, -1, 0, 0, 0);

        // The top menu: eight rows, the help box following the cursor.
        ASSERT_TRUE(StepUntilPaced(game, [&] { return window.state == kNetWinMain; }, 1200))
            << "state " << g_NetMenuTop.state << " controller " << menu.controller.state;
        // The service keeps the whole record in its boards' database.
        std::string error;
        ExpectTheWholeRecordStored(
            SqlLink_OpenSqlite((run.temp.Path() / "lobby.db.boards").string(), "", &error).get(), error);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        // The chosen fighter stands beside the list, slid in and shown.
        const NetCharaPairPanel& pairPanel = NetMenuTop_PairPanel();
        EXPECT_TRUE(NetCharaPairPanel_AnimLoaded()) << "the avatars came with the online resources";
        EXPECT_EQ(pairPanel.state, 2);
        EXPECT_EQ(pairPanel.selection.selection, fighter);
        EXPECT_EQ(pairPanel.selection.second, 1);
        // The fighter's large picture, read once the sign-in named the
        // fighter, came in and idles between the list and the pair.
        int32_t picture = NetCharaPicture_FirstReady();
        ASSERT_GE(picture, 0);
        EXPECT_EQ(NetCharaPicture_Get(picture)->charaId, fighter);
        EXPECT_EQ(NetCharaPicture_Get(picture)->state, kNetPictureIdle);
        Shoot(game);  // 0005: the top menu
        // Held, the fighter steps forward with the player's mark and id.
        NetCharaPicture_StartHold(picture);
        for (int32_t i = 0; i < 4; ++i) game.Step();
        EXPECT_EQ(NetCharaPicture_Get(picture)->state, kNetPictureHeld);
        Shoot(game);  // 0006: the held picture
        // A colour of the player's own making: colour 1 with part 1 edited
        // to colour 0.
        NetMatchEntry& own = g_NetOnlineLocal.selection;
        own.colour = kNetFirstCustomColour;
        const int32_t words[kNetCustomColourWords] = {1, 0, 1, 1, 1, 1};
        std::copy(std::begin(words), std::end(words), std::begin(own.customWords));
        NetCharaPicture_StartIdle(picture);
        // The panel takes a new choice as a screen opens it.
        ASSERT_TRUE(NetMenuTop_PairPanel().Open());
        for (int32_t i = 0; i < 10; ++i) game.Step();
        EXPECT_EQ(pairPanel.selection.second, kNetFirstCustomColour);
        Shoot(game);  // 0007: the edited colour
        NetMatchEntry_SetLocal(g_NetOnlineLocal, fighter, 1, 0, -1, 0, 0, 0);
        NetMenuTop_PairPanel().Open();
        for (int32_t i = 0; i < 10; ++i) game.Step();
        // The online settings leave the menus behind the top menu's black
        // cover, still signed in, for character select: the player picks
        // the fighter and colour of their online record. Backed out of
        // first, the select leads back to the top menu with nothing changed
        // and nothing to send.
        const auto openSelect = [&] {
            game.Press("key J");
            ASSERT_TRUE(game.StepUntil([&] { return menu.blackCover || g_SceneState.scene != kSceneOnlineMenu; }, 240));
            EXPECT_TRUE(menu.blackCover) << "the cover hides the menus' leave";
            ASSERT_TRUE(StepUntilPaced(game, [] {
                return g_SceneState.scene == kSceneCharaSelect && CharaSelect_Scene().phase == kCharaSelPhaseChoosing;
            }, 900)) << "scene " << g_SceneState.scene << " state " << g_NetMenuTop.state;
            EXPECT_EQ(g_BtlSelectSlots[0].chara, fighter) << "the cursor starts on the player's fighter";
        };
        const auto backOnTheRow = [&] {
            ASSERT_TRUE(StepUntilPaced(game, [&] {
                return g_NetMenuTop.state == kNetTopRootMenu && menu.controller.state == kNetRootCtrlMenu &&
                       window.state == kNetWinMain;
            }, 2400)) << "state " << g_NetMenuTop.state << " controller " << menu.controller.state;
            EXPECT_EQ(window.mainCursor.row, kOnlineSettingsRow);
        };
        for (int32_t row = 1; row <= kOnlineSettingsRow; ++row) game.Press("key S");
        ASSERT_NO_FATAL_FAILURE(openSelect());
        game.Press("key K");
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu; }, 60))
            << "scene " << g_SceneState.scene;
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state != kNetTopStopped; }, 10));
        EXPECT_EQ(g_NetMenuTop.entryKind, kNetTopEntrySelectReturn);
        EXPECT_FALSE(g_NetRootMenuUploadPending) << "nothing changed";
        ASSERT_NO_FATAL_FAILURE(backOnTheRow());
        EXPECT_EQ(g_NetOnlineLocal.selection.character, fighter);
        ASSERT_NO_FATAL_FAILURE(openSelect());
        for (int32_t i = 0; i < 40; ++i) game.Step();
        EXPECT_TRUE(CharaSelOnline_SideShown(0));
        EXPECT_FALSE(CharaSelOnline_SideShown(1)) << "the CPU's side takes no part in the player's pick";
        Shoot(game);  // 0008: the online character select
        // The next fighter, its colour decided: back to the online menus.
        game.Press("key D");
        game.Press("key J");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu; }, 120))
            << "scene " << g_SceneState.scene << " select " << CharaSelect_Scene().phase;
        const int32_t picked = g_BtlSelectSlots[0].chara;
        EXPECT_NE(picked, fighter);
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state != kNetTopStopped; }, 10));
        EXPECT_EQ(g_NetMenuTop.entryKind, kNetTopEntrySelectReturn);
        EXPECT_EQ(g_NetOnlineLocal.selection.character, picked) << "the pick is the player's online fighter";
        EXPECT_EQ(g_NetOnlineLocal.selection.colour, g_BtlSelectSlots[0].color);
        // The menus load again and, without a new sign-in, send the changed
        // record; then the top menu on the row the player left it.
        bool signedInAgain = false;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            signedInAgain = signedInAgain || g_NetMenuTop.state == kNetTopSigningIn;
            return g_NetMenuTop.state == kNetTopRootMenu && menu.controller.state == kNetRootCtrlUploading;
        }, 1200)) << "state " << g_NetMenuTop.state << " controller " << menu.controller.state;
        ASSERT_NO_FATAL_FAILURE(backOnTheRow());
        EXPECT_FALSE(signedInAgain);
        ASSERT_TRUE(game.StepUntil([&] {
            picture = NetCharaPicture_FirstReady();
            return picture >= 0 && NetCharaPicture_Get(picture)->state == kNetPictureIdle;
        }, 600));
        EXPECT_EQ(NetCharaPicture_Get(picture)->charaId, picked);
        ASSERT_TRUE(game.StepUntil([&] { return pairPanel.state == 2; }, 120)) << "panel " << pairPanel.state;
        EXPECT_EQ(pairPanel.selection.selection, picked);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        Shoot(game);  // 0009: the top menu again, the picked fighter beside it
        // Back on the main list asks before leaving too; "no" stays.
        game.Press("key K");
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConfirmLeave);
        game.Press("key K");
        ASSERT_TRUE(game.StepUntil([&] { return window.state == kNetWinMain; }, 240)) << "window " << window.state;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopRootMenu);
        // Rank match first asks a player without a search mode for one: the
        // band of three modes, then the yes/no window over the chosen one.
        for (int32_t row = kOnlineSettingsRow; row > kRankMatchRow; --row) game.Press("key W");
        ASSERT_TRUE(NetSearchWindow_NoticeDue());
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([&] { return window.notice.state == kNetModeChoosing; }, 60))
            << "window " << window.state;
        EXPECT_EQ(window.state, kNetWinNotice);
        game.Press("key S");
        game.Press("key S");
        EXPECT_EQ(window.notice.choice, 1);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        Shoot(game);  // 0010: the search-mode band
        run.KeepLast("top_search_mode.png");
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([&] { return window.notice.confirm.state == kNetConfirmChoosing; }, 60));
        game.Press("key W");
        EXPECT_EQ(window.notice.confirm.choice, kNetConfirmYes);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        Shoot(game);  // 0011: the yes/no window over the band
        run.KeepLast("top_search_mode_confirm.png");
        // "Yes" stores the mode, and the rank match goes on: it opens the
        // room visit's panel as a rank match; backed out of, the top menu
        // opens again on its row.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            const NetRoomProcess& room = NetMenuTop_RoomEntry().room;
            return g_NetMenuTop.state == kNetTopCasualRoom && NetMenuTop_RoomEntry().IsRanked() &&
                   room.state == kNetRoomProcPanel && room.panel.host.panel.state == 4;
        }, 600)) << "state " << g_NetMenuTop.state << " room " << NetMenuTop_RoomEntry().room.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_TRUE(NetSearchModeSetting_Get().chosen);
        EXPECT_EQ(NetSearchModeSetting_Get().mode, NetSearchMode_Value(1));
        Shoot(game);  // 0012: the rank match's panel
        run.KeepLast("top_rank_match.png");
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; }, 900));
        EXPECT_EQ(window.mainCursor.row, kRankMatchRow);
        // Player match opens its two entries in place; backing out closes
        // them on the same row.
        game.Press("key S");
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([&] { return window.state == kNetWinSub; }, 60)) << "window " << window.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_EQ(window.subCursor.row, 0);
        // The fighter's large picture steps aside from the sub-list's
        // strips, under the player-match band.
        EXPECT_EQ(NetCharaPicture_Get(picture)->state, kNetPictureHidden);
        EXPECT_EQ(NetHeaderAnim::Instance().state, 2);
        Shoot(game);  // 0013: the sub-list
        run.KeepLast("top_player_match_sublist.png");
        game.Press("key K");
        ASSERT_TRUE(game.StepUntil([&] { return window.state == kNetWinMain; }, 60)) << "window " << window.state;
        EXPECT_EQ(window.mainCursor.row, kPlayerMatchRow);
        ASSERT_TRUE(game.StepUntil([&] { return NetCharaPicture_Get(picture)->state == kNetPictureIdle; }, 120))
            << "the picture comes back with the menu";
        // START opens the music window over the list, and closes it again.
        for (int32_t i = 0; i < 40; ++i) game.Step();
        game.Press("key Return");
        ASSERT_TRUE(game.StepUntil([&] { return menu.controller.selectWindow.state == kNetMusicWindowChoosing; }, 60))
            << "controller " << menu.controller.state;
        EXPECT_EQ(menu.controller.state, kNetRootCtrlSelect);
        Shoot(game);  // 0014: the music window
        run.KeepLast("top_music_window.png");
        game.Press("key Return");
        ASSERT_TRUE(game.StepUntil([&] { return menu.controller.state == kNetRootCtrlMenu; }, 60));
        EXPECT_EQ(window.state, kNetWinMain);
        for (int32_t row = kPlayerMatchRow; row > 0; --row) game.Press("key W");
        EXPECT_EQ(window.mainCursor.row, 0);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        for (int32_t row = 1; row < kNetWinRows; ++row) {
            game.Press("key S");
            EXPECT_EQ(window.mainCursor.row, row);
            game.Step();
            EXPECT_EQ(window.list.row, row);
            NetAnimeLayer& help = window.list.help;
            ASSERT_NE(help.text, nullptr) << row;
            EXPECT_STREQ(help.text, help.source.GetLine(row, 0)) << "the help follows";
        }
        // The last row asks first; "no" stays in the menu.
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConfirmLeave);
        Shoot(game);  // 0015: the leave question
        game.Press("key K");
        ASSERT_TRUE(game.StepUntil([&] { return menu.controller.state == kNetRootCtrlMenu; }, 120));
        for (int32_t i = 0; i < 10; ++i) game.Step();
        EXPECT_EQ(g_NetMenuTop.state, kNetTopRootMenu) << "still in the top menu";
        EXPECT_EQ(window.state, kNetWinMain);
        // Asked again, "yes" leaves through the disconnect and the fade.
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
        game.Press("key J");
        // The fighter slides out with the closing list, before the leave.
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state == kNetTopLeaving; }, 240));
        EXPECT_EQ(pairPanel.state, 4) << "slid out";
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 1200))
            << "scene " << g_SceneState.scene << " state " << g_NetMenuTop.state << " operation "
            << NetOperation_Get().state;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopStopped);
        EXPECT_EQ(pairPanel.state, 0);
        EXPECT_FALSE(NetCharaPairPanel_AnimLoaded()) << "the avatars went with the online resources";
        EXPECT_EQ(NetCharaPicture_FirstReady(), -1) << "the large picture went with them";
        EXPECT_FALSE(g_NetMenuRes.loadFinished) << "the online resources are let go";
        EXPECT_FALSE(NetHeaderAnim::Instance().Built());
        EXPECT_FALSE(NetNetworkBg_Active());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u) << "the leave lets go of every online resource";
    EXPECT_EQ(run.KeepShots("sign-in"), 15u);
    // The top menu, the fighter's picture held and in an edited colour, and
    // the leave question under their own names.
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    for (const auto& [from, to] : {std::pair{"sign-in-4.png", "online_top_upload.png"},
                                   std::pair{"sign-in-5.png", "online_top_menu.png"},
                                   std::pair{"sign-in-6.png", "online-root-picture.png"},
                                   std::pair{"sign-in-7.png", "online-root-picture-colour.png"},
                                   std::pair{"sign-in-8.png", "online_select.png"},
                                   std::pair{"sign-in-9.png", "online_top_after_select.png"},
                                   std::pair{"sign-in-15.png", "online_top_leave.png"}})
        if (fs::exists(shots / from)) fs::copy_file(shots / from, shots / to, fs::copy_options::overwrite_existing);
    // The fighter is drawn whole in the right half: between the list and the
    // screen's edge, above the help box and the player's card beside the
    // list (512 x 176 at 755, 415). The dark blue backdrop has no red to
    // speak of; the fighter's skin, clothes and outline do.
    const ImagePixels menu = ReadPng(shots / "online_top_menu.png");
    ASSERT_EQ(menu.width, 1280);
    constexpr int32_t kListRight = 400, kBandBottom = 96, kHelpTop = 584, kCardLeft = 755, kCardTop = 415;
    const auto onCard = [&](int32_t x, int32_t y) { return x >= kCardLeft && y >= kCardTop; };
    int32_t left = menu.width, right = -1, top = menu.height, bottom = -1, count = 0;
    for (int32_t y = kBandBottom; y < kHelpTop; ++y)
        for (int32_t x = kListRight; x < menu.width; ++x) {
            if (onCard(x, y) || ((Pixel(menu, x, y) >> 16) & 0xFF) < 120) continue;
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GT(count, 1000) << "the fighter is there";
    EXPECT_GT(left, kListRight) << "not over the list";
    EXPECT_LT(right, menu.width - 1) << "not cut at the edge";
    EXPECT_GT(top, kBandBottom) << "not cut by the band";
    EXPECT_LT(bottom, kHelpTop - 1) << "not over the help box";
    EXPECT_GT(bottom - top, 60) << "a standing figure, " << left << "," << top << " to " << right << "," << bottom;
    // The large picture stands between the list and the pair, above the
    // help box: its skin and clothes there, and none under the list.
    const auto reddish = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) n += ((Pixel(menu, x, y) >> 16) & 0xFF) >= 120 ? 1 : 0;
        return n;
    };
    EXPECT_GT(reddish(kListRight, 900, kBandBottom, kHelpTop), 5000) << "the large picture is there";
    EXPECT_EQ(reddish(0, 120, 420, kHelpTop), 0) << "nothing of it left of the list's end";
}

// The board button over the top menu: the player's own data, which offers
// the replay the player keeps in their cloud slot (as a match's report
// leaves it). Taken to play, the menu hands over to it: the menus leave for
// its playback, and its end brings the player back (signed in again) onto
// their data over the top menu; the board button closes it.
TEST(OnlineMode, TheOwnDataOffersThePlayersReplayAndItsPlaybackComesBackOntoTheData) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        ASSERT_TRUE(WalkToSignIn(game));
        const NetRootMenuController& controller = NetMenuTop_RootMenu().controller;
        const auto inTopMenu = [&] {
            return g_NetMenuTop.state == kNetTopRootMenu && controller.state == kNetRootCtrlMenu &&
                   controller.window.state == kNetWinMain;
        };
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 3600)) << "state " << g_NetMenuTop.state;
        const std::vector<uint8_t> replay = UploadedReplaySample_Make(5, UploadedSampleDamage::kNone);
        ASSERT_TRUE(NetCloud_UploadData(kOwnViewKind, replay.data(), replay.size()));
        ASSERT_TRUE(StepUntilPaced(game, [] { return !NetWebApiSlot_Poll(0); }, 600));
        ASSERT_GE(NetWebApiSlot_GetResult(0), 0);
        NetWebApiSlot_Release(0);

        const NetPlayerDataView& own = NetOwnData_View();
        const auto dataShown = [&] { return own.Running() && own.ViewState() == kNetBoardViewTabs; };
        game.Press("key U");
        ASSERT_EQ(controller.state, kNetRootCtrlOwnData);
        ASSERT_TRUE(StepUntilPaced(game, dataShown, 600)) << "view " << own.ViewState();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        Shoot(game);  // 0001: one's own data, the replay's key in the guide
        game.Press("key I");
        ASSERT_EQ(own.ReplayStep(), kNetDataReplayAsk);
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return own.InfoState() == kReplayInfoInput; }, 900))
            << "replay step " << own.ReplayStep() << " look-up " << own.LookupState();
        // The play row, under the save row: the list closes under the data,
        // and the menus leave for the playback.
        game.Press("key S");
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([&] { return controller.state != kNetRootCtrlOwnData; }, 60));
        EXPECT_EQ(controller.state, kNetRootCtrlOwnReplay);
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1200))
            << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state << " controller " << controller.state;
        // The playback asks the service nothing: its frames need not wait
        // for real time to pass.
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu; }, 8000))
            << "scene " << g_SceneState.scene;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopRootMenu && dataShown(); }, 4000))
            << "top " << g_NetMenuTop.state << " controller " << controller.state << " view " << own.ViewState();
        EXPECT_EQ(controller.state, kNetRootCtrlOwnData);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        Shoot(game);  // 0002: back on one's own data
        game.Press("key U");
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 300)) << "controller " << controller.state;
        ASSERT_TRUE(LeaveTopMenu(game)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines("online menus: the own data's replay chosen; leaving for its playback"), 1u);
    EXPECT_EQ(run.LogLines("online menus: back from the own data's replay; the own data opens"), 1u);
    EXPECT_EQ(run.KeepShots("own-data"), 2u);
}

// In and out of the online menus three times: each visit the player's
// fighter comes in beside the top menu and idles, and goes with the menus'
// resources when the player leaves.
TEST(OnlineMode, ThePlayersFighterComesInOnEveryVisitAndGoesWithTheMenus) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        ASSERT_FALSE(g_BtlCharaTable.order.empty());
        const int32_t fighter = g_BtlCharaTable.order.front();
        const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
        for (int32_t visit = 0; visit < 3; ++visit) {
            ASSERT_TRUE(ChooseOnline(game)) << visit;
            ASSERT_TRUE(StepUntilPaced(
                game, [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; }, 3600))
                << visit;
            // The fighter the player's online matches leave as their choice.
            NetMatchEntry_SetLocal(g_NetOnlineLocal, fighter, 1, 0, -1, 0, 0, 0);
            ASSERT_TRUE(game.StepUntil(
                [] {
                    const int32_t slot = NetCharaPicture_FirstReady();
                    return slot >= 0 && NetCharaPicture_Get(slot)->state == kNetPictureIdle;
                },
                600))
                << "visit " << visit;
            EXPECT_EQ(NetCharaPicture_Get(NetCharaPicture_FirstReady())->charaId, fighter);
            EXPECT_TRUE(NetCharaPicture_Get(NetCharaPicture_FirstReady())->visible);
            ASSERT_TRUE(LeaveTopMenu(game)) << visit;
            EXPECT_EQ(NetCharaPicture_FirstReady(), -1) << "visit " << visit;
            EXPECT_EQ(NetCharaPicture_FirstFree(), 0) << "visit " << visit;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 3u) << "each visit's leave lets go of every online resource";
}

// The online menus' music as the player meets it: the first visit plays the
// online theme (BGM 41) and marks the music setting; with "no music" saved
// as the choice, the next visit plays nothing.
TEST(OnlineMode, TheFirstVisitPlaysTheOnlineThemeAndASavedSilencePlaysNothingNextTime) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        ASSERT_EQ(g_NetSaveData.onlineMenuBgmSet, 0) << "a fresh save has never been online";
        const auto music = [&](int32_t expected) {
            ASSERT_TRUE(ChooseOnline(game));
            ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state == kNetTopFadeIn; }, 600));
            ASSERT_TRUE(game.StepUntil([] { return g_NetMenuBgmLoader.state == kNetBgmLoaderFinished; }, 60));
            EXPECT_EQ(Bgm_GetPlayingNo(), expected);
            EXPECT_EQ(Bgm_GetCurrentNo(), expected) << "no music loads nothing";
            EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 1);
            ASSERT_TRUE(LeaveTopMenu(game)) << "state " << g_NetMenuTop.state;
        };
        music(41);
        EXPECT_EQ(g_NetSaveData.onlineMenuBgm, 41) << "the theme is remembered";
        // The player's choice of silence, as the music window saves it.
        g_NetSaveData.onlineMenuBgm = NetMusic_SwapForm(kNetBgmSilence);
        music(-1);
        EXPECT_EQ(g_NetMenuBgm.choice, kNetBgmSilence);
        EXPECT_EQ(g_NetSaveData.onlineMenuBgm, -1) << "silence stays remembered";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 2u);
}

// Started to join a lobby ("+connect_lobby <id>"): the title goes straight
// on into the online menus, which ask which pad plays before the sign-in.
// While an input lock is held no pad counts; then the second pad's decide
// makes it the menus' pad. After the sign-in the player-match visit joins
// the lobby asked for: 4242 names no lobby, so the join says so; answered,
// the player-match menu shows, and the second pad backs out of it to the
// top menu and leaves that to the main menu.
TEST(OnlineMode, AGameStartedToJoinALobbyAsksWhichPadPlaysAndSignsIn) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    LaunchLobby_Request(4242);
    const int status = GameRun::Play({{}, run.user, "1 pad1\n1 pad2\n", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        const auto inOnline = [] { return g_SceneState.scene == kSceneOnlineMenu; };
        ASSERT_TRUE(game.StepUntil(
            [&] { return inOnline() || g_SceneState.scene == kSceneTitle || g_SceneState.scene == kSceneBoot; }, 2000));
        // The logos and the opening movie are skipped as a person does.
        for (int32_t i = 0; i < 200 && g_SceneState.scene == kSceneBoot; ++i) game.Press("key J");
        ASSERT_TRUE(game.StepUntil(inOnline, 600)) << "scene " << g_SceneState.scene;
        EXPECT_FALSE(InMainMenu());
        ASSERT_TRUE(game.StepUntil(
            [] { return g_NetMenuTop.state == kNetTopPadChoice && NetCommonDlg_IsShown(); }, 1200))
            << "state " << g_NetMenuTop.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowChoosePad);
        EXPECT_FALSE(LaunchLobby_IsRequested()) << "the request is taken";
        EXPECT_EQ(g_NetMenuTop.directRequest, 1);
        Shoot(game);  // 0001: which pad plays
        PadInputLock_Push(5);
        game.Press("key J");
        for (int32_t i = 0; i < 30; ++i) game.Step();
        EXPECT_EQ(g_NetMenuTop.state, kNetTopPadChoice) << "no pad is read while input is locked";
        EXPECT_EQ(g_NetMenuTop.padChoiceFlags, 0);
        PadInputLock_Remove(5);
        game.Press("pad2 a");
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state != kNetTopPadChoice; }, 120));
        EXPECT_EQ(g_NetMenuTop.state, kNetTopSigningIn) << "the dialog closes by itself once a pad is chosen";
        EXPECT_EQ(NetMenuInput_OwnerPad(), 1);
        const NetPlayerMatchController& visit = NetPlayerMatchRootProcess_Get().Controller();
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return g_NetMenuTop.state == kNetTopPlayerMatch && visit.State() == kPmLeaving && NetCommonDlg_IsShown();
        }, 2400)) << "state " << g_NetMenuTop.state << " visit " << visit.State();
        EXPECT_EQ(visit.LeaveReason(), 17) << "the id names no lobby";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        Shoot(game);  // 0002: the join refused
        // A message in the system line's text is answered from the keyboard
        // (the first player's), not from the menus' pad.
        game.Press("key J");
        const NetPlayerMatchMenuScreen& menus = g_NetSubScreenHost.playerMatch;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu && menus.rootMenu.state == kPmRootChoosing;
        }, 1200)) << "state " << g_NetMenuTop.state << " visit " << visit.State();
        game.Press("pad2 b");
        ASSERT_TRUE(LeaveTopMenu(game, "pad2 b", "pad2 a")) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u);
    EXPECT_EQ(run.KeepShots("join-request"), 2u);
}

// Back from a casual or rank match (the post-match hands the game to the
// title, which hands it on to the online menus): the resources load again
// and, as the screen the return resumes is not in the game yet, the top
// menu, left to the main menu, without a sign-in; a match that ended with the link
// lost shows the error exit's row first. The match's battle records are
// let go either way.
void ReturnFromAMatch(bool linkLost) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        // What the battle of a casual or rank match leaves.
        g_NetSession.onlineBattle = 1;
        g_NetSession.modeKind = kNetModeRanked;
        if (linkLost) NetOnlineStatus_Get().linkStatus |= kNetStatusLost;
        g_SceneState.titleReturnValue = 1;
        Scene_Change(kSceneTitle, kEnteredJust);
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu; }, 600))
            << "scene " << g_SceneState.scene;
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state != kNetTopStopped; }, 10));
        EXPECT_EQ(g_NetMenuTop.entryKind, kNetTopEntryMatchReturn);
        EXPECT_EQ(g_NetMenuTop.entryValue, linkLost ? kNetStateLinkLost : 0);
        EXPECT_EQ(g_NetSession.onlineBattle, 0) << "the battle records are let go";
        bool signedIn = false;
        if (linkLost) {
            ASSERT_TRUE(game.StepUntil(
                [] { return g_NetMenuTop.state == kNetTopErrorMessage && NetCommonDlg_IsShown(); }, 1200))
                << "state " << g_NetMenuTop.state;
            EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConnectionLost);
            Shoot(game);  // the error exit's row after the match
            NetOnlineStatus_Get().linkStatus &= ~kNetStatusLost;
            game.Press("key J");
        } else {
            // The top menu, left as a person leaves it.
            ASSERT_TRUE(LeaveTopMenu(game)) << "state " << g_NetMenuTop.state;
        }
        ASSERT_TRUE(StepUntilPaced(
            game,
            [&] {
                signedIn = signedIn || g_NetMenuTop.state == kNetTopSigningIn;
                return InMainMenu();
            },
            2400))
            << "scene " << g_SceneState.scene << " state " << g_NetMenuTop.state;
        EXPECT_FALSE(signedIn) << "a return signs in no more";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u) << "a return leaves as a fresh visit does";
    EXPECT_EQ(run.KeepShots(linkLost ? "return-link-lost" : "return"), linkLost ? 1u : 0u);
}

TEST(OnlineMode, BackFromAMatchTheTitleHandsTheGameToTheOnlineMenus) { ReturnFromAMatch(false); }

TEST(OnlineMode, BackFromAMatchWhoseLinkWasLostTheErrorExitShows) { ReturnFromAMatch(true); }

// The player's cloud is switched off: the top menu's upload after the
// sign-in fails and its row asks to retry; a retry fails again, and "no"
// takes the player back to the main menu.
TEST(OnlineMode, AnUploadTheCloudRefusesIsToldAndThePlayerReturnsToTheMainMenu) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        ASSERT_TRUE(WalkToSignIn(game));
        // The sign-in reads and fetches the player's cloud data first; once
        // it has, the cloud goes off.
        ASSERT_TRUE(StepUntilPaced(
            game,
            [] { return NetOperation_Get().connect.sub >= 6 || g_NetMenuTop.state != kNetTopSigningIn; }, 2400));
        ASSERT_NE(LocalStore_Current(), nullptr);
        LocalStore_Current()->SetCloudEnabled(true, false);
        const auto failureShown = [] {
            return NetMenuTop_RootMenu().controller.state == kNetRootCtrlUploadFailed && NetCommonDlg_IsShown();
        };
        ASSERT_TRUE(StepUntilPaced(game, failureShown, 2400)) << "state " << g_NetMenuTop.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowRootUploadFailed);
        Shoot(game);  // the upload's failure row
        // "Yes" tries again, and fails again; "no" leaves.
        const uint16_t first = NetCommonDlg_Instance().currentSerial;
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(
            game, [&] { return failureShown() && NetCommonDlg_Instance().currentSerial != first; }, 2400));
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 1200)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u);
    EXPECT_EQ(run.KeepShots("upload-failed"), 1u);
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    if (fs::exists(shots / "upload-failed-1.png"))
        fs::copy_file(shots / "upload-failed-1.png", shots / "online_top_upload_failed.png",
                      fs::copy_options::overwrite_existing);
}

// The same sign-in through the second of two service processes that keep
// their players in one PostgreSQL database.
TEST(OnlineMode, APlayerSignsInThroughTwoServiceProcessesOnPostgreSql) {
    OnlineRun run;
    PgCluster cluster;
    std::string error;
    bool missing = false;
    if (!cluster.Start(&error, &missing)) {
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }
    Service service(run.temp.Path(), 2, cluster.Connection());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        ASSERT_TRUE(WalkToSignIn(game));
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_NetMenuTop.state != kNetTopSigningIn; }, 1200));
        EXPECT_EQ(g_NetMenuTop.state, kNetTopRootMenu) << "signed in";
        const NetRootMenuController& controller = NetMenuTop_RootMenu().controller;
        EXPECT_EQ(controller.state, kNetRootCtrlUploading);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return controller.state != kNetRootCtrlUploading; }, 1200));
        EXPECT_EQ(controller.state, kNetRootCtrlMenu) << "uploaded";
        std::string error;
        ExpectTheWholeRecordStored(
            SqlLink_OpenPostgres(cluster.Connection(), "SET client_min_messages = warning", &error).get(), error);
        ASSERT_TRUE(LeaveTopMenu(game)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u);
}

// No service: the sign-in says so; the player answers and is back in the
// main menu.
TEST(OnlineMode, WithoutTheServiceTheSignInFailureShowsAndThePlayerReturnsToTheMainMenu) {
    OnlineRun run;
    Service::Point("127.0.0.1:1");
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        ASSERT_TRUE(WalkToSignIn(game))
            << "state " << g_NetMenuTop.state << " loader " << g_NetMenuBoot.state.load() << " scene " << g_SceneState.scene;
        // The failure row shows once the service does not answer.
        ASSERT_TRUE(game.StepUntil(
            [] {
                const int32_t row = NetCommonDlg_CurrentRow();
                return NetCommonDlg_IsShown() && row != kNetRowSigningIn && row != 0;
            },
            kNetLogInLimitFrames + 300));
        const int32_t row = NetCommonDlg_CurrentRow();
        EXPECT_EQ(row, NetOperation_SignInRow(NetOperation_Get().signIn.result)) << "the sign-in's own failure row";
        Shoot(game);  // the failure row
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 1200)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u) << "a failed sign-in lets go as a leave does";
    EXPECT_EQ(run.KeepShots("no-service"), 1u);
}

// The network link goes while the player signs in: the error exit's row 68,
// then the leave to the main menu.
TEST(OnlineMode, ALinkLostWhileSigningInTakesTheErrorExit) {
    OnlineRun run;
    Service service(run.temp.Path());
    ASSERT_TRUE(service.Ok());
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        ASSERT_TRUE(WalkToSignIn(game));
        NetOnlineStatus_Get().linkStatus |= kNetStatusLost;
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state == kNetTopErrorMessage && NetCommonDlg_IsShown(); }, 120));
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConnectionLost);
        Shoot(game);  // the error exit's row
        NetOnlineStatus_Get().linkStatus &= ~kNetStatusLost;
        game.Press("key J");
        // Answered: the disconnect, a 12-frame fade-out, the title, which
        // hands over to the main menu.
        ASSERT_TRUE(game.StepUntil([] { return g_NetMenuTop.state == kNetTopLeaving; }, 60));
        EXPECT_EQ(NetOperation_Get().state, kNetOpDisconnecting);
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_NetMenuTop.state == kNetTopFadeOut; }, 1200));
        for (int32_t i = 0; i < kNetTopFadeFrames - 1; ++i) game.Step();
        EXPECT_EQ(g_SceneState.scene, kSceneOnlineMenu);
        game.Step();
        EXPECT_EQ(g_NetMenuTop.exitRequest.kind, kNetExitTitle);
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneTitle; }, 10));
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 1200)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kEndedRelease), 1u) << "the error exit ends the flow";
    EXPECT_EQ(run.KeepShots("error-exit"), 1u);
}

// The store's overlay forces the title while the online resources load: the
// loader is joined and what it loaded let go, and the title hands over to
// the main menu.
TEST(OnlineMode, AForcedReturnToTheTitleWhileLoadingJoinsTheLoader) {
    OnlineRun run;
    Service::Point("127.0.0.1:1");
    static bool overlay = false;
    const int status = GameRun::Play({{}, run.user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        SceneResourceThread_SetWaitOnPoll(false);
        InputServices input = Input_Services();
        input.storeOverlayActive = [] { return int32_t(overlay && g_NetMenuTop.state == kNetTopBooting); };
        Input_SetServices(input);
        ASSERT_TRUE(ChooseOnline(game));
        ASSERT_EQ(g_NetMenuTop.state, kNetTopBooting);
        ASSERT_EQ(g_NetMenuBoot.state.load(), kNetBootRunning) << "the load is under way";
        overlay = true;
        game.Step();
        overlay = false;
        EXPECT_EQ(g_SceneState.scene, kSceneTitle);
        EXPECT_EQ(g_NetMenuBoot.state.load(), kNetBootIdle) << "the loader was joined";
        EXPECT_EQ(SceneResourceThread_Current(), nullptr);
        EXPECT_EQ(g_NetMenuTop.state, kNetTopStopped);
        EXPECT_EQ(g_NetMenuRes.texNetworkIcon, nullptr) << "nothing of the load is kept";
        SceneResourceThread_SetWaitOnPoll(true);
        ASSERT_TRUE(game.StepUntil(InMainMenu, 600)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.LogLines(kForcedRelease), 1u) << "the forced return lets go of everything";
    EXPECT_EQ(run.LogLines(kEndedRelease), 0u);
}

}  // namespace
