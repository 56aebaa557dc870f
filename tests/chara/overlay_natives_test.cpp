// Line primitives (their ring, point modes and ribbon), after-images and
// auras, with the natives that start them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chara/effects/after_images.h"
#include "chara/effects/aura.h"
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
    Afterimage_Setup(images, {0, 1000, 1, 0, 0xFFFFFFFFu});
    for (int32_t frame = 0; frame <= kAfterImageCapacity; ++frame) {
        me.posX = frame * 128;
        Afterimage_Capture(images);
    }
    ASSERT_EQ(images.images.size(), size_t(kAfterImageCapacity));
    EXPECT_EQ(images.images.front().x, 128) << "the image of the first frame went";
    EXPECT_EQ(images.images.back().x, kAfterImageCapacity * 128);
    EXPECT_EQ(images.counter, kAfterImageCapacity + 1);
}

TEST_F(OverlayNativesTest, ImagesAreTakenByTheirModeAndFadeByTheirRecord) {
    PLAYER_DATA& me = TestFighter(0, 0);
    me.paletteSlot = 3;
    me.anim.action = 7;
    me.anim.frame = 2;
    AfterImageState& images = me.afterImage;
    // Mode 1 takes an image when (interval - counter - 2) is a multiple of
    // the interval, so with 3 at counters 1, 4, 7; other modes every frame
    // the interval allows. A mode-1 image lasts one frame longer.
    struct Case {
        int32_t mode;
        std::vector<int32_t> takenAt;
    };
    for (const Case& c : {Case{1, {1, 4, 7}}, Case{0, {0, 1, 2, 3, 4, 5, 6, 7}}}) {
        Afterimage_Reset(images);
        Afterimage_Setup(images, {c.mode, 6, 3, 1, 0x80102030u});
        std::vector<int32_t> taken;
        for (int32_t counter = 0; counter < 8; ++counter) {
            const size_t before = images.images.size();
            Afterimage_Capture(images);
            if (images.images.size() > before) taken.push_back(counter);
        }
        EXPECT_EQ(taken, c.takenAt) << "mode " << c.mode;
        const AfterImageImage& newest = images.images.back();
        EXPECT_EQ(newest.life, 6);
        EXPECT_EQ(newest.remaining, c.mode == 1 ? 7 : 6) << "mode " << c.mode;
        EXPECT_EQ(newest.palette, 3);
        EXPECT_EQ(newest.anim[0], 7);
        EXPECT_EQ(newest.anim[2], 2);
        EXPECT_EQ(newest.colour, 0x80102030u);
    }

    // The alpha: with the record's blend byte by the life left, without it in
    // steps of the interval from half the alpha (two steps for a life of 6 and
    // an interval of 3).
    struct AlphaCase {
        uint16_t blend;
        int16_t mode, remaining, life;
        int32_t alpha;
    };
    const AlphaCase alphas[] = {
        {1, 0, 6, 6, 0x80},  {1, 0, 3, 6, 0x40}, {1, 0, 0, 6, -1},  {1, -1, 3, 6, -1},
        {1, 0, 7, 6, -1},  // more life left than it began with: not drawn
        {0, 0, 6, 6, 0x80 / 2}, {0, 0, 3, 6, 0x80 / 4}, {0, 0, 1, 6, 0x80 / 4},
    };
    for (const AlphaCase& c : alphas) {
        images.blend = c.blend;
        AfterImageImage image;
        image.mode = c.mode;
        image.remaining = c.remaining;
        image.life = c.life;
        image.colour = 0x80FFFFFFu;
        EXPECT_EQ(Afterimage_ImageAlpha(images, image), c.alpha) << c.blend << " " << c.remaining;
    }
}

