// Two game processes play one online match over UDP, both fighters played by
// the CPU, to the winner demo; each keeps the match as a replay. The game
// binary then plays each side's file as a player would play it later, alone
// and offline, and every state hash the recording kept must match to the
// end, the knock-out included (a hit rule of online play differs there).
// Once on a plain line with inputs that never change, so the session has
// next to nothing to roll back, and once a ranked match (its rounds close
// with the ranked result, which the playback runs too) with scripted pads
// over a line whose every datagram is delayed and jittered, so both sides
// record frames they simulate again.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "netplay_processes.h"
#include "replay/replay_binary_run.h"
#include "replay/replay_file.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

struct Row {
    const char* name;
    // Environment of both processes (env(1) assignments).
    const char* environment;
    // Each side plays a scripted pad, which the session mispredicts.
    bool pads;
    const char* match = kMatch;
    bool ranked = false;
};

constexpr const char* kRankedMatch = "chara=0/1,color=0/1,control=cpu/cpu,stage=0,rounds=1,seed=20261215,ranked=yes";

const Row kRows[] = {
    {"SteadyInputs", "", false},
    {"RankedJitterWithRollbacks", "TALVORIN_PEER_FAULTS=delay=20,jitter=40,seed=5", true, kRankedMatch, true},
};

// The one replay a side saved.
std::filesystem::path SavedReplay(const std::filesystem::path& user) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = user / "Replay";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".rep") files.push_back(entry.path());
    return files.size() == 1 ? files[0] : std::filesystem::path();
}

size_t HashCount(const CReplayFile& replay) {
    size_t count = 0;
    for (const ReplayInputSet& round : replay.rounds) count += round.stateHashes.size();
    return count;
}

class NetplayReplay : public testing::TestWithParam<Row> {};

TEST_P(NetplayReplay, EachSidesReplayPlaysBackWithEveryHashEqual) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay-replay");
    const int ports[2] = {FreePort(), FreePort()};
    GameProcess sides[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
        std::filesystem::create_directories(user);
        std::string options;
        if (row.pads) {
            std::ofstream(user / "pad.txt") << PadScript(side);
            options = "--input '" + (user / "pad.txt").string() + "' ";
        }
        sides[side].Start(user, row.environment,
                          options + "--online-side " + std::to_string(side) + " --local-port " +
                              std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) + "@127.0.0.1:" +
                              std::to_string(ports[1 - side]) + " --match " + row.match);
    }
    SideRun runs[2];
    for (int side = 0; side < 2; ++side) {
        runs[side].status = sides[side].Wait();
        runs[side].log = sides[side].Log();
        ReadLog(runs[side]);
    }
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(runs[side].status, 0) << LogExcerpt(runs[side].log);
        EXPECT_GT(runs[side].downFrame, 0) << "the match ended without a knock-out";
        if (row.ranked)
            EXPECT_NE(runs[side].log.find("online: the ranked result shows at battle frame"), std::string::npos);
        if (row.pads) EXPECT_GT(runs[side].rollbacks, 0);
    }
    if (row.ranked) {
        // Both machines move both side records' ratings of the characters
        // played, alike.
        static const std::regex moved("profile: side \\d's rating of character \\d+ moved -?\\d+ -> -?\\d+");
        std::vector<std::string> lines[2];
        for (int side = 0; side < 2; ++side)
            for (std::sregex_iterator it(runs[side].log.begin(), runs[side].log.end(), moved), end; it != end; ++it)
                lines[side].push_back(it->str());
        EXPECT_EQ(lines[0].size(), 2u) << LogExcerpt(runs[0].log);
        EXPECT_EQ(lines[0], lines[1]);
    }

    static const std::regex compared("every recorded round played \\((\\d+) state hashes compared, all equal\\)");
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("the replay of side " + std::to_string(side));
        const std::filesystem::path file = SavedReplay(sides[side].User());
        ASSERT_FALSE(file.empty()) << "no single replay saved\n" << LogExcerpt(runs[side].log);
        const std::string bytes = ReadFile(file);
        CReplayFile replay;
        ASSERT_EQ(replay.ReadAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1)
            << replay.errorText;
        EXPECT_EQ(replay.header.info0, kReplayInfoPlayedOnline | (row.ranked ? kReplayInfoRanked : 0));
        ASSERT_GT(HashCount(replay), 0u);

        const ReplayProcess played = PlayWithBinary(file, folder.Path() / ("play" + std::to_string(side)));
        EXPECT_EQ(played.status, 0) << played.output;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(played.output, match, compared)) << played.output;
        EXPECT_EQ(std::stoul(match[1]), HashCount(replay)) << "every hash kept is compared";
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplayReplay, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
