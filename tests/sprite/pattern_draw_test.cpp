// Pattern drawing into a draw list, looked at command by command, and the
// primitive shapes' geometry.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "pat_exercise.h"
#include "sprite/chara_tech.h"
#include "sprite/sprite_shell_hooks.h"
#include "sprite/pattern_draw.h"
#include "sprite/prim_render.h"
#include "sprite_fixture.h"

namespace {

// Gives each test its own draw list and keeps the last parsed record alive, so that a test can
// look at the draw order left in it. The quads Draw returns point into the list, and the next Draw
// resets that list: read one result fully before asking for another.
class PatternDrawTest : public ::testing::Test {
protected:
    void SetUp() override { DrawList_Init(&list, 8, 512); }
    void TearDown() override { list.Release(); }

    // Builds the record from desc (page 0 and part 1, 8 x 8 at (16, 32),
    // added) and draws pattern 0, morphing towards next when it is not -1.
    std::vector<const DxDrawCommand*> Draw(PatFileDesc desc, int32_t next = -1, float weight = 1.0f,
                                           int32_t patternValue = 0) {
        // desc is a copy, so a test can call Draw repeatedly with the same description without
        // pages and parts piling up in it. This page is number 0 only if the test added no pages
        // itself.
        desc.pages.push_back(SolidPage(0xFFFFFFFF));
        PAniPart part = MakePart(0, 16, 32, 8, 8);
        // The centre is the point placed at the ref's position: for a ref at x = 100 the 8 wide
        // part spans 96 to 104.
        part.centreX = 4;
        part.centreY = 4;
        // Added last, so it would replace a part 1 that the test supplied; tests number their own
        // parts from 2.
        desc.parts.push_back({1, part, 0});
        record = Parse(PatFile_Write(desc));
        PAniDrawCommand command;
        command.drawList = &list;
        command.layer = 2;
        command.pattern = 0;
        command.nextPattern = next;
        command.weight = weight;
        command.record = record.get();
        command.patternValue = patternValue;
        DrawList_Reset(&list);
        PAni_DrawPatternFlat(&command);
        return QuadsInLayer(list, 2);
    }

    DxDrawList list;
    std::unique_ptr<PAniDataRecord> record;
};

// The x positions identify the parts: less the centre of 4, b (priority 2) comes first at 196,
// then a and c, which share priority 5, at 96 and 296 in slot order.
TEST_F(PatternDrawTest, LowerPriorityDrawsFirstAndEqualPrioritiesKeepSlotOrder) {
    PatFileDesc desc;
    PAniPartRef a = MakeRef(1, 100), b = MakeRef(1, 200), c = MakeRef(1, 300);
    a.priority = 5;
    b.priority = 2;
    c.priority = 5;
    desc.patterns.push_back({0, "p", {{0, a}, {1, b}, {2, c}}});
    auto quads = Draw(desc);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[0]->quad.v[0].x, 196.0f, 1e-3);
    EXPECT_NEAR(quads[1]->quad.v[0].x, 96.0f, 1e-3);
    EXPECT_NEAR(quads[2]->quad.v[0].x, 296.0f, 1e-3);
    EXPECT_EQ(record->patterns[0]->drawCount, 3);
}

TEST_F(PatternDrawTest, PartsWithoutPartOrPageAreLeftOutOfTheOrder) {
    PatFileDesc desc;
    // Part 2 exists but names page 7, which does not; the ref in slot 2 names part 3, which does
    // not exist either. Only slot 0 can be drawn, and drawCount counts just that one.
    desc.parts.push_back({2, MakePart(7, 0, 0, 8, 8), 0});
    desc.patterns.push_back({0, "p", {{0, MakeRef(1)}, {1, MakeRef(2)}, {2, MakeRef(3)}}});
    EXPECT_EQ(Draw(desc).size(), 1u);
    EXPECT_EQ(record->patterns[0]->drawCount, 1);
}

