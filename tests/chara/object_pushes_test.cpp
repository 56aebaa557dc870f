#include <gtest/gtest.h>

#include "battle_state_fixture.h"
#include "chara/motion/object_pushes.h"
#include "chara/motion/vector_table.h"

namespace {

constexpr int32_t kPixel = 128;

BtlViewRange g_range = kBtlDefaultViewRange;

class PushTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        g_range = kBtlDefaultViewRange;
        CharaMoveStepServices steps;
        steps.viewRange = [] { return g_range; };
        CharaMoveSteps_SetServices(steps);
    }
    void TearDown() override {
        BtlVector_FreeTable();
        BattleStepTest::TearDown();
    }

    // The reaction step victims play (set 0, step 0): how long it passes an
    // edge push back to the attacker, and how much of it (percent).
    static void ReturnStep(int32_t time, int32_t rate) {
        auto table = std::make_unique<BtlVectorTable>();
        table->loaded = 1;
        BTLVECTORSTATUS set = BtlVectorStatus_Cleared();
        set.number = 0;
        BtlVectorStep step;
        step.returnTime = time;
        step.returnValue = rate;
        set.steps = {step};
        table->set.sets = {set};
        BtlVectorTable_SetCurrent(std::move(table));
    }

    // Two fighters on the update list.
    static void TwoFighters(int32_t x0, int32_t x1) {
        BtlCharaUpdateList_Append(TestFighter(0, 0));
        BtlCharaUpdateList_Append(TestFighter(1, 1));
        g_BtlPlayerPool[0].posX = x0;
        g_BtlPlayerPool[1].posX = x1;
    }
};

TEST_F(PushTest, FightersPushedMoreThan1400PixelsApartArePulledBackToExactly1400) {
    g_range = {-200000, 200000};
    TwoFighters(-100 * kPixel, 100 * kPixel);
    PLAYER_DATA& left = g_BtlPlayerPool[0];
    PLAYER_DATA& right = g_BtlPlayerPool[1];
    left.moveX = -1400 * kPixel;  // now 1500 pixels apart
    Chara_ApplyPush(left, kPushPassFirst);
    EXPECT_EQ(right.posX - left.posX, kBtlFighterSpanMax);
    EXPECT_EQ(left.posX, 100 * kPixel - kBtlFighterSpanMax);
    EXPECT_EQ(left.moveX, 0);

    // The one moved right is pulled back toward the other.
    right.moveX = 200 * kPixel;
    Chara_ApplyPush(right, kPushPassSecond);
    EXPECT_EQ(right.posX - left.posX, kBtlFighterSpanMax);

    // A fighter that does not count for the span is not held by it.
    left.existFlags = 0x1;
    right.moveX = 300 * kPixel;
    Chara_ApplyPush(right, kPushPassSecond);
    EXPECT_EQ(right.posX, 100 * kPixel + 300 * kPixel);
}

TEST_F(PushTest, TheFirstOnlyPassPushesTheObjectsAddedThisFrameAndClearsTheirMark) {
    TwoFighters(0, 10);
    PL_EFFECT& effect = TestEffect(2, g_BtlPlayerPool[0]);
    BtlCharaUpdateList_Append(effect);
    g_BtlCharaUpdateList.entries[0].flags = 0;
    g_BtlCharaUpdateList.entries[1].flags = 0;
    for (CHARA_DATA* object : {static_cast<CHARA_DATA*>(&g_BtlPlayerPool[0]), static_cast<CHARA_DATA*>(&effect)})
        object->moveX = 5;
    BtlCharaUpdate_ApplyPushes(true);
    EXPECT_EQ(effect.posX, 5);
    EXPECT_EQ(g_BtlPlayerPool[0].posX, 0);
    EXPECT_EQ(g_BtlCharaUpdateList.entries[2].flags & kUpdateFirstPending, 0);

    // The full push runs both passes over every live entry.
    g_BtlPlayerPool[0].moveX = 7;
    g_BtlCharaUpdateList.entries[1].flags = kUpdateRemoved;
    g_BtlPlayerPool[1].moveX = 9;
    BtlCharaUpdate_ApplyPushes(false);
    EXPECT_EQ(g_BtlPlayerPool[0].posX, 7);
    EXPECT_EQ(g_BtlPlayerPool[1].posX, 10);
}