TEST_F(OverlayNativesTest, AfterImagesStartStopAndKeepTheirImages) {
    PLAYER_DATA& me = TestFighter(0, 0);
    PL_EFFECT& effect = TestEffect(0, me);
    AfterImageState& images = me.afterImage;
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.PcAfterImage_Set({ type = 1, range = 4, delay = 0, color = 7 });"), 1);
    EXPECT_EQ(images.interval, 1);  // a delay of 0 or less takes every frame
    EXPECT_EQ(images.colour, 7u);
    for (int32_t frame = 0; frame < 6; ++frame) {
        me.posX = frame * 128;
        Afterimage_Capture(images);
    }
    ASSERT_EQ(images.images.size(), 6u);
    EXPECT_EQ(images.images.back().x, 5 * 128);

    // Type -1 changes nothing; type 1 again keeps the images.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.PcAfterImage_Set({ type = -1 });"), 0);
    EXPECT_EQ(images.mode, 1);
    RunAs(effect, "::BMvEff.PcAfterImage_Set({ type = 1, range = 10, delay = 3 });");
    EXPECT_EQ(images.images.size(), 6u);
    EXPECT_EQ(images.interval, 3);
    // ClearEx(1) stops taking images but keeps those on screen.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.PcAfterImage_ClearEx(1);"), 1);
    for (int32_t frame = 0; frame < 3; ++frame) Afterimage_Capture(images);
    EXPECT_EQ(images.images.size(), 6u);
    EXPECT_EQ(images.mode, 1);
    // Another type starts afresh.
    RunAs(effect, "::BMvEff.PcAfterImage_Set({ type = 2 });");
    EXPECT_TRUE(images.images.empty());
    RunAs(effect, "::BMvEff.PcAfterImage_Clear();");
    EXPECT_EQ(images.mode, -1);
    EXPECT_EQ(images.interval, 0);
    EXPECT_EQ(images.colour, 0xFFFFFFFFu);
}