TEST_F(PatternDrawTest, ImageQuadCornersAndTextureCoordinates) {
    PatFileDesc desc;
    PAniPartRef plain = MakeRef(1, 50, 60), mirrored = MakeRef(1, 50, 60);
    mirrored.reverse = 1;
    // Makes the mirrored part draw second, so that it is quads[1].
    mirrored.priority = 1;
    desc.patterns.push_back({0, "p", {{0, plain}, {1, mirrored}}});
    auto quads = Draw(desc);
    ASSERT_EQ(quads.size(), 2u);
    // Corners run top left, top right, bottom left, bottom right. Position (50, 60) less the
    // centre of 4 gives 46 and 56, plus 8 gives 54 and 64. Texture coordinates are divided by the
    // page size of 256, so the source corner (16, 32) ends at 24 and 40.
    const DxScreenVertex* v = quads[0]->quad.v;
    EXPECT_NEAR(v[0].x, 46.0f, 1e-3);
    EXPECT_NEAR(v[0].y, 56.0f, 1e-3);
    EXPECT_NEAR(v[3].x, 54.0f, 1e-3);
    EXPECT_NEAR(v[3].y, 64.0f, 1e-3);
    EXPECT_EQ(v[0].z, 0.0f);
    EXPECT_NEAR(v[0].u, 16.0f / 256.0f, 1e-3);
    EXPECT_NEAR(v[1].u, 24.0f / 256.0f, 1e-3);
    EXPECT_NEAR(v[2].v, 40.0f / 256.0f, 1e-3);
    const DxScreenVertex* m = quads[1]->quad.v;
    EXPECT_NEAR(m[0].u, 23.0f / 256.0f, 1e-3) << "u + width - 1";
    EXPECT_NEAR(m[1].u, 15.0f / 256.0f, 1e-3) << "down by width";
}

// A broken file can give a part any corner and size: mirrored source corners
// come out right at the int limits instead of overflowing.
TEST_F(PatternDrawTest, MirroredPartsAtTheIntLimits) {
    PatFileDesc desc;
    desc.parts.push_back({2, MakePart(0, INT_MIN, INT_MIN, INT_MIN, INT_MIN), 0});
    desc.parts.push_back({3, MakePart(0, INT_MAX, INT_MAX, INT_MAX, INT_MAX), 0});
    PAniPartRef low = MakeRef(2), high = MakeRef(3);
    // Bits 0 and 1 of reverse mirror the two axes, so 3 mirrors both. The start is then u + width
    // - 1: for INT_MIN that is -4294967296 - 1, for INT_MAX 4294967294 - 1. Neither fits 32 bits,
    // so the sum needs a wider type.
    low.reverse = high.reverse = 3;
    high.priority = 1;
    desc.patterns.push_back({0, "p", {{0, low}, {1, high}}});
    const auto quads = Draw(desc);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0]->quad.v[0].u * 256.0f, -4294967297.0f);
    EXPECT_FLOAT_EQ(quads[0]->quad.v[0].v * 256.0f, -4294967297.0f);
    EXPECT_FLOAT_EQ(quads[1]->quad.v[0].u * 256.0f, 4294967293.0f);
}

TEST_F(PatternDrawTest, ZoomZeroDrawsOnlyWithATargetThatHasAZoom) {
    PatFileDesc desc;
    PAniPartRef flat = MakeRef(1);
    flat.zoomX = 0.0f;
    desc.patterns.push_back({0, "p", {{0, flat}}});
    desc.patterns.push_back({1, "q", {{0, MakeRef(1)}}});
    // With no target the zoom stays 0 and there is nothing to draw. With a target of zoom 1 at
    // weight 0.5 it becomes 0.5, so the part must not be dropped on its own zoom alone.
    EXPECT_EQ(Draw(desc).size(), 0u);
    EXPECT_EQ(Draw(desc, 1, 0.5f).size(), 1u);
}

