// The battle's determinism, as the rollback session relies on it: a CPU
// against CPU battle of the sample fighters, hashed frame by frame over the
// whole battle-state snapshot, plays the same twice, as the program's first
// battle and as one after it; it plays the same when the whole state is
// saved and loaded before every frame; and it plays the same when it rolls
// back, as an online battle does when a late input arrives: a save, frames
// stepped ahead, the save loaded and the frames stepped again. A fault shows
// as the first frame whose hash differs.
//
// The plain run first proves that the frames compared are frames of a
// fight: the round runs, the CPU fighters move and choose their own moves,
// both land their supers with the black-out, a throw leaves a bound effect
// running, effect objects fly, the TUG judge ends a cycle, both sides'
// notices and combo counters step, and a combo counts more than one hit. The
// run saved and loaded before every frame also holds every global the
// census of the battle's state keeps outside the snapshot as unchanged in the
// fight: an update that changes one fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/hud/battle_notice.h"
#include "battle/hud/combo_display.h"
#include "battle/loop/round_intro.h"
#include "battle/records/tug_record.h"
#include "chara/effects/effect_manager.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "rollback/btl_state.h"
#include "support/battle_harness.h"
#include "support/battle_state_census.h"

namespace {

constexpr int32_t kFrames = 2400;
// The first frame sets the battle up: the round, and the cockpit, which the
// VS screen creates before an online battle starts. Snapshots are taken
// from the frame after it.
constexpr int32_t kFirstSnapshotFrame = 1;
// Rollback windows run from one frame to this many, in turn.
constexpr int32_t kLongestRollback = 8;

// What the plain run shows of the fight.
struct FightSeen {
    std::set<int32_t> positions[2];
    std::set<std::string> moves[2];
    int32_t framesWithEffects = 0;
    int32_t framesBlackedOut = 0;
    int32_t framesBound = 0;
    int32_t tugJudges = 0;
    int32_t noticeFrames = 0;
    int32_t comboDisplayFrames = 0;  // frames in which both combo counters stepped
    int32_t comboDisplayTimers[2] = {};
    int32_t longestCombo = 0;
    bool roundRan = false;

    void Record() {
        for (int32_t side = 0; side < 2; ++side) {
            const PLAYER_DATA& fighter = BattleHarness::Fighter(side);
            positions[side].insert(fighter.posX);
            moves[side].insert(fighter.move.mvName);
            if (fighter.boundEffTicks != 0) ++framesBound;
        }
        if (g_BtlCutInIndex >= 0) ++framesBlackedOut;
        if (g_BtlEffectList.count > 0) ++framesWithEffects;
        roundRan = roundRan || g_BtlRoundFlow.phase == kFlowFight;
        tugJudges = std::max(tugJudges, g_BtlTugState.cycleIndex);
        noticeFrames = std::min(g_BtlNotices[0].frameCount, g_BtlNotices[1].frameCount);
        // A counter steps when its timer goes on by one, or starts again (a
        // combo or a phase of its display begins).
        bool bothStepped = true;
        for (int32_t side = 0; side < 2; ++side) {
            const BtlComboDisp_Element& counter = g_BtlComboDisplays[side];
            bothStepped = bothStepped && (counter.timer == comboDisplayTimers[side] + 1 || counter.timer == 1);
            comboDisplayTimers[side] = counter.timer;
            longestCombo = std::max(longestCombo, counter.count);
        }
        if (bothStepped) ++comboDisplayFrames;
    }
};

using BeforeFrame = std::function<void(BattleHarness&, int32_t frame)>;

// Two different fighters, so that what the round's end leaves (the winner's
// side and character) is not what a fresh battle holds; the second sample
// fighter on the left, as in that order both land their supers within the
// frames compared.
BattleHarnessOptions TwoFighters() {
    BattleHarnessOptions options;
    options.chara[0] = 1;
    options.chara[1] = 0;
    return options;
}

// The hash of the state after each of kFrames frames.
std::vector<uint64_t> RunBattle(const BeforeFrame& beforeFrame, FightSeen* seen = nullptr) {
    BattleHarness battle{TwoFighters()};
    EXPECT_TRUE(battle.Ready()) << battle.Error();
    if (!battle.Ready()) return {};
    std::vector<uint64_t> hashes;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        if (beforeFrame) beforeFrame(battle, frame);
        battle.Step();
        hashes.push_back(battle.StateHash());
        if (seen) seen->Record();
    }
    return hashes;
}

