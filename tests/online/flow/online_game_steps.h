// What the whole-game runs of the online menus share: frames stepped a
// millisecond apart, so that the lobby service's answers come in real time
// while the game's frames run on virtual time, and a screenshot of the next
// frame kept under a name.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/net_online_data.h"
#include "online/flow/top_machine.h"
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

// The online top menu's main list takes input.
inline bool OnlineTopMenuShown() {
    return g_NetMenuTop.state == kNetTopRootMenu && NetMenuTop_RootMenu().controller.window.state == kNetWinMain;
}

// From the boot to the main menu, then "Online" and the sign-in to the
// online top menu, as a person walks it with the keyboard; `fighter` becomes
// the player's last online fighter (the rooms show each member's). False
// when the top menu does not come.
inline bool WalkToOnlineTopMenu(GameRun& game, int32_t fighter) {
    if (!game.WalkToMainMenu("key J")) return false;
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    if (!StepUntilPaced(game, OnlineTopMenuShown, 4000)) return false;
    g_NetOnlineLocal.selection.set = 1;
    g_NetOnlineLocal.selection.character = fighter;
    g_NetOnlineLocal.selection.colour = 0;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}
