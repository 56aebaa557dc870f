// A throw takes life: each sample fighter throws the other, standing still
// under no control, and the held one loses the damage of the thrower's
// throw once, while it is still held; a throw that takes the last life
// knocks the held one out and ends the round by KO, a special finish as the
// sample finish list has it.
#include <gtest/gtest.h>

#include <vector>

#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/records/finish_list.h"
#include "chara/moves/move_change.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kStartLimit = 400;
constexpr int32_t kThrowFrames = 40;
constexpr int32_t kApart = 40 * 128;  // either side of the centre, in reach
constexpr int32_t kFinishByThrow = 1;
constexpr int32_t kKoSpecialFinish = 2;

struct ThrowCase {
    int32_t thrower;  // character table number
    int32_t damage;
};
constexpr ThrowCase kThrows[] = {{0, 1200}, {1, 1000}};

// A battle whose side 0 is the CPU-less thrower's opponent's mirror: side 0
// throws, side 1 has no controller and stands.
struct ThrowBattle {
    explicit ThrowBattle(int32_t thrower) : battle{Options(thrower)} {}

    static BattleHarnessOptions Options(int32_t thrower) {
        BattleHarnessOptions options;
        options.chara[0] = thrower;
        options.chara[1] = 1 - thrower;
        options.control[0] = options.control[1] = 0;
        return options;
    }

    // Steps through the round's intro, then sets the fighters face to face
    // and starts the throw.
    bool StartThrow() {
        if (!battle.Ready()) return false;
        int32_t frames = 0;
        for (; g_BtlRoundIntroState == 0 && frames < kStartLimit; ++frames) battle.Step();
        for (; g_BtlRoundIntroState != 0 && frames < kStartLimit; ++frames) battle.Step();
        if (frames >= kStartLimit) return false;
        BattleHarness::Fighter(0).posX = -kApart;
        BattleHarness::Fighter(1).posX = kApart;
        Chara_RequestMove(BattleHarness::Fighter(0), "Mv_Throw", 0);
        return true;
    }

    BattleHarness battle;
};

TEST(ThrowDamageTest, TheHeldFighterLosesTheThrowsDamageOnceWhileHeld) {
    for (const ThrowCase& c : kThrows) {
        SCOPED_TRACE(c.thrower);
        ThrowBattle fight{c.thrower};
        ASSERT_TRUE(fight.StartThrow()) << fight.battle.Error();
        PLAYER_DATA& thrower = BattleHarness::Fighter(0);
        PLAYER_DATA& held = BattleHarness::Fighter(1);
        const int32_t full = held.hp;
        std::vector<int32_t> lives{full};
        bool heldWhenHit = false;
        for (int32_t i = 0; i < kThrowFrames; ++i) {
            fight.battle.Step();
            if (held.hp == lives.back()) continue;
            lives.push_back(held.hp);
            heldWhenHit = thrower.captureLink == &held;
        }
        EXPECT_EQ(lives, (std::vector<int32_t>{full, full - c.damage}));
        EXPECT_TRUE(heldWhenHit);
        EXPECT_EQ(thrower.captureLink, nullptr) << "the throw lets go";
        EXPECT_EQ(held.koFlag, 0);
    }
}

TEST(ThrowDamageTest, AThrowThatTakesTheLastLifeKnocksOut) {
    for (const ThrowCase& c : kThrows) {
        SCOPED_TRACE(c.thrower);
        ThrowBattle fight{c.thrower};
        ASSERT_TRUE(fight.StartThrow()) << fight.battle.Error();
        PLAYER_DATA& held = BattleHarness::Fighter(1);
        held.hp = c.damage / 2;
        for (int32_t i = 0; i < kThrowFrames; ++i) fight.battle.Step();
        EXPECT_EQ(held.hp, 0);
        EXPECT_NE(held.koFlag, 0);
        for (int32_t i = 0; i < kStartLimit && g_BtlRoundState.endKind == kRoundRunning; ++i) fight.battle.Step();
        EXPECT_EQ(g_BtlRoundState.endKind, kRoundKo);
        // The sample fighters' finish lists make a throw's KO a special
        // finish.
        EXPECT_EQ(CBtlFinishList_KoKind(g_BtlFinishList, kFinishByThrow), kKoSpecialFinish);
        EXPECT_EQ(g_BtlRoundState.finishKind, kKoSpecialFinish);
    }
}

}  // namespace