// The first frame whose hash differs, or -1.
int32_t FirstDifference(const std::vector<uint64_t>& expected, const std::vector<uint64_t>& actual) {
    if (expected.size() != actual.size()) return 0;
    for (size_t frame = 0; frame < expected.size(); ++frame)
        if (expected[frame] != actual[frame]) return int32_t(frame);
    return -1;
}

// The first run is the program's first battle (each test runs in its own
// process); the second follows a whole battle, as the game's rematches do,
// and must start from the same state.
TEST(BattleSync, AFightPlaysTheSameTwiceAndThroughASaveAndLoadBeforeEveryFrame) {
    FightSeen seen;
    const std::vector<uint64_t> plain = RunBattle(nullptr, &seen);
    ASSERT_EQ(plain.size(), size_t(kFrames));
    EXPECT_EQ(std::set<uint64_t>(plain.begin(), plain.end()).count(0), 0u) << "every frame's state fits its buffer";
    EXPECT_TRUE(seen.roundRan);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_GT(seen.positions[side].size(), 1u) << "side " << side << " moves";
        EXPECT_GE(seen.moves[side].size(), 3u) << "side " << side << " plays moves of its own choosing";
    }
    EXPECT_GT(seen.framesWithEffects, 0) << "effect objects fly";
    for (int32_t side = 0; side < 2; ++side)
        EXPECT_EQ(seen.moves[side].count("Mv_Super"), 1u) << "side " << side << " lands its super";
    EXPECT_GT(seen.framesBlackedOut, 0) << "a super darkens the screen";
    EXPECT_GT(seen.framesBound, 0) << "a throw leaves a bound effect running";
    EXPECT_GT(seen.tugJudges, 0) << "the TUG judge ends a cycle";
    EXPECT_GT(seen.noticeFrames, 1000) << "both sides' notices step through the fight";
    EXPECT_GT(seen.comboDisplayFrames, 1000) << "both sides' combo counters step through the fight";
    EXPECT_GE(seen.longestCombo, 2) << "a hit on a reeling fighter joins the combo and the counter shows it";

    EXPECT_EQ(FirstDifference(plain, RunBattle(nullptr)), -1) << "a battle after the first";

    HeldGlobals held;
    std::string error;
    ASSERT_TRUE(held.Read(error)) << error;
    for (const char* name : {"g_BtlCharaTable", "g_BtlInfo", "g_GameSetting", "g_BtlLoopServices"})
        EXPECT_NE(std::find(held.Names().begin(), held.Names().end(), name), held.Names().end()) << name << " is held";
    std::vector<uint64_t> heldAtStart;
    std::set<std::string> changed;
    std::vector<uint8_t> snapshot;
    const std::vector<uint64_t> reloaded = RunBattle([&](BattleHarness& battle, int32_t frame) {
        if (frame < kFirstSnapshotFrame) return;
        if (frame == kFirstSnapshotFrame) heldAtStart = held.Hashes();
        for (const std::string& name : held.ChangedSince(heldAtStart))
            if (changed.insert(name).second) ADD_FAILURE() << name << " changed by frame " << frame << " of the fight";
        ASSERT_TRUE(battle.Save(snapshot)) << frame;
        ASSERT_TRUE(battle.Load(snapshot)) << frame;
    });
    EXPECT_EQ(FirstDifference(plain, reloaded), -1) << "saved and loaded before every frame";
    EXPECT_TRUE(changed.empty()) << "globals the census marks as not changed in the fight changed: put them into a "
                                    "snapshot block, or give them the census row that says why they may change";
}

