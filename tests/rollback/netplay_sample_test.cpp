// Two processes of the two-ship sample play it against each other over UDP
// on this machine, 3600 frames each, once plain and once with the rollback
// endpoint's 90 ms delay and 10 % out-of-order messages: both print the
// checksum of every 60th confirmed frame, and the two prints are the same;
// each screen shows "Local Player" for its own ship and took the peer's
// handshake to progress 100.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

constexpr int kFrames = 3600;

struct Row {
    const char* name;
    const char* environment;
    bool rollbacksExpected;
};

const Row kRows[] = {
    {"Plain", "", false},
    {"EndpointDelay90msOutOfOrder10Percent", "ggpo.network.delay=90 ggpo.oop.percent=10", true},
};

// The checksum lines, in order.
std::string ConfirmedLines(const std::string& log) {
    static const std::regex line("sample: confirmed frame \\d+ checksum [0-9a-f]{8}\n");
    std::string lines;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        lines += it->str();
    return lines;
}

int Rollbacks(const std::string& log) {
    static const std::regex ran("sample: ran (\\d+) frames, the last confirmed (\\d+), (\\d+) rollbacks");
    std::smatch match;
    return std::regex_search(log, match, ran) ? std::stoi(match[3]) : -1;
}

class NetplaySample : public testing::TestWithParam<Row> {};

TEST_P(NetplaySample, BothSidesPrintTheSameChecksumEverySixtyFrames) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay-sample");
    const int ports[2] = {FreePort(), FreePort()};
    GameProcess sides[2];
    for (int side = 0; side < 2; ++side) {
        sides[side].StartProgram(TALVORIN_SHIP_SAMPLE, folder.Path() / ("side" + std::to_string(side)),
                                 row.environment,
                                 "--side " + std::to_string(side) + " --local-port " + std::to_string(ports[side]) +
                                     " --peer " + std::to_string(2 - side) + "@127.0.0.1:" +
                                     std::to_string(ports[1 - side]) + " --frames " + std::to_string(kFrames));
    }
    std::string logs[2];
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        EXPECT_EQ(sides[side].Wait(), 0);
        logs[side] = sides[side].Log();
        const std::string own = std::to_string(side + 1);
        const std::string peer = std::to_string(2 - side);
        EXPECT_NE(logs[side].find("sample: player " + own + " shows \"Local Player\""), std::string::npos);
        EXPECT_NE(logs[side].find("sample: player " + peer + " shows \"Synchronizing... 20%\", progress 20"),
                  std::string::npos);
        EXPECT_NE(logs[side].find("sample: player " + peer + " shows \"Running\", progress 100"), std::string::npos)
            << LogExcerpt(logs[side]);
        EXPECT_NE(logs[side].find("sample: confirmed frame " + std::to_string(kFrames) + " checksum"),
                  std::string::npos);
    }
    const std::string lines = ConfirmedLines(logs[0]);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), kFrames / 60);
    EXPECT_EQ(lines, ConfirmedLines(logs[1]));
    if (row.rollbacksExpected) {
        EXPECT_GT(Rollbacks(logs[0]) + Rollbacks(logs[1]), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplaySample, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
