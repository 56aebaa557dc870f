// Geometry, camera, stop-time, slow-motion and knock-out natives.
#include <gtest/gtest.h>

#include <string>

#include "chara/natives/point_status_natives.h"
#include "chara/objects/update_list.h"
#include "chara/timing/stop_time.h"
#include "effect_natives_fixture.h"

namespace {

using PointCameraNativesTest = EffectNativesTest;

// A full turn is 2.0, measured from straight up through the right, with y growing downwards: right
// is 0.5, down 1.0 and left 1.5. Distances drop their fraction, so (1000, -1000) gives 1414 from
// 1414.2 and (1, 1) gives 1.
TEST(PointStatus, VectorsGiveTheirLengthPartsAndAngle) {
    struct Case {
        int32_t dx, dy;
        float angle;
        int32_t distance;
    };
    const Case cases[] = {
        {1000, 0, 0.5f, 1000},   {0, 1000, 1.0f, 1000},
        {-1000, 0, 1.5f, 1000},  {1000, -1000, 0.25f, 1414},
        {0, 0, 0.0f, 0},         {0, -1000, 1.3913767e-08f, 1000},
        {3, 4, 0.0f, 5},         {1, 1, 0.0f, 1},
        {12800, 0, 0.5f, 12800},
    };
    for (const Case& c : cases) {
        const BtlSqEffObject::CPointStatus s = PointStatus_FromVector(c.dx, c.dy);
        // The rows starting with 3 and 1 have no expected angle, so they check just the distance
        // and the parts.
        if (c.dx != 3 && c.dx != 1) {
            EXPECT_FLOAT_EQ(s.angle, c.angle) << c.dx << "," << c.dy;
        }
        EXPECT_EQ(s.distance, c.distance) << c.dx << "," << c.dy;
        // The distance parts lose their sign, while pos_x and pos_y keep it.
        EXPECT_EQ(s.distance_x, c.dx < 0 ? -c.dx : c.dx);
        EXPECT_EQ(s.distance_y, c.dy < 0 ? -c.dy : c.dy);
        EXPECT_EQ(s.pos_x, c.dx);
        EXPECT_EQ(s.pos_y, c.dy);
    }
    // Exactly as the half-turn arithmetic gives it: not 2.0, not 0.
    EXPECT_EQ(PointStatus_FromVector(0, -1000).angle, 1.3913767e-08f);
    // Compared bit for bit, unlike EXPECT_FLOAT_EQ in the loop, which lets a few units in the last
    // place pass.
    EXPECT_EQ(PointStatus_FromVector(1000, 0).angle, 0.5f);
}

TEST_F(PointCameraNativesTest, PointStatusMeasuresFromTheCurrentObject) {
    PLAYER_DATA& me = TestFighter(0, 0);
    PLAYER_DATA& other = TestFighter(1, 1);
    me.posX = 1000;
    me.originX = 200;
    // The measuring point is position plus origin, 1000 + 200 = 1200, so this enemy is exactly
    // 12800 away.
    other.posX = 1200 + 12800;
    BtlCharaUpdateList_Rebuild();
    struct Case {
        const char* args;
        const char* status;  // distance,pos_x,pos_y
    };
    // A target or position is measured from the caller's 1200. A charavector uses x and y and
    // ignores addx and addy, whereas points takes the difference of its two ends: (13 - 10, 14 -
    // 10) = (3, 4), distance 5.
    const Case cases[] = {
        {"target = ::BMvCore.GetNearEnemyCharaData()", "12800,12800,0"},
        {"target = ::BMvCore.CCharaData(), position = P(1200, -300)", "300,0,-300"},
        {"charavector = V(0, 0, 3, 4)", "0,0,0"},
        {"charavector = V(3, 4, 0, 0)", "5,3,4"},
        {"points = V(10, 10, 13, 14)", "5,3,4"},
        {"", "0,0,0"},
    };
    // Defined once in the VM; the scripts run below, including those after the loop, call these
    // helpers.
    Run("function P(x, y) { local p = ::BMvTbl.CCharaPosition(); p.x = x; p.y = y; return p; }"
        "function V(x, y, ax, ay) { local v = ::BMvTbl.CCharaVector(); v.x = x; v.y = y; v.addx = ax; v.addy = ay; "
        "return v; }"
        "function Show(s) { return s.distance + \",\" + s.pos_x + \",\" + s.pos_y; }");
    for (const Case& c : cases) {
        RunAs(me, std::string("result <- Show(::BMvEff.GetPointStatus({ ") + c.args + " }));");
        EXPECT_EQ(Text(), c.status) << c.args;
    }
    // An argument that is not a table gives the same all-zero status as a newly made one.
    RunAs(me,
          "result <- Show(::BMvEff.GetAngle_FromVector({ x = -3, y = 4 })) + \",\" + "
          "Show(::BMvEff.GetAngle_FromVector(1)) + \",\" + Show(::BMvEff.CPointStatus());");
    EXPECT_EQ(Text(), "5,-3,4,0,0,0,0,0,0");
    RunAs(me,
          "local s = ::BMvEff.CPointStatus(); s.angle = 0.75; s.distance_y = 9; result <- s.angle * 4 + s.distance_y;");
    EXPECT_EQ(Float(), 12.0f);
}

TEST_F(PointCameraNativesTest, VectorsFromAngles) {
    struct Case {
        const char* args;
        const char* vector;
    };
    // Speed defaults to 100 and angle to 0, which points up. A negative speed reverses the vector.
    const Case cases[] = {
        {"angle = 0.5", "100,0"},
        {"angle = 0.0", "0,-100"},
        {"angle = 1.0, speed = 50", "0,50"},
        {"angle = 0.5, speed = -100", "-100,0"},
        {"angle = 1.5, speed = 1000", "-1000,0"},
        {"", "0,-100"},
    };
    PLAYER_DATA& me = TestFighter(0, 0);
    for (const Case& c : cases) {
        RunAs(me, std::string("local v = ::BMvEff.GetVector_FromAngle({ ") + c.args +
                      " }); result <- v.x + \",\" + v.y + \",\" + v.addx + v.addy;");
        // The script joins addx and addy to a string, so two zeros appear as "00" and not as a
        // sum.
        EXPECT_EQ(Text(), std::string(c.vector) + ",00") << c.args;
    }
}

TEST_F(PointCameraNativesTest, CameraPointsAndRectanglesRelativeToTheObject) {
    EffectFamilyServices services;
    services.cameraElement = [](int32_t kind) {
        BtlCameraElement e;
        // Gives each kind its own x, so the result shows which one was asked for: 1000 is kind 0,
        // 2000 kind 1 and 3000 kind 2.
        e.x = 1000 * (kind + 1);
        e.y = -500;
        // Wider than the stage, so that flag 512 has something to cut: x stops at 1280 * 128 =
        // 163840 on both sides and the bottom at 0. With 256 | 2048 the left edge becomes
        // -(-200000 - 2560) = 202560 and the right -197440; the edges are mirrored but not
        // swapped, so sx ends up greater than ex.
        e.rect = {-200000, -100000, 200000, 12800};
        return e;
    };
    EffectFamily_SetServices(services);
    PLAYER_DATA& me = TestFighter(0, 0);
    me.posX = 2560;
    me.posY = -1280;
    struct Case {
        const char* call;
        uint8_t muki;
        const char* value;
    };
    // Flag 256 subtracts the object's position: 2000 - 2560 = -560 and -500 + 1280 = 780. Adding
    // 2048 mirrors x for muki 1. Flag 4096 divides by 128 and rounds down: mirrored, 560 gives 4;
    // unmirrored, -560 gives -5 and not -4.
    const Case cases[] = {
        {"GetCameraPosition({ x = 10 })", 0, "2010,-500"},     // the true camera
        {"GetCameraPosition({ flags = 2 })", 0, "3000,-500"},  // view
        {"GetCameraPosition({ flags = 6 })", 0, "3000,-500"},  // view wins over display
        {"GetCameraPosition({ flags = 4 })", 0, "1000,-500"},  // display
        {"GetCameraPosition({ flags = 256 })", 1, "-560,780"},
        {"GetCameraPosition({ flags = 256 | 2048 })", 1, "560,780"},
        {"GetCameraPosition({ flags = 4096 })", 1, "4,6"},  // pixels, mirrored
        {"GetCameraPosition({ flags = 4096 })", 0, "-5,6"},
        {"GetCameraRect({})", 0, "-200000,-100000,200000,12800"},
        {"GetCameraRect({ flags = 512 })", 0, "-163840,-100000,163840,0"},  // the walls of a 2560-pixel stage
        {"GetCameraRect({ flags = 256 | 2048 })", 1, "202560,-98720,-197440,14080"},
        {"GetCameraRect(0)", 0, "0,0,0,0"},
    };
    for (const Case& c : cases) {
        me.muki = c.muki;
        // rfind with start 0 can match only at the beginning, so this tests for a prefix.
        const bool rect = std::string(c.call).rfind("GetCameraRect", 0) == 0;
        RunAs(me, std::string("local r = ::BMvEff.") + c.call + "; result <- " +
                      (rect ? "r.sx + \",\" + r.sy + \",\" + r.ex + \",\" + r.ey;" : "r.x + \",\" + r.y;"));
        EXPECT_EQ(Text(), c.value) << c.call << " muki " << int(c.muki);
    }
}

TEST_F(PointCameraNativesTest, StopTimeEntriesOfTheCallersGroup) {
    // The list is global, so it is emptied here and again at the end to keep entries from reaching
    // other tests.
    BtlStopTimeList_Init(g_BtlStopTimeList);
    PLAYER_DATA& me = TestFighter(0, 0);
    // An empty table is accepted but adds no entry; a plain number is refused.
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.SetStopTime({});"), 1);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.SetStopTime(5);"), 0);
    EXPECT_TRUE(g_BtlStopTimeList.entries.empty());

    RunAs(me, "::BMvEff.SetStopTime({ time = 30 });");
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.IsMyStopTime(0);"), 0);  // pending until the next step
    RunAs(me, "::BMvEff.SetStopTime({ time = 40, bounderase = 1 });");
    // The second call took over the caller's entry and did not add another.
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 1u);
    EXPECT_EQ(g_BtlStopTimeList.entries[0].ownerId, int16_t(me.stopTimeId));
    EXPECT_EQ(g_BtlStopTimeList.entries[0].timer, 40);
    EXPECT_EQ(g_BtlStopTimeList.entries[0].cancelOnHit, 1);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.IsMyStopTime(0);"), 1);  // replaced: live at once

    // Stopping oneself takes an id nobody carries; stopme 2 also ends the
    // caller's own stop.
    const uint16_t own = me.stopTimeId;
    RunAs(me, "::BMvEff.SetStopTime({ time = 10, stopme = 1 });");
    // The caller's own entry stays beside the new one. With stopme 2 it is removed as a new one
    // comes in, which keeps the count at 2.
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 2u);
    EXPECT_NE(g_BtlStopTimeList.entries[1].ownerId, int16_t(own));
    EXPECT_EQ(me.stopTimeId, own);
    RunAs(me, "::BMvEff.SetStopTime({ time = 10, stopme = 2 });");
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 2u);
    EXPECT_NE(g_BtlStopTimeList.entries[0].ownerId, int16_t(own));

    // The second call, without a time, does not cancel the 20. After the step the stop answers to
    // argument 1, while argument 0 finds nothing because the caller's own entry has gone.
    RunAs(me, "::BMvEff.SetStopTimeAll({ time = 20 }); ::BMvEff.SetStopTimeAll({});");
    BtlStopTime_Step();
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.IsMyStopTime(0);"), 0);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.IsMyStopTime(1);"), 1);
    BtlStopTimeList_Init(g_BtlStopTimeList);
}

