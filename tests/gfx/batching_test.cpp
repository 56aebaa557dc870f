// The primitive batcher under the draw list, seen through the recording backend.
#include "gfx_fixture.h"

namespace {
// Holds two textures of equal size and format, so a quad on one differs from the same quad on the
// other only by its binding. The base fixture is set up first and torn down last, which keeps both
// textures' lifetime inside that of the fixture they are used with.
class BatchingTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        textureA = DxTex_CreateManaged(64, 64, kDxFmtA8R8G8B8);
        textureB = DxTex_CreateManaged(64, 64, kDxFmtA8R8G8B8);
    }
    void TearDown() override {
        DxTex_Release(textureA);
        DxTex_Release(textureB);
        RecordingDeviceTest::TearDown();
    }
    void Quad(DxTexHandle texture, int32_t layer, int32_t x = 0) {
        DrawList_AddTexRect(&list, texture, x, 0, 32, 32, 0, 0, 32, 32, 0xFFFFFFFF, 0, layer, 0);
    }
    // Forgetting the earlier events first means a test's counts cover this flush alone, not the
    // set-up or a previous flush.
    void Flush() {
        gpu.Forget();
        ASSERT_EQ(DrawList_Flush(&list), 1);
    }

    DxTexHandle textureA = nullptr;
    DxTexHandle textureB = nullptr;
};

TEST_F(BatchingTest, EqualStatesShareOneDrawAndAnotherTextureStartsANewOne) {
    Quad(textureA, 3);
    Quad(textureA, 3, 40);
    Flush();
    auto draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 1u);
    // The count is in indices: four triangles of three indices make 12, and a single quad adds 6.
    EXPECT_EQ(draws[0].c, 12u) << "two quads are four triangles";
    EXPECT_EQ(draws[0].texture, DxTex_GetTexture(textureA)->Id());

    DrawList_Reset(&list);
    Quad(textureA, 3);
    Quad(textureA, 3, 40);
    Quad(textureB, 4);
    Flush();
    draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].c, 12u);
    EXPECT_EQ(draws[1].c, 6u);
    EXPECT_EQ(draws[1].texture, DxTex_GetTexture(textureB)->Id());
}

TEST_F(BatchingTest, StateCommandBetweenEqualQuadsSplitsTheBatch) {
    Quad(textureA, 2);
    // This command takes layer 3, between the quads on layers 2 and 4. Both quads use the same
    // texture, so only the command can account for the second draw.
    DrawList_AddAlphaTestState(&list, 0, 3);
    Quad(textureA, 4);
    Flush();
    EXPECT_EQ(gpu.Draws().size(), 2u);
    EXPECT_EQ(DxDevice_GetRenderState(kDxRsAlphaTestEnable), 0u);
}

TEST_F(BatchingTest, OnlyChangedStatesAreSentAgain) {
    Dx_SetCurrentBlendMode(2);
    Quad(textureA, 1);
    Quad(textureB, 2);
    Flush();
    ASSERT_EQ(gpu.Draws().size(), 2u);
    // The blend state goes once for both draws; the texture changes between them.
    int32_t blendBetween = 0, texturesBetween = 0;
    bool afterFirstDraw = false;
    for (const GpuEvent& event : gpu.events) {
        // The flag is raised before the check below, so counting starts at the first draw. The
        // states sent ahead of that draw are skipped, and what remains is what changed between the
        // two draws.
        if (event.kind == GpuEventKind::DrawIndexed) afterFirstDraw = true;
        if (!afterFirstDraw) continue;
        blendBetween += event.kind == GpuEventKind::SetBlend;
        texturesBetween += event.kind == GpuEventKind::BindTexture;
    }
    EXPECT_EQ(blendBetween, 0);
    EXPECT_EQ(texturesBetween, 1);
    EXPECT_EQ(gpu.Draws()[0].blend.dstColor, GpuBlendFactor::One) << "mode 2 is additive";
}

