// The sample fighter's patterns move it through the character loop: the walk
// carries it forward, the jump's arc falls back under its gravity and the
// landing takes the landing pattern, whose end stops the fighter. The two
// sample fighters' frames carry their posture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "battle_state_fixture.h"
#include "chara/chara_moves_install.h"
#include "chara/loop/character_loop.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/objects/frame_attributes.h"
#include "chara_description.h"

namespace {

constexpr const char* kSamplePath = TALVORIN_CHARA_SOURCES "/sample.txt";

enum SamplePattern : int32_t {
    kWalk = 1,
    kJump = 2,
    kLand = 5,
};

class SampleMotionTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        CharaMoves_InstallServices();
        CharaMotion_InstallServices();
        std::string error;
        ASSERT_TRUE(CharaDescription_BuildFile(kSamplePath, &build, &error)) << error;
        std::ifstream file(kSamplePath);
        sample.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    PLAYER_DATA& Fighter(int32_t pattern, uint8_t muki) {
        PLAYER_DATA& f = TestFighter(0, 0);
        f.motionList = build.patterns.get();
        f.muki = muki;
        f.posX = f.posY = 0;
        Chara_SetActionFrame(f, pattern, 0);
        return f;
    }

    std::string sample;
    CharaBuild build;
};

TEST_F(SampleMotionTest, AFramesMotionWordsFillItsMotionStateOrNameTheirFault) {
    const Kdx6Frame* jump = Kdx6PatternList_GetFrame(build.patterns.get(), kJump, 1);
    ASSERT_TRUE(jump && jump->as && jump->as->vector);
    EXPECT_EQ(jump->as->vector->kind, 0x01);
    EXPECT_EQ(jump->as->vector->values, (std::array<int16_t, 4>{0, 0, -2560, 128}));
    EXPECT_EQ(jump->display.commandJumpTarget, kLand);

    struct Case {
        const char* lines;
        const char* error;  // empty: the description builds
    };
    const Case cases[] = {
        {"frame 0 4 stop\nmove 10 512 0 0 0\nlimit 600\nstance crouch\nland 0", ""},
        {"frame 0 4 stop\nmove 1G 0 0 0 0", "move kind must be two hex digits"},
        {"frame 0 4 stop\nmove 10 512", "move needs a kind and four speeds"},
        {"frame 0 4 stop\nstance flying", "stance must be stand, air or crouch"},
        {"frame 0 4 stop\nland goto", "land goto needs a pattern"},
        {"move 10 0 0 0 0", "move needs a frame"},
    };
    for (const Case& c : cases) {
        const std::string text = sample + "pattern 9 extra\n" + c.lines + "\n";
        CharaBuild extra;
        std::string error;
        const bool built = CharaDescription_Build(text, &extra, &error);
        EXPECT_EQ(built, *c.error == 0) << c.lines;
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        }
    }
    CharaBuild missing;
    std::string error;
    EXPECT_FALSE(CharaDescription_BuildFile("/nonexistent/sample.txt", &missing, &error));
    EXPECT_EQ(error, "cannot read /nonexistent/sample.txt");
}

TEST_F(SampleMotionTest, TheWalkCarriesTheFighterForwardFourPixelsAFrame) {
    for (uint8_t muki : {0, 1}) {
        PLAYER_DATA& f = Fighter(kWalk, muki);
        for (int32_t frame = 0; frame < 50; ++frame) BtlCharaUpdate_Loop();
        EXPECT_EQ(f.posX, (muki ? -1 : 1) * 50 * 512) << int(muki);
        EXPECT_EQ(f.posY, 0);
    }
}

TEST_F(SampleMotionTest, TheJumpRisesTwoHundredAndTenPixelsFallsBackAndLands) {
    PLAYER_DATA& f = Fighter(kJump, 0);
    int32_t highest = 0;
    int32_t airborne = 0;
    for (int32_t frame = 0; frame < 60 && f.anim.action == kJump; ++frame) {
        BtlCharaUpdate_Loop();
        highest = std::min(highest, f.posY);
        if (f.posY < 0) ++airborne;
    }
    // 20 pixels a frame up, one less each frame: the top after 20 frames.
    EXPECT_EQ(highest, -210 * 128);
    EXPECT_EQ(airborne, 40);
    EXPECT_EQ(f.anim.action, kLand);
    EXPECT_EQ(f.posY, 0);
    EXPECT_EQ(f.speed.y, 0);  // the landing frame stops the fall
    EXPECT_EQ(f.speed.yAdd, 0);
}

// The fighters' frames carry their posture, which decides which commands
// they may enter: the jump from its first frame off the ground, the air
// kick and the fall are in the air, the crouch and every crouching attack,
// guard and hit crouch, and everything else stands. A frame that can land
// is in the air.
TEST(SampleFighterPostureTest, EveryFrameSaysWhetherItStandsCrouchesOrIsInTheAir) {
    struct Posed {
        int32_t pattern;
        int32_t firstFrame;  // earlier frames stand
        FramePosture posture;
    };
    const Posed posed[] = {
        {2, 1, kPostureAir},      // jump, after the take-off
        {27, 0, kPostureAir},     // airkick
        {12, 0, kPostureAir},     // fall
        {9, 0, kPostureCrouch},   // crouch
        {14, 0, kPostureCrouch},  // lowjab
        {15, 0, kPostureCrouch},  // lowkick
        {16, 0, kPostureCrouch},  // sweep
        {20, 0, kPostureCrouch},  // crouchguard
        {21, 0, kPostureCrouch},  // crouchhit
    };
    for (const char* name : {"kesra", "ombrel"}) {
        SCOPED_TRACE(name);
        CharaBuild build;
        std::string error;
        ASSERT_TRUE(CharaDescription_BuildFile(std::string(TALVORIN_CHARA_SOURCES "/") + name + ".txt", &build, &error))
            << error;
        for (int32_t pattern = 0; pattern < kKdx6MaxPatterns; ++pattern) {
            const Kdx6Pattern* frames = build.patterns->patterns[size_t(pattern)].get();
            if (!frames) continue;
            const Posed* entry = std::find_if(std::begin(posed), std::end(posed),
                                              [&](const Posed& p) { return p.pattern == pattern; });
            for (int32_t i = 0; i < int32_t(frames->frames.size()); ++i) {
                const Kdx6Frame& frame = *frames->frames[size_t(i)];
                const int32_t posture = frame.as ? FrameAttr_Posture(*frame.as) : int32_t(kPostureStand);
                const bool posedHere = entry != std::end(posed) && i >= entry->firstFrame;
                const FramePosture expected = posedHere ? entry->posture : kPostureStand;
                EXPECT_EQ(posture, expected) << "pattern " << pattern << " frame " << i;
                if (frame.display.endFlags & Kdx6EndFlag_CommandToPattern) {
                    EXPECT_EQ(posture, kPostureAir) << "pattern " << pattern << " frame " << i << " lands";
                }
            }
        }
    }
}

}  // namespace