TEST_F(PatternDrawTest, AlphaZeroPartsShowOnlyAsOutlines) {
    PatFileDesc desc;
    PAniPartRef clear = MakeRef(1), solid = MakeRef(1, 40);
    clear.colour = 0x00FFFFFF;
    desc.patterns.push_back({0, "p", {{0, clear}, {1, solid}}});
    EXPECT_EQ(Draw(desc).size(), 1u);
    auto quads = Draw(desc, -1, 1.0f, kPAniOutlineParts);
    ASSERT_EQ(quads.size(), 4u);
    // Collects the outlines only, told from the other quads by having no texture and an alpha of
    // 0x40. The expected colours show that both parts get one, the invisible part included, and
    // that the colour changes from part to part.
    std::vector<uint32_t> outlines;
    for (const auto* q : quads)
        if (!q->quad.state.texture && q->quad.v[0].diffuse >> 24 == 0x40) outlines.push_back(q->quad.v[0].diffuse);
    EXPECT_EQ(outlines, (std::vector<uint32_t>{0x400000FFu, 0x4000FF00u}));
}

TEST_F(PatternDrawTest, PaletteTintFollowsThePartsPaletteValue) {
    PatFileDesc desc;
    desc.patterns.push_back({0, "p", {{0, MakeRef(1)}}});
    auto plain = Draw(desc, -1, 1.0f, kPAniPaletteTint);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->quad.v[0].diffuse, 0xFFFFFFFFu) << "a part without a palette value is not tinted";
    PAniPart tinted = MakePart(0, 16, 32, 8, 8);
    tinted.ppa = 10;
    desc.parts.push_back({1, tinted, 0});
    // Draw adds its own part 1 after these, so name the tinted one 2.
    desc.parts.back().number = 2;
    desc.patterns[0].refs[0].second.partNumber = 2;
    auto quads = Draw(desc, -1, 1.0f, kPAniPaletteTint);
    ASSERT_EQ(quads.size(), 1u);
    // Worked through: 245 mod 128 is 117, and 128 + 117 = 245 = 0xF5; 128 + 10 = 138 = 0x8A; 220
    // is 0xDC. The palette value of 10 thus ends up in the lowest byte.
    EXPECT_EQ(quads[0]->quad.v[0].diffuse, 0xFFDCF58Au) << "(255, 220, 128 + 245 mod 128, 128 + 10)";
}

// The weight is the share of the pattern being left, so 0.25 takes 75% of the target. Position
// becomes (75, 30), zoomX 0.25 * 1 + 0.75 * 3 = 2.5, and each colour byte 0.75 * 200 = 150 = 0x96.
// The centre is zoomed as well: the left edge is 75 - 4 * 2.5 = 65 and the width 20.
TEST_F(PatternDrawTest, MorphQuarterWeightMovesThreeQuartersOfTheWay) {
    PatFileDesc desc;
    PAniPartRef from = MakeRef(1, 0, 0), to = MakeRef(1, 100, 40);
    to.zoomX = 3.0f;
    from.colour = 0xFF000000;
    to.colour = 0xFFC8C8C8;
    desc.patterns.push_back({0, "from", {{0, from}}});
    desc.patterns.push_back({1, "to", {{0, to}}});
    auto quads = Draw(desc, 1, 0.25f);
    ASSERT_EQ(quads.size(), 1u);
    const DxScreenVertex* v = quads[0]->quad.v;
    EXPECT_NEAR(v[1].x - v[0].x, 8.0f * 2.5f, 1e-3);
    EXPECT_NEAR(v[0].x, 75.0f - 4.0f * 2.5f, 1e-3);
    EXPECT_NEAR(v[0].y, 30.0f - 4.0f, 1e-3);
    EXPECT_EQ(v[0].diffuse, 0xFF969696u);
    auto alone = Draw(desc, -1, 0.25f);
    EXPECT_NEAR(alone[0]->quad.v[0].x, -4.0f, 1e-3) << "no target: the weight is ignored";
}

