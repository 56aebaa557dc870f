// kdx6 frame drawing looked at in the draw list: layer order and masks, the
// alpha and colour rules, easing towards the next frame, the layer matrix,
// culling, the light block's passes and the world path's techniques.
#include "sprite/kdx6_draw.h"

#include <cmath>

#include "gfx/gfx_fixture.h"
#include "kdx_fixture.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/chara_light_draw.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"
#include "platform/gpu/gpu_objects.h"
#include "sprite/sprite_fixture.h"

namespace {

// SetUp fills all layer numbers of the request with this one, so a quad lands in the draw list
// layer that Draw reads, whichever valid slot its sprite layer names.
constexpr int32_t kLayer = 3;

class Kdx6DrawTest : public RecordingDeviceTest {
protected:
    // The base class goes first because it sets up the recording device that the rest draws on.
    // The request stores pointers to the fixture's own members, so a test can change view, data or
    // cuts directly and the next Draw sees it. The view runs from frame 0 of pattern 2 towards
    // frame 1 of the same pattern.
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_Init(&list, 8, 256);
        Kdx6Draw_CacheEnable();
        cuts = KdxTest_SampleCutSet();
        cuts.palettedPageLimit = UINT32_MAX;
        BmpCutPalette* palettes[1] = {nullptr};
        PAni_BuildPagePixels(&cuts, palettes, 1, true);
        auto& pattern = data.patterns[2] = std::make_unique<Kdx6Pattern>();
        for (int f = 0; f < 2; ++f) pattern->frames.push_back(std::make_unique<Kdx6Frame>());
        request.drawList = &list;
        request.layerNumbers.fill(kLayer);
        request.view = &view;
        request.data = &data;
        request.cuts = &cuts;
        view.pattern = 2;
        view.nextPattern = 2;
        view.nextFrame = 1;
    }
    // The cached textures, effect tags and techniques are released before the base class takes the
    // device down, in the reverse of the order in which they were built on it.
    void TearDown() override {
        Kdx6Draw_CacheClear();
        DxEffTag_ResetAll();
        CharaTech_ReleaseAll();
        RecordingDeviceTest::TearDown();
    }
    // Layer i of frame f shows image 5 (32 x 32, its foot-relative corner at
    // (-16, -32)) opaque.
    Kdx6Layer& Layer(int i, int f = 0) {
        // Only the sprite is set; other fields keep what an earlier call or loop pass gave them.
        // Tests that loop over cases therefore assign each field they vary on every pass.
        Kdx6Layer& layer = data.patterns[2]->frames[size_t(f)]->display.layers[size_t(i)];
        layer.sprite = 5;
        return layer;
    }
    // The list is emptied first, so the result holds this draw alone. The pointers refer to
    // commands in the list, so finish with one result before calling Draw again.
    std::vector<const DxDrawCommand*> Draw() {
        DrawList_Reset(&list);
        KDX6_DrawFrame(&request);
        return QuadsInLayer(list, kLayer);
    }

    // The effect ids of world quads, oldest first (0 for a quad without one).
    static std::vector<int32_t> Techniques(const std::vector<const DxDrawCommand*>& quads) {
        std::vector<int32_t> ids;
        for (const DxDrawCommand* quad : quads) {
            EXPECT_EQ(quad->kind, kDrawCmdWorldQuad);
            const CDxEffTag* tag = DxEffTag_Apply(quad->worldQuad.state.effectTag);
            int32_t id = 0;
            for (int32_t n = 1; tag && n <= kCharaTechCount; ++n)
                if (DxEffect_GetEntry(n)->holder == tag->holder && DxEffect_GetEntry(n)->technique == tag->technique)
                    id = n;
            ids.push_back(id);
        }
        DxEffTag_ResetAll();
        return ids;
    }

    BmpCutImageSet cuts;
    Kdx6PatternList data;
    Kdx6FrameView view;
    // Kept in the fixture because the request holds only a pointer to it, which must stay valid
    // through each Draw.
    DxMatrix flat;
    Kdx6DrawRequest request;
};

