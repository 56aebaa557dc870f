// A played round's start restores each side's win marks from the round's
// side blocks. A file may hold any count there; the battle keeps at most ten
// marks a side, so no count above ten reaches the win marks (the HUD reads as
// many kinds as the count says).
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/records/win_marks.h"
#include "replay/replay_controller.h"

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
    }
};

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

}  // namespace