TEST_F(PointCameraNativesTest, KnockOutsNoDamageAndInputLatches) {
    // Static, so the service lambdas can reach them without a capture.
    static int32_t noDamage = 0;
    static int32_t koChecks = 0;
    EffectFamilyServices services;
    services.noDamageFlag = [] { return noDamage; };
    services.setNoDamageFlag = [](int32_t value) { noDamage = value; };
    services.koState = [] { return BtlKoState{208, 45, 1}; };
    EffectFamily_SetServices(services);
    PLAYER_DATA& me = TestFighter(0, 0);
    PLAYER_DATA& enemy = TestFighter(1, 1);
    struct Case {
        int32_t before;
        const char* call;
        int32_t after;
    };
    // A nonzero argument is stored as 1. The value 255 is locked: neither 0 nor 1 replaces it.
    const Case flags[] = {{0, "SetNoDamageFlag(5)", 1},
                          {1, "SetNoDamageFlag(0)", 0},
                          {255, "SetNoDamageFlag(1)", 255},
                          {255, "SetNoDamageFlag(0)", 255}};
    for (const Case& c : flags) {
        noDamage = c.before;
        RunAs(me, std::string("::BMvEff.") + c.call + ";");
        EXPECT_EQ(noDamage, c.after) << c.call << " from " << c.before;
    }
    // Packs three answers into one number: 208 * 10000 + 45 * 10 + 1 = 2080451.
    EXPECT_EQ(RunAs(me,
                    "result <- ::BMvEff.GetKOMode() * 10000 + ::BMvEff.GetKOFadeOutTime() * 10 + "
                    "::BMvEff.IsKOSkip();"),
              2080451);

    // Without the battle flow's check: an owner already knocked out only
    // loses its life; otherwise the knock-out is forced.
    me.hp = 500;
    me.koFlag = 3;
    RunAs(me, "::BMvEff.ForceKO();");
    EXPECT_EQ(me.hp, -1);
    EXPECT_EQ(me.koFlag, 3);
    // Returns the knock-out flag itself, here the 3 set above.
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.IsKoFinishType();"), 3);
    me.koFlag = 0;
    enemy.hp = 500;
    enemy.koWords[0] = 7;
    RunAs(enemy, "::BMvEff.ForceKO();");
    EXPECT_EQ(enemy.hp, 0);
    EXPECT_EQ(enemy.koFlag, 1);
    // Forcing the knock-out also clears what was left in this word, the 7 set above.
    EXPECT_EQ(enemy.koWords[0], 0);
    // Counts the call and answers 2. With the check present the native asks it once, and the flag
    // stays 0 instead of being forced to 1.
    services.koCheck = [](CHARA_DATA&) { return ++koChecks, 2; };
    EffectFamily_SetServices(services);
    enemy.koFlag = 0;
    RunAs(enemy, "::BMvEff.ForceKO();");
    EXPECT_EQ(koChecks, 1);
    EXPECT_EQ(enemy.koFlag, 0);

    // Input latches of the active fighters; a knocked-out one keeps its
    // latch when the check is switched on.
    enemy.koFlag = 1;
    me.firstHitLatch = enemy.firstHitLatch = 5;
    RunAs(me, "::BMvEff.SetAllKeyCheck(1);");
    EXPECT_EQ(me.firstHitLatch, 0);
    EXPECT_EQ(enemy.firstHitLatch, 5);
    // Switching the check off sets the latch to 1 even for the fighter who is knocked out.
    RunAs(me, "::BMvEff.SetAllKeyCheck(0);");
    EXPECT_EQ(me.firstHitLatch, 1);
    EXPECT_EQ(enemy.firstHitLatch, 1);
}

