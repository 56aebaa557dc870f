// The playback controls' rules without the battle: which frames the speed
// settings hold, which rounds a round jump may reach, and the seek requests.
#include <gtest/gtest.h>

#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_viewer.h"
#include "support/menu_pads.h"

namespace {

class ReplayControlsTest : public testing::Test {
protected:
    void SetUp() override {
        ReplayCtl_Construct();
        ReplaySeek_Reset();
        g_ReplayCtl.mode = kReplayCtlPlay;
        for (uint32_t r = 0; r < 3; ++r) ReplayInputSet_Init(g_ReplayCtl.replay.Round(r));
        g_BtlRoundFlow.phase = 2;
    }
    void TearDown() override {
        ReplayCtl_Construct();
        ReplaySeek_Reset();
        g_BtlRoundFlow.phase = 0;
    }
};

TEST_F(ReplayControlsTest, QuarterSpeedStepsEveryFourthFrameAndHalfSpeedEverySecond) {
    struct Case {
        const char* what;
        uint8_t speedA, speedB;
        const char* held;  // frames 0-7, 'x' where the battle is held
    };
    const Case cases[] = {
        {"normal speed", 0, 0, "........"},
        {"quarter speed", 0, 1, ".xxx.xxx"},
        {"half speed", 1, 0, ".x.x.x.x"},
    };
    for (const Case& c : cases) {
        g_ReplaySeek.speedA = c.speedA;
        g_ReplaySeek.speedB = c.speedB;
        for (int32_t frame = 0; frame < 8; ++frame) {
            g_ReplaySeek.speedPasses = frame;
            EXPECT_EQ(ReplaySeek_SpeedSkip(), c.held[frame] == 'x') << c.what << ", frame " << frame;
        }
    }
    // A running seek or a round that has not begun plays no speed.
    g_ReplaySeek.speedB = 1;
    g_ReplaySeek.speedPasses = 1;
    ReplaySeek_RequestSeek(0);
    EXPECT_FALSE(ReplaySeek_SpeedSkip());
    ReplaySeek_Resume();
    g_BtlRoundFlow.phase = 1;
    EXPECT_FALSE(ReplaySeek_SpeedSkip());
}

TEST_F(ReplayControlsTest, ARoundJumpReachesOnlyRecordedRounds) {
    struct Case {
        uint32_t current;
        int32_t delta;
        bool reachable;
    };
    const Case cases[] = {{0, -1, false}, {0, 1, true}, {1, -1, true}, {2, 1, false}, {1, 2, false}};
    for (const Case& c : cases) {
        g_ReplayCtl.replay.currentRound = c.current;
        EXPECT_EQ(ReplayCtl_SelectRound(c.delta, false), c.reachable) << c.current << " by " << c.delta;
        EXPECT_EQ(g_ReplayCtl.replay.currentRound, c.current) << "asking changes nothing";
    }
    g_ReplayCtl.replay.currentRound = 0;
    ASSERT_TRUE(ReplayCtl_SelectRound(2, true));
    EXPECT_EQ(g_ReplayCtl.replay.currentRound, 2u);
    EXPECT_EQ(g_ReplayCtl.battleRoundSeen, 2) << "the restarted round is the replay's, not a new one";
    g_ReplayCtl.mode = kReplayCtlRecord;
    EXPECT_FALSE(ReplayCtl_SelectRound(-1, false)) << "only while playing";
}

TEST_F(ReplayControlsTest, ASeekStartsOnceAndStepsOnlyWhileItRuns) {
    ReplaySeek_ReturnToLive();
    EXPECT_FALSE(ReplaySeek_Running()) << "nothing to return to";
    ReplaySeek_RequestSeek(-1);
    EXPECT_TRUE(ReplaySeek_Running());
    EXPECT_EQ(g_ReplaySeek.step, 0) << "the first request only starts the seek";
    ReplaySeek_RequestSeek(-1);
    EXPECT_EQ(g_ReplaySeek.step, -1);
    EXPECT_TRUE(ReplaySeek_Resume());
    EXPECT_FALSE(ReplaySeek_Resume());
}

// L2 and R2 pressed on a pad while a replay of three rounds plays. A round
// whose start the seek kept plays on from there; a later one not reached
// yet is played on to; a round before without its kept start (its state did
// not fit) is restarted by the battle, and its hashes are not compared. L2
// on the first round starts it again, R2 on the last does nothing; the guide
// offers R2 only when a round follows. Every jump ends a running seek.
TEST_F(ReplayControlsTest, L2AndR2JumpRoundsThroughThePad) {
    constexpr int32_t kL2 = 7, kR2 = 6;
    struct Case {
        uint32_t current;
        int32_t button;
        const char* kept;  // rounds 0-2: 'k' where the seek kept the round's start
        int32_t restore;   // the round whose start loads next (-1 none)
        int32_t skipTo;    // the round played on to (-1 none)
        uint32_t round;    // the replay's round after the press
        bool restart;      // the battle restarts the round itself
    };
    const Case cases[] = {
        {0, kL2, "k..", 0, -1, 0, false},  {1, kL2, "kk.", 0, -1, 1, false}, {2, kL2, "kkk", 1, -1, 2, false},
        {2, kL2, "k.k", -1, -1, 1, true},  {0, kR2, "k..", -1, 1, 0, false}, {0, kR2, "kk.", 1, -1, 0, false},
        {2, kR2, "kkk", -1, -1, 2, false},
    };
    MenuPads pads;
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.current) + (c.button == kL2 ? ", L2, " : ", R2, ") + c.kept);
        ReplaySeek_Reset();
        g_ReplaySeek.roundStarts.resize(3);
        for (int32_t r = 0; r < 3; ++r)
            if (c.kept[r] == 'k') g_ReplaySeek.roundStarts[size_t(r)].bytes.assign(8, 1);
        g_ReplayCtl.replay.currentRound = c.current;
        g_ReplayCtl.uncheckedRound = -1;
        g_BtlExitRequest = 0;
        EXPECT_EQ(ReplayHud_GuideLine(1).find("%R2%") != std::string::npos, c.current < 2);
        ReplaySeek_RequestSeek(0);
        pads.Set({c.button});
        ReplayHud_Controls();
        pads.Set({});
        const bool acted = c.restore >= 0 || c.skipTo >= 0 || c.restart;
        EXPECT_EQ(g_ReplaySeek.roundRestore, c.restore);
        EXPECT_EQ(g_ReplaySeek.skipToRound, c.skipTo);
        EXPECT_EQ(g_ReplayCtl.replay.currentRound, c.round);
        EXPECT_EQ(g_BtlExitRequest, c.restart ? kExitRestartRound : 0);
        EXPECT_EQ(g_ReplayCtl.uncheckedRound, c.restart ? int32_t(c.round) : -1);
        EXPECT_EQ(ReplaySeek_Running(), !acted);
    }
    g_BtlExitRequest = 0;
}

}  // namespace
