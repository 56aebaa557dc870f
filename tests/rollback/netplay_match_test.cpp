// Two game processes on this machine play one online match against each
// other over UDP with rollback to the winner demo, each fighter played by a
// person at its machine's pad (a scripted one), so a press the other
// machine predicted wrong changes the battle it runs again. Side 1 is
// slowed as a machine busy with other work is (its frames stall now and
// then), and the line's faults touch every datagram of both processes:
// none, a delay as a real line's (the watched match's), jitter, loss or
// reordering, each alone. Whatever arrives late, the match must end the
// same on both machines: the same checksum for every 60th frame both
// confirmed, the same knock-out frame, the same end frame and state the
// battle ended in, the same lives, winner and counted result, and the finish
// notices exchanged both ways; each player's name, from its own machine, on
// both machines' plates. Without
// faults the screenshot of one battle frame is the same on both but for the
// connection grade each machine rates on its own. A third machine may watch
// the first, taking screenshots, and must run the same frames to the same
// end.
#include <gtest/gtest.h>

#include <string>

#include "gfx/image_pixels.h"
#include "net/screens/match_overlays.h"
#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

constexpr int kScreenshotFrame = 900;
// The cockpit's bands above and below the stage: its life bars and name
// plates end above y 120, its gauges start at y 640.
constexpr int32_t kCockpitTopBand = 120, kCockpitBottomBand = 640;
// Side 1's frames: every fifth sleeps 40 ms.
constexpr const char* kStalls = "talvorin.test.stall.every=5 talvorin.test.stall.ms=40";

struct Row {
    const char* name;
    // The line's faults, in the environment of both processes.
    const char* faults;
    // Both sides' rollbacks at least.
    int rollbacksAtLeast = 0;
    // Side 1 gives no --match and plays side 0's.
    bool guestTakesHostSetup = false;
    // Both sides take a screenshot of one battle frame.
    bool screenshots = false;
    const char* match = kPeopleMatch;
};

// The people play two won rounds: a round between them may be over in a
// thousand frames, the battle then lasts two thousand at least.
constexpr const char* kTwoWinsPeopleMatch =
    "chara=0/1,color=0/1,control=human/human,stage=0,rounds=2,seed=20261215";

// The constant delay's match is the watched one below (NetplayWatch): the
// same two rounds over the same line, with a third machine beside them.
const Row kRows[] = {
    {"Plain", "", 0, false, true},
    {"Jitter", "TALVORIN_PEER_FAULTS=delay=20,jitter=60,seed=5", 1},
    {"Loss10Percent", "TALVORIN_PEER_FAULTS=loss=10,seed=9", 0, true},
    {"Reordering", "TALVORIN_PEER_FAULTS=delay=10,reorder=20,hold=60,seed=3", 1},
};

// The names each side's user folder gives its player.
constexpr const char* kPlayerNames[] = {"Alice", "Bob"};

// A player's user folder: its pad's script and its profile's name.
std::filesystem::path MakePlayerFolder(const TempFolder& folder, int side) {
    const std::filesystem::path user = folder.Path() / ("side" + std::to_string(side));
    std::filesystem::create_directories(user);
    std::ofstream(user / "pad.txt") << PadScript(side);
    std::ofstream(user / "store_user.txt") << "name=" << kPlayerNames[side] << "\n";
    return user;
}

// Both players' machines played the match of `match` to its end and ended
// it alike (ExpectSameEnd), with `rollbacksAtLeast` between them: the fight
// began and the fighters were hit, the finish notices went both ways, the
// match was kept as a replay (the run ends before the post-match menu,
// which would keep it otherwise), and both machines' plates name each
// player as its own machine does.
void ExpectBothPlayedTheMatch(const SideRun (&runs)[2], const char* match, int rollbacksAtLeast) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(runs[side].status, 0) << LogExcerpt(runs[side].log);
        EXPECT_NE(runs[side].log.find("online: the fight begins at battle frame"), std::string::npos);
        EXPECT_NE(runs[side].log.find(std::string("online: the session's battle: ") + match), std::string::npos);
        ASSERT_FALSE(runs[side].ending.empty()) << "no end line\n" << LogExcerpt(runs[side].log);
        for (int fighter = 0; fighter < 2; ++fighter)
            EXPECT_LT(runs[side].lifeLeft[fighter], runs[side].lifeMax[fighter]) << "fighter " << fighter << " was hit";
        EXPECT_NE(runs[side].log.find("online: the match is over"), std::string::npos);
        EXPECT_EQ(runs[side].finish, "the peer's came, ours accepted") << LogExcerpt(runs[side].log);
        EXPECT_NE(runs[side].log.find("replay: saved as Replay/"), std::string::npos);
        for (int named = 0; named < 2; ++named)
            EXPECT_NE(runs[side].log.find("profile: side " + std::to_string(named + 1) + " plays online as \"" +
                                          kPlayerNames[named] + "\""),
                      std::string::npos)
                << named;
    }
    ExpectSameEnd(runs);
    EXPECT_GE(runs[0].rollbacks + runs[1].rollbacks, rollbacksAtLeast);
}

