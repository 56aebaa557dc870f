// What the whole-game runs of the online menus share: frames stepped a
// millisecond apart, so that the lobby service's answers come in real time
// while the game's frames run on virtual time, and a screenshot of the next
// frame kept under a name.
#pragma once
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
