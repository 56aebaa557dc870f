// The sample fighter's effect objects and throw, played by the character
// loop from its scripts and patterns: the fireball launches a projectile
// that flies forward and leaves a common hit spark on the opponent, and the
// throw grabs a near opponent, lifts it and releases it into a reaction.
#include <gtest/gtest.h>

#include <string>

#include "chara/loop/character_loop.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/objects/update_list.h"
#include "chara_description.h"
#include "effect_natives_fixture.h"

namespace {

constexpr const char* kSamplePath = TALVORIN_CHARA_SOURCES "/sample.txt";

enum SamplePattern : int32_t {
    kHit = 4,
    kShot = 6,
    kSpark = 7,
};

class SampleEffectsTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        CharaMotion_InstallServices();
        // Objects whose move asks to be deleted go back to their pool.
        g_BtlLoopServices.deleteObject = [](CHARA_DATA& object) {
            BtlCharaUpdateList_MarkRemoved(object);
            object.Reset(kObjectTypeFreed);
        };
        std::string error;
        ASSERT_TRUE(CharaDescription_BuildFile(kSamplePath, &build, &error)) << error;
        UseGameFolder(TALVORIN_SAMPLE_GAME);
        // The common effect data shares the sample's patterns here.
        g_BtlStandalonePlayer.motionList = build.patterns.get();
    }
    void TearDown() override {
        g_BtlStandalonePlayer.motionList = nullptr;
        EffectNativesTest::TearDown();
    }

    PLAYER_DATA& Fighter(int32_t index, int32_t x) {
        PLAYER_DATA& fighter = TestFighter(index, uint8_t(index));
        fighter.posX = x;
        fighter.muki = x > 0 ? 1 : 0;
        CharaSelect_LoadStatusScript(fighter, "./data/sample", "sample", 0);
        CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0);
        fighter.motionList = build.patterns.get();
        Chara_SetActionFrame(fighter, 0, 0);
        Chara_RequestMove(fighter, "Mv_Neutral", 0);
        return fighter;
    }

    static int32_t LiveEffects(int32_t action) {
        int32_t count = 0;
        for (const PL_EFFECT& effect : g_BtlEffectPool)
            if (effect.IsInUse() && effect.anim.action == action) ++count;
        return count;
    }

    CharaBuild build;
};

TEST_F(SampleEffectsTest, TheFireballsProjectileFliesAndSparksOnTheOpponent) {
    testing::internal::CaptureStderr();
    PLAYER_DATA& shooter = Fighter(0, -300 * 128);
    Fighter(1, 300 * 128);
    BtlCharaUpdate_Loop();
    Chara_RequestMove(shooter, "Mv_Fireball", 0);
    // The throw's frame with move code 11 fires the shot within its start-up.
    for (int32_t frame = 0; frame < 12 && LiveEffects(kShot) == 0; ++frame) BtlCharaUpdate_Loop();
    ASSERT_EQ(LiveEffects(kShot), 1);
    const PL_EFFECT& shot = g_BtlEffectPool[0];
    EXPECT_EQ(shot.move.mvName, "Mv_Shot");
    EXPECT_EQ(shot.parentLink, &shooter);
    // Launched 40 pixels ahead, it has made its first step in the frame
    // that created it.
    const int32_t launchedAt = shot.posX;
    EXPECT_EQ(launchedAt, shooter.posX + (40 + 8) * 128);
    EXPECT_EQ(shot.posY, -64 * 128);
    BtlCharaUpdate_Loop();
    EXPECT_EQ(shot.posX - launchedAt, 8 * 128);

    // 600 pixels apart, the ball reaches the opponent's body after about 65
    // frames; the projectile goes and a spark of the common data appears.
    int32_t frames = 0;
    while (LiveEffects(kShot) && frames < 200) {
        BtlCharaUpdate_Loop();
        ++frames;
    }
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 70);
    EXPECT_EQ(LiveEffects(kSpark), 1);
    const CHARA_DATA* spark = nullptr;
    for (const PL_EFFECT& effect : g_BtlEffectPool)
        if (effect.IsInUse()) spark = &effect;
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->objectType, 253);
    EXPECT_EQ(spark->move.mvName, "Mv_HitSpark");
    for (int32_t frame = 0; frame < 10; ++frame) BtlCharaUpdate_Loop();
    EXPECT_EQ(LiveEffects(kSpark), 0);
    EXPECT_EQ(shooter.move.mvName, "Mv_Neutral");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SampleEffectsTest, TheThrowGrabsANearOpponentAndReleasesIt) {
    testing::internal::CaptureStderr();
    PLAYER_DATA& thrower = Fighter(0, -40 * 128);
    PLAYER_DATA& victim = Fighter(1, 40 * 128);
    BtlCharaUpdate_Loop();
    Chara_RequestMove(thrower, "Mv_Throw", 0);
    for (int32_t frame = 0; frame < 3; ++frame) BtlCharaUpdate_Loop();
    EXPECT_EQ(thrower.captureLink, &victim);
    BtlCharaUpdate_Loop();
    EXPECT_NE(victim.captureState, 0);
    EXPECT_EQ(victim.anim.action, kHit);
    EXPECT_EQ(victim.originX + victim.posX, thrower.posX + 48 * 128);
    for (int32_t frame = 4; frame < 20; ++frame) BtlCharaUpdate_Loop();
    EXPECT_EQ(victim.captureState, 0);
    EXPECT_EQ(thrower.captureLink, nullptr);
    EXPECT_EQ(victim.originX, 0);
    EXPECT_EQ(victim.boundNext.vectorSet, 10);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Out of reach the throw whiffs.
    victim.posX = 300 * 128;
    Chara_RequestMove(thrower, "Mv_Throw", 0);
    for (int32_t frame = 0; frame < 5; ++frame) BtlCharaUpdate_Loop();
    EXPECT_EQ(thrower.captureLink, nullptr);
    EXPECT_EQ(thrower.move.mvName, "Mv_Neutral");
}

}  // namespace