TEST_F(Kdx6DrawTest, LayersQueueFromTheTopDownWithoutEmptyOrMaskedOnes) {
    // The left edge is the offset minus 16, half the image width, so layers 4, 1 and 0 start at
    // 384, 84 and -16. The three visible layers are all cells, which is why the cell mask hides
    // everything and the pattern mask changes nothing.
    for (int i : {0, 1, 4}) Layer(i).offsetX = 100 * i;
    Layer(3).kind = 2;  // a kind that draws nothing
    struct Case {
        uint32_t mask;
        std::vector<float> lefts;  // oldest first
    };
    // Layer 4 is queued first, so layer 0 lies underneath it.
    const Case cases[] = {
        {0, {384, 84, -16}},
        {1u << 1, {384, -16}},
        {kKdx6MaskCells, {}},
        {kKdx6MaskPatterns, {384, 84, -16}},
    };
    for (const Case& c : cases) {
        request.layerMask = c.mask;
        std::vector<float> lefts;
        for (const DxDrawCommand* quad : Draw()) lefts.push_back(quad->quad.v[0].x);
        EXPECT_EQ(lefts, c.lefts) << std::hex << c.mask;
    }
}

TEST_F(Kdx6DrawTest, AlphaComesFromTheBlendKindAndTheGlobalAlpha) {
    struct Case {
        uint8_t blendKind, alpha;
        uint32_t entry0;
        int32_t want;  // -1: nothing queued
    };
    const Case cases[] = {
        {0, 0, 0xFFFFFFFF, 255},  // blend kind 0 is opaque whatever the alpha
        {1, 0, 0xFFFFFFFF, -1},
        {1, 200, 0x80FFFFFF, 100 * 128 / 255},
        {0, 0, 0x80FFFFFF, 128 * 128 / 255},
    };
    for (const Case& c : cases) {
        Kdx6Layer& layer = Layer(0);
        layer.blendKind = c.blendKind;
        layer.alpha = c.alpha;
        request.entries[0].colour = c.entry0;
        const auto quads = Draw();
        if (c.want < 0) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(quads.size(), 1u);
        // The entry colour's alpha both scales the layer and multiplies it.
        const uint32_t layerAlpha = c.blendKind == 0 ? 255 : c.alpha;
        // An entry alpha below 255 counts twice. For layer alpha 200 and entry alpha 0x80, 200 *
        // 128 / 255 gives 100, and 100 * 128 / 255 gives 50. An opaque layer goes from 255 to 128
        // and then to 64. The divisions are whole-number ones and must be done in this order to
        // match.
        const uint32_t scaled = (c.entry0 >> 24) == 255 ? layerAlpha : layerAlpha * (c.entry0 >> 24) / 255;
        EXPECT_EQ(quads[0]->quad.v[0].diffuse >> 24, scaled * (c.entry0 >> 24) / 255) << int(c.blendKind);
    }
}

TEST_F(Kdx6DrawTest, EntryColourMultipliesAndBlendComesFromTheLayer) {
    Kdx6Layer& layer = Layer(0);
    layer.red = 200;
    layer.blendKind = 3;
    // With a blend kind other than 0 the layer's alpha counts, so it has to be opaque for the
    // alpha byte to stay 0xFF. Red is 200 * 128 / 255 = 100, which is the 0x64 in the expected
    // colour.
    layer.alpha = 255;
    request.entries[0].colour = 0xFF80FFFF;
    request.entries[0].specular = 0x00102030;
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->quad.v[3].diffuse, 0xFF64FFFFu);
    EXPECT_EQ(quads[0]->quad.v[3].specular, 0x00102030u);
    EXPECT_EQ(quads[0]->quad.state.blendMode, 3);
    request.entries[0].blend = 2;
    EXPECT_EQ(Draw()[0]->quad.state.blendMode, 2) << "the request's blend wins";
}

TEST_F(Kdx6DrawTest, EasingMovesZoomAndColourTowardsTheNextFrame) {
    Kdx6Layer& from = Layer(0);
    from.blendKind = 1;
    from.alpha = 0;
    from.red = 0;
    Kdx6Layer& to = Layer(0, 1);
    to.zoomX = 2;
    to.red = 200;
    to.alpha = 200;
    to.blendKind = 1;
    view.easingKind = 1;
    // t is the share of the current frame, not of the next one. With 0.25, zoom is 1 * 0.25 + 2 *
    // 0.75 = 1.75, and red and alpha are 200 * 0.75 = 150, or 0x96. Green and blue are 255 in both
    // frames and stay so.
    view.t = 0.25f;
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0]->quad.v[1].x - quads[0]->quad.v[0].x, 32 * 1.75f);
    EXPECT_EQ(quads[0]->quad.v[0].diffuse, 0x96960000u | 0xFFFF);
    view.easingKind = 0;
    EXPECT_TRUE(Draw().empty()) << "without easing the transparent layer stays hidden";
}