// The block of a snapshot that holds byte `at`.
std::string BlockAt(const std::vector<BtlStateBlockSize>& sizes, size_t at) {
    for (const BtlStateBlockSize& block : sizes)
        if (at >= block.offset && at < block.offset + block.bytes)
            return std::string(block.name) + " byte " + std::to_string(at - block.offset);
    return "byte " + std::to_string(at);
}

// Every frame of the match: save, step, save the result, load, step again
// and compare the two results byte for byte. A global an update changes
// that no block carries shows as a difference, named by its block.
TEST(BattleSync, EveryFrameSteppedTwiceFromOneSnapshotGivesTheSameBytes) {
    BattleHarness battle{TwoFighters()};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    battle.Step();
    FightSeen seen;
    std::vector<uint8_t> before, first(kBtlStateBufferBytes), second(kBtlStateBufferBytes);
    std::vector<BtlStateBlockSize> sizes;
    uint64_t previousFighters = 0;
    int32_t fighterChanges = 0;
    for (int32_t frame = kFirstSnapshotFrame; frame < kFrames; ++frame) {
        ASSERT_TRUE(battle.Save(before)) << frame;
        battle.Step();
        const size_t length = BtlState_SaveBlocks(true, first.data(), first.size(), sizes);
        ASSERT_GT(length, 0u) << frame;
        ASSERT_TRUE(battle.Load(before)) << frame;
        battle.Step();
        ASSERT_EQ(BtlState_Save(true, second.data(), second.size()), length) << frame;
        const auto [a, b] = std::mismatch(first.begin(), first.begin() + ptrdiff_t(length), second.begin());
        ASSERT_EQ(a, first.begin() + ptrdiff_t(length))
            << "frame " << frame << ": " << BlockAt(sizes, size_t(a - first.begin())) << " differs";
        seen.Record();
        const BtlStateBlockSize& pool = sizes[2];
        const uint64_t fighters = Fnv1a64(first.data() + pool.offset, pool.bytes);
        fighterChanges += fighters != previousFighters;
        previousFighters = fighters;
    }
    ASSERT_EQ(sizes[2].name, "PlayerPool");
    EXPECT_TRUE(seen.roundRan) << "the match reaches the fight";
    for (int32_t side = 0; side < 2; ++side) EXPECT_GT(seen.positions[side].size(), 1u) << "side " << side << " moves";
    EXPECT_GT(fighterChanges, kFrames / 2) << "the fighters' state changes from frame to frame";
}

TEST(BattleSync, RollingBackAndSteppingAgainPlaysTheSameFrames) {
    const std::vector<uint64_t> plain = RunBattle(nullptr);
    ASSERT_EQ(plain.size(), size_t(kFrames));

    BattleHarness battle{TwoFighters()};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    // As the rollback session does, every stepped frame is saved (hashed):
    // the frames stepped ahead of a rollback and the frames stepped again.
    std::vector<uint8_t> snapshot;
    std::vector<uint64_t> ahead;
    std::vector<uint64_t> again;
    for (int32_t frame = 0; frame < kFirstSnapshotFrame; ++frame) {
        battle.Step();
        ahead.push_back(battle.StateHash());
        again.push_back(ahead.back());
    }
    int32_t window = 1;
    for (int32_t frame = kFirstSnapshotFrame; frame < kFrames; frame += window, window = window % kLongestRollback + 1) {
        const int32_t steps = std::min(window, kFrames - frame);
        ASSERT_TRUE(battle.Save(snapshot)) << frame;
        for (int32_t i = 0; i < steps; ++i) {
            battle.Step();
            ahead.push_back(battle.StateHash());
        }
        ASSERT_TRUE(battle.Load(snapshot)) << frame;
        for (int32_t i = 0; i < steps; ++i) {
            battle.Step();
            again.push_back(battle.StateHash());
        }
    }
    EXPECT_EQ(FirstDifference(plain, ahead), -1) << "stepped ahead of the rollbacks";
    EXPECT_EQ(FirstDifference(plain, again), -1) << "rolled back over windows of 1 to " << kLongestRollback;
}

}  // namespace
