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

#include <vector>

#include "files/byte_order.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"

// From the title to the main menu, its cursor down to "Online" and decided.
inline bool ChooseOnlineInMainMenu(GameRun& game) {
    if (!game.WalkToMainMenu("key J")) return false;
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    return true;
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
