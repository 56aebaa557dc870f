// The lesson's life and gauge rules against fake gauges: life held at its
// share while a side is not hit, the meters and shared gauge of the tug
// types, and the shared gauge's start value.
#include "lesson_set_fixture.h"

namespace {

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
    CTutorialInfo_Item& Lesson() { return *set.Info->items[0]; }
};

TEST_F(LessonGaugeRulesTest, LifeIsHeldAtThirtyPercentWhileASideIsNotHit) {
    Lesson().hptype = 1;
    manager.ApplyGaugeRules();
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
    EXPECT_EQ(g_Gauges.meter[0], -9999);
    EXPECT_EQ(g_Gauges.meter[1], -9999);
    EXPECT_EQ(g_Gauges.hold[0], 1);
    EXPECT_EQ(g_Gauges.hold[1], 1);
    EXPECT_EQ(g_Gauges.shared, 0);
    EXPECT_EQ(g_Gauges.sharedHold, -1);
}

TEST_F(LessonGaugeRulesTest, TheSharedGaugeStartsAtItsShareOnceARound) {
    const struct {
        int32_t tsvalue, shared;
    } cases[] = {{0, 0}, {50, 15000}, {100, 29999}, {150, 29999}, {-20, 0}};
    Lesson().starttug_p = 2;
    Lesson().starttug_e = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tsvalue);
        g_Gauges.meter[0] = g_Gauges.meter[1] = 0;
        Lesson().tsvalue = c.tsvalue;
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

}  // namespace