class NetplayMatch : public testing::TestWithParam<Row> {};

TEST_P(NetplayMatch, BothSidesEndTheMatchAlike) {
    const Row& row = GetParam();
    TempFolder folder("talvorin-netplay");
    const int ports[2] = {FreePort(), FreePort()};
    SideRun runs[2];
    GameProcess sides[2];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = MakePlayerFolder(folder, side);
        sides[side].Start(user, std::string(row.faults) + (side == 1 ? std::string(" ") + kStalls : ""),
                          "--no-draw --input '" +
                              (user / "pad.txt").string() + "' --online-side " + std::to_string(side) +
                              " --local-port " + std::to_string(ports[side]) + " --peer " + std::to_string(2 - side) +
                              "@127.0.0.1:" + std::to_string(ports[1 - side]) +
                              (side == 1 && row.guestTakesHostSetup ? "" : std::string(" --match ") + row.match) +
                              (row.screenshots ? " --battle-screenshots " + std::to_string(kScreenshotFrame) : ""));
    }
    for (int side = 0; side < 2; ++side) {
        runs[side].status = sides[side].Wait();
        runs[side].log = sides[side].Log();
    }
    for (SideRun& run : runs) ReadLog(run);

    ExpectBothPlayedTheMatch(runs, row.match, row.rollbacksAtLeast);
    if (!row.screenshots) return;

    // Each machine shows the grade of the line as it measures it and the
    // other side's score on its name plate; the rest of the picture is the
    // same battle frame. The cockpit's own motions (a life bar's drain, the
    // combo count's fade) run on in the frames a machine waits for the
    // other's input, so they may stand a few frames apart: a share of a
    // hundredth of the picture is left to them, where another battle frame
    // (the fighters elsewhere) differs in far more.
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
        // The cockpit's life bars and name plates above (each machine's
        // plate shows the other's score) and its gauges below animate in
        // the draw pass, so under load they drift furthest apart: the
        // battle frame is judged by the stage and the fighters between them.
        for (int32_t y = 0; y < shots[side].height; ++y)
            if (y < kCockpitTopBand || y >= kCockpitBottomBand)
                for (int32_t x = 0; x < shots[side].width; ++x) shots[side].argb[size_t(y * shots[side].width + x)] = 0;
    }
    ASSERT_FALSE(shots[0].argb.empty());
    ASSERT_EQ(shots[0].argb.size(), shots[1].argb.size());
    size_t differing = 0;
    for (size_t i = 0; i < shots[0].argb.size(); ++i) differing += shots[0].argb[i] != shots[1].argb[i];
    EXPECT_LE(differing, shots[0].argb.size() / 100)
        << "the screenshots of battle frame " << kScreenshotFrame << " differ in " << differing << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Networks, NetplayMatch, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });


// Three machines: side 0 with a watcher, side 1 and the watcher, each run to
// its end. What each logged, and the watcher's screenshots.
struct WatchedMatch {
    SideRun runs[3];
    int screenshots = 0;
};

struct WatchSetup {
    const char* match;
    // The line's faults, in the environment of all three.
    const char* faults;
    // Side 1's own settings.
    const char* sideOneSettings;
    // The watcher's own settings (env(1) assignments) and options.
    std::string watcherSettings;
    std::string watcherOptions;
};

WatchedMatch PlayWatchedMatch(const TempFolder& folder, const WatchSetup& setup) {
    const int ports[3] = {FreePort(), FreePort(), FreePort()};
    auto at = [&](int i) { return "@127.0.0.1:" + std::to_string(ports[i]); };
    GameProcess machines[3];
    for (int side = 0; side < 2; ++side) {
        const std::filesystem::path user = MakePlayerFolder(folder, side);
        std::string options = "--no-draw --input '" + (user / "pad.txt").string() + "' --online-side " +
                              std::to_string(side) + " --local-port " + std::to_string(ports[side]) + " --peer " +
                              std::to_string(2 - side) + at(1 - side) + " --match " + setup.match;
        if (side == 0) options += " --spectators 3" + at(2);
        const std::string own = side == 1 ? std::string(" ") + setup.sideOneSettings : "";
        machines[side].Start(user, setup.faults + own, options);
    }
    machines[2].Start(folder.Path() / "watcher", std::string(setup.faults) + " " + setup.watcherSettings,
                      "--spectate 1" + at(0) + " --online-id 3 --local-port " + std::to_string(ports[2]) +
                          " --match " + setup.match + " " + setup.watcherOptions);
    WatchedMatch match;
    for (int i = 0; i < 3; ++i) {
        match.runs[i].status = machines[i].Wait();
        match.runs[i].log = machines[i].Log();
        ReadLog(match.runs[i]);
    }
    const std::filesystem::path taken = folder.Path() / "watcher" / "ScreenShot";
    if (std::filesystem::exists(taken))
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(taken)) ++match.screenshots;
    return match;
}

