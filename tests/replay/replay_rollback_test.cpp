// A battle recorded under rollback, as an online battle is: every stepped
// frame saved, frames stepped ahead, the save loaded and the frames stepped
// again over windows of 1 to 8 frames. The replay controller goes back with
// the battle through its snapshot block, so the replay it leaves, hashes and
// all, is byte for byte the replay of the same battle recorded plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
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

// The match's end, recorded as a local battle and as an online one records
// it. A local battle serves the exit that leaves it in the frame that asked
// for it, and so does its playback: no pass begins after that frame. Online
// the exit waits for its frame to be confirmed; the battle stands still
// while the passes go on, and the rollback takes frames back across the
// end. The round clock runs out at kTimeUp; with `leaveAt` the battle asks
// to leave in that recorded frame, as a shorter finish would, so that the
// frame can be put on a hash frame.
constexpr int32_t kTimeUp = 400;
constexpr int32_t kHeldPasses = 12;
constexpr int32_t kPassLimit = 30000;

int32_t RecordedFrames() {
    const CReplayFile& replay = g_ReplayCtl.replay;
    return replay.currentRound < replay.rounds.size() ? ReplayInputSet_Frames(replay.rounds[replay.currentRound]) : 0;
}

bool LeaveAsked() { return BtlExit_LeavesBattle(g_BtlExitRequest); }

struct MatchEnd {
    std::vector<uint8_t> bytes;
    int32_t frames = 0;  // the round's recorded (or played) frames once the exit was asked
    int32_t hashesCompared = 0;
    ReplayPlayResult result = ReplayPlayResult::Running;
};

// Recorded, or with `played` the replay played back (a local battle).
MatchEnd RunToTheEnd(bool online, int32_t leaveAt = 0, const std::vector<uint8_t>* played = nullptr) {
    BattleHarnessOptions options = TwoFighters();
    options.rounds = 1;
    BattleHarness battle{options};
    EXPECT_TRUE(battle.Ready()) << battle.Error();
    if (!battle.Ready()) return {};
    const BtlFrameServices kept = BtlFrame_Services();
    BtlFrameServices frame = kept;
    frame.exitWaitsForSession = [] { return true; };
    BtlFrame_SetServices(frame);
    ReplayCtl_Construct();
    ReplayCtl_InstallBattleHooks();
    ReplayViewer_Install();
    if (played) {
        CReplayFile& replay = g_ReplayCtl.replay;
        EXPECT_EQ(replay.ReadAll(played->data(), played->size()), 1) << replay.errorText;
        replay.RewindAll();
        g_ReplayCtl.mode = kReplayCtlPlay;
        ReplayCtl_RestoreToggles();
    } else {
        ReplayRecordSetup();
    }
    // A frame of the session: the pass step, then the frame unless the
    // battle stands still on its exit.
    const auto pass = [&] {
        if (RecordedFrames() >= kTimeUp) g_BtlRoundTimer.expired = 1;
        ReplayCtl_PassStep();
        if (LeaveAsked()) return;
        battle.Step();
        // A leaving exit asked in the frame, as the finish asks one.
        if (leaveAt > 0 && RecordedFrames() == leaveAt) g_BtlExitRequest = kExitCharaSelect;
    };
    // The round's set-up runs in the first frame, before any save.
    pass();
    MatchEnd end;
    std::vector<uint8_t> snapshot;
    int32_t held = 0;
    for (int32_t step = 0, window = 1; step < kPassLimit && held < kHeldPasses;
         ++step, window = window % kLongestRollback + 1) {
        if (!online) {
            pass();
            if (LeaveAsked()) break;
            continue;
        }
        EXPECT_TRUE(battle.Save(snapshot));
        for (int32_t i = 0; i < window; ++i) pass();
        EXPECT_TRUE(battle.Load(snapshot));
        for (int32_t i = 0; i < window; ++i) pass();
        if (LeaveAsked()) held += window;
    }
    EXPECT_TRUE(LeaveAsked()) << "the match did not end";
    end.frames = RecordedFrames();
    end.bytes = g_ReplayCtl.replay.WriteAll();
    end.hashesCompared = g_ReplayCtl.hashesCompared;
    end.result = g_ReplayCtl.result;
    ReplayCtl_Reset();
    // The exit was never served: it goes with this battle.
    g_BtlExitRequest = 0;
    BtlFrame_SetServices(kept);
    return end;
}

// Online the frame asking to leave lay on a hash frame: the hash of the
// standing battle after it is one the playback never reaches, so the replay
// holds none, and is the one a local battle leaves.
TEST(ReplayRollback, TheFrameThatLeavesTheMatchKeepsNoHashItsPlaybackNeverReaches) {
    const int32_t finished = RunToTheEnd(false).frames;
    ASSERT_GT(finished, kTimeUp + kReplayHashInterval) << "the round did not run out its clock";
    // The last hash frame before the finish asked to leave.
    const int32_t leaveAt = finished / kReplayHashInterval * kReplayHashInterval;
    const MatchEnd local = RunToTheEnd(false, leaveAt);
    const MatchEnd online = RunToTheEnd(true, leaveAt);
    ASSERT_EQ(local.frames, leaveAt);
    ASSERT_EQ(online.frames, leaveAt);
    CReplayFile read;
    ASSERT_EQ(read.ReadAll(online.bytes.data(), online.bytes.size()), 1);
    ASSERT_EQ(read.rounds.size(), 1u);
    // The last pass a playback begins is the one of the frame asking to
    // leave: the hash of every multiple of 60 before it, and no more.
    EXPECT_EQ(read.rounds[0].stateHashes.size(), size_t(leaveAt / kReplayHashInterval - 1));
    EXPECT_TRUE(online.bytes == local.bytes) << "the online recording differs from the local one";
    // Played back, every hash kept is compared; a replay recorded before
    // with the extra hash still plays, that hash left alone.
    const MatchEnd playback = RunToTheEnd(false, leaveAt, &online.bytes);
    EXPECT_EQ(playback.frames, leaveAt);
    EXPECT_NE(playback.result, ReplayPlayResult::Mismatch);
    EXPECT_EQ(playback.hashesCompared, int32_t(read.rounds[0].stateHashes.size()));
    read.rounds[0].stateHashes.push_back(0x5EED);
    const std::vector<uint8_t> extra = read.WriteAll();
    const MatchEnd old = RunToTheEnd(false, leaveAt, &extra);
    EXPECT_NE(old.result, ReplayPlayResult::Mismatch);
    EXPECT_EQ(old.hashesCompared, playback.hashesCompared);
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