TEST_F(Kdx6DrawTest, ACursorsViewEasesByItsFramesInterpolationKind) {
    Kdx6FrameDisplay& display = data.patterns[2]->frames[0]->display;
    // A duration of 4 keeps the cursor on frame 0 through both steps. The second step therefore
    // meets the same frame with its interpolation and flags changed, and the view must pick up the
    // new values.
    display.duration = 4;
    display.endAction = Kdx6End_NextFrame;
    Kdx6AnimCursor cursor;
    cursor.data = &data;
    cursor.pattern = 2;
    Kdx6StepEvents events;
    KDX6_FrameStep(&cursor, &events);
    Kdx6FrameView v = Kdx6FrameView_FromCursor(cursor);
    EXPECT_EQ(v.easingKind, 0);
    EXPECT_EQ(v.morphMode, 0);
    display.interpolation = 2;
    display.endFlags = Kdx6EndFlag_Morph;
    KDX6_FrameStep(&cursor, &events);
    v = Kdx6FrameView_FromCursor(cursor);
    EXPECT_EQ(v.easingKind, 2);
    EXPECT_EQ(v.morphMode, 3);
    EXPECT_EQ(v.nextPattern, 2);
    EXPECT_EQ(v.nextFrame, 1);
    EXPECT_FLOAT_EQ(v.t, 1.0f - cursor.progress);
    EXPECT_GT(cursor.progress, 0.0f);
}

