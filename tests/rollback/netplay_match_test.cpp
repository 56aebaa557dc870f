// Two game processes on this machine play one online match against each
// other over UDP with rollback, both fighters played by the CPU, to the
// winner demo. Each side also plays a scripted pad, so the inputs the
// session exchanges change and a late one makes the other side roll back.
// The network is plain, or the rollback endpoint's own delay and
// out-of-order settings, or the UDP layer's faults; the battle must end the
// same on both machines every time: the same checksums for every 60th frame
// both confirmed, through the knock-out and the winner's call, the same end
// frame and lives, the same screenshot of one battle frame but for the
// connection grade each machine rates on its own. (The state as the
// battle is left may still hold predicted frames, so its checksum is not
// compared.) A third machine may watch the first and must run the same
// frames.
#include <gtest/gtest.h>

#include <string>

#include "gfx/image_pixels.h"
#include "net/screens/match_overlays.h"
#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

constexpr int kScreenshotFrame = 900;

struct Row {
    const char* name;
    // Environment of both processes (env(1) assignments).
    const char* environment;
    bool rollbacksExpected;
    // Side 1 gives no --match and plays side 0's.
    bool guestTakesHostSetup = false;
};

const Row kRows[] = {
    {"Plain", "", false},
    {"EndpointDelay90ms", "ggpo.network.delay=90", true},
    {"Jitter", "TALVORIN_PEER_FAULTS=delay=20,jitter=40,channel=4,seed=5", true},
    {"Loss5Percent", "TALVORIN_PEER_FAULTS=loss=5,channel=4,seed=9", false, true},
    {"Reordering", "ggpo.network.delay=30 ggpo.oop.percent=10 TALVORIN_PEER_FAULTS=reorder=10,hold=40,channel=4,seed=3",
     true},
};

class NetplayMatch : public testing::TestWithParam<Row> {};

TEST_P(NetplayMatch, BothSidesEndTheMatchInTheSameState) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay");
    const int ports[2] = {FreePort(), FreePort()};
    SideRun runs[2];
    GameProcess sides[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
        std::filesystem::create_directories(user);
        std::ofstream(user / "pad.txt") << PadScript(side);
        sides[side].Start(user, row.environment,
                          "--input '" + (user / "pad.txt").string() + "' --online-side " + std::to_string(side) +
                              " --local-port " + std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) +
                              "@127.0.0.1:" + std::to_string(ports[1 - side]) +
                              (side == 1 && row.guestTakesHostSetup ? "" : std::string(" --match ") + kMatch) +
                              " --battle-screenshots " + std::to_string(kScreenshotFrame));
    }
    for (int side = 0; side < 2; ++side) {
        runs[side].status = sides[side].Wait();
        runs[side].log = sides[side].Log();
    }
    for (SideRun& run : runs) ReadLog(run);

    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(runs[side].status, 0) << LogExcerpt(runs[side].log);
        EXPECT_NE(runs[side].log.find("online: the fight begins at battle frame"), std::string::npos);
        EXPECT_NE(runs[side].log.find(std::string("online: the session's battle: ") + kMatch), std::string::npos);
        ASSERT_FALSE(runs[side].ending.empty()) << "no end line";
        for (int fighter = 0; fighter < 2; ++fighter)
            EXPECT_LT(runs[side].lifeLeft[fighter], runs[side].lifeMax[fighter]) << "fighter " << fighter << " was hit";
        EXPECT_NE(runs[side].log.find("online: the match is over"), std::string::npos);
        // The run ends before the post-match menu, so the match is kept as
        // a replay on its own.
        EXPECT_NE(runs[side].log.find("replay: saved as Replay/"), std::string::npos);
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

    // Each machine shows the grade of the line as it measures it; the rest
    // of the picture is the same battle frame.
    ImagePixels shots[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path folderOfShots = folder.Path() / ("side" + std::to_string(side)) / "ScreenShot";
        ASSERT_TRUE(std::filesystem::exists(folderOfShots)) << "side " << side << " took no screenshot";
        for (const auto& entry : std::filesystem::directory_iterator(folderOfShots)) {
            const std::string bytes = ReadFile(entry.path());
            ASSERT_TRUE(Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &shots[side]));
        }
        const NetScreenRect grade = NetGradeBars_BattleRect();
        for (int32_t y = grade.y; y < grade.y + grade.height; ++y)
            for (int32_t x = grade.x; x < grade.x + grade.width; ++x) shots[side].argb[size_t(y * shots[side].width + x)] = 0;
    }
    EXPECT_FALSE(shots[0].argb.empty());
    EXPECT_TRUE(shots[0].argb == shots[1].argb) << "the screenshots of battle frame " << kScreenshotFrame << " differ";
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplayMatch, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });


