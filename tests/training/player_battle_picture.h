// The training picture tests' battle: the two sample fighters (the second
// one on side 1), both sides standing for scripted input, on the headless
// OpenGL stack with the default draw list.
#pragma once
#include <memory>

#include "gfx/draw_list.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"

class PlayerBattlePicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        DrawList_InitDefault();
        BattleHarnessOptions options;
        options.chara[1] = 1;
        options.control[0] = options.control[1] = 0;
        battle = std::make_unique<BattleHarness>(options);
        ASSERT_TRUE(battle->Ready()) << battle->Error();
    }
    void TearDown() override {
        battle.reset();
        DrawList_FreeDefault();
        GlPictureTest::TearDown();
    }

    std::unique_ptr<BattleHarness> battle;
};
