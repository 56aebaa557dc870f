// The sample CPUs play their whole move set: in a CPU against CPU match of
// the two sample fighters (the harness's fixed seed, so every run plays the
// same match), the moves each side starts are counted by name, and the match
// shows on both sides jumps, jump kicks, dashes and anti-airs (the straight
// started while the opponent is in the air), and Ombrel's orb.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "chara/objects/battle_object.h"
#include "shell/scene_state.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kCpuMoveSetFrameLimit = 36000;
constexpr int32_t kCpuMoveSetRounds = 2;
constexpr const char* kCpuMoveSetAntiAir = "anti-air";

// The moves each side started, by name, plus kCpuMoveSetAntiAir for a
// straight started against an airborne opponent.
struct MoveCounts {
    std::map<std::string, int32_t> started[2];
    int32_t frames = 0;
    int32_t scene = 0;

    int32_t Of(int32_t side, const std::string& name) const {
        const auto found = started[side].find(name);
        return found == started[side].end() ? 0 : found->second;
    }
    std::string Text() const {
        std::ostringstream text;
        for (int32_t side = 0; side < 2; ++side) {
            text << "side " << side << ":";
            for (const auto& [name, count] : started[side]) text << " " << name << "=" << count;
            text << "\n";
        }
        return text.str();
    }
};

// Plays a whole match of side 0's character against side 1's, both CPU.
// A move starts when the fighter's move id changes.
MoveCounts PlayCpuMatch(int32_t chara0, int32_t chara1) {
    BattleHarnessOptions options;
    options.chara[0] = chara0;
    options.chara[1] = chara1;
    options.rounds = kCpuMoveSetRounds;
    BattleHarness battle{options};
    EXPECT_TRUE(battle.Ready()) << battle.Error();
    MoveCounts counts;
    if (!battle.Ready()) return counts;
    int32_t moveId[2] = {-1, -1};
    for (; counts.frames < kCpuMoveSetFrameLimit && g_SceneState.scene == kSceneBattle; ++counts.frames) {
        battle.Step();
        for (int32_t side = 0; side < 2; ++side) {
            PLAYER_DATA& fighter = BattleHarness::Fighter(side);
            const int32_t id = fighter.stateWords[kStateWordMoveId];
            if (id == moveId[side]) continue;
            moveId[side] = id;
            if (fighter.move.mvName.empty()) continue;  // between rounds
            ++counts.started[side][fighter.move.mvName];
            const bool opponentInAir = BattleHarness::Fighter(1 - side).IsAirborne();
            if (fighter.move.mvName == "Mv_Attack_C" && opponentInAir) ++counts.started[side][kCpuMoveSetAntiAir];
        }
    }
    counts.scene = g_SceneState.scene;
    return counts;
}

TEST(CpuMoveSetTest, ACpuMatchShowsJumpsDashesTheOrbAndAnAntiAir) {
    const MoveCounts counts = PlayCpuMatch(0, 1);
    SCOPED_TRACE(counts.Text());
    EXPECT_NE(counts.scene, kSceneBattle) << "the match did not end in " << counts.frames << " frames";
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_GT(counts.Of(side, "Mv_Jump"), 0);
        EXPECT_GT(counts.Of(side, "Mv_AirAttack"), 0);
        EXPECT_GT(counts.Of(side, "Mv_Dash"), 0);
        EXPECT_GT(counts.Of(side, kCpuMoveSetAntiAir), 0);
    }
    EXPECT_GT(counts.Of(1, "Mv_Special"), 0) << "Ombrel never threw the orb";
}

}  // namespace
