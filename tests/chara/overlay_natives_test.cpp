// Line primitives (their ring, point modes and ribbon), after-images and
// auras, with the natives that start them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "chara/effects/after_images.h"
#include "chara/effects/draw_priority.h"
#include "chara/effects/line_prim.h"
#include "chara/effects/overlay_steps.h"
#include "effect_natives_fixture.h"
#include "gfx/draw_list.h"

namespace {

class OverlayNativesTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        CharaDraw_InstallServices();
    }
    void TearDown() override {
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
            Chara_ReleaseLinePrim(fighter);
            fighter.auraEffect.reset();
        }
        EffectNativesTest::TearDown();
    }
};

BtlLinePrim TrailOf(int32_t size) {
    BtlLinePrim line;
    BtlLinePrim_Reset(line, 1);
    BtlLinePrim_Resize(line, size);
    return line;
}

TEST(LinePrimTest, ATrailHoldsTheLastPositionsOfItsRing) {
    BtlLinePrim line = TrailOf(2);
    for (int32_t x : {0, 1280, 2560}) {
        BtlLinePrim_SetPoint(line, x, 0, 0);
        BtlLinePrim_Step(line);
    }
    ASSERT_EQ(line.count, 2);
    EXPECT_EQ(BtlLinePrim_PointBack(line, 0)->x, 2560);
    EXPECT_EQ(BtlLinePrim_PointBack(line, 1)->x, 1280);
    EXPECT_EQ(BtlLinePrim_PointBack(line, 2), nullptr);
    EXPECT_FLOAT_EQ(line.totalLength, 10.0f);
    EXPECT_EQ(line.segments, 1);
    // Standing still, the ribbon shrinks to no segment of a pixel.
    for (int32_t i = 0; i < 2; ++i) {
        BtlLinePrim_SetPoint(line, 2560, 0, 0);
        BtlLinePrim_Step(line);
    }
    EXPECT_EQ(line.segments, 0);

    // A ring of size 0 or below holds one point and never divides by zero.
    for (int32_t size : {0, -3}) {
        BtlLinePrim small = TrailOf(size);
        for (int32_t x : {0, 640}) {
            BtlLinePrim_SetPoint(small, x, 0, 0);
            BtlLinePrim_Step(small);
        }
        EXPECT_EQ(small.ring.size(), 1u);
        EXPECT_EQ(small.count, 1);
        EXPECT_EQ(small.segments, 0);
    }
}

TEST(LinePrimTest, LaidOutModesPlaceTheirPointsOnceAndCloseInOnTheirTargets) {
    BtlLinePrim line = TrailOf(5);
    line.mode = kLineStraight;
    line.params[0] = 10;    // 10 pixels apart
    line.params[1] = 2500;  // a quarter turn: to the right
    line.params[3] = 2;
    BtlLinePrim_SetPoint(line, 0, 0, 0);
    ASSERT_EQ(line.count, 5);
    EXPECT_EQ(line.headIndex, 4);
    for (int32_t i = 0; i < 5; ++i) {
        const BtlLinePoint& p = *line.ring[size_t(i)];
        EXPECT_NEAR(p.tx, (i - 2) * 1280, 1) << i;
        EXPECT_NEAR(p.ty, 0, 1) << i;
        EXPECT_NEAR((p.x - p.tx) * (p.x - p.tx) + (p.y - p.ty) * (p.y - p.ty), 1280.0 * 1280.0, 2 * 1280.0) << i;
    }
    // Fed again, nothing is laid out anew; stepping halves each distance to
    // the target except for the oldest point.
    const BtlLinePoint before = *line.ring[4];
    BtlLinePrim_SetPoint(line, 99999, 0, 0);
    BtlLinePrim_Step(line);
    EXPECT_EQ(line.ring[4]->x, before.x + (before.tx - before.x) / 2);
    EXPECT_EQ(line.count, 5);

    // A bolt keeps its middle point at the position.
    BtlLinePrim bolt = TrailOf(7);
    bolt.mode = kLineLightning;
    bolt.params[0] = 8;
    bolt.params[2] = 400;
    BtlLinePrim_SetPoint(bolt, 640, -640, 0);
    EXPECT_EQ(bolt.ring[3]->x, 640);
    EXPECT_EQ(bolt.ring[3]->y, -640);
    BtlLinePrim_MeasureLength(bolt);
    EXPECT_EQ(bolt.segments, 6);
}