TEST_F(PatternDrawTest, BlendModeThreeCallsTheHookPairAroundThePart) {
    // Static because the hooks are plain function pointers, so their lambdas cannot capture a
    // local. It is cleared since it would keep its contents if the test ran again in the same
    // process.
    static std::vector<int32_t> calls;
    calls.clear();
    PAni_SetDrawHook(0, [](int32_t* layer) { calls.push_back(*layer); });
    // Records -1 for a null layer and -2 otherwise: the closing hook is expected to get null,
    // while the opening one gets the part's layer, 2.
    PAni_SetDrawHook(1, [](int32_t* layer) { calls.push_back(layer ? -2 : -1); });
    PatFileDesc desc;
    PAniPartRef blurred = MakeRef(1);
    blurred.blendMode = 3;
    desc.patterns.push_back({0, "p", {{0, blurred}, {1, MakeRef(1)}}});
    Draw(desc);
    // The hooks outlive the test, so they are taken out before another test draws.
    PAni_SetDrawHook(0, nullptr);
    PAni_SetDrawHook(1, nullptr);
    EXPECT_EQ(calls, (std::vector<int32_t>{2, -1}));
}

// Every command of a layer in queue order (the list keeps the newest first).
std::vector<const DxDrawCommand*> LayerInQueueOrder(int32_t layer) {
    std::vector<const DxDrawCommand*> commands;
    const DxDrawList& list = *DrawList_Default();
    // Reads the default list, not the fixture's, so DrawList_InitDefault must have run. The walk
    // stops at null or on returning to the layer's head node; inserting each command in front
    // turns newest first into queue order.
    for (const DrawNode* node = list.layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next)
        commands.insert(commands.begin(), static_cast<const DxDrawCommand*>(node));
    return commands;
}

TEST(CharaTechHooks, BlurBeginQueuesRestoreWPassRestoreHPassBind) {
    DrawList_InitDefault();
    DrawList_Reset(nullptr);
    int32_t layer = 3;
    CharaTech_BlurBegin(&layer);
    auto commands = LayerInQueueOrder(3);
    ASSERT_EQ(commands.size(), 5u);
    // The state is shared between begin and end. Nothing is executed here: the test only compares
    // which address each queued callback would be given.
    const CharaBlurState& state = CharaTech_BlurState();
    EXPECT_EQ(commands[0]->kind, kDrawCmdCallback);
    EXPECT_EQ(commands[0]->callback.userData, &state);
    EXPECT_EQ(commands[1]->kind, kDrawCmdQuad);
    EXPECT_EQ(commands[2]->callback.userData, &state);
    EXPECT_EQ(commands[3]->kind, kDrawCmdQuad);
    EXPECT_EQ(commands[4]->kind, kDrawCmdCallback);
    EXPECT_EQ(commands[4]->callback.userData, &state.work[1]) << "binds work target 2";
    EXPECT_EQ(state.layer, 3);
    // Drops the commands of the begin, so that the indices below count from the first command of
    // the end.
    DrawList_Reset(nullptr);
    // Passed null, the end falls back on the layer the begin stored in the state, which is why its
    // commands turn up in layer 3.
    CharaTech_BlurEnd(nullptr);
    commands = LayerInQueueOrder(3);
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0]->kind, kDrawCmdQuad) << "the black rectangle";
    EXPECT_EQ(commands[1]->callback.userData, &state.work[2]);
    EXPECT_EQ(commands[3]->callback.userData, &state.work[0]);
    EXPECT_EQ(commands[4]->callback.userData, &state);
    DrawList_FreeDefault();
}

TEST(CharaTechHooks, TheSpritesFlushTurnPutsAllFourHooksBack) {
    DrawList_InitDefault();
    for (int32_t slot = 0; slot < kPAniDrawHooks; ++slot) PAni_SetDrawHook(slot, nullptr);
    // Slots 0 and 2 begin a pair at the part's layer; 1 and 3 end it there.
    auto queuesAtLayer3 = [](int32_t slot) {
        DrawList_Reset(nullptr);
        int32_t layer = 3;
        PAni_CallDrawHook(slot, &layer);
        return !LayerInQueueOrder(3).empty();
    };
    // Shows that a slot without a hook can be called and queues nothing; otherwise the check after
    // the flush would prove little.
    for (int32_t slot = 0; slot < kPAniDrawHooks; ++slot) EXPECT_FALSE(queuesAtLayer3(slot)) << slot;
    Sprite_ShellHooks().flushScreen();
    for (int32_t slot = 0; slot < kPAniDrawHooks; ++slot) EXPECT_TRUE(queuesAtLayer3(slot)) << slot;
    for (int32_t slot = 0; slot < kPAniDrawHooks; ++slot) PAni_SetDrawHook(slot, nullptr);
    DrawList_FreeDefault();
}

