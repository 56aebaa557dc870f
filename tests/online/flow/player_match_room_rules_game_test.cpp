// A player-match room's battle plays by the room's rules, in the running
// game, as two people play it, each in a game process of their own against
// the lobby service, on PostgreSQL behind two service processes, one player
// on each (skipped where PostgreSQL is not installed): the room's rules go
// from the owner's service to the guest's through the shared database, so
// a room's battle and the way back into the room are walked on that
// back-end (TrainingInARoom walks them on SQLite):
// A from the main menu to "Online", Player Match, create; on the create
// menu it moves down to the round-time row by keys and steps it to 50
// seconds, keeps one round, and creates the room. B searches, finds it and
// joins. Each machine's own online rule names other rounds (A 2, B 3): the
// room's battle plays one round with the battle's 80-second round time on
// both, the same hand-over on both; A fights it to a knock-out and B does
// not strike back. After the winner demo both come back
// into the room, whose screen opens under the cover that is already up
// (pm_room_rules_back.png); A's screen is kept a second later, settled.
// Before B comes, A's room shows the room background and a switch of the
// menu background through black to a stage A chose (CheckRoomBackgrounds).
// Back in the room after the battle, each fighter's side shows its result,
// the win word over one and the lose word over the other, on both
// (pm_room_win_lose.png).
//
// A runs in a child process forked before the services start; B in the
// test's process. They meet through marker files in the run's folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/records/net_session_state.h"
#include "lobby_service/lobby_server.h"
#include "run_lobby_services.h"
#include "net/rooms/room_setting.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "net/rooms/versus_tally.h"
#include "online/flow/boot_loader.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_battle_roles.h"
#include "online/rooms/room_view_fade.h"
#include "online/ui/net_menu_bg.h"
#include "services/game_session_requests.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"
#include "online_battle_person.h"

namespace fs = std::filesystem;

namespace {

// The create menu's round-time row, and the steps right that make it 50
// seconds (30, 35, 40, 45, 50).
constexpr int32_t kRoundTimeRow = 9;
constexpr int32_t kRoundTimeSteps = 4;
// What the battle plays of that room: one round, the battle's 80 seconds.
constexpr NetRoomBattleRule kRoomRule{1, 1};
const char* const kHandOver = "online: the match hands over to the battle";
const char* const kRuleText = "1 rounds, round time kind 1";

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

// Both ready: the VS screen, the battle to its winner demo (fought to the
// end by this machine's keys when it `fights`), and back into the same room
// waiting again. Empty when it went so, else what went wrong.
std::string PlayRoomBattle(GameRun& game, uint64_t lobby, bool fights) {
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneVsScreen; }, 3000))
        return "the room battle's VS screen did not show";
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1500))
        return "the room battle did not begin";
    if (g_OnlineMatchSetting.rounds != kRoomRule.rounds || g_OnlineMatchSetting.timeKind != kRoomRule.timeKind)
        return "the battle does not play the room's rule";
    if (fights) OnlineBattlePerson_FightToTheEnd(game);
    if (std::string back = OnlineSteps_PmBackInTheRoomAfterItsBattle(game, lobby); !back.empty()) return back;
    return "";
}