// Three machines: side 0 with a watcher, side 1 and the watcher, each run to
// its end; what each logged.
struct WatchedMatch {
    SideRun runs[3];
};

WatchedMatch PlayWatchedMatch(const TempFolder& folder) {
    const int ports[3] = {FreePort(), FreePort(), FreePort()};
    auto at = [&](int i) { return "@127.0.0.1:" + std::to_string(ports[i]); };
    GameProcess machines[3];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
        std::filesystem::create_directories(user);
        std::ofstream(user / "pad.txt") << PadScript(side);
        std::string options = "--input '" + (user / "pad.txt").string() + "' --online-side " + std::to_string(side) +
                              " --local-port " + std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) +
                              at(1 - side) + " --match " + kMatch;
        if (side == 0) options += " --spectators 3" + at(2);
        machines[side].Start(user, "", options);
    }
    machines[2].Start(folder.Path() / "watcher", "",
                      "--spectate 1" + at(0) + " --online-id 3 --local-port " + std::to_string(ports[2]) +
                          " --match " + kMatch);
    WatchedMatch match;
    for (int i = 0; i < 3; ++i) {
        match.runs[i].status = machines[i].Wait();
        match.runs[i].log = machines[i].Log();
        ReadLog(match.runs[i]);
    }
    return match;
}

// A third machine watches side 0: it runs the confirmed frames side 0
// forwards through the knock-out and the winner's call and ends in the state
// side 0 ended in.
TEST(NetplayWatch, AWatcherRunsTheHostsMatchToItsEnd) {
    TempFolder folder("talvorin-netplay-watch");
    const WatchedMatch match = PlayWatchedMatch(folder);
    const SideRun* runs = match.runs;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        ASSERT_EQ(runs[i].status, 0) << LogExcerpt(runs[i].log);
        EXPECT_NE(runs[i].log.find("online: the fight begins at battle frame"), std::string::npos);
        ASSERT_FALSE(runs[i].ending.empty()) << "no end line";
        for (int fighter = 0; fighter < 2; ++fighter)
            EXPECT_LT(runs[i].lifeLeft[fighter], runs[i].lifeMax[fighter]) << "fighter " << fighter << " was hit";
    }
    EXPECT_NE(runs[2].log.find("online: watching peer 1"), std::string::npos);
    EXPECT_NE(runs[0].log.find("with 1 watching"), std::string::npos);
    EXPECT_FALSE(runs[2].confirmed.empty());
    EXPECT_EQ(runs[2].downFrame, runs[0].downFrame);
    EXPECT_EQ(runs[2].ending, runs[0].ending);
    for (int fighter = 0; fighter < 2; ++fighter) EXPECT_EQ(runs[2].lifeLeft[fighter], runs[0].lifeLeft[fighter]);
}

// The watcher's state every 60th frame, against side 0's. A snapshot holds
// some state as the save before it left it, so this fails when the watcher
// does not save after every frame as the players' session does.
TEST(NetplayWatch, AWatcherHasTheHostsStateEverySixtyFrames) {
    TempFolder folder("talvorin-netplay-watch");
    const WatchedMatch match = PlayWatchedMatch(folder);
    const SideRun* runs = match.runs;
    ASSERT_EQ(runs[2].status, 0);
    int compared = 0;
    for (const auto& [frame, checksum] : runs[2].confirmed) {
        const auto host = runs[0].confirmed.find(frame);
        if (host == runs[0].confirmed.end()) continue;
        EXPECT_EQ(checksum, host->second) << "confirmed frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 20) << "too few frames both the host and the watcher confirmed";
}

}  // namespace