TEST(Kdx6Ease, Curves) {
    struct Case {
        int32_t kind;
        float t, want;
    };
    // The points fit these shapes: 1 is linear, 2 is fast then slow, 3 is the square of t, 4 is
    // slow at both ends and 5 is slow in the middle. Kinds 0 and 9 give 1.0, which as the current
    // frame's share means no easing at all.
    const Case cases[] = {{1, 0.25f, 0.25f}, {2, 0.5f, 0.75f},  {3, 0.5f, 0.25f},  {4, 0.25f, 0.125f},
                          {4, 0.75f, 0.875f}, {5, 0.25f, 0.375f}, {5, 0.75f, 0.625f}, {0, 0.3f, 1.0f},
                          {9, 0.3f, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Kdx6Ease(c.kind, c.t), c.want) << c.kind << " " << c.t;
}

TEST(Kdx6LayerMatrix, OffsetRotationsInOrderAndFlatZoom) {
    Kdx6Layer layer;
    layer.offsetX = 10;
    layer.offsetY = -5;
    layer.rotateZ = 0.25f;
    layer.zoomY = 2;
    layer.rotationOrder = 2;
    // The point moves by the offset to (11, -4) and is then zoomed, so Y becomes -8. Zooming
    // before the offset would give -3.
    DxMatrix m = KDX6_LayerMatrix(layer, nullptr, 1.0f);
    DxVec4 p = DxVec3_Transform({1, 1, 7}, m);
    EXPECT_FLOAT_EQ(p.x, 11) << "order 2 ignores the rotations";
    EXPECT_FLOAT_EQ(p.y, -8) << "zoom scales the offset too";
    EXPECT_FLOAT_EQ(p.z, 0) << "flattened";
    layer.rotationOrder = 0;
    p = DxVec3_Transform({1, 0, 0}, KDX6_LayerMatrix(layer, nullptr, 1.0f));
    // (11, -5) turned a quarter about Z is (5, 11), then zoomed.
    EXPECT_NEAR(p.x, 5, 1e-4) << "the offset turns with the layer";
    EXPECT_NEAR(p.y, 22, 1e-4);
    layer.zoomY = 0;
    p = DxVec3_Transform({3, 9, 0}, KDX6_LayerMatrix(layer, nullptr, 1.0f));
    EXPECT_FLOAT_EQ(p.y, 0) << "zoom Y 0 collapses the layer";
    // The copy is taken while the offset is still (10, -5), and only the current layer's offset is
    // cleared below. X staying at 1 thus also shows that the offset is not eased. The halfway
    // angle is 1.0 turns; a plain average of 0.9 and 0.1 would be half a turn and give -1.
    Kdx6Layer next = layer;
    layer.rotateZ = 0.9f;
    next.rotateZ = 0.1f;
    layer.rotationOrder = next.rotationOrder = 0;
    layer.zoomY = next.zoomY = 1;
    layer.offsetX = layer.offsetY = 0;
    p = DxVec3_Transform({1, 0, 0}, KDX6_LayerMatrix(layer, &next, 0.5f));
    EXPECT_NEAR(p.x, 1, 1e-4) << "0.9 to 0.1 turns passes through a whole turn";
}

TEST_F(Kdx6DrawTest, CellsWhollyOffScreenAreNotQueued) {
    flat = DxMatrix_Translation(640, 600, 0);
    request.flat = &flat;
    struct Case {
        int32_t offsetX, offsetY;
        size_t quads;
    };
    // The image covers X from 624 to 656 and Y from 568 to 600 before the offset. At Y offset -600
    // its bottom edge is exactly 0 and it is still queued, while at -601 it is not. At 151 its top
    // is 719 and it is queued, but at 152 the top is 720 and it is dropped.
    const Case cases[] = {{-700, 0, 0}, {-650, 0, 1}, {700, 0, 0}, {620, 0, 1}, {0, -601, 0}, {0, -600, 1}, {0, 152, 0}, {0, 151, 1}};
    for (const Case& c : cases) {
        Layer(0).offsetX = c.offsetX;
        Layer(0).offsetY = c.offsetY;
        EXPECT_EQ(Draw().size(), c.quads) << c.offsetX << ", " << c.offsetY;
    }
}

TEST_F(Kdx6DrawTest, CellTexturesAreCachedUnderTheKeyBaseAndSprite) {
    Layer(0);
    // The key is the base plus the sprite number, so sprite 5 is stored under 0x30005. Image sets
    // with different bases can share the cache as long as their ranges do not overlap.
    request.cacheKeyBase = 0x30000;
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    const Kdx6CellTexCacheEntry* entry = Kdx6Draw_CacheFind(0x30005);
    ASSERT_TRUE(entry);
    EXPECT_EQ(quads[0]->quad.state.texture, DxTex_GetTexture(entry->texture));
    // Texture coordinates run from a quarter texel to the image's size.
    EXPECT_FLOAT_EQ(quads[0]->quad.v[0].u, 0.25f / 32);
    EXPECT_FLOAT_EQ(quads[0]->quad.v[3].v, 1.0f);
    // A clear between queueing and flushing frees the cache's texture; the
    // queued quad keeps its own reference to the pixels.
    const int32_t live = GpuTexture_LiveCount();
    Kdx6Draw_CacheClear();
    EXPECT_EQ(GpuTexture_LiveCount(), live);
    EXPECT_EQ(DrawList_Flush(&list), 1);
}

TEST_F(Kdx6DrawTest, ALightBlockDrawsEachCellThreeTimesEndingInTheColourPass) {
    Layer(0).blendKind = 3;
    Layer(0).alpha = 255;
    CharaLightBlock light;
    // The draw changes the caller's block: the mode set here is back at 0 afterwards.
    light.mode = 3;
    request.light = &light;
    const auto quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0]->quad.state.blendMode, 2) << "blur";
    EXPECT_EQ(quads[1]->quad.state.blendMode, 2) << "specular";
    EXPECT_EQ(quads[2]->quad.state.blendMode, 3) << "colour, the layer's own blend";
    EXPECT_EQ(light.mode, 0);
}

