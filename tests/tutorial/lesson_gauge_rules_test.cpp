// The lesson's life and gauge rules against fake gauges: life held at its
// share while a side is not hit, the meters and shared gauge of the tug
// types, and the shared gauge's start value; then the gauge rules on the
// battle's own fighters, which leave a liberated fighter's gauge alone, and
// the tug types on the battle's own TUG gauges and judge clock.
#include "lesson_set_fixture.h"

#include "battle/impact/hit_install.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/tug_judge.h"
#include "chara/objects/object_pools.h"
#include "tutorial/lesson_battle_hooks.h"

namespace {

// The two sides differ in maximum life, so a rule that mixes them up shows. The starting value -5
// is one that no rule under test writes, which makes an untouched gauge recognizable.
struct FakeGauges {
    int32_t maxLife[2] = {8000, 10000};
    int32_t life[2] = {8000, 10000};
    bool stun[2] = {};
    int32_t meter[2] = {};
    int32_t hold[2] = {-5, -5};
    int32_t shared = -5;
    int32_t sharedHold = -5;
    int32_t sharedMax = 30000;
};
FakeGauges g_Gauges;

LessonGaugeServices FakeGaugeServices() {
    LessonGaugeServices g;
    g.inStun = [](int32_t side) { return g_Gauges.stun[side]; };
    g.maxLife = [](int32_t side) { return g_Gauges.maxLife[side]; };
    g.life = [](int32_t side) { return g_Gauges.life[side]; };
    g.setLife = [](int32_t side, int32_t life) { g_Gauges.life[side] = life; };
    // Adds without any limit, so the meter shows the sum of what the rules asked for.
    g.addMeter = [](int32_t side, int32_t amount) { g_Gauges.meter[side] += amount; };
    g.setMeterHold = [](int32_t side, int32_t hold) { g_Gauges.hold[side] = hold; };
    g.sharedMax = [] { return g_Gauges.sharedMax; };
    g.setShared = [](int32_t value) { g_Gauges.shared = value; };
    g.setSharedHold = [](int32_t word) { g_Gauges.sharedHold = word; };
    return g;
}

class LessonGaugeRulesTest : public LessonSetTest {
protected:
    void SetUp() override {
        LessonSetTest::SetUp();
        g_Gauges = FakeGauges{};
        TutorialBattleServices services;
        services.gauges = FakeGaugeServices();
        TutorialManager_SetServices(services);
        AddLesson();
        Use();
    }
    // The lesson in use itself, not a copy, so a change applies from the next ApplyGaugeRules.
    CTutorialInfo_Item& Lesson() { return *set.Info->items[0]; }
};

TEST_F(LessonGaugeRulesTest, LifeIsHeldAtThirtyPercentWhileASideIsNotHit) {
    Lesson().hptype = 1;
    manager.ApplyGaugeRules();
    // 30 percent of each side's own maximum: 8000 gives 2400 and 10000 gives 3000.
    EXPECT_EQ(g_Gauges.life[0], 2400);
    EXPECT_EQ(g_Gauges.life[1], 3000);
    // Side 0 takes a combo down to 1000: its life stays while it is hit.
    g_Gauges.stun[0] = true;
    g_Gauges.life[0] = 1000;
    manager.ApplyGaugeRules();
    EXPECT_EQ(g_Gauges.life[0], 1000);
    g_Gauges.stun[0] = false;
    manager.ApplyGaugeRules();
    EXPECT_EQ(g_Gauges.life[0], 2400) << "refilled once the combo is over";
}

TEST_F(LessonGaugeRulesTest, TugTypeFiveEmptiesAndHoldsEverything) {
    Lesson().tugtype = 5;
    manager.ApplyGaugeRules();
    // The rule asks for a reduction of 9999 to empty the meter; the fake has no floor, so the raw
    // amount remains visible.
    EXPECT_EQ(g_Gauges.meter[0], -9999);
    EXPECT_EQ(g_Gauges.meter[1], -9999);
    EXPECT_EQ(g_Gauges.hold[0], 1);
    EXPECT_EQ(g_Gauges.hold[1], 1);
    EXPECT_EQ(g_Gauges.shared, 0);
    EXPECT_EQ(g_Gauges.sharedHold, -1);
}

TEST_F(LessonGaugeRulesTest, TheSharedGaugeStartsAtItsShareOnceARound) {
    // tsvalue is a percentage of the shared maximum of 30000, so 50 gives 15000. The result is
    // kept between 0 and 29999, one below the maximum, which is why 100 and 150 end alike and -20
    // gives 0.
    const struct {
        int32_t tsvalue, shared;
    } cases[] = {{0, 0}, {50, 15000}, {100, 29999}, {150, 29999}, {-20, 0}};
    // The start values count in units of 10000: 2 for the player gives 20000 and 1 for the enemy
    // gives 10000.
    Lesson().starttug_p = 2;
    Lesson().starttug_e = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tsvalue);
        // The fake meters add up, so they are emptied before each case.
        g_Gauges.meter[0] = g_Gauges.meter[1] = 0;
        Lesson().tsvalue = c.tsvalue;
        // Arms the start values. ApplyGaugeRules uses the flag up, so the second call below leaves
        // the shared gauge at -5 and the meter at 20000 instead of 40000.
        manager.gaugeStartPending = 1;
        manager.ApplyGaugeRules();
        EXPECT_EQ(g_Gauges.shared, c.shared);
        EXPECT_EQ(g_Gauges.meter[0], 20000);
        EXPECT_EQ(g_Gauges.meter[1], 10000);
        g_Gauges.shared = -5;
        manager.ApplyGaugeRules();
        EXPECT_EQ(g_Gauges.shared, -5) << "only at the round's start";
        EXPECT_EQ(g_Gauges.meter[0], 20000);
    }
}

