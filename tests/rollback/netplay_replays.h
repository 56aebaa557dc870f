// The replay a game process of an online match kept, played back by the game
// binary as a player would play the file later, alone and offline: it must
// play to its end with every state hash the recording kept equal.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "netplay_processes.h"
#include "replay/replay_binary_run.h"
#include "replay/replay_file.h"

namespace netplay {

// The one replay the user folder holds, or an empty path.
inline std::filesystem::path SavedReplay(const std::filesystem::path& user) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = user / "Replay";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".rep") files.push_back(entry.path());
    return files.size() == 1 ? files[0] : std::filesystem::path();
}

// The side's replay of a match played online (ranked or not) plays back,
// in a user folder of its own under `play`, every kept hash compared.
inline void ExpectReplayPlaysBack(const GameProcess& side, bool ranked, const std::filesystem::path& play) {
    const std::filesystem::path file = SavedReplay(side.User());
    ASSERT_FALSE(file.empty()) << "no single replay saved\n" << LogExcerpt(side.Log());
    const std::string bytes = ReadFile(file);
    CReplayFile replay;
    ASSERT_EQ(replay.ReadAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1) << replay.errorText;
    EXPECT_EQ(replay.header.info0, kReplayInfoPlayedOnline | (ranked ? kReplayInfoRanked : 0));
    size_t hashes = 0;
    for (const ReplayInputSet& round : replay.rounds) hashes += round.stateHashes.size();
    ASSERT_GT(hashes, 0u);

    const ReplayProcess played = PlayWithBinary(file, play);
    EXPECT_EQ(played.status, 0) << played.output;
    static const std::regex compared("every recorded round played \\((\\d+) state hashes compared, all equal\\)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(played.output, match, compared)) << played.output;
    EXPECT_EQ(std::stoul(match[1]), hashes) << "every hash kept is compared";
}

}  // namespace netplay