TEST_F(Kdx6DrawTest, TheWorldPathPicksTheTechniqueOfTheDrawTypeAndLightPass) {
    ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
    const DxMatrix identity = DxMatrix_Identity();
    // Setting all three matrices makes the draw queue world quads instead of flat ones, which
    // Techniques checks for each quad.
    request.world = request.viewMatrix = request.projection = &identity;
    Layer(0);
    struct Case {
        int32_t drawType;
        bool light;
        uint8_t filter;
        std::vector<int32_t> ids;  // effect ids of the queued quads, oldest first
    };
    // With a light, blur is always 31 and comes first. The filter moves specular from 29 to 30 and
    // colour from 27 to 28. The gradient and fill draw types change only the last pass, and fill
    // uses the same technique 5 there as without a light.
    const Case cases[] = {
        {Kdx6DrawType_Normal, false, 0, {2}},
        {Kdx6DrawType_Gradient, false, 0, {3}},
        {Kdx6DrawType_Fill, false, 0, {5}},
        {Kdx6DrawType_TexShadow, false, 0, {12}},
        {7, false, 0, {4}},
        {Kdx6DrawType_Normal, true, 0, {31, 29, 27}},
        {Kdx6DrawType_Normal, true, 1, {31, 30, 28}},
        {Kdx6DrawType_Gradient, true, 0, {31, 29, 32}},
        {Kdx6DrawType_Fill, true, 0, {31, 29, 5}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because drawing writes to the block and a used one would carry
        // its state over.
        CharaLightBlock light;
        light.flag = c.filter;
        request.light = c.light ? &light : nullptr;
        request.drawType = c.drawType;
        EXPECT_EQ(Techniques(Draw()), c.ids) << c.drawType << " " << c.light << " " << int(c.filter);
    }
}

TEST_F(Kdx6DrawTest, TheStageLightIsAttachedForOneDrawAndThePlainDrawGoesWithout) {
    ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
    const DxMatrix identity = DxMatrix_Identity();
    request.world = request.viewMatrix = request.projection = &identity;
    Layer(0);
    static const CHARA_DATA* g_Transformed = nullptr;
    CharaLightServices stage;
    // The lambda captures nothing and records through the static pointer, so the loop can tell
    // whether the hook ran with the expected character.
    stage.applyDrawTransform = [](const CHARA_DATA* character, DxMatrix*) { g_Transformed = character; };
    CharaLight_SetServices(stage);
    CharaLightBlock own;
    request.light = &own;
    int marker = 0;
    // This address is only handed through and compared by the test; no character exists behind it.
    const auto* character = reinterpret_cast<const CHARA_DATA*>(&marker);
    struct Case {
        const char* what;
        void (*draw)(Kdx6DrawRequest&, const CHARA_DATA*);
        std::vector<int32_t> ids;
        const CHARA_DATA* transformed;
    } cases[] = {
        {"lit: blur, specular and colour passes",
         [](Kdx6DrawRequest& r, const CHARA_DATA* c) { CharaLight_Draw(&r, c, 0, 0, 0); }, {31, 29, 27}, character},
        {"lit with the filter flag",
         [](Kdx6DrawRequest& r, const CHARA_DATA*) { CharaLight_Draw(&r, nullptr, 0, 0, 1); }, {31, 30, 28},
         nullptr},
        {"plain", [](Kdx6DrawRequest& r, const CHARA_DATA*) { CharaLight_DrawPlain(r); }, {2}, nullptr},
    };
    for (const Case& c : cases) {
        g_Transformed = nullptr;
        DrawList_Reset(&list);
        c.draw(request, character);
        EXPECT_EQ(Techniques(QuadsInLayer(list, kLayer)), c.ids) << c.what;
        EXPECT_EQ(g_Transformed, c.transformed) << c.what;
        EXPECT_EQ(request.light, &own) << c.what << ": the request keeps its own block";
    }
    // The services outlive the fixture, so the recording hook is replaced by empty ones for the
    // tests that follow.
    CharaLight_SetServices(CharaLightServices{});
}

TEST_F(Kdx6DrawTest, MissingDataDrawsNothing) {
    Layer(0);
    // Each change works on the request and is undone from the saved copy, so the attempts do not
    // affect one another. The first attempt changes nothing and must queue one quad, which shows
    // that the zeros after it come from the missing pointer.
    const auto attempt = [&](auto change) {
        Kdx6DrawRequest saved = request;
        change(request);
        const size_t queued = Draw().size();
        request = saved;
        return queued;
    };
    EXPECT_EQ(attempt([](Kdx6DrawRequest&) {}), 1u);
    EXPECT_EQ(attempt([](Kdx6DrawRequest& r) { r.data = nullptr; }), 0u);
    EXPECT_EQ(attempt([](Kdx6DrawRequest& r) { r.view = nullptr; }), 0u);
    EXPECT_EQ(attempt([](Kdx6DrawRequest& r) { r.cuts = nullptr; }), 0u);
    view.frame = 9;
    EXPECT_EQ(Draw().size(), 0u) << "no such frame";
    view.frame = 0;
    Layer(0).layerSlot = 200;
    EXPECT_EQ(Draw().size(), 0u) << "a layer slot past the five is refused";
    Layer(0).layerSlot = 0;
    Layer(0).sprite = 2999;
    EXPECT_EQ(Draw().size(), 0u) << "an image the set does not hold";
    Layer(0).sprite = 0;
    // The width is only 9, but the left edge is next to the smallest 32-bit value, so subtracting
    // from it or moving it left can overflow. Such an image has to be dropped rather than queued
    // at a wrapped position.
    cuts.images[size_t(cuts.imageIndex[0])].SetBounds({INT32_MIN + 1, 0, INT32_MIN + 10, 10});
    EXPECT_EQ(Draw().size(), 0u) << "far-out bounds from a broken file";
}

}  // namespace
