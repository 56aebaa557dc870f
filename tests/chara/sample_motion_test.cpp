// The sample fighter's patterns move it through the character loop: the walk
// carries it forward, the jump's arc falls back under its gravity and the
// landing takes the landing pattern, whose end stops the fighter.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "battle_state_fixture.h"
#include "chara/chara_animation.h"
#include "chara/chara_motion_install.h"
#include "chara/chara_moves_install.h"
#include "chara/character_loop.h"
#include "chara_description.h"

namespace {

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
        std::ifstream file(TALVORIN_CHARA_SOURCES "/sample.txt");
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        ASSERT_TRUE(CharaDescription_Build(text.str(), &build, &error)) << error;
    }

    PLAYER_DATA& Fighter(int32_t pattern, uint8_t muki) {
        PLAYER_DATA& f = TestFighter(0, 0);
        f.motionList = build.patterns.get();
        f.muki = muki;
        f.posX = f.posY = 0;
        Chara_SetActionFrame(f, pattern, 0);
        return f;
    }

    CharaBuild build;
};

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

}  // namespace