// A machine ran the frames side 0 ran to the same end.
void ExpectEndsAsTheHost(const SideRun& run, const SideRun& host) {
    EXPECT_EQ(run.downFrame, host.downFrame);
    EXPECT_EQ(run.ending, host.ending) << LogExcerpt(run.log);
    EXPECT_EQ(run.endChecksum, host.endChecksum);
    for (int fighter = 0; fighter < 2; ++fighter) EXPECT_EQ(run.lifeLeft[fighter], host.lifeLeft[fighter]);
}

constexpr const char* kWatchFaults = "TALVORIN_PEER_FAULTS=delay=60,jitter=10,seed=11";
// Two won rounds, so the battle lasts past frame 1502, where a watcher that
// did not catch up lost the match; the last shot comes well before the
// earliest end.
constexpr int kWatchedShots[] = {300, 700, 1100, 1600};

// A third machine watches side 0: it runs the confirmed frames side 0
// forwards through the knock-out and the winner's call, catching up after
// each screenshot, has side 0's state every 60th frame (a snapshot holds
// some state as the save before it left it, so this also fails when the
// watcher does not save after every frame as the players' session does) and
// ends in the state side 0 ended in. The two players play the match as over
// any other line (NetplayMatch): every press reaches the other side some four
// frames late, which makes hundreds of rollbacks over the two rounds.
TEST(NetplayWatch, AWatcherTakingScreenshotsRunsTheHostsMatchToItsEnd) {
    TempFolder folder("talvorin-netplay-watch");
    std::string shots;
    for (int frame : kWatchedShots) shots += (shots.empty() ? "" : ",") + std::to_string(frame);
    // Its every datagram 60 ms late and up to 10 ms more, as a real line
    // between two homes is, side 1 slowed; the watcher draws the battle
    // frames it takes screenshots of, which makes those frames slow too.
    const WatchedMatch match = PlayWatchedMatch(
        folder, {kTwoWinsPeopleMatch, kWatchFaults, kStalls, "", "--no-draw --battle-screenshots " + shots});
    const SideRun* runs = match.runs;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        ASSERT_EQ(runs[i].status, 0) << LogExcerpt(runs[i].log);
        EXPECT_NE(runs[i].log.find("online: the fight begins at battle frame"), std::string::npos);
        EXPECT_EQ(runs[i].log.find("a frame of the watched match was lost"), std::string::npos);
        ASSERT_FALSE(runs[i].ending.empty()) << "no end line\n" << LogExcerpt(runs[i].log);
        for (int fighter = 0; fighter < 2; ++fighter)
            EXPECT_LT(runs[i].lifeLeft[fighter], runs[i].lifeMax[fighter]) << "fighter " << fighter << " was hit";
    }
    EXPECT_NE(runs[2].log.find("online: watching peer 1"), std::string::npos);
    EXPECT_NE(runs[0].log.find("with 1 watching"), std::string::npos);
    EXPECT_EQ(match.screenshots, int(std::size(kWatchedShots)));
    for (int frame : kWatchedShots)
        EXPECT_NE(runs[2].log.find("online: screenshot of battle frame " + std::to_string(frame) + "\n"),
                  std::string::npos)
            << frame;
    EXPECT_GT(ExpectSameConfirmedFrames(runs[2], runs[0]).frames, 20)
        << "too few frames both the host and the watcher confirmed";
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        ExpectEndsAsTheHost(runs[i], runs[0]);
    }
    const SideRun players[2] = {runs[0], runs[1]};
    ExpectBothPlayedTheMatch(players, kTwoWinsPeopleMatch, 200);
}

// A watcher whose frames are slow (a busy machine) is hundreds of frames
// behind when its host's match ends and the host's run ends soon after: it
// runs the frames the host sent it to the match's end, where it counted the
// host lost and left the battle before it. The CPU plays both sides, so
// the one won round lasts long enough for the lag to grow.
TEST(NetplayWatch, AWatcherFarBehindItsHostRunsTheFramesItHoldsToTheEndAfterTheHostLeft) {
    TempFolder folder("talvorin-netplay-watch-behind");
    // The players' machines run at full speed, the watcher 120 ms a step:
    // with its catch-up some 40 frames a second.
    const WatchedMatch match = PlayWatchedMatch(
        folder, {kMatch, "", "", "talvorin.test.stall.every=1 talvorin.test.stall.ms=120", "--no-draw"});
    const SideRun* runs = match.runs;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        ASSERT_EQ(runs[i].status, 0) << LogExcerpt(runs[i].log);
        EXPECT_NE(runs[i].log.find("online: the match is over"), std::string::npos) << LogExcerpt(runs[i].log);
    }
    EXPECT_NE(runs[2].log.find("online: the machine watched is gone; running the "), std::string::npos)
        << "the watcher was not behind when its host left\n"
        << LogExcerpt(runs[2].log);
    EXPECT_EQ(runs[2].log.find("online: the machine watched was lost"), std::string::npos);
    ExpectEndsAsTheHost(runs[2], runs[0]);
}

}  // namespace