class LessonFighterGaugesTest : public LessonSetTest {
protected:
    // The pool's first two fighters, one a side, each with one bar of gauge.
    void SetUp() override {
        LessonSetTest::SetUp();
        BtlHits_InstallServices();
        for (uint8_t side : {0, 1}) {
            g_BtlPlayerPool[side].Reset(kObjectTypeFighter);
            g_BtlPlayerPool[side].side = side;
        }
        // The gauges are initialized once both fighters have their type and side.
        BtlSpGauges_InitAll();
        TutorialBattleServices services;
        // Puts the battle's own gauge functions into the services, so the rules act on the real
        // records that the test reads back.
        Tutorial_SetFighterGauges(services.gauges);
        TutorialManager_SetServices(services);
        AddLesson();
        Use();
    }
    void TearDown() override {
        // The pool and the gauges are global, so both are returned to a fresh state for later
        // tests.
        for (int32_t i = 0; i < 2; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
        BtlSpGauges_InitAll();
        LessonSetTest::TearDown();
    }
    // Dereferences the lookup directly, so it may be used only while the pool's fighter has a
    // gauge record.
    static BtlSpGaugeRecord& Gauge(int32_t side) { return *BtlPcGauge_Of(&g_BtlPlayerPool[side]); }
};

TEST_F(LessonFighterGaugesTest, ALiberatedFightersGaugeIsLeftToItsLiberation) {
    // A side starts at 6000 of a 10000 bar, a value that none of the rules produces: type 2 sets
    // 0, type 4 sets 5000 and type 3 sets 10000. A remaining 6000 therefore means that the gauge
    // was left alone. A liberatedSide of -1 means neither side.
    const struct {
        const char* what;
        int32_t exstype, liberatedSide;
        int32_t want[2];
    } cases[] = {
        {"empty: both sides emptied", 2, -1, {0, 0}},
        {"empty: the liberated side keeps its gauge", 2, 1, {0, 6000}},
        {"half: the liberated side keeps its gauge", 4, 0, {6000, 5000}},
        {"always full: only the side not liberated filled", 3, 0, {6000, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t side = 0; side < 2; ++side) {
            Gauge(side).amount = 6000;
            // A state of 1 marks the gauge as liberated.
            Gauge(side).state = side == c.liberatedSide ? 1 : 0;
        }
        set.Info->items[0]->exstype = c.exstype;
        manager.ApplyGaugeRules();
        EXPECT_EQ(Gauge(0).amount, c.want[0]);
        EXPECT_EQ(Gauge(1).amount, c.want[1]);
    }
}

class LessonTugMetersTest : public LessonSetTest {
protected:
    void SetUp() override {
        LessonSetTest::SetUp();
        TutorialBattleServices services;
        Tutorial_SetTugMeters(services.gauges);
        TutorialManager_SetServices(services);
        AddLesson();
        Use();
        // Gives the global TUG gauges and judge clock a fresh start; TearDown does it again so
        // that a held gauge or a stopped clock does not reach other tests.
        BtlTug_Start();
    }
    void TearDown() override {
        BtlTug_Start();
        LessonSetTest::TearDown();
    }
    CTutorialInfo_Item& Lesson() { return *set.Info->items[0]; }
};

TEST_F(LessonTugMetersTest, EachTugTypeHoldsTheGaugesAndSetsTheJudgeClock) {
    // The real value depends on cycleLength and is known only at run time, so the table uses this
    // marker and the check replaces it with cycleLength - 1.
    constexpr int32_t kClockTop = -1;  // the running cycle's last point
    struct Case {
        const char* what;
        int32_t tugtype;
        int32_t cells[2];  // player (side 0), enemy
        int32_t playerBreak;
        int32_t judge[2];
        int32_t wantCells[2], wantLock[2];
        int32_t wantProgress;
    };
    const Case cases[] = {
        {"type 1 empties and holds the enemy's gauge", 1, {3, 4}, 0, {0, 0}, {3, 0}, {0, 1}, 500},
        {"type 2 the player's", 2, {3, 4}, 0, {0, 0}, {0, 4}, {1, 0}, 500},
        {"type 5 both, with the clock at 0", 5, {3, 4}, 0, {0, 0}, {0, 0}, {1, 1}, 0},
        {"type 103 gives the player three cells and fills the clock", 103, {7, 4}, 0, {0, 0}, {3, 0}, {0, 1}, kClockTop},
        {"type 103 with the player in a convert break empties the clock", 103, {7, 4}, kTugConvertBreak, {0, 0}, {3, 0},
         {0, 1}, 0},
        {"type 3 fills the clock after a lost and a tied judge", 3, {2, 4}, 0, {2, 3}, {2, 0}, {0, 1}, kClockTop},
        {"type 3 leaves it after a won judge", 3, {2, 4}, 0, {1, 2}, {2, 0}, {0, 1}, 500},
        {"type 3 leaves it while the player is broken", 3, {2, 4}, kTugBroken, {0, 0}, {2, 0}, {0, 1}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting afresh for each case removes the previous one's locks and clock speed.
        BtlTug_Start();
        for (int32_t side = 0; side < 2; ++side) {
            g_BtlTugSides[side].cells = c.cells[side];
            g_BtlTugSides[side].judgeResult = c.judge[side];
        }
        g_BtlTugSides[0].breakState = c.playerBreak;
        // A value inside the cycle tells the three outcomes apart: emptied to 0, filled to the
        // top, or left at 500.
        g_BtlTugState.judgeProgress = 500;
        Lesson().tugtype = c.tugtype;
        // The rules run on every frame, so repeating them must not pile up: after eight frames a
        // held side's lockCounter is still 1, not 8.
        for (int32_t frame = 0; frame < 8; ++frame) manager.ApplyGaugeRules();
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_EQ(g_BtlTugSides[side].cells, c.wantCells[side]) << "side " << side;
            EXPECT_EQ(g_BtlTugSides[side].fraction, 0) << "side " << side;
            EXPECT_EQ(g_BtlTugSides[side].lockCounter, c.wantLock[side]) << "side " << side;
        }
        const int32_t top = g_BtlTugState.cycleLength - 1;
        EXPECT_EQ(g_BtlTugState.judgeProgress, c.wantProgress == kClockTop ? top : c.wantProgress);
        // Type 5 sets the speed to -1, which keeps the clock standing; the other types leave it at
        // 0.
        EXPECT_EQ(g_BtlTugState.judgeSpeed, c.tugtype == 5 ? -1 : 0);
        // A held gauge takes nothing, not even the pressure meter's gain.
        BtlTug_AddToSide(1, 450, false);
        // Type 2 is the only type here that leaves side 1 unlocked, so only there do the 450
        // arrive.
        EXPECT_EQ(g_BtlTugSides[1].fraction, c.wantLock[1] ? 0 : 450);
    }
}

TEST_F(LessonTugMetersTest, TheNextBattlesStartRunsTheJudgeAgain) {
    Lesson().tugtype = 5;
    // Leaves the clock at 0 with speed -1. The step that follows does not move it, while the same
    // step after BtlTug_Start does, so the lesson's stop ends with the next start.
    manager.ApplyGaugeRules();
    BtlTug_Step(true);
    EXPECT_EQ(g_BtlTugState.judgeProgress, 0) << "the lesson stopped the judge";
    BtlTug_Start();
    BtlTug_Step(true);
    EXPECT_GT(g_BtlTugState.judgeProgress, 0);
}

}  // namespace