// The fixture draws into its own list while the blur hooks queue into the default one. Any command
// found there would therefore come from a hook that ran without need.
TEST_F(PatternDrawTest, BlurHooksQueueNothingWithoutABlendModeThreePart) {
    DrawList_InitDefault();
    DrawList_Reset(nullptr);
    CharaTech_InstallBlurHooks();
    PatFileDesc desc;
    desc.patterns.push_back({0, "p", {{0, MakeRef(1)}}});
    EXPECT_EQ(Draw(desc).size(), 1u);
    for (int32_t layer = 0; layer < DrawList_Default()->layerCount; ++layer)
        EXPECT_TRUE(LayerInQueueOrder(layer).empty()) << layer;
    PAni_SetDrawHook(0, nullptr);
    PAni_SetDrawHook(1, nullptr);
    DrawList_FreeDefault();
}

// There is nothing to compare: the test passes if every input is read and drawn without a crash or
// a hang.
TEST(PatExercise, EveryTruncationOfARichFileReadsAndDraws) {
    PatFileDesc desc;
    desc.pages.push_back(SolidPage(0xFF808080, 4));
    for (int32_t kind = 1; kind <= 6; ++kind) {
        PAniPart part = MakePart(0, 0, 0, 4, 4);
        // The third value picks the shape by its index in rects, so kind - 1 pairs each part with
        // the rect pushed right after it.
        desc.parts.push_back({kind, part, kind - 1});
        desc.rects.push_back(PAniRect{kind, 0, 0, 10, 4, 6, 10000, 5000, 2});
        desc.rectNames.push_back("shape");
    }
    std::vector<std::pair<int32_t, PAniPartRef>> refs;
    for (int32_t kind = 1; kind <= 6; ++kind) {
        PAniPartRef ref = MakeRef(kind, kind * 10, 5);
        ref.reverse = uint8_t(kind & 3);
        ref.blendMode = uint8_t(kind % 4);
        ref.rot3[1] = 0.1f * float(kind);
        ref.pras[0] = kind == 3 ? 4 : 0;
        refs.push_back({kind, ref});
    }
    // Values no sane file holds: far-out angles and shape words at the ends
    // of their range, morphing into each other.
    desc.parts.push_back({7, MakePart(0, 0, 0, 4, 4), 6});
    desc.parts.push_back({8, MakePart(0, 0, 0, 4, 4), 7});
    desc.rects.push_back(PAniRect{3, 0, 0, INT32_MIN, 5, 12, 10000, INT32_MIN, INT32_MAX});
    desc.rects.push_back(PAniRect{3, 0, 0, INT32_MAX, 5, 12, 10000, INT32_MAX, INT32_MIN});
    desc.rectNames.insert(desc.rectNames.end(), {"low", "high"});
    auto refsA = refs, refsB = refs;
    PAniPartRef far = MakeRef(7);
    // At this size a float no longer changes when 1.0 is taken off, so an angle wrapped by
    // repeated subtraction would never finish; it also lies far outside the range of an int.
    far.rotation = 1e30f;
    refsA.push_back({10, far});
    far.partNumber = 8;
    far.rotation = -1e30f;
    // The two patterns differ only in slot 10, where part 7 at +1e30 morphs into part 8 at -1e30,
    // each with its own extreme shape.
    refsB.push_back({10, far});
    desc.patterns.push_back({0, "a", refsA});
    desc.patterns.push_back({1, "b", refsB});
    std::vector<uint8_t> bytes = PatFile_Write(desc);
    for (size_t size = 0; size <= bytes.size(); ++size) PatExercise(bytes.data(), size);
    std::vector<uint8_t> flipped = bytes;
    // Starting at 36 spares the header and the start marker at 32, without which nothing would be
    // read. The changes add up from one round to the next, so later rounds run on ever more
    // damaged data.
    for (size_t i = 36; i < flipped.size(); i += 7) {
        flipped[i] ^= 0xA5;
        PatExercise(flipped.data(), flipped.size());
    }
}

