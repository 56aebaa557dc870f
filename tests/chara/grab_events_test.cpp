// Grab events, the throw follow and the release of a grab that never ends.
#include <gtest/gtest.h>

#include <vector>

#include "battle_object_fixture.h"
#include "chara/effects/frame_events.h"
#include "chara/effects/grab_events.h"
#include "chara/hits/capture.h"
#include "chara/hits/grab_release.h"
#include "chara/motion/chara_animation.h"
#include "chara/objects/object_services.h"
#include "frame_records_fixture.h"
#include "pattern_fixture.h"

namespace {

int32_t g_scored = 0;

class GrabEventsTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        g_scored = 0;
        BtlGrabEventServices services;
        services.scoreDamage = [](CHARA_DATA&, int32_t damage) { g_scored += damage; };
        services.throwDamage = [](CHARA_DATA&, CHARA_DATA&, int32_t base) { return base / 2; };
        BtlGrabEvents_SetServices(services);
        // Every frame allows a cancel: both fighters stand free.
        for (int32_t action = 0; action < 4; ++action) patterns_.AddFrame(action, 10).as->cs = 1;
        for (int32_t i = 0; i < 2; ++i) {
            PLAYER_DATA& fighter = TestFighter(i, uint8_t(i));
            fighter.motionList = patterns_.List();
            Chara_LoadFrameRecords(fighter);
            fighter.hp = 1000;
        }
        Thrower().posX = 0;
        Held().posX = 50 * 128;
        BtlCapture_Begin(Thrower(), Held());
    }
    void TearDown() override {
        BtlGrabEvents_SetServices({});
        BattleObjectTest::TearDown();
    }

    static PLAYER_DATA& Thrower() { return g_BtlPlayerPool[0]; }
    static PLAYER_DATA& Held() { return g_BtlPlayerPool[1]; }
    static void Dispatch(const Kdx6EfRecord& event) { EXPECT_EQ(BtlEvent_Dispatch(Thrower(), &event), 1); }

    TestPatterns patterns_;
};

TEST_F(GrabEventsTest, ThrowDamageHitsTheHeldOneAndScores) {
    Dispatch(FrameEvent(kEventGrab, kGrabDamage, {{2, 300}, {4, 12}}));
    EXPECT_EQ(Held().hp, 700);
    EXPECT_EQ(Held().hitStop, 12);
    EXPECT_EQ(Thrower().hitStop, 12);
    EXPECT_EQ(g_scored, 300);
    // Through the damage formula with w6.
    Dispatch(FrameEvent(kEventGrab, kGrabDamage, {{2, 300}, {6, 1}}));
    EXPECT_EQ(Held().hp, 550);
    // The no-damage switch keeps the life; the turn flips the held one.
    BtlGrabEventServices services = BtlGrabEvents_Services();
    services.noDamage = [] { return 255; };
    BtlGrabEvents_SetServices(services);
    Dispatch(FrameEvent(kEventGrab, kGrabDamage, {{2, 300}}));
    EXPECT_EQ(Held().hp, 550);
    const uint8_t facing = Held().muki;
    Dispatch(FrameEvent(kEventGrab, kGrabTurn, {}));
    EXPECT_NE(Held().muki, facing);
    // Without a held character nothing happens.
    Thrower().captureLink = nullptr;
    Dispatch(FrameEvent(kEventGrab, kGrabDamage, {{2, 300}}));
    EXPECT_EQ(Held().hp, 550);
}

// A throw knocks out as a strike does: only damage past the last life
// does, and the life stays at 0.
// A throw that takes the last of the life knocks out, as a hit does.
TEST_F(GrabEventsTest, ThrowDamageToTheLastLifeKnocksOut) {
    Dispatch(FrameEvent(kEventGrab, kGrabDamage, {{2, 999}}));
    EXPECT_EQ(Held().hp, 1);
    EXPECT_EQ(Held().koFlag, 0);
    Dispatch(FrameEvent(kEventGrab, kGrabDamage, {{2, 1}}));
    EXPECT_EQ(Held().hp, 0);
    EXPECT_EQ(Held().koFlag, 1);
    EXPECT_EQ(Thrower().koFlag, 0);
}

struct GaugeCall {
    BtlPcGauge* gauge;
    int32_t amount, direction;
};
std::vector<GaugeCall> g_gaugeCalls;
std::vector<int32_t> g_boundEffects;