// In the room the room background stands behind the room screen
// (pm_room_bg.png). A stage of the player's own choosing switches the menu
// background beneath it: its veil fades to black over 12 frames
// (pm_room_bg_switch.png halfway; the room background, opaque, stays over
// it), the pictures swap and it fades back over 12; the choice is then put
// back as it was. Empty when it went so, else what went wrong.
std::string CheckRoomBackgrounds(GameRun& game, const fs::path& shots) {
    if (NetMenuBg_Get().state != kNetMenuBgRoom) return "the room background is not up in the room";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "pm_room_bg.png");
    const NetMatchEntry kept = g_NetOnlineLocal.selection;
    constexpr int32_t kStage = 4;
    NetMatchEntry_SetLocal(g_NetOnlineLocal, kept.character, kept.colour, kStage, -1, 0, 0, 0);
    const NetMenuBgSwitcher& switcher = g_NetMenuBoot.bgSwitcher;
    if (!game.StepUntil([&] { return switcher.state == kNetBgSwitchFadingOut; }, 30))
        return "the menu background did not start its switch";
    int32_t frames = 0;
    for (; frames < 60 && switcher.state == kNetBgSwitchFadingOut; ++frames) {
        if (frames == kNetBgSwitchFadeFrames / 2) ShootKept(game, shots, "pm_room_bg_switch.png");
        else game.Step();
    }
    if (frames != kNetBgSwitchFadeFrames) return "the switch faded out over " + std::to_string(frames) + " frames";
    if (!game.StepUntil([&] { return switcher.state == kNetBgSwitchWaiting; }, 30))
        return "the switch did not fade back";
    if (g_NetMenuBgRequest.shownStage != kStage) return "the switch shows another stage";
    g_NetOnlineLocal.selection = kept;
    return game.StepUntil([&] { return switcher.state == kNetBgSwitchWaiting && !g_NetMenuBgRequest.changed; }, 60)
               ? ""
               : "the switch did not settle after the choice was put back";
}

// Back in the room after its battle, the fighters' sides show the battle's
// result: one the win word, the other the lose word, each side posed, and
// the words risen and held. Empty when they show, else what is wrong.
std::string ResultWordsShown(GameRun& game) {
    const NetRoomMemberScreen& visual = g_NetSubScreenHost.playerMatch.room.visual;
    const auto bothOpened = [&] { return visual.results[0].kind != kPopupNone && visual.results[1].kind != kPopupNone; };
    if (!StepUntilPaced(game, bothOpened, 600)) return "the fighters' result words never showed";
    if (visual.results[0].kind == visual.results[1].kind) return "both sides show the same word";
    if (!StepUntilPaced(game, [&] { return !visual.ResultRunning(); }, 600)) return "the result words never settled";
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t pose = visual.results[size_t(side)].kind == kPopupWin ? NetRoomSlotResult::kWinnerPose
                                                                            : NetRoomSlotResult::kLoserPose;
        const NetRoomPlayerPanel& panel = visual.panels[size_t(side)];
        if (panel.state != pose && panel.pending != pose) return "a fighter side is not posed by its result";
    }
    return "";
}

// Player A: creates the room with its round time set by keys, readies once
// B is ready, plays the battle and comes back into the room.
int RunOwner(const fs::path& run, const fs::path& shots, uint16_t port) {
    const fs::path user = OnlineSteps_Player(run, "a", port, 1, "Room Owner");
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player A: %s (top %d, visit %d, scene %d)\n", what.c_str(), g_NetMenuTop.state,
                     Visit().State(), g_SceneState.scene);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 0) || !OnlineSteps_OpenPlayerMatchMenu(game, true))
            return fail(10, "the create menu did not open");
        for (int32_t row = 0; row < kRoundTimeRow; ++row) game.Press("key S");
        for (int32_t step = 0; step < kRoundTimeSteps; ++step) game.Press("key D");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        game.Press("key Return");
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500))
            return fail(11, "the room screen did not show");
        if (NetRoomBattle_RuleOf(g_NetRoomSetting) != kRoomRule)
            return fail(12, "the room was made with round time " + std::to_string(g_NetRoomSetting.rule8));
        const uint64_t lobby = GameSession_CurrentLobby();
        if (const std::string problem = CheckRoomBackgrounds(game, shots); !problem.empty())
            return fail(16, problem);
        OnlineSteps_Mark(run / "a-in-room");
        if (!StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 30000))
            return fail(13, "B's ready mark never showed");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        g_OnlineMatchSetting.rounds = 2;
        game.Press("key J");
        if (const std::string problem = PlayRoomBattle(game, lobby, true); !problem.empty()) return fail(14, problem);
        ShootKept(game, shots, "pm_room_rules_back.png");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        ShootKept(game, shots, "pm_room_rules_settled.png");
        if (const std::string problem = ResultWordsShown(game); !problem.empty()) return fail(16, problem);
        ShootKept(game, shots, "pm_room_win_lose.png");
        OnlineSteps_Mark(run / "a-back");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-back"); }, 20000))
            return fail(15, "B never came back into the room");
    });
    return failure ? failure : status;
}