TEST(LinePrimTest, TheRibbonQueuesOneQuadPerSegmentOfAPixel) {
    BtlLinePrim line = TrailOf(4);
    line.width = 2.0f;
    for (int32_t x : {0, 1280, 1280, 3840}) {
        BtlLinePrim_SetPoint(line, x, 0, 0);
        BtlLinePrim_Step(line);
    }
    DxDrawList list;
    DrawList_Init(&list, 1, 16);
    BtlLineDrawRequest request;
    request.list = &list;
    request.toScreen.m[0] = request.toScreen.m[5] = 1.0f / 128;
    BtlLinePrim_Draw(line, request);
    EXPECT_EQ(list.nextFree, 2);  // the standing step draws nothing
    const DxDrawCommand* newest = list.pool[0];
    EXPECT_FLOAT_EQ(newest->quad.v[0].x, 30.0f);
    EXPECT_FLOAT_EQ(std::fabs(newest->quad.v[0].y - newest->quad.v[1].y), 4.0f);  // twice the width
    EXPECT_FLOAT_EQ(newest->quad.v[2].x, 10.0f);
    list.Release();
}

TEST_F(OverlayNativesTest, LinePrimitivesReplaceEachOtherAndTakeTheirParameters) {
    PLAYER_DATA& me = TestFighter(0, 0);
    me.posX = 1280;
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.LinePrim_SetTypeParam({ type = 1 });"), 0);  // none yet
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.LinePrim_Set({ delay = 0, width = 3 });"), 1);
    ASSERT_TRUE(me.linePrim);
    EXPECT_EQ(me.linePrim->ring.size(), 1u);
    EXPECT_EQ(me.linePrim->count, 1);
    EXPECT_EQ(BtlLinePrim_PointBack(*me.linePrim, 0)->x, 1280);
    EXPECT_FLOAT_EQ(me.linePrim->width, 3.0f);
    // The second replaces the first (which the sanitizer would find leaked).
    RunAs(me, "::BMvEff.LinePrim_Set({ type = 2, delay = 6, uv = 1, wrap = 2 });");
    EXPECT_EQ(me.linePrim->ring.size(), 6u);
    EXPECT_EQ(me.linePrim->mode, kLineDrift);
    EXPECT_FLOAT_EQ(me.linePrim->width, 8.0f);
    EXPECT_EQ(me.linePrim->uvMode, 1);
    EXPECT_EQ(me.linePrim->wrapMode, 2);

    struct Case {
        const char* args;
        int32_t mode;
        int32_t params[5];
    };
    const Case cases[] = {
        {"type = 3, param = [4, 5]", 3, {4, 5, 0, 0, 0}},
        {"type = -1, param = [1, 2, 3, 4, 5, 6]", 3, {1, 2, 3, 4, 5}},
        {"param = 7", 3, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunAs(me, std::string("result <- ::BMvEff.LinePrim_SetTypeParam({ ") + c.args + " });"), 1);
        EXPECT_EQ(me.linePrim->mode, c.mode) << c.args;
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(me.linePrim->params[i], c.params[i]) << c.args;
    }
    // The character loop steps it; the object's reset frees it.
    Chara_StepLinePrim(me);
    me.Reset(0);
    EXPECT_EQ(me.linePrim, nullptr);
}