TEST(LerpTurn, TakesTheShortWay) {
    // Angles are in whole turns and the weight is the share of the first one. From 0.9 to 0.1 the
    // short way is 0.2 forward, so the middle is 1.0, wrapped to 0; a plain average would give
    // 0.5, the opposite side.
    EXPECT_NEAR(Kdx6LerpTurn(0.9f, 0.1f, 0.5f), 0.0f, 1e-6) << "through 1.0, wrapped";
    EXPECT_FLOAT_EQ(Kdx6LerpTurn(0.25f, 0.25f, 0.3f), 0.25f);
    EXPECT_FLOAT_EQ(Kdx6LerpTurn(0.1f, 0.3f, 0.0f), 0.3f);
    EXPECT_FLOAT_EQ(Kdx6LerpTurn(0.1f, 0.3f, 1.0f), 0.1f);
    EXPECT_NEAR(Kdx6LerpTurn(0.1f, 0.9f, 0.5f), 0.0f, 1e-6);
}

// Primitive shapes.

PAniRect Shape(std::initializer_list<int32_t> words) {
    // Words not listed stay 0. A rect has 16 words, so the list must not be longer.
    PAniRect rect{};
    size_t i = 0;
    for (int32_t w : words) rect[i++] = w;
    return rect;
}

struct Segments {
    std::vector<std::array<DxVec3, 4>> corners;
    std::vector<std::array<float, 2>> uv;
};

// Runs a shape in the order its methods require: Update fixes the segment count, then each segment
// is begun, read and ended. The corners are copied out because the next segment overwrites them.
Segments Walk(CPAniPrimRender_base& prim, const PAniRect& shape, const PAniRect* target = nullptr, float x = 0) {
    prim.Update(0, 0, 256, 128, shape, target, x);
    Segments out;
    for (int32_t i = 0; i < prim.SegmentCount(); ++i) {
        prim.BeginSegment(i);
        out.corners.push_back({prim.corner[0], prim.corner[1], prim.corner[2], prim.corner[3]});
        out.uv.push_back({prim.uStart, prim.vStart});
        prim.EndSegment();
    }
    return out;
}

TEST(PrimRender, FullRingClosesOnItsStartAndHalfRingDoesNot) {
    CPAniPrimRender_Ring ring;
    auto full = Walk(ring, Shape({3, 0, 0, 50, 5, 12, 10000}));
    ASSERT_EQ(full.corners.size(), 12u);
    // Compared exactly rather than nearly, since a rounding difference between the last corner and
    // the start at (0, -50) would leave a gap in the ring.
    EXPECT_EQ(full.corners[11][2].x, 0.0f);
    EXPECT_EQ(full.corners[11][2].y, -50.0f);
    EXPECT_FLOAT_EQ(full.corners[0][0].z, -5.0f);
    EXPECT_FLOAT_EQ(full.corners[0][1].z, 5.0f);
    // The texture height of 128 is 0.5 of a 256 page, spread over 12 segments; segment 11 starts
    // at 11/12 of it, about 0.458.
    EXPECT_NEAR(full.uv[11][1], 11.0f * 0.5f / 12.0f, 1e-5);
    auto half = Walk(ring, Shape({3, 0, 0, 50, 5, 12, 5000}));
    EXPECT_NEAR(half.corners[11][2].x, 0.0f, 1e-3);
    EXPECT_NEAR(half.corners[11][2].y, 50.0f, 1e-3) << "the far side of the circle";
}

