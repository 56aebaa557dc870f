// Object motion: landing, the vectors' steps, the speed limit, oscillators
// and the draw transform.
#include <gtest/gtest.h>

#include <vector>

#include "battle_state_fixture.h"
#include "chara/motion/object_motion.h"
#include "gfx/dx_math.h"

namespace {

using ObjectMotionTest = BattleStepTest;

TEST_F(ObjectMotionTest, AnObjectPassingTheGroundLandsOnItWithTheShareOfItsXMovement) {
    struct Case {
        const char* what;
        int32_t posY, speedX, speedY;
        uint8_t captureState;
        int32_t objectType;
        uint32_t objectFlags;
        int32_t posX, landedY, moveX, moveY;
        uint8_t landed;
    };
    const Case cases[] = {
        {"lands half-way", -256, 100, 512, 0, 0, 0, 50, 0, 0, 0, 1},
        {"stays in the air", -1024, 100, 512, 0, 0, 0, 0, -1024, 100, 512, 0},
        {"touches the ground exactly", -512, 100, 512, 0, 0, 0, 0, -512, 100, 512, 0},
        {"a held object never lands", -256, 100, 512, 1, 0, 0, 0, -256, 100, 512, 0},
        {"a sub-character that may pass the ground", -256, 100, 512, 0, 250, 0x40, 0, -256, 100, 512, 0},
        {"a sub-character lands otherwise", -256, 100, 512, 0, 250, 0, 50, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PLAYER_DATA& f = TestFighter(0, 0);
        f.posY = c.posY;
        f.speed.x = c.speedX;
        f.speed.y = c.speedY;
        f.captureState = c.captureState;
        f.objectType = c.objectType;
        f.objectFlags = c.objectFlags;
        Chara_Integrate(f);
        EXPECT_EQ(f.posX, c.posX) << c.what;
        EXPECT_EQ(f.posY, c.landedY) << c.what;
        EXPECT_EQ(f.moveX, c.moveX) << c.what;
        EXPECT_EQ(f.moveY, c.moveY) << c.what;
        EXPECT_EQ(f.landedFlag, c.landed) << c.what;
        EXPECT_EQ(f.landRecoverFlag, c.landed) << c.what;
    }
}

TEST_F(ObjectMotionTest, EveryVectorAddsUpInTheFrameAndStepsAfterIt) {
    PLAYER_DATA& f = TestFighter(0, 0);
    f.posY = -100000;
    f.speed = {10, 1, -20, 2, 0, 0};
    f.pushVector = {3, 0, 4, 0, 0, 0};
    f.accelVector = {300, -100, 0, 0, 0, 0};
    f.extraAccel = {5, 0, 6, 0, 0, 0};
    Chara_Integrate(f);
    EXPECT_EQ(f.moveX, 10 + 3 + 300 + 5);
    EXPECT_EQ(f.moveY, -20 + 4 + 6);
    EXPECT_EQ(f.lastPushX, 3);
    EXPECT_EQ(f.speed.x, 11);
    EXPECT_EQ(f.speed.lastY, -18);
    // A decaying vector stops for good on reaching 0.
    std::vector<int32_t> decay = {f.accelVector.x};
    for (int32_t i = 0; i < 3; ++i) {
        Chara_Integrate(f);
        decay.push_back(f.accelVector.x);
    }
    EXPECT_EQ(decay, (std::vector<int32_t>{200, 100, 0, 0}));
    EXPECT_EQ(f.accelVector.xAdd, 0);
}

TEST_F(ObjectMotionTest, TheSpeedLimitHoldsASpeedThatPassesItInTheWayOfItsAddition) {
    struct Case {
        int16_t limit;
        int32_t speed, add;
        uint8_t muki;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 0, 5, 0, 0},           // a limit of 1 stops the object
        {300, 280, 40, 0, 300},    // passes the limit while speeding up
        {300, 320, -40, 0, 300},   // passes it while slowing down
        {300, 200, 40, 0, 240},    // speeding up below the limit: untouched
        {-300, -280, -40, 1, -300},
        {300, 350, 0, 0, 300},     // no addition: the facing decides
        {300, 350, 0, 1, 350},
        {0, 900, 50, 0, 950},      // no limit
    };
    for (const Case& c : cases) {
        PLAYER_DATA& f = TestFighter(0, 0);
        f.posY = -100000;
        f.speed = {c.speed, c.add, 0, 0, 0, 0};
        f.speedLimitX = c.limit;
        f.muki = c.muki;
        Chara_Integrate(f);
        EXPECT_EQ(f.speed.x, c.expected) << c.limit << " " << c.speed << " " << c.add;
    }
}

TEST_F(ObjectMotionTest, AnOscillatorMovesBySineStepsFromItsFirstFrame) {
    ObjWave wave;
    ObjWave_Start(wave, 1, 1000, 4, 0.0f);
    std::vector<int32_t> deltas = {wave.lastDelta};
    for (int32_t i = 0; i < 4; ++i) {
        ObjWave_Step(wave);
        deltas.push_back(wave.lastDelta);
    }
    EXPECT_EQ(deltas, (std::vector<int32_t>{1000, 1000, -1000, -1000, 1000}));

    // The object moves by the delta in pixels.
    PLAYER_DATA& f = TestFighter(0, 0);
    f.posY = -100000;
    ObjWave_Start(f.waveY, 1, 1000, 4, 0.5f);
    const int32_t first = f.waveY.lastDelta;
    Chara_Integrate(f);
    EXPECT_EQ(f.moveY, first * 128);

    // Without a period or an amplitude nothing moves.
    for (const auto& [amplitude, period] : {std::pair{0, 4}, std::pair{1000, 0}}) {
        PLAYER_DATA& g = TestFighter(1, 0);
        g.posY = -100000;
        g.moveX = 0;
        ObjWave_Start(g.waveX, 1, amplitude, period, 0.25f);
        for (int32_t i = 0; i < 5; ++i) Chara_Integrate(g);
        EXPECT_EQ(g.moveX, 0) << amplitude << " " << period;
    }
}

TEST_F(ObjectMotionTest, ClearingMovementTakesOneAxisAtATime) {
    PLAYER_DATA& f = TestFighter(0, 0);
    f.speed = {1, 2, 3, 4, 5, 6};
    f.accelVector = {7, 8, 9, 10, 11, 12};
    f.speedLimitX = 9;
    f.waveX.active = f.waveY.active = 1;
    Chara_ClearMovement(f, true, false);
    EXPECT_EQ(f.speed.x, 0);
    EXPECT_EQ(f.speed.lastX, 0);
    EXPECT_EQ(f.accelVector.xAdd, 0);
    EXPECT_EQ(f.speedLimitX, 0);
    EXPECT_EQ(f.waveX.active, 0);
    EXPECT_EQ(f.speed.y, 3);
    EXPECT_EQ(f.waveY.active, 1);
    Chara_ClearMovement(f, false, true);
    EXPECT_EQ(f.accelVector.y, 0);
    EXPECT_EQ(f.waveY.active, 0);
}

TEST_F(ObjectMotionTest, TheDrawTransformScalesAndTurnsAboutTheRotationCentre) {
    PLAYER_DATA& f = TestFighter(0, 0);
    f.scaleX = 2.0f;
    f.scaleY = 1.0f;
    f.angle = 2500;  // a quarter turn
    f.rotCenterX = 10;
    DxMatrix m = DxMatrix_Identity();
    Chara_ApplyDrawTransform(f, m);
    EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);  // the x axis turned onto y
    EXPECT_NEAR(m.m[1], 2.0f, 1e-6f);
    EXPECT_NEAR(m.m[12], -10.0f, 1e-5f);  // the shift to the centre was scaled and turned
    EXPECT_NEAR(m.m[13], 20.0f, 1e-5f);
    f.angle = 0;
    f.muki = 1;
    m = DxMatrix_Identity();
    Chara_ApplyDrawTransformForScreen(f, m, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(m.m[0], -1.0f);
    EXPECT_FLOAT_EQ(m.m[5], -0.5f);
}

}  // namespace
