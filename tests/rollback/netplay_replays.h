// The replay a game process of an online match kept, played back by the game
// binary as a player would play the file later, alone and offline: it must
// play to its end with every state hash the recording kept equal.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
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

// The side's one replay of a match played online (ranked or not), read and
// checked: its file and the state hashes it keeps (no file when a check
// failed).
struct KeptReplay {
    std::filesystem::path file;
    size_t hashes = 0;
};
inline void ReadKeptReplay(const GameProcess& side, bool ranked, KeptReplay* kept) {
    const std::filesystem::path file = SavedReplay(side.User());
    ASSERT_FALSE(file.empty()) << "no single replay saved\n" << LogExcerpt(side.Log());
    const std::string bytes = ReadFile(file);
    CReplayFile replay;
    ASSERT_EQ(replay.ReadAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1) << replay.errorText;
    EXPECT_EQ(replay.header.info0, kReplayInfoPlayedOnline | (ranked ? kReplayInfoRanked : 0));
    size_t hashes = 0;
    for (const ReplayInputSet& round : replay.rounds) hashes += round.stateHashes.size();
    ASSERT_GT(hashes, 0u);
    *kept = {file, hashes};
}

// Each side's replay plays back, in a user folder of its own (`plays`,
// in the order of `sides`), every kept hash compared. The playbacks run at
// the same time, each in a process of its own.
inline void ExpectReplaysPlayBack(const std::vector<const GameProcess*>& sides, bool ranked,
                                  const std::vector<std::filesystem::path>& plays) {
    ASSERT_EQ(sides.size(), plays.size());
    std::vector<KeptReplay> kept(sides.size());
    std::vector<std::future<ReplayProcess>> played(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        SCOPED_TRACE("the replay of side " + std::to_string(i));
        ReadKeptReplay(*sides[i], ranked, &kept[i]);
        if (!kept[i].file.empty())
            played[i] = std::async(std::launch::async, [file = kept[i].file, play = plays[i]] {
                return PlayWithBinary(file, play);
            });
    }
    static const std::regex compared("every recorded round played \\((\\d+) state hashes compared, all equal\\)");
    for (size_t i = 0; i < sides.size(); ++i) {
        if (!played[i].valid()) continue;
        SCOPED_TRACE("the replay of side " + std::to_string(i));
        const ReplayProcess run = played[i].get();
        EXPECT_EQ(run.status, 0) << run.output;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.output, match, compared)) << run.output;
        EXPECT_EQ(std::stoul(match[1]), kept[i].hashes) << "every hash kept is compared";
    }
}

// One side's replay, played back in a user folder of its own under `play`.
inline void ExpectReplayPlaysBack(const GameProcess& side, bool ranked, const std::filesystem::path& play) {
    ExpectReplaysPlayBack({&side}, ranked, {play});
}

}  // namespace netplay
