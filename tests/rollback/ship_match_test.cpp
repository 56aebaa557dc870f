// Two sessions of the two-ship sample play 3600 frames each over the
// in-memory pipe under one fault profile at a time, and must end with the
// same state at every 60th confirmed frame; a side whose simulation differs
// must be caught by the same comparison. Also what the sample's screen
// shows of each player.
#include "ship_match.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "rollback/sample/ship_session.h"

namespace {

struct Profile {
    const char* name;
    const char* test_name;
    PipeFaults faults;
};

void PrintTo(const Profile& profile, std::ostream* out) { *out << profile.name; }

const Profile kProfiles[] = {
    {"constant 90 ms delay", "Delay90ms", {.delay_ms = 90}},
    {"jitter 20-80 ms", "Jitter20To80ms", {.delay_ms = 20, .jitter_ms = 60}},
    {"5 % loss", "Loss5Percent", {.loss_percent = 5}},
    {"10 % reordered by 50 ms", "Reorder10Percent", {.reorder_percent = 10, .reorder_hold_ms = 50}},
    {"10 % duplicated", "Duplicate10Percent", {.duplicate_percent = 10}},
    {"90 ms delay, 10 % reordered", "Delay90msReorder10Percent",
     {.delay_ms = 90, .reorder_percent = 10, .reorder_hold_ms = 60}},
};

class ShipMatchProfile : public testing::TestWithParam<Profile> {};

TEST_P(ShipMatchProfile, BothSidesAgreeOnEveryConfirmedSixtiethFrame) {
    const Profile& profile = GetParam();
    ShipMatchOptions options;
    options.faults = profile.faults;
    const ShipMatchResult result = ShipMatch_Play(options);
    ASSERT_TRUE(result.finished);
    for (const ShipMatchSide& side : result.sides) {
        EXPECT_EQ(side.frames_run, options.frames);
        EXPECT_GE(side.last_confirmed, options.frames - 1);
        EXPECT_FALSE(side.disconnected);
        EXPECT_EQ(side.dropped_messages, 0u);
    }
    EXPECT_EQ(result.checked_frames, options.frames / ShipMatchSide::kChecksumInterval + 1);
    EXPECT_TRUE(result.mismatched_frames.empty());
    EXPECT_TRUE(result.snapshots_identical);
    // Every profile delays some input past the frame that needs it.
    EXPECT_GT(result.sides[0].rollbacks + result.sides[1].rollbacks, 0u);

    std::printf("| %-28s | %5d | %08x | %8llu | %-40s | %8llu | %-40s | %3d |\n", profile.name,
                result.checked_frames, result.sides[0].checksums.at(options.frames),
                (unsigned long long)result.sides[0].rollbacks, result.sides[0].DepthHistogram().c_str(),
                (unsigned long long)result.sides[1].rollbacks, result.sides[1].DepthHistogram().c_str(),
                result.sides[0].stalled_frames + result.sides[1].stalled_frames);
}

INSTANTIATE_TEST_SUITE_P(Faults, ShipMatchProfile, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.test_name); });

TEST(ShipMatch, ASideThatSimulatesDifferentlyIsCaught) {
    ShipMatchOptions options;
    options.faults = {.delay_ms = 90};
    options.frames = 1200;
    options.desync_frame = 500;
    const ShipMatchResult result = ShipMatch_Play(options);
    ASSERT_TRUE(result.finished);
    ASSERT_FALSE(result.mismatched_frames.empty());
    // Every checked frame from the first after the change on differs.
    EXPECT_EQ(result.mismatched_frames.front(), 540);
    EXPECT_EQ(result.mismatched_frames.size(), size_t((1200 - 540) / 60 + 1));
    EXPECT_FALSE(result.snapshots_identical);
    std::printf("desync after frame 500: first differing checked frame %d (%08x != %08x)\n",
                result.mismatched_frames.front(), result.sides[0].checksums.at(540),
                result.sides[1].checksums.at(540));
}

// What the sample's screen shows of each player: its own ship, and the
// peer through the handshake, the match and an interruption.
TEST(ShipSession, EachPlayerShowsItsConnectionLine) {
    struct Case {
        const char* name;
        bool local;
        ShipConnectState state;
        int32_t progress;
        uint32_t interruptedAt;
        const char* line;
    };
    const Case cases[] = {
        {"own ship", true, ShipConnectState::Connecting, 100, 0, "Local Player"},
        {"connecting", false, ShipConnectState::Connecting, 0, 0, "Connecting..."},
        {"handshake", false, ShipConnectState::Synchronizing, 60, 0, "Synchronizing... 60%"},
        {"running", false, ShipConnectState::Running, 100, 0, "Running"},
        {"silent a quarter of its time-out", false, ShipConnectState::Disconnecting, 100, 9250, "Waiting for player... 75%"},
        {"silent past its time-out", false, ShipConnectState::Disconnecting, 100, 5000, "Waiting for player... 0%"},
        {"gone", false, ShipConnectState::Disconnected, 100, 0, "Disconnected"},
    };
    for (const Case& c : cases) {
        ShipPlayerConnection connection;
        connection.local = c.local;
        connection.state = c.state;
        connection.connect_progress = c.progress;
        connection.disconnect_start = c.interruptedAt;
        connection.disconnect_timeout = 3000;
        EXPECT_EQ(ShipSession_StatusLine(connection, 10000), c.line) << c.name;
    }
}

}  // namespace