TEST_F(OverlayNativesTest, TheSixtyFirstImageDropsTheOldest) {
    PLAYER_DATA& me = TestFighter(0, 0);
    AfterImageState& images = me.afterImage;
    images.type = 0;
    images.range = 1000;
    images.delay = 1;
    for (int32_t frame = 0; frame <= kAfterImageCapacity; ++frame) {
        me.posX = frame * 128;
        AfterImage_Step(images);
    }
    ASSERT_EQ(images.images.size(), size_t(kAfterImageCapacity));
    EXPECT_EQ(images.images.front().posX, 128) << "the image of the first frame went";
    EXPECT_EQ(images.images.back().posX, kAfterImageCapacity * 128);
}

TEST_F(OverlayNativesTest, AfterImagesStartStopAndKeepTheirImages) {
    PLAYER_DATA& me = TestFighter(0, 0);
    PL_EFFECT& effect = TestEffect(0, me);
    AfterImageState& images = me.afterImage;
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.PcAfterImage_Set({ type = 1, range = 4, delay = 0, color = 7 });"), 1);
    EXPECT_EQ(images.delay, 1);  // a delay of 0 or less takes every frame
    EXPECT_EQ(images.color, 7u);
    for (int32_t frame = 0; frame < 6; ++frame) {
        me.posX = frame * 128;
        AfterImage_Step(images);
    }
    ASSERT_EQ(images.images.size(), 4u);  // kept for 4 frames
    EXPECT_EQ(images.images.back().posX, 5 * 128);

    // Type -1 changes nothing; type 1 again keeps the images.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.PcAfterImage_Set({ type = -1 });"), 0);
    EXPECT_EQ(images.type, 1);
    RunAs(effect, "::BMvEff.PcAfterImage_Set({ type = 1, range = 10, delay = 3 });");
    EXPECT_EQ(images.images.size(), 4u);
    EXPECT_EQ(images.delay, 3);
    // ClearEx(1) stops taking images but keeps those on screen.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.PcAfterImage_ClearEx(1);"), 1);
    for (int32_t frame = 0; frame < 3; ++frame) AfterImage_Step(images);
    EXPECT_EQ(images.images.size(), 4u);
    EXPECT_EQ(images.type, 1);
    // Another type starts afresh.
    RunAs(effect, "::BMvEff.PcAfterImage_Set({ type = 2 });");
    EXPECT_TRUE(images.images.empty());
    RunAs(effect, "::BMvEff.PcAfterImage_Clear();");
    EXPECT_EQ(images.type, -1);
    EXPECT_EQ(images.delay, 0);
}

TEST_F(OverlayNativesTest, AurasNeedTheirObjectAndRunForTheirTime) {
    PLAYER_DATA& me = TestFighter(0, 0);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.PcAuraEffect_Set({ type = 1 });"), 0);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.PcAuraEffect_Clear();"), 0);
    me.auraEffect = std::make_unique<BtlAura>();
    const char* start =
        "result <- ::BMvEff.PcAuraEffect_Set({ type = 1, time = 4, delay = 2, power = 0.5, color = 0xFF0000FF,"
        " colorB = 0xFFFF0000, color_chara = 0x00102030, priotype = 3 });";
    EXPECT_EQ(RunAs(me, start), 1);
    const BtlAura& aura = *me.auraEffect;
    EXPECT_EQ(aura.colorChara, 0xFF102030u);  // its alpha is always full
    EXPECT_FLOAT_EQ(aura.power, 0.5f);
    EXPECT_EQ(aura.prioType, 3);
    EXPECT_EQ(BtlAura_Colour(aura), 0xFF0000FFu);
    BtlAura_Step(*me.auraEffect);
    EXPECT_EQ(BtlAura_Colour(aura), 0xFF7F007Fu);  // halfway to the second colour
    for (int32_t frame = 1; frame < 4; ++frame) BtlAura_Step(*me.auraEffect);
    EXPECT_EQ(aura.type, -1);  // its time has run

    // Type -1 resets a running aura and answers 0.
    RunAs(me, start);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.PcAuraEffect_Set({ type = -1, time = 99 });"), 0);
    EXPECT_EQ(aura.type, -1);
    EXPECT_EQ(aura.time, 0);
    EXPECT_EQ(aura.delay, 60);
}

}  // namespace
