// A throw takes life: each sample fighter throws the other, standing still
// under no control, and the held one loses the damage of the thrower's
// throw once, while it is still held; a throw that takes the last life
// knocks the held one out and ends the round by KO, a special finish as the
// sample finish list has it, and the knocked-out fighter lands and lies on
// the floor, struck on its way down or not. The release puts the thrown
// fighter straight into its reaction and after its thrower in the update
// list.
#include <gtest/gtest.h>

#include <vector>

#include "battle/impact/attack_impact.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/records/finish_list.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/hit_detection.h"
#include "chara/loop/loop_services.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/move_change.h"
#include "chara/objects/update_list.h"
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
    // and starts the throw of side `side`.
    bool StartThrow(int32_t side = 0) {
        if (!battle.Ready()) return false;
        int32_t frames = 0;
        for (; g_BtlRoundIntroState == 0 && frames < kStartLimit; ++frames) battle.Step();
        for (; g_BtlRoundIntroState != 0 && frames < kStartLimit; ++frames) battle.Step();
        if (frames >= kStartLimit) return false;
        BattleHarness::Fighter(0).posX = -kApart;
        BattleHarness::Fighter(1).posX = kApart;
        Chara_RequestMove(BattleHarness::Fighter(side), "Mv_Throw", 0);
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

// Strikes `target` with the attack `attacker` plays now, as the impact step
// does with a hit the collision phase recorded.
void Strike(PLAYER_DATA& target, PLAYER_DATA& attacker) {
    ASSERT_TRUE(BtlHitRecord_Append(target, attacker, {0, -100, 10, -90}));
    BtlImpact_Process(target);
    target.contactCount = 0;
}

// The knocked-out fighter falls with the release vector's KO set, as after a
// strike's knock-out, and lies on the floor through the round's end. Struck
// on its way down (the winner's CPU may keep attacking through the KO call)
// it neither guards, though it holds its guard, nor reels back to its feet:
// the hit keeps it in its KO fall. A guard there once ended the fall and
// handed the fighter back to its CPU, which walked it about in the air.
TEST(ThrowDamageTest, AThrowThatTakesTheLastLifeKnocksOutAndTheFighterLiesOnTheFloor) {
    for (const ThrowCase& c : kThrows) {
        SCOPED_TRACE(c.thrower);
        ThrowBattle fight{c.thrower};
        ASSERT_TRUE(fight.StartThrow()) << fight.battle.Error();
        PLAYER_DATA& thrower = BattleHarness::Fighter(0);
        PLAYER_DATA& held = BattleHarness::Fighter(1);
        held.hp = c.damage / 2;
        const int32_t koSet = BtlVectorTable_GetSetNumber("KO");
        int32_t frames = 0;
        for (; frames < kThrowFrames && held.boundPending.vectorSet != koSet; ++frames) fight.battle.Step();
        EXPECT_EQ(held.hp, 0);
        EXPECT_NE(held.koFlag, 0);
        ASSERT_EQ(held.boundPending.vectorSet, koSet) << "the release takes the KO set";
        for (int32_t i = 0; i < 6; ++i) fight.battle.Step();
        ASSERT_LT(held.posY, 0) << "in the air";

        Chara_RequestMove(thrower, "Mv_Attack_C", 0);
        for (int32_t i = 0; i < kThrowFrames && !Chara_AttackData(thrower); ++i) fight.battle.Step();
        ASSERT_NE(Chara_AttackData(thrower), nullptr);
        ASSERT_LT(held.posY, 0);
        held.guardMode = 1;  // guards whatever it can
        Strike(held, thrower);
        EXPECT_EQ(held.boundNext.guardReaction, 0) << "no guard";
        EXPECT_EQ(held.boundNext.vectorSet, koSet) << "the hit keeps the KO set";

        for (int32_t i = 0; i < kStartLimit && g_BtlRoundState.endKind == kRoundRunning; ++i) fight.battle.Step();
        EXPECT_EQ(g_BtlRoundState.endKind, kRoundKo);
        // The sample fighters' finish lists make a throw's KO a special
        // finish.
        EXPECT_EQ(CBtlFinishList_KoKind(g_BtlFinishList, kFinishByThrow), kKoSpecialFinish);
        EXPECT_EQ(g_BtlRoundState.finishKind, kKoSpecialFinish);
        for (int32_t i = 0; i < kStartLimit && g_BtlRoundState.finishState == kFinishKoCall; ++i) fight.battle.Step();
        EXPECT_EQ(held.posY, 0);
        EXPECT_TRUE(held.IsMoveName("Mv_KoDown")) << held.move.mvName;
    }
}

int32_t g_loopGuards = 0;

int32_t ListIndex(const CHARA_DATA& object) {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        if (g_BtlCharaUpdateList.entries[i].object == &object) return i;
    return -1;
}

// Side 1 throws side 0, which the list holds first: at the release the held
// fighter is already in its reaction, so it never lands in the pose it was
// held in (a landing no motion takes, which the object loop cut off after
// 32 passes), and it has gone behind its thrower in the update list.
TEST(ThrowDamageTest, TheReleaseStartsTheReactionAndListsTheThrownFighterAfterItsThrower) {
    for (const ThrowCase& c : kThrows) {
        SCOPED_TRACE(c.thrower);
        ThrowBattle fight{1 - c.thrower};
        g_loopGuards = 0;
        const auto guard = g_BtlLoopServices.debugMessage;
        g_BtlLoopServices.debugMessage = [](const char*) { ++g_loopGuards; };
        ASSERT_TRUE(fight.StartThrow(1)) << fight.battle.Error();
        PLAYER_DATA& thrower = BattleHarness::Fighter(1);
        PLAYER_DATA& held = BattleHarness::Fighter(0);
        EXPECT_LT(ListIndex(held), ListIndex(thrower));
        bool released = false;
        for (int32_t i = 0; i < kThrowFrames && !released; ++i) {
            const bool wasHeld = thrower.captureLink == &held;
            fight.battle.Step();
            released = wasHeld && thrower.captureLink == nullptr;
        }
        ASSERT_TRUE(released);
        EXPECT_NE(held.boundPending.kind, kReactionNone) << "the reaction began with the release";
        EXPECT_GT(ListIndex(held), ListIndex(thrower));
        for (int32_t i = 0; i < kThrowFrames; ++i) fight.battle.Step();
        EXPECT_EQ(g_loopGuards, 0);
        g_BtlLoopServices.debugMessage = guard;
    }
}

}  // namespace

