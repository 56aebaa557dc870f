// The game binary playing a replay file with --replay in a process of its
// own, headless and without drawing, as a player would play a saved file
// later: its exit status and its log.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct ReplayProcess {
    int status = -1;
    std::string output;
};

// A relative file is named as a player names it: from the folder `from`,
// where the game is started.
inline ReplayProcess PlayWithBinary(const std::filesystem::path& file, const std::filesystem::path& user,
                                    const std::filesystem::path& from = {}) {
    const std::filesystem::path log = user / "run.txt";
    std::filesystem::create_directories(user);
    const std::string start = from.empty() ? std::string() : "cd '" + from.string() + "' && ";
    const std::string command = start + "'" + std::string(TALVORIN_GAME_BINARY) + "' --headless --no-draw --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + user.string() + "' --replay '" +
                                file.string() + "' > '" + log.string() + "' 2>&1";
    ReplayProcess run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}