TEST_F(OverlayNativesTest, TheAfterImageSnapshotRoundTripsAndRefusesWhatItCannotHold) {
    PLAYER_DATA& me = TestFighter(0, 0);
    AfterImageState& images = me.afterImage;
    Afterimage_Setup(images, {0, 20, 2, 1, 0xC0FF8040u});
    for (int32_t frame = 0; frame < 7; ++frame) {
        me.posX = frame * 300;
        Afterimage_Capture(images);
    }
    std::vector<uint8_t> bytes(1024);
    const size_t used = Afterimage_SnapshotWrite(images, bytes.data(), bytes.size());
    ASSERT_EQ(used, kAfterImageSnapshotHead + images.images.size() * kAfterImageSnapshotImage);
    AfterImageState copy;
    ASSERT_EQ(Afterimage_SnapshotRead(copy, bytes.data(), used), used);
    std::vector<uint8_t> again(1024);
    EXPECT_EQ(Afterimage_SnapshotWrite(copy, again.data(), again.size()), used);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + long(used), again.begin()));

    // Too short a buffer, a cut record and a count above 60 change nothing.
    EXPECT_EQ(Afterimage_SnapshotWrite(images, bytes.data(), used - 1), 0u);
    AfterImageState untouched;
    untouched.life = 99;
    EXPECT_EQ(Afterimage_SnapshotRead(untouched, bytes.data(), used - 1), 0u);
    bytes[22] = 61;  // the low byte of the image count
    bytes.resize(kAfterImageSnapshotHead + 61 * kAfterImageSnapshotImage);
    EXPECT_EQ(Afterimage_SnapshotRead(untouched, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(untouched.life, 99);
}

TEST_F(OverlayNativesTest, AurasNeedTheirObjectPulseAndRunForTheirTime) {
    PLAYER_DATA& me = TestFighter(0, 0);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.PcAuraEffect_Set({ type = 1 });"), 0);
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.PcAuraEffect_Clear();"), 0);
    me.auraEffect = std::make_unique<BtlAura>();
    me.auraEffect->owner = &me;
    EXPECT_EQ(Aura_Get(0), me.auraEffect.get());
    EXPECT_EQ(Aura_Get(kAuraCount), nullptr);
    const char* start =
        "result <- ::BMvEff.PcAuraEffect_Set({ type = 1, time = 5, delay = 4, power = 0.5, color = 0xFF0000FF,"
        " colorB = 0xFFFF0000, color_chara = 0x00102030, priotype = 1, blendmode = 1 });";
    EXPECT_EQ(RunAs(me, start), 1);
    const BtlAura& aura = *me.auraEffect;
    EXPECT_FLOAT_EQ(aura.charaColour[0], 1.0f);  // its alpha is always full
    EXPECT_FLOAT_EQ(aura.charaColour[1], float(0x10) / 255.0f);
    EXPECT_FLOAT_EQ(aura.baseScale, 0.5f);
    EXPECT_EQ(aura.front, 1);
    EXPECT_EQ(aura.blend, 1);
    // The phase runs |(count mod 5) / 4 x 2 - 1|: 1, 0.5, 0, 0.5, 1; the
    // colour goes from the start toward the end by it, the scale follows it.
    struct Step {
        float phase;
        uint32_t colour;
    };
    const Step steps[] = {{1.0f, 0xFFFF0000u}, {0.5f, 0xFF7F007Fu}, {0.0f, 0xFF0000FFu}, {0.5f, 0xFF7F007Fu},
                          {1.0f, 0xFFFF0000u}};
    for (const Step& step : steps) {
        Aura_Update(*me.auraEffect);
        EXPECT_FLOAT_EQ(aura.phase, step.phase);
        EXPECT_FLOAT_EQ(aura.scale, 0.5f * step.phase);
        EXPECT_EQ(aura.colour, step.colour) << aura.count;
    }
    Aura_Update(*me.auraEffect);
    EXPECT_EQ(aura.mode, -1);  // its time has run

    // The shader parameters follow the scale; the layer the fighter's order.
    me.auraEffect->scale = 2.0f;
    float power[4];
    Aura_GetShaderParams(aura, power);
    EXPECT_FLOAT_EQ(power[0], 2.0f * 0.0015625f);
    EXPECT_FLOAT_EQ(power[1], 2.0f * 0.0027777778f);
    EXPECT_FLOAT_EQ(power[2], 0.0028125f);
    EXPECT_FLOAT_EQ(power[3], 0.005f);
    me.drawOrder = 10;
    EXPECT_EQ(Aura_DrawLayer(aura), 268);
    me.auraEffect->front = 0;
    EXPECT_EQ(Aura_DrawLayer(aura), 264);

    // The snapshot is 100 bytes and round-trips; a short one is refused.
    RunAs(me, start);
    for (int32_t i = 0; i < 3; ++i) Aura_Update(*me.auraEffect);
    uint8_t bytes[kAuraSnapshotBytes] = {};
    ASSERT_EQ(Aura_SnapshotWrite(aura, bytes, sizeof bytes), kAuraSnapshotBytes);
    BtlAura copy;
    EXPECT_EQ(Aura_SnapshotRead(copy, bytes, sizeof bytes - 1), 0u);
    EXPECT_EQ(copy.mode, -1);
    ASSERT_EQ(Aura_SnapshotRead(copy, bytes, sizeof bytes), kAuraSnapshotBytes);
    uint8_t again[kAuraSnapshotBytes] = {};
    Aura_SnapshotWrite(copy, again, sizeof again);
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(again)));
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.colour, aura.colour);

    // Type -1 resets a running aura and answers 0.
    EXPECT_EQ(RunAs(me, "result <- ::BMvEff.PcAuraEffect_Set({ type = -1, time = 99 });"), 0);
    EXPECT_EQ(aura.mode, -1);
    EXPECT_EQ(aura.maxCount, 0);
    EXPECT_EQ(aura.period, 60);
    EXPECT_EQ(aura.owner, &me);
}

}  // namespace