TEST(PrimRender, RiseMakesAHelixAndShrinkASpiral) {
    CPAniPrimRender_Ring ring;
    auto helix = Walk(ring, Shape({3, 0, 0, 50, 0, 12, 10000, 120}));
    // The rise of 120 is shared out over 12 segments, 10 for each. The band is 0, so nothing else
    // adds to z.
    for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(helix.corners[i][2].z - helix.corners[i][0].z, 10.0f, 1e-3) << i;
    auto spiral = Walk(ring, Shape({3, 0, 0, 50, 0, 12, 5000, 0, 12}));
    float r0 = std::hypot(spiral.corners[0][0].x, spiral.corners[0][0].y);
    float r1 = std::hypot(spiral.corners[5][0].x, spiral.corners[5][0].y);
    EXPECT_LT(r1, r0);
}

TEST(PrimRender, DonutWithBandEqualToRadiusReachesTheCentre) {
    CPAniPrimRender_Donuts donut;
    // The band of 40 is taken inwards from the radius of 40, which leaves an inner radius of 0 and
    // turns the donut into a full disc.
    auto disc = Walk(donut, Shape({4, 0, 0, 40, 40, 8, 10000}));
    ASSERT_EQ(disc.corners.size(), 8u);
    for (const auto& c : disc.corners) {
        EXPECT_NEAR(std::hypot(c[0].x, c[0].y), 0.0f, 1e-4);
        EXPECT_NEAR(std::hypot(c[1].x, c[1].y), 40.0f, 1e-3);
    }
}

TEST(PrimRender, SphereRunsPoleToPoleAndConeEndsAtItsApex) {
    CPAniPrimRender_Sphere sphere;
    auto s = Walk(sphere, Shape({5, 0, 0, 30, 8, 4, 10000, 10000}));
    // 8 steps around times 4 rings make 32 segments, stored ring by ring; segment 8 is thus the
    // first of the second ring.
    ASSERT_EQ(s.corners.size(), 32u);
    EXPECT_NEAR(s.corners[0][0].z, -30.0f, 1e-3);
    EXPECT_NEAR(s.corners[31][3].z, 30.0f, 1e-3);
    EXPECT_NEAR(s.uv[8][0], 0.0f, 1e-6) << "u starts again on each ring";
    CPAniPrimRender_Corn cone;
    auto c = Walk(cone, Shape({6, 0, 0, 30, 60, 6, 3, 10000}));
    ASSERT_EQ(c.corners.size(), 18u);
    EXPECT_NEAR(c.corners[17][3].y, 0.0f, 1e-3);
    EXPECT_NEAR(c.corners[17][3].z, 60.0f, 1e-3);
}

TEST(PrimRender, MorphOnlyTowardsTheSameKindAndZeroCountsDrawNothing) {
    CPAniPrimRender_Rect rect;
    PAniRect target = Shape({2, 0, 0, 100, 50, 9, 9});
    Walk(rect, Shape({2, 0, 0, 20, 10, 1, 1}), &target, 0.5f);
    // Width is halfway between 20 and 100, so 60, added to the position 1. The target's position
    // is 9; had it morphed too, the left edge would be at 5 instead of 1.
    EXPECT_FLOAT_EQ(rect.corner[3].x, 1.0f + 60.0f);
    EXPECT_FLOAT_EQ(rect.corner[0].x, 1.0f) << "the position does not morph";
    PAniRect ring = Shape({3, 0, 0, 100, 50});
    Walk(rect, Shape({2, 0, 0, 20, 10, 1, 1}), &ring, 0.5f);
    // The target is a ring, so it is ignored and the rect keeps its own width: 1 + 20.
    EXPECT_FLOAT_EQ(rect.corner[3].x, 21.0f);
    CPAniPrimRender_Ring none;
    EXPECT_TRUE(Walk(none, Shape({3, 0, 0, 50, 5, 0, 10000})).corners.empty());
    CPAniPrimRender_Sphere flat;
    EXPECT_TRUE(Walk(flat, Shape({5, 0, 0, 30, 8, 0})).corners.empty());
    // A count this large comes from damaged data only; it has to give no segments, since walking
    // them all would exhaust time and memory.
    EXPECT_TRUE(Walk(none, Shape({3, 0, 0, 50, 5, 1 << 30, 10000})).corners.empty()) << "absurd counts";
}

}  // namespace
