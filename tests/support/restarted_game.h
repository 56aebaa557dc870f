// The game started again on what a run left in its user folder: the save,
// the player-result files and the store's user copied into a fresh folder,
// the game binary run there headless on a key script, and what it saved
// read back. For the checks that a run's choices are kept over a restart.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "replay/save/system_save.h"
#include "support/file_bytes.h"

struct RestartedGame {
    int status = -1;          // the binary's exit status
    int32_t screenshots = 0;  // pictures it left in ScreenShot/
};

// Each key pressed at its frame and let go four frames later.
inline std::string RestartedGame_Presses(std::initializer_list<std::pair<int32_t, const char*>> presses) {
    std::string lines;
    for (const auto& [frame, key] : presses)
        lines += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 4) + " key\n";
    return lines;
}

// Copies what `user` kept into `again` and runs the binary there for
// `frames` frames on the script, with a screenshot at `shotFrame`; its
// output goes to `again`/run.log. The run draws only the screenshot's frame.
// Its sound goes to SDL's disk driver, into nothing: a run that plays its
// sound keeps the game's pace, so the title's call, which the sound's own
// time ends, is over by the frames the presses give, as at a player's
// machine.
inline RestartedGame RestartedGame_Run(const std::filesystem::path& binary, const std::filesystem::path& gameDir,
                                       const std::filesystem::path& user, const std::filesystem::path& again,
                                       const std::string& script, int32_t frames, int32_t shotFrame) {
    namespace fs = std::filesystem;
    fs::create_directories(again);
    for (const char* kept : {"Save", "winsave", "store_user.txt", "lobby_secret"})
        if (fs::exists(user / kept)) fs::copy(user / kept, again / kept, fs::copy_options::recursive);
    const fs::path input = again / "restart.txt";
    std::ofstream(input) << script;
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null '" +
                                binary.string() + "' --no-draw --no-demo --seed 1 --frames " + std::to_string(frames) + " --game-dir '" +
                                gameDir.string() + "' --user-dir '" + again.string() + "' --screenshot-frames " +
                                std::to_string(shotFrame) + " --input '" + input.string() + "' > '" +
                                (again / "run.log").string() + "' 2>&1";
    RestartedGame run;
    run.status = std::system(command.c_str());
    if (fs::exists(again / "ScreenShot"))
        for (const auto& entry : fs::directory_iterator(again / "ScreenShot"))
            run.screenshots += entry.is_regular_file() ? 1 : 0;
    return run;
}

// The system save file's bytes in the user folder; empty without one.
inline std::string RestartedGame_SystemSave(const std::filesystem::path& user) {
    namespace fs = std::filesystem;
    if (!fs::exists(user / "Save")) return {};
    for (const auto& entry : fs::recursive_directory_iterator(user / "Save"))
        if (entry.path().filename() == "SYS-DATA") {
            std::string bytes = ReadFileBytes(entry.path());
            return bytes.size() < kSystemSaveBytes ? std::string() : bytes;
        }
    return {};
}
