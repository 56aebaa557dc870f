// A battle recorded under rollback, as an online battle is: every stepped
// frame saved, frames stepped ahead, the save loaded and the frames stepped
// again over windows of 1 to 8 frames. The replay controller goes back with
// the battle through its snapshot block, so the replay it leaves, hashes and
// all, is byte for byte the replay of the same battle recorded plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "replay/replay_controller.h"
#include "replay/replay_viewer.h"
#include "rollback/btl_state.h"
#include "rollback/rollback_platform.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFrames = 3000;
constexpr int32_t kLongestRollback = 8;

BattleHarnessOptions TwoFighters() {
    BattleHarnessOptions options;
    options.chara[0] = 1;
    options.chara[1] = 0;
    options.rounds = 2;
    return options;
}

// One battle pass as the battle loop runs it while recording: the replay's
// pass step (the state hash of every 60th round frame), then the frame.
void Pass(BattleHarness& battle) {
    ReplayCtl_PassStep();
    battle.Step();
}

// With `ahead`, the last frames are followed by a prediction of that many
// more, taken back and never run again: as a round that the real inputs end
// before the predicted frames (the battle then stands still), or a match
// that ends.
std::vector<uint8_t> Record(bool rollback, int32_t ahead = 0, int32_t frames = kFrames) {
    BattleHarness battle{TwoFighters()};
    EXPECT_TRUE(battle.Ready()) << battle.Error();
    if (!battle.Ready()) return {};
    ReplayCtl_Construct();
    ReplayCtl_InstallBattleHooks();
    ReplayViewer_Install();
    ReplayRecordSetup();
    Pass(battle);
    std::vector<uint8_t> snapshot;
    int32_t window = 1;
    for (int32_t frame = 1; frame < frames; frame += window, window = window % kLongestRollback + 1) {
        const int32_t steps = std::min(window, frames - frame);
        if (rollback) {
            EXPECT_TRUE(battle.Save(snapshot)) << frame;
            for (int32_t i = 0; i < steps; ++i) Pass(battle);
            EXPECT_TRUE(battle.Load(snapshot)) << frame;
        }
        for (int32_t i = 0; i < steps; ++i) Pass(battle);
    }
    if (ahead > 0) {
        EXPECT_TRUE(battle.Save(snapshot));
        for (int32_t i = 0; i < ahead; ++i) Pass(battle);
        EXPECT_TRUE(battle.Load(snapshot));
    }
    std::vector<uint8_t> bytes = g_ReplayCtl.replay.WriteAll();
    ReplayCtl_Reset();
    return bytes;
}

TEST(ReplayRollback, ARecordingUnderRollbackEqualsAPlainRecording) {
    const std::vector<uint8_t> plain = Record(false);
    CReplayFile read;
    ASSERT_EQ(read.ReadAll(plain.data(), plain.size()), 1);
    ASSERT_FALSE(read.rounds.empty());
    EXPECT_GE(ReplayInputStream_TotalFrames(read.rounds[0].streams[0]), 600) << "the round runs and is recorded";
    EXPECT_GE(read.rounds[0].stateHashes.size(), 10u) << "the recording keeps its state hashes";
    const std::vector<uint8_t> rolled = Record(true);
    EXPECT_EQ(rolled.size(), plain.size());
    EXPECT_TRUE(rolled == plain) << "the replay recorded under rollback differs";
}

// A predicted frame past a multiple of 60 kept its state hash; taken back
// and not run again, the hash goes with it, or the replay would hold a hash
// for a frame its inputs never reach (and its playback compare one hash
// fewer than it holds).
TEST(ReplayRollback, APredictionTakenBackAndNotRunAgainLeavesNoStateHash) {
    // Mid-round, where every further 60 frames take a hash.
    const std::vector<uint8_t> plain = Record(false, 0, 1000);
    const std::vector<uint8_t> predicted = Record(false, 61, 1000);
    CReplayFile read;
    ASSERT_EQ(read.ReadAll(predicted.data(), predicted.size()), 1);
    CReplayFile straight;
    ASSERT_EQ(straight.ReadAll(plain.data(), plain.size()), 1);
    ASSERT_EQ(read.rounds.size(), straight.rounds.size());
    for (size_t r = 0; r < read.rounds.size(); ++r)
        EXPECT_EQ(read.rounds[r].stateHashes, straight.rounds[r].stateHashes) << "round " << r;
    EXPECT_TRUE(predicted == plain) << "the prediction left something in the replay";
}

// Two machines of an online match each record the match with their own
// clock's date: the checksum they compare leaves their recordings out, while
// the snapshot still carries the recording for a rollback.
TEST(ReplayRollback, TheChecksumTwoMachinesCompareLeavesTheirRecordingsOut) {
    BattleHarness battle{TwoFighters()};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    ReplayCtl_Construct();
    ReplayCtl_InstallBattleHooks();
    ReplayViewer_Install();
    ReplayRecordSetup();
    Pass(battle);
    const auto save = [](std::vector<uint8_t>& out) {
        out.resize(kBtlStateBufferBytes);
        out.resize(BtlState_Save(true, out.data(), out.size()));
        return std::pair{Rollback_Checksum(out.data(), out.size()), BtlState_SharedChecksum(out.data(), out.size())};
    };
    std::vector<uint8_t> here, there;
    const auto [wholeHere, sharedHere] = save(here);
    g_ReplayCtl.replay.header.date[5] = uint16_t(g_ReplayCtl.replay.header.date[5] + 7);
    const auto [wholeThere, sharedThere] = save(there);
    ASSERT_FALSE(here.empty());
    EXPECT_NE(wholeHere, wholeThere) << "the recording is in the snapshot";
    EXPECT_EQ(sharedHere, sharedThere);
    ReplayCtl_Reset();
}

}  // namespace
