// A played round's start restores each side's win marks from the round's
// side blocks. A file may hold any count there; the battle keeps at most ten
// marks a side, so no count above ten reaches the win marks (the HUD reads as
// many kinds as the count says).
//
// A battle that begins a round the recording does not hold (a replay cut
// short, or one whose rule asks for more rounds than it holds) ends the
// playback, and the battle leaves with it rather than playing its remaining
// rounds out with idle fighters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/loop/round_state.h"
#include "battle/records/win_marks.h"
#include "replay/replay_controller.h"
#include "shell/scene_state.h"

namespace {

class ReplayRoundStart : public ::testing::Test {
protected:
    void SetUp() override {
        ReplayCtl_Construct();
        BtlWinMark_Construct();
    }
    void TearDown() override {
        ReplayCtl_Construct();
        BtlWinMark_Construct();
        g_BtlExitRequest = 0;
        g_SceneState.scene = kSceneNone;
    }
};

// The battle's exit of a decided versus match: to the winner demo, where the
// playback's starter takes the player back.
constexpr int32_t kLeaveForWinDemo = 1;

// The battle begins its round `index` (0 its first).
void BeginBattleRound(int32_t index) {
    g_BtlWinMarks.roundWords[kWinWordRoundIndex] = index;
    ReplayCtl_RoundStart();
}

TEST_F(ReplayRoundStart, AFileMarkCountAboveTenTakesTenMarks) {
    const struct {
        uint32_t fileCount;
        int32_t marks;
    } cases[] = {{0, 0}, {3, 3}, {10, 10}, {11, 10}, {1000, 10}, {0xFFFFFFFFu, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileCount);
        ReplayCtl_Construct();
        CReplayFile& replay = g_ReplayCtl.replay;
        ReplayInputSet& round = replay.Round(0);
        for (ReplaySideBlock& side : round.state.sides) {
            side.markCount = c.fileCount;
            for (uint32_t& kind : side.markKinds) kind = 2;
        }
        g_ReplayCtl.mode = kReplayCtlPlay;
        ReplayCtl_RoundStart();
        for (const BtlWinMarkSide& side : g_BtlWinMarks.sides) {
            EXPECT_EQ(side.count, c.marks);
            for (int32_t k = 0; k < side.count; ++k) EXPECT_EQ(side.kinds[k], 2);
        }
    }
}

TEST_F(ReplayRoundStart, ARoundPastTheRecordingEndsThePlaybackAndTheBattleLeaves) {
    const struct {
        const char* name;
        uint32_t held;         // rounds the replay holds
        int32_t begun;         // rounds the battle begins
        int32_t scene;         // where the game is when the last one begins
        int32_t pendingExit;   // the battle's exit request by then
        bool stops;
        int32_t exitAfter;     // the exit request afterwards
    } cases[] = {
        {"every round held", 2, 2, kSceneBattle, 0, false, 0},
        {"one round, a second begun", 1, 2, kSceneBattle, 0, true, kLeaveForWinDemo},
        {"two rounds, a third begun", 2, 3, kSceneBattle, 0, true, kLeaveForWinDemo},
        {"no round, a second begun", 0, 2, kSceneBattle, 0, true, kLeaveForWinDemo},
        // A retry asked for goes: there is no round to retry.
        {"a retry pending", 1, 2, kSceneBattle, kExitRestartRound, true, kLeaveForWinDemo},
        // A leave already asked for stays the one served.
        {"a leave pending", 1, 2, kSceneBattle, kExitCharaSelect, true, kExitCharaSelect},
        // Outside the battle there is nothing to leave.
        {"outside the battle", 1, 2, kSceneVsScreen, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayCtl_Construct();
        BtlWinMark_Construct();
        CReplayFile& replay = g_ReplayCtl.replay;
        for (uint32_t n = 0; n < c.held; ++n) replay.Round(n);
        g_ReplayCtl.mode = kReplayCtlPlay;
        g_ReplayCtl.result = ReplayPlayResult::Running;
        g_SceneState.scene = kSceneBattle;
        g_BtlExitRequest = 0;
        for (int32_t round = 0; round + 1 < c.begun; ++round) {
            BeginBattleRound(round);
            ASSERT_EQ(g_ReplayCtl.mode, kReplayCtlPlay) << "round " << round + 1;
        }
        g_SceneState.scene = c.scene;
        g_BtlExitRequest = c.pendingExit;
        BeginBattleRound(c.begun - 1);
        EXPECT_EQ(g_BtlExitRequest, c.exitAfter);
        if (!c.stops) {
            EXPECT_EQ(g_ReplayCtl.mode, kReplayCtlPlay);
            EXPECT_EQ(ReplayCtl_PlayResult(), ReplayPlayResult::Running);
            EXPECT_EQ(replay.currentRound, uint32_t(c.begun - 1));
            continue;
        }
        EXPECT_EQ(g_ReplayCtl.mode, kReplayCtlOff);
        EXPECT_EQ(ReplayCtl_PlayResult(), ReplayPlayResult::Mismatch);
        const std::string notice = "the battle began round " + std::to_string(c.begun) + ", the recording holds " +
                                   std::to_string(c.held);
        EXPECT_NE(g_ReplayCtl.notice.find(notice), std::string::npos) << g_ReplayCtl.notice;
    }
}

}  // namespace