// Subkind 3 takes from (or gives back to) the held one's root gauge; subkind
// 0 starts a bound effect on it.
TEST_F(GrabEventsTest, GaugeAndBoundEffectSubkindsActOnTheHeldOne) {
    g_gaugeCalls.clear();
    g_boundEffects.clear();
    g_BtlObjectServices.gaugeChangeLife = [](BtlPcGauge& gauge, int32_t amount, int32_t direction, int32_t) {
        g_gaugeCalls.push_back({&gauge, amount, direction});
        return amount;
    };
    BtlGrabEventServices services = BtlGrabEvents_Services();
    services.startBoundEffect = [](CHARA_DATA&, int32_t index) { g_boundEffects.push_back(index); };
    BtlGrabEvents_SetServices(services);

    Dispatch(FrameEvent(kEventGrab, kGrabGauge, {{2, 250}}));
    Dispatch(FrameEvent(kEventGrab, kGrabGauge, {{2, -40}}));
    Dispatch(FrameEvent(kEventGrab, kGrabGauge, {{2, 0}}));
    Dispatch(FrameEvent(kEventGrab, kGrabBoundEffect, {{2, 3}}));
    ASSERT_EQ(g_gaugeCalls.size(), 2u);
    EXPECT_EQ(g_gaugeCalls[0].gauge, &Held().gauge);
    EXPECT_EQ(g_gaugeCalls[0].amount, 250);
    EXPECT_EQ(g_gaugeCalls[0].direction, kGaugeSubtract);
    EXPECT_EQ(g_gaugeCalls[1].amount, 40);
    EXPECT_EQ(g_gaugeCalls[1].direction, kGaugeAdd);
    EXPECT_EQ(g_boundEffects, std::vector<int32_t>{3});

    // The no-damage switch keeps the gauge as it is.
    services.noDamage = [] { return 1; };
    BtlGrabEvents_SetServices(services);
    Dispatch(FrameEvent(kEventGrab, kGrabGauge, {{2, 250}}));
    EXPECT_EQ(g_gaugeCalls.size(), 2u);
}

TEST_F(GrabEventsTest, ThrowFollowCarriesTheHeldOneAndReleasesIt) {
    Thrower().posX = 10 * 128;
    Dispatch(FrameEvent(kEventThrowFollow, 3, {{2, 40}, {3, -20}, {4, 2500}}));
    EXPECT_EQ(Held().anim.action, 3);
    EXPECT_EQ(Held().muki, 1);  // it faces the thrower
    EXPECT_EQ(Held().angle, 2500);
    EXPECT_EQ(Held().originX, 10 * 128);
    EXPECT_EQ(Held().posX, 40 * 128);
    EXPECT_EQ(Held().posY, -20 * 128);

    // The thrower facing left carries it on its left.
    Thrower().muki = 1;
    Dispatch(FrameEvent(kEventThrowFollow, 2, {{2, 40}, {5, 0x10}}));
    EXPECT_EQ(Held().anim.action, 2);
    EXPECT_EQ(Held().posX, 40 * 128);  // placement skipped with w5 bit 16
    Dispatch(FrameEvent(kEventThrowFollow, 2, {{2, 40}}));
    EXPECT_EQ(Held().posX, -40 * 128);

    // Released at once: the held one stands on its own where it was seen.
    Dispatch(FrameEvent(kEventThrowFollow, 1, {{2, 30}, {3, -10}, {5, 1}, {6, 12}}));
    EXPECT_EQ(Held().captureState, 0);
    EXPECT_EQ(Thrower().captureLink, nullptr);
    EXPECT_EQ(Held().originX, 0);
    EXPECT_EQ(Held().posX, (10 - 30) * 128);
    EXPECT_EQ(Held().posY, -10 * 128);
}

TEST_F(GrabEventsTest, AGrabThatNeverEndsReleasesAfter61Frames) {
    Held().posY = 5 * 128;  // below the ground: the release puts it on it
    for (int32_t frame = 1; frame <= 60; ++frame) {
        Chara_CheckGrabTimeout(Held());
        Chara_CheckGrabTimeout(Thrower());
    }
    EXPECT_EQ(Held().grabTimeout, 600);
    EXPECT_EQ(Held().captureState, kHoldByFighter);
    Chara_CheckGrabTimeout(Held());
    EXPECT_EQ(Held().captureState, 0);
    EXPECT_EQ(Thrower().captureLink, nullptr);
    EXPECT_EQ(Held().grabTimeout, 0);
    EXPECT_EQ(Held().posY, 0);
    EXPECT_EQ(Held().posX, 50 * 128);

    // Free again, the count falls back one a frame.
    Held().grabTimeout = 3;
    Chara_CheckGrabTimeout(Held());
    EXPECT_EQ(Held().grabTimeout, 2);
}

}  // namespace