TEST(PlayerMatchRoomRulesGame, TheRoomsRoundsAndRoundTimeDecideItsBattleOnBothAndTheRoomOpensUnderTheCover) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "postgres";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* player : {"a", "b"}) fs::remove_all(run / player);
    for (const char* mark : {"a-in-room", "a-back", "b-back"}) fs::remove(run / mark);
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    const pid_t owner = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunOwner(run, shots, port) : 2; },
                                                 [&]() -> uint16_t {
        services = RunLobbyServices_Start(true, run, &cluster, &error, &missing);
        return services.empty() ? 0 : uint16_t(services.front()->Port());
    });
    ASSERT_GE(owner, 0);
    if (services.empty() || services.back()->Port() == 0) {
        waitpid(owner, nullptr, 0);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }

    const fs::path user = OnlineSteps_Player(run, "b", services.back()->Port(), 2, "Room Guest");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game, 1) && OnlineSteps_OpenPlayerMatchMenu(game, false))
            << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-in-room"); }, 30000))
            << "A never reached its room";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ASSERT_TRUE(OnlineSteps_PmSearchAndJoin(game)) << "visit " << Visit().State();
        ASSERT_TRUE(StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 2; }, 3000));
        const uint64_t lobby = GameSession_CurrentLobby();
        for (int32_t i = 0; i < 60; ++i) game.Step();
        g_OnlineMatchSetting.rounds = 3;
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().InRoom().ReadyMarks()[1] == 1; }, 600));
        const std::string problem = PlayRoomBattle(game, lobby, false);
        ASSERT_EQ(problem, "") << "top " << g_NetMenuTop.state << " visit " << Visit().State() << " scene "
                               << g_SceneState.scene;
        EXPECT_EQ(ResultWordsShown(game), "");
        OnlineSteps_Mark(run / "b-back");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-back"); }, 20000));
    });
    EXPECT_EQ(status, 0);
    OnlineSteps_Mark(run / "b-back");
    int ownerStatus = 0;
    ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
    ASSERT_TRUE(WIFEXITED(ownerStatus));
    EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "player A's run (its reason is in the log above)";

    // The same battle on both, by the room's rule: one hand-over each,
    // alike, naming the room's rounds and round time.
    std::vector<std::string> handOvers[2] = {OnlineSteps_LogLines(run / "a", kHandOver),
                                             OnlineSteps_LogLines(run / "b", kHandOver)};
    ASSERT_EQ(handOvers[0].size(), 1u);
    EXPECT_EQ(handOvers[0], handOvers[1]);
    EXPECT_NE(handOvers[0][0].find(kRuleText), std::string::npos) << handOvers[0][0];
    // Both room screens opened under the cover of the way back, once.
    for (const char* player : {"a", "b"})
        EXPECT_EQ(OnlineSteps_LogLines(run / player, "under the cover of the way back").size(), 1u) << player;
    // Both name the same winner of the same two members.
    const char* const kWinner = "player match: the room battle's winner is side";
    const std::vector<std::string> winners[2] = {OnlineSteps_LogLines(run / "a", kWinner),
                                                 OnlineSteps_LogLines(run / "b", kWinner)};
    ASSERT_EQ(winners[0].size(), 1u);
    EXPECT_EQ(winners[0], winners[1]);
    EXPECT_EQ(winners[0][0].find("side -1"), std::string::npos) << winners[0][0];
}

}  // namespace