// Blend modes go to the device as their factors; the copy (one times the
// source, zero times the target) goes as no blending, the same pixels
// without reading the target.
TEST_F(BatchingTest, BlendModesSendTheirFactorsAndTheCopySendsNoBlending) {
    const struct {
        uint8_t mode;
        bool enable;
        GpuBlendFactor dstColor;
    } cases[] = {{1, true, GpuBlendFactor::InvSrcAlpha}, {2, true, GpuBlendFactor::One}, {5, false, GpuBlendFactor::Zero}};
    for (const auto& c : cases) {
        DrawList_Reset(&list);
        Dx_SetCurrentBlendMode(c.mode);
        Quad(textureA, 1);
        Flush();
        ASSERT_EQ(gpu.Draws().size(), 1u) << int(c.mode);
        EXPECT_EQ(gpu.Draws()[0].blend.enable, c.enable) << int(c.mode);
        // The factor is compared only where blending is on; for mode 5 the table's Zero is never
        // checked.
        if (c.enable) EXPECT_EQ(gpu.Draws()[0].blend.dstColor, c.dstColor) << int(c.mode);
    }
}

TEST_F(BatchingTest, ARingThatWouldOverflowRestartsAtZeroWithADiscard) {
    // 5500 screen quads fill the 704000-byte vertex ring.
    DrawList_ReservePool(&list, 6000);
    // 704000 bytes over 5500 quads is 128 bytes a quad, so 6000 quads need 768000. That is 500
    // quads too many for one pass and far too few for a second wrap.
    for (int i = 0; i < 6000; ++i) Quad(textureA, 1);
    Flush();
    int32_t wraps = 0;
    bool drawn = false;
    for (const GpuEvent& event : gpu.events) {
        drawn = drawn || event.kind == GpuEventKind::DrawIndexed;
        if (event.kind == GpuEventKind::WriteBuffer && !event.indexBuffer && event.discard) {
            EXPECT_EQ(event.a, 0u);
            // A discard adds 1 only once something has been drawn, so one that merely starts the
            // ring before the first draw does not count as a wrap.
            wraps += drawn;
        }
    }
    EXPECT_EQ(wraps, 1);
    uint32_t indices = 0;
    for (const GpuEvent& draw : gpu.Draws()) indices += draw.c;
    EXPECT_EQ(indices, 6000u * 6u) << "every quad drawn once across the wrap";
}

TEST_F(BatchingTest, BlendModeOutsideThePresetsChangesNothing) {
    // Mode 3 leaves reverse subtract as a recognisable blend operation; finding it still there
    // after modes 0 and 9 shows that both were ignored.
    DxPrim_SetBlendMode(3);
    DxPrim_SetBlendMode(0);
    EXPECT_EQ(DxDevice_GetRenderState(kDxRsBlendOp), uint32_t(kDxBlendOpRevSubtract));
    DxPrim_SetBlendMode(9);
    EXPECT_EQ(DxDevice_GetRenderState(kDxRsBlendOp), uint32_t(kDxBlendOpRevSubtract));
    // The device's own form falls back to the opaque copy.
    Dx_ApplyBlendMode(0);
    EXPECT_EQ(DxDevice_GetRenderState(kDxRsSrcBlend), uint32_t(kDxBlendOne));
    EXPECT_EQ(DxDevice_GetRenderState(kDxRsDestBlend), uint32_t(kDxBlendZero));
}

TEST_F(BatchingTest, CommandsCarryTheFilterModeTheyWereQueuedWith) {
    Quad(textureA, 1);
    // The mode changes after the first quad is queued but before anything is flushed. If the
    // filter were read at flush time, both quads would come out Linear.
    Dx_SetCurrentFilterMode(2);
    Quad(textureA, 2);
    Flush();
    const auto draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].sampler.filter, GpuFilter::Point);
    EXPECT_EQ(draws[1].sampler.filter, GpuFilter::Linear);
}
}  // namespace
