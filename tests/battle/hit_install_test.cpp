// Hit resolution inside the running battle frame: a fighter's attack lands
// on the opponent in the collision phase, the impact at the next update
// consumes the records, and a held, frozen or paused world finds no hits.
#include "battle/impact/hit_install.h"

#include <gtest/gtest.h>

#include "battle_recorder.h"
#include "chara/hits/hit_services.h"
#include "chara/objects/object_pools.h"
#include "chara/pattern_fixture.h"
#include "chara/timing/slow_motion.h"
#include "chara/timing/stop_time.h"

namespace {
using namespace battle_test;

// Steps the real battle frame with two overlapping fighters and watches contactCount on the struck
// side and remainingHits on the attacker. A hit found in the collision phase raises the first and
// uses up the second, and the next update's impact clears the contact. The fixture builds both
// fighters by hand from pattern frames it owns, so TearDown resets them while those frames still
// exist.
class HitInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattle();
        BtlHit_SetServices({});
        BtlHits_InstallServices();
        for (int32_t i = 0; i < 2; ++i) {
            Kdx6Frame& frame = patterns_.AddFrame(i, 100, Kdx6End_Stop);
            TestPatterns::AddBox(frame.hurtBoxes, 1, {-20, -100, 20, 0, 0});
            // Fighter 0 stands at 0 and its attack box covers 10 to 40; fighter 1 stands at 40 and
            // its hurt box covers 20 to 60. They overlap from 20 to 40, and the heights -80 to -60
            // lie inside the hurt box.
            TestPatterns::AddBox(frame.attackBoxes, 0, {10, -80, 40, -60, 0});
            frame.at = std::make_unique<Kdx6AtRecord>();
            PLAYER_DATA& f = g_BtlPlayerPool[i];
            f.Reset(kObjectTypeFighter);
            f.inUse = 1;
            f.ownerPlayer = &f;
            f.side = uint8_t(i);
            f.muki = uint8_t(i);
            f.posX = (i == 0 ? 0 : 40) * 128;
            f.motionList = patterns_.List();
            f.anim.action = i;
            f.frameRecord = &frame;
            f.frameData = frame.as.get();
        }
        // Both fighters have an attack box, but only fighter 0 is given a hit to spend, so
        // contacts are expected on fighter 1 alone.
        g_BtlPlayerPool[0].remainingHits = 1;
    }
    void TearDown() override {
        for (int32_t i = 0; i < 2; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
        BtlHit_SetServices({});
        ResetBattle();
    }
    TestPatterns patterns_;
};

TEST_F(HitInstall, AnAttackLandsInTheCollisionPhaseAndIsConsumedNextUpdate) {
    BtlProc_Step(1, 0, 0);
    EXPECT_EQ(g_BtlPlayerPool[1].contactCount, 1);
    EXPECT_EQ(g_BtlPlayerPool[0].contactCount, 0);
    EXPECT_EQ(g_BtlPlayerPool[0].remainingHits, 0);
    BtlProc_Step(1, 0, 0);
    EXPECT_EQ(g_BtlPlayerPool[1].contactCount, 0);
}

TEST_F(HitInstall, OnlyARunningWorldRunsTheCollisionPhase) {
    struct Case {
        const char* name;
        int32_t pauseKind;
        bool held;
        bool stopAll;
        bool lands;
    } cases[] = {
        {"running", 0, false, false, true},
        {"slow-motion hold", 0, true, false, false},
        {"freeze-all stop time", 0, false, true, false},
        {"paused", 100, false, false, false},
    };
    for (const Case& c : cases) {
        // Holds and stop-time entries last several frames, so those of the previous row must go
        // before the next one is set up.
        BtlHolds_Reset();
        g_pauseKind = c.pauseKind;
        // The running row ends with the hit spent and a contact recorded. Both are set again so
        // that a row that must not land shows 1 and 0 because nothing happened.
        g_BtlPlayerPool[0].remainingHits = 1;
        g_BtlPlayerPool[1].contactCount = 0;
        if (c.held) Slowmotion_Add({.side = 0, .frames = 5, .power = 10000}, 0);
        if (c.stopAll) g_BtlStopTimeList.entries.push_back({.pending = 0, .ownerId = kStopTimeAll, .timer = 10});
        BtlProc_Step(1, 0, 0);
        EXPECT_EQ(g_BtlPlayerPool[1].contactCount, c.lands ? 1 : 0) << c.name;
        EXPECT_EQ(g_BtlPlayerPool[0].remainingHits, c.lands ? 0 : 1) << c.name;
    }
    BtlHolds_Reset();
}

}  // namespace
