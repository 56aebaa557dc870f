// What the whole-game runs of the online menus share: frames stepped a
// millisecond apart, so that the lobby service's answers come in real time
// while the game's frames run on virtual time, and a screenshot of the next
// frame kept under a name.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "menu/main_menu.h"
#include "net/dialog/net_common_dialog.h"
#include "platform/os/log.h"
#include "rollback/online_battle.h"
#include "menu/main_menu_targets.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/root_menu_process.h"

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

// From the main menu through "Online" and the sign-in to the online top
// menu; true once its list takes input.
inline bool OnlineSteps_WalkToTopMenu(GameRun& game) {
    if (!game.WalkToMainMenu("key J")) return false;
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    return StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; },
                          4000);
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
    const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
    game.Press("key J");
    if (!StepUntilPaced(
            game, [&] { return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput; },
            1500))
        return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    return StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500);
}