TEST_F(PushTest, TheScreenClampKeepsPoolFightersInViewAndTheCornerPushKeepsTheOverflow) {
    g_range = {-1000, 1000};
    TwoFighters(-1500, 1200);
    PLAYER_DATA& left = g_BtlPlayerPool[0];
    PLAYER_DATA& right = g_BtlPlayerPool[1];
    Chara_ScreenClamp(left, true);
    Chara_ScreenClamp(right, false);
    EXPECT_EQ(left.posX, -1000);
    EXPECT_EQ(left.moveX, -500);
    EXPECT_EQ(right.posX, 1000);
    EXPECT_EQ(right.moveX, 0);

    // Held, off-field and free-roaming fighters and effects are not clamped.
    PL_EFFECT& effect = TestEffect(3, left);
    effect.posX = 5000;
    Chara_ScreenClamp(effect, true);
    EXPECT_EQ(effect.posX, 5000);
    right.posX = 5000;
    right.existFlags = 0x2;
    Chara_ScreenClamp(right, true);
    right.existFlags = 0;
    right.captureState = 1;
    Chara_ScreenClamp(right, true);
    right.captureState = 0;
    right.playerFlags = kPlayerFlag_TagPartner;
    Chara_ScreenClamp(right, true);
    EXPECT_EQ(right.posX, 5000);
}

TEST_F(PushTest, AVictimPinnedAtTheBorderEarlyInItsReactionPushesItsAttackerBack) {
    g_range = {-89600, 89600};
    struct Case {
        const char* name;
        int32_t lastPush;
        int32_t framesInStep;
        int32_t returnTime;
        int32_t rate;
        int32_t attackerX;
        int32_t attackerPush;
    };
    const Case cases[] = {
        {"half back", -300, 0, 10, 50, -80000, 150},
        {"full back", -300, 9, 10, 100, -80000, 300},
        {"past the return time", -300, 10, 10, 100, -80000, 0},
        {"attacker off view", -300, 0, 10, 100, -89600, 0},
        {"held at the far border", -20000, 0, 10, 100, 80000, 9600},
        {"no push to pass", 0, 0, 10, 100, -80000, 0},
    };
    for (const Case& c : cases) {
        BtlCharaUpdateList_Reset();
        TwoFighters(-90000, c.attackerX);
        PLAYER_DATA& victim = g_BtlPlayerPool[0];
        PLAYER_DATA& attacker = g_BtlPlayerPool[1];
        attacker.moveX = 0;
        victim.lastPushX = c.lastPush;
        victim.boundPending.kind = kReactionPlain;
        victim.boundPending.framesInStep = c.framesInStep;
        victim.lastDamageLink = &attacker;
        ReturnStep(c.returnTime, c.rate);
        Chara_ScreenClamp(victim, false);
        EXPECT_EQ(victim.posX, -89600) << c.name;
        EXPECT_EQ(attacker.moveX, c.attackerPush) << c.name;
    }
}

TEST_F(PushTest, ASubCharacterPassesThePushBackToItsFighter) {
    g_range = {-89600, 89600};
    TwoFighters(-90000, 0);
    PLAYER_DATA& victim = g_BtlPlayerPool[0];
    PLAYER_DATA& attacker = g_BtlPlayerPool[1];
    PL_EFFECT& helper = TestEffect(7, attacker, kObjectTypeSubCharaFirst);
    helper.posX = -70000;
    victim.lastPushX = -100;
    victim.boundPending.kind = kReactionPlain;
    victim.lastDamageLink = &helper;
    ReturnStep(5, 100);
    Chara_ScreenClamp(victim, false);
    EXPECT_EQ(attacker.moveX, 0);  // the helper does not pass hits on

    victim.posX = -90000;
    helper.objectFlags = kObjFlag_PassHitStop;
    Chara_ScreenClamp(victim, false);
    EXPECT_EQ(attacker.moveX, 100);
    EXPECT_EQ(helper.moveX, 0);
}

}  // namespace
