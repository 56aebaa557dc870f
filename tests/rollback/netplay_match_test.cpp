// Two game processes on this machine play one online match against each
// other over UDP with rollback, both fighters played by the CPU, to the
// winner demo. Each side also plays a scripted pad, so the inputs the
// session exchanges change and a late one makes the other side roll back.
// The network is plain, or the rollback endpoint's own delay and
// out-of-order settings, or the UDP layer's faults; the battle must end the
// same on both machines every time: the same checksums for every 60th frame
// both confirmed, through the knock-out and the winner's call, the same end
// frame and lives, the same screenshot of one battle frame. (The state as the
// battle is left may still hold predicted frames, so its checksum is not
// compared.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/loopback_peers.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kMatch = "chara=0/1,color=0/1,control=cpu/cpu,stage=0,rounds=1,seed=20261215";
constexpr int kScreenshotFrame = 900;

struct Row {
    const char* name;
    // Environment of both processes (env(1) assignments).
    const char* environment;
    bool rollbacksExpected;
};

const Row kRows[] = {
    {"Plain", "", false},
    {"EndpointDelay90ms", "ggpo.network.delay=90", true},
    {"Jitter", "TALVORIN_PEER_FAULTS=delay=20,jitter=40,channel=4,seed=5", true},
    {"Loss5Percent", "TALVORIN_PEER_FAULTS=loss=5,channel=4,seed=9", false},
    {"Reordering", "ggpo.network.delay=30 ggpo.oop.percent=10 TALVORIN_PEER_FAULTS=reorder=10,hold=40,channel=4,seed=3",
     true},
};

// A UDP port nobody holds at the moment.
uint16_t FreePort() { return RawUdpSocket().Endpoint().port; }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The side's pad: right held for a while, then a button mashed, in a rhythm
// of its own, so each side's input changes where the other cannot predict.
std::string PadScript(int side) {
    std::string script = "1 pad1\n";
    for (int frame = 300 + side * 17; frame < 6000; frame += 97 + side * 13) {
        script += std::to_string(frame) + " pad1 right\n";
        script += std::to_string(frame + 31) + " pad1 a\n";
        script += std::to_string(frame + 40) + " pad1\n";
    }
    return script;
}

struct SideRun {
    std::string log;
    int status = -1;
    std::map<int, std::string> confirmed;  // frame -> checksum
    std::string ending;
    int downFrame = -1;
    int rollbacks = -1;
    int lifeLeft[2] = {-1, -1};
    int lifeMax[2] = {-1, -1};
};

void ReadLog(SideRun& run) {
    static const std::regex confirmed("online: confirmed frame (\\d+) checksum ([0-9a-f]{8})");
    static const std::regex ending(
        "online: (the battle ended after frame \\d+), state checksum [0-9a-f]{8}, life (\\d+)/(\\d+) and (\\d+)/(\\d+), "
        "(\\d+) rollbacks");
    for (auto it = std::sregex_iterator(run.log.begin(), run.log.end(), confirmed); it != std::sregex_iterator(); ++it)
        run.confirmed[std::stoi((*it)[1])] = (*it)[2];
    std::smatch match;
    static const std::regex down("online: a fighter is down by battle frame (\\d+)");
    if (std::regex_search(run.log, match, down)) run.downFrame = std::stoi(match[1]);
    if (!std::regex_search(run.log, match, ending)) return;
    run.ending = match[1];
    run.lifeLeft[0] = std::stoi(match[2]);
    run.lifeMax[0] = std::stoi(match[3]);
    run.lifeLeft[1] = std::stoi(match[4]);
    run.lifeMax[1] = std::stoi(match[5]);
    run.rollbacks = std::stoi(match[6]);
}

class NetplayMatch : public testing::TestWithParam<Row> {};

TEST_P(NetplayMatch, BothSidesEndTheMatchInTheSameState) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay");
    const int ports[2] = {FreePort(), FreePort()};
    SideRun runs[2];
    std::thread sides[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
        std::filesystem::create_directories(user);
        std::ofstream(user / "pad.txt") << PadScript(side);
        const std::string command =
            std::string("env ") + row.environment + " '" + TALVORIN_GAME_BINARY + "' --headless --game-dir '" +
            TALVORIN_GAME_DIR + "' --user-dir '" + user.string() + "' --input '" + (user / "pad.txt").string() +
            "' --online-side " + std::to_string(side) + " --local-port " + std::to_string(ports[side]) +
            " --peer " + std::to_string(2 - side) + "@127.0.0.1:" + std::to_string(ports[1 - side]) +
            " --match " + kMatch + " --battle-screenshots " + std::to_string(kScreenshotFrame) + " > '" +
            (user / "out.txt").string() + "' 2>&1";
        sides[side] = std::thread([&runs, side, command, user] {
            runs[side].status = std::system(command.c_str());
            runs[side].log = ReadFile(user / "out.txt");
        });
    }
    for (std::thread& thread : sides) thread.join();
    for (SideRun& run : runs) ReadLog(run);

    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(runs[side].status, 0) << runs[side].log.substr(0, 4000);
        EXPECT_NE(runs[side].log.find("online: the fight begins at battle frame"), std::string::npos);
        ASSERT_FALSE(runs[side].ending.empty()) << "no end line";
        for (int fighter = 0; fighter < 2; ++fighter)
            EXPECT_LT(runs[side].lifeLeft[fighter], runs[side].lifeMax[fighter]) << "fighter " << fighter << " was hit";
        EXPECT_NE(runs[side].log.find("online: the match is over"), std::string::npos);
    }
    ASSERT_GT(runs[0].downFrame, 0);
    int compared = 0;
    int confirmedAfterDown = 0;
    for (const auto& [frame, checksum] : runs[0].confirmed) {
        const auto other = runs[1].confirmed.find(frame);
        if (other == runs[1].confirmed.end()) continue;
        EXPECT_EQ(checksum, other->second) << "confirmed frame " << frame;
        ++compared;
        if (frame > runs[0].downFrame) ++confirmedAfterDown;
    }
    EXPECT_GT(compared, 20) << "too few confirmed frames on both sides";
    EXPECT_GT(confirmedAfterDown, 0) << "no frame after the knock-out compared";
    EXPECT_EQ(runs[0].ending, runs[1].ending);
    for (int fighter = 0; fighter < 2; ++fighter) EXPECT_EQ(runs[0].lifeLeft[fighter], runs[1].lifeLeft[fighter]);
    if (row.rollbacksExpected) EXPECT_GT(runs[0].rollbacks + runs[1].rollbacks, 0);

    std::string shots[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path folderOfShots = folder.Path() / ("side" + std::to_string(side)) / "ScreenShot";
        ASSERT_TRUE(std::filesystem::exists(folderOfShots)) << "side " << side << " took no screenshot";
        for (const auto& entry : std::filesystem::directory_iterator(folderOfShots)) shots[side] = ReadFile(entry.path());
    }
    EXPECT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "the screenshots of battle frame " << kScreenshotFrame << " differ";
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplayMatch, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