TEST_F(PointCameraNativesTest, CameraRequestsShiftsAndSlowMotion) {
    static BtlCameraFocusRequest focus;
    static int32_t quake[4];
    EffectFamilyServices services;
    services.cameraFocus = [](const BtlCameraFocusRequest& r) { focus = r; };
    services.cameraQuake = [](int32_t clear, int32_t time, int32_t type, int32_t value) {
        quake[0] = clear, quake[1] = time, quake[2] = type, quake[3] = value;
    };
    services.cameraElement = [](int32_t) { return BtlCameraElement{77, 88, {}}; };
    EffectFamily_SetServices(services);
    PLAYER_DATA& me = TestFighter(0, 1);
    me.muki = 1;

    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.SetCamera_Quake({ time = 10, type = 2, value = 3, clear = 1 });"), 1);
    // One number holds all four arguments: 10 * 100 + 2 * 10 + 3 + 1 * 1000 = 2023.
    EXPECT_EQ(quake[1] * 100 + quake[2] * 10 + quake[3] + quake[0] * 1000, 2023);
    // The missing x is taken from the camera element, 77, while the given y of 5 replaces its 88.
    // The null in the time list reads as 0, which makes 4 * 100 + 0 * 10 + 6 = 406.
    RunAs(me, "::BMvEff.SetCamera_Focus({ num = 1, y = 5, zoom = -0.5, time = [4, null, 6, 7] });");
    EXPECT_EQ(focus.object, nullptr);
    EXPECT_EQ(focus.x, 77);
    EXPECT_EQ(focus.y, 5);
    EXPECT_EQ(focus.zoom, -0.5f);
    EXPECT_EQ(focus.times[0] * 100 + focus.times[1] * 10 + focus.times[2], 406);
    RunAs(me, "::BMvEff.SetCamera_Focus({ charapos = 1 });");
    EXPECT_EQ(focus.object, &me);

    me.cameraShiftX = 9;
    RunAs(me, "::BMvEff.CameraShift_Set({ y = 12 });");
    // An axis missing from the table keeps its earlier shift.
    EXPECT_EQ(me.cameraShiftX, 9);
    EXPECT_EQ(me.cameraShiftY, 12);
    // With flag 4 the shift follows the facing, so muki 1 turns 20 into -20.
    RunAs(me, "::BMvEff.CameraShift_Set({ x = 20, flags = 4 });");
    EXPECT_EQ(me.cameraShiftX, -20);
    RunAs(me, "::BMvEff.CameraShift_Clear();");
    EXPECT_EQ(me.cameraShiftX + me.cameraShiftY, 0);

    // Slow motion: kind 2 frees the side's own entries, kind 3 the others'.
    g_BtlSlowMotion = {};
    // One entry for each side, with the caller on side 1. A freed entry is filled again in place:
    // kind 2 reuses index 1 and kind 3 index 0, which is why the checks below look at those
    // positions.
    g_BtlSlowMotion.entries = {{0, 5, 1, 0, 0, 0}, {1, 6, 1, 0, 0, 0}};
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.Slowmotion_Set({ type = 2, time = 30, power = 50 });"), 1);
    ASSERT_EQ(g_BtlSlowMotion.entries.size(), 2u);
    EXPECT_EQ(g_BtlSlowMotion.entries[1].frames, 30);
    EXPECT_EQ(g_BtlSlowMotion.entries[1].power, 50);
    RunAs(me, "::BMvEff.Slowmotion_Set({ type = 3, time = 8 });");
    EXPECT_EQ(g_BtlSlowMotion.entries[0].side, 1);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].frames, 8);
    for (int32_t i = 0; i < 40; ++i) RunAs(me, "::BMvEff.Slowmotion_Set({ time = 8 });");
    // The list stops growing at 16, however many requests follow.
    EXPECT_EQ(g_BtlSlowMotion.entries.size(), 16u);
    // Answers 1 even for an argument that is not a table, so the result does not show that an
    // entry was added.
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.Slowmotion_Set(1);"), 1);
    g_BtlSlowMotion = {};
}

}  // namespace
