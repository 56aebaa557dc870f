// The draw list's life cycle, pool, layers, callbacks and texture references.
#include "gfx_fixture.h"

#include <vector>

namespace {
// What the callbacks below saw, reached through their user pointer. The test owns it, so it must
// outlive the flush that makes the calls.
struct CallLog {
    std::vector<int32_t> phases;
    uint32_t srcBlendSeen = 0;
};

// Keeps the phases in call order. The result 0 leaves bit 0 clear, so no restoring of the
// batcher's states is asked for.
int32_t LogPhase(int32_t phase, void* user) {
    auto* log = static_cast<CallLog*>(user);
    log->phases.push_back(phase);
    return 0;
}

// Leaves the device in a foreign blend state and asks for the batcher's back.
int32_t SpoilBlend(int32_t phase, void*) {
    // Only the drawing call spoils the state; the release call, phase 0, leaves the device alone.
    if (phase == 1) Dx_ApplyBlendMode(8);
    return 1;
}

// Reads the device's own render state while the list is being walked, so it sees what a draw at
// that point would be blended with.
int32_t SeeBlend(int32_t phase, void* user) {
    if (phase == 1) static_cast<CallLog*>(user)->srcBlendSeen = DxDevice_GetRenderState(kDxRsSrcBlend);
    return 0;
}

using DrawListTest = RecordingDeviceTest;

TEST_F(DrawListTest, CallbackIsCalledWithOneWhenDrawnAndZeroAtRelease) {
    CallLog log;
    // A null list stands for the default list throughout these calls; the last argument is the
    // number of commands its pool starts with.
    DrawList_Init(nullptr, 16, 8);
    DrawList_Reset(nullptr);
    DrawList_AddCallback(LogPhase, &log, 3);
    EXPECT_EQ(DrawList_Flush(nullptr), 1);
    // One flush makes both calls, first to draw and then to release, so a callback's owner may
    // drop its data at phase 0.
    EXPECT_EQ(log.phases, (std::vector<int32_t>{1, 0}));
    DrawList_FreeDefault();
}

TEST_F(DrawListTest, CallbackResultBitZeroRestoresTheBatcherStates) {
    CallLog log;
    DrawList_InitDefault();
    DrawList_Reset(nullptr);
    // The quad on layer 1 takes mode 2, the callback on layer 2 switches the device to mode 8 and
    // answers 1, and the callback on layer 3 looks at the result. The ascending layers fix this
    // order.
    Dx_SetCurrentBlendMode(2);
    DrawList_AddSolidRect(nullptr, 0, 0, 8, 8, 0xFFFFFFFF, 1, 0);
    DrawList_AddCallback(SpoilBlend, nullptr, 2);
    DrawList_AddCallback(SeeBlend, &log, 3);
    DrawList_Flush(nullptr);
    EXPECT_EQ(log.srcBlendSeen, uint32_t(kDxBlendSrcAlpha)) << "mode 2 again, not mode 8's ZERO";
    DrawList_FreeDefault();
}

TEST_F(DrawListTest, FlushingTwiceWithoutResetDrawsOnce) {
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, 1, 0);
    EXPECT_EQ(DrawList_Flush(&list), 1);
    // A list already walked still answers 1 but sends nothing; only a reset opens it for new
    // drawing. The recorded draws add up over the test, hence 1 and then 2.
    EXPECT_EQ(DrawList_Flush(&list), 1);
    EXPECT_EQ(gpu.Draws().size(), 1u);
    DrawList_Reset(&list);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, 1, 0);
    DrawList_Flush(&list);
    EXPECT_EQ(gpu.Draws().size(), 2u);
}

TEST_F(DrawListTest, LayerOutsideTheListIsDroppedAndCounted) {
    // Layers 0 to 15 exist, so 16 and -1 are the nearest values outside. The add answers 1 all the
    // same; the loss shows only in the counter.
    EXPECT_EQ(DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, 16, 0), 1);
    EXPECT_EQ(DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, -1, 0), 1);
    EXPECT_EQ(list.droppedCommands, 2);
    DrawList_Flush(&list);
    EXPECT_TRUE(gpu.Draws().empty());
}

TEST_F(DrawListTest, ListWithoutLayersTakesCommandsButFlushAnswersZero) {
    // This list never goes through DrawList_Init. Adding to it still answers 1, so a caller learns
    // that nothing can be drawn only from the flush.
    DxDrawList unbuilt;
    EXPECT_EQ(DrawList_AddSolidRect(&unbuilt, 0, 0, 8, 8, 0xFFFFFFFF, 1, 0), 1);
    EXPECT_EQ(DrawList_Flush(&unbuilt), 0);
    EXPECT_EQ(unbuilt.nextFree, 0);
}

TEST_F(DrawListTest, PoolDoublesWhenAFrameRunsOutAndKeepsItsSize) {
    DxDrawList big;
    DrawList_Init(&big, 4, 12000);
    // Exactly 12000 commands fit without growth; the next one doubles the pool to 24000. The reset
    // then only takes nextFree back to 0, so a later frame of that size need not grow the pool
    // again.
    for (int i = 0; i < 12000; ++i) DrawList_AddSolidRect(&big, 0, 0, 1, 1, 0xFFFFFFFF, 1, 0);
    EXPECT_EQ(big.pool.size(), 12000u);
    DrawList_AddSolidRect(&big, 0, 0, 1, 1, 0xFFFFFFFF, 1, 0);
    EXPECT_EQ(big.pool.size(), 24000u);
    DrawList_Reset(&big);
    EXPECT_EQ(big.pool.size(), 24000u);
    EXPECT_EQ(big.nextFree, 0);
}

TEST_F(DrawListTest, ReleasedTextureStillDrawsAndGoesAtTheReleaseWalk) {
    const int32_t before = GpuTexture_LiveCount();
    DxTexHandle texture = DxTex_CreateManaged(16, 16, kDxFmtA8R8G8B8);
    // The id is noted while the test still holds the handle, because the draw has to be recognised
    // after the release.
    const uint32_t id = DxTex_GetTexture(texture)->Id();
    DrawList_AddTexRect(&list, texture, 0, 0, 16, 16, 0, 0, 16, 16, 0xFFFFFFFF, 0, 1, 0);
    DxTex_Release(texture);
    // The queued command holds a reference of its own, so the texture outlives the caller's
    // release.
    EXPECT_EQ(GpuTexture_LiveCount(), before + 1);
    DrawList_Flush(&list);
    ASSERT_EQ(gpu.Draws().size(), 1u);
    EXPECT_EQ(gpu.Draws()[0].texture, id);
    // Only the device's stage binding holds it now, as Direct3D's did.
    DxDevice_SetTexture(nullptr);
    EXPECT_EQ(GpuTexture_LiveCount(), before);
}

TEST_F(DrawListTest, LostDeviceDiscardsTheListAndReleasesItsReferences) {
    CallLog log;
    DrawList_InitDefault();
    DrawList_Reset(nullptr);
    DrawList_AddCallback(LogPhase, &log, 1);
    DxDevice_SimulateLost();
    EXPECT_EQ(DrawList_Flush(nullptr), 0);
    // Phase 0 without a phase 1 before it: a callback that is never drawn is still told to let go
    // of its data.
    EXPECT_EQ(log.phases, (std::vector<int32_t>{0}));
    EXPECT_TRUE(gpu.Draws().empty());
    DrawList_FreeDefault();
}

TEST_F(DrawListTest, TexCoordsInsetOnlyTheTopLeftByHalfATexel) {
    DxTexHandle texture = DxTex_CreateManaged(128, 128, kDxFmtA8R8G8B8);
    DxDrawCommand* command = DrawList_NewQuad(&list);
    DrawCmd_SetTexCoords(command, texture, 0, 0, 64, 64);
    // Vertex 0 is moved in by half a texel, 0.5 / 128, while vertex 3 stays at 64 / 128 = 0.5
    // exactly.
    EXPECT_FLOAT_EQ(command->quad.v[0].u, 0.5f / 128.0f);
    EXPECT_FLOAT_EQ(command->quad.v[0].v, 0.5f / 128.0f);
    EXPECT_FLOAT_EQ(command->quad.v[3].u, 0.5f);
    EXPECT_FLOAT_EQ(command->quad.v[3].v, 0.5f);
    // Without a texture there is no size to divide by, and the far corner becomes 1.0 instead of a
    // fraction of the 64 passed in.
    DrawCmd_SetTexCoords(command, nullptr, 0, 0, 64, 64);
    EXPECT_EQ(command->quad.state.texture, nullptr);
    EXPECT_FLOAT_EQ(command->quad.v[3].u, 1.0f);
    DxTex_Release(texture);
}

TEST_F(DrawListTest, ClippingCutsRectangleAndSourceAlike) {
    DrawList_InitDefault();
    DrawList_Reset(nullptr);
    DxDrawList* list = DrawList_Default();
    DxTexHandle texture = DxTex_CreateManaged(100, 100, kDxFmtA8R8G8B8);
    // Wholly left of the box: nothing queued, still 1.
    EXPECT_EQ(DrawList_AddTexRectClipped(texture, 0, 0, 10, 10, 0, 0, 10, 10, 0xFFFFFFFF, 1, 20, 0, 50, 50), 1);
    EXPECT_EQ(list->nextFree, 0);
    // Touching the left edge: an empty quad.
    DrawList_AddTexRectClipped(texture, 10, 0, 10, 10, 0, 0, 10, 10, 0xFFFFFFFF, 1, 20, 0, 50, 50);
    ASSERT_EQ(list->nextFree, 1);
    // The rectangle runs from 10 to 20 and the box begins at 20, so no width is left; the command
    // is queued nevertheless and takes pool entry 0.
    EXPECT_FLOAT_EQ(list->pool[0]->quad.v[0].x, list->pool[0]->quad.v[1].x);
    // Cut 5 on the left: source starts 5 texels in.
    DrawList_AddTexRectClipped(texture, 15, 0, 10, 10, 0, 0, 10, 10, 0xFFFFFFFF, 1, 20, 0, 50, 50);
    const DxDrawCommand* cut = list->pool[1];
    EXPECT_FLOAT_EQ(cut->quad.v[0].x, 20.0f);
    EXPECT_FLOAT_EQ(cut->quad.v[1].x, 25.0f);
    // The five texels cut off plus the half-texel inset: (5 + 0.5) / 100 = 0.055.
    EXPECT_FLOAT_EQ(cut->quad.v[0].u, 5.5f / 100.0f);
    DxTex_Release(texture);
    DrawList_FreeDefault();
}

// A draw between a scissor and its lift reaches the backend with the
// rectangle; one after the lift, and the next walk, without.
TEST_F(DrawListTest, TheScissorReachesTheBackendWithTheDrawsUpToItsLift) {
    // Within a layer the command added last is walked first. Layer 2 is therefore filled
    // backwards: the walk meets the scissor, then the white rectangle, then the lift, and goes on
    // to the green one on layer 3. Adding them in reading order would turn the result round.
    DrawList_AddScissorLift(&list, 2);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, 2, 0);
    DrawList_AddScissor(&list, 3, 4, 5, 6, 2);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFF00FF00, 3, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    DrawList_Reset(&list);
    DrawList_AddScissor(&list, 1, 1, 1, 1, 2);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, 3, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    DrawList_Reset(&list);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFF, 3, 0);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    const std::vector<GpuEvent> draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].scissor, (GpuScissor{true, 3, 4, 5, 6}));
    EXPECT_FALSE(draws[1].scissor.on);
    EXPECT_EQ(draws[2].scissor, (GpuScissor{true, 1, 1, 1, 1})) << "a scissor never lifted holds to the walk's end";
    EXPECT_FALSE(draws[3].scissor.on) << "and no further";
}

// The rectangle of the screen-space draws queued since the reset, in whole
// pixels; none can be told once a draw may land anywhere.
TEST_F(DrawListTest, ScreenBoundsHoldEveryScreenDrawAndNoneWithAWorldDrawOrACallback) {
    // Starting from -1 shows that the zeros of the empty list are really written.
    int32_t bounds[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(DrawList_ScreenBounds(&list, bounds));
    EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), (std::vector<int32_t>{0, 0, 0, 0})) << "empty";
    DrawList_AddSolidRect(&list, 100, 200, 30, 40, 0xFFFFFFFF, 1, 0);
    DrawList_AddSolidRect(&list, 300, 250, 10, 10, 0xFFFFFFFF, 2, 0);
    ASSERT_TRUE(DrawList_ScreenBounds(&list, bounds));
    // The two rectangles together span 100 to 310 across and 200 to 260 down. The result may be a
    // pixel or two larger through rounding but never smaller, or part of a draw would lie outside
    // it.
    EXPECT_TRUE(bounds[0] <= 100 && bounds[0] >= 99 && bounds[1] <= 200 && bounds[1] >= 199);
    EXPECT_TRUE(bounds[2] >= 310 && bounds[2] <= 312 && bounds[3] >= 260 && bounds[3] <= 262);
    DrawList_Reset(&list);
    DrawList_AddSolidRect(&list, 5, 5, 2, 2, 0xFFFFFFFF, 1, 0);
    ASSERT_TRUE(DrawList_ScreenBounds(&list, bounds));
    // The new rectangle ends at 7; had the earlier ones been kept, the right edge would still be
    // near 310.
    EXPECT_LE(bounds[2], 8) << "a reset forgets the earlier draws";

    DxDrawCommand world;
    DrawCmd_InitWorldQuad(&world);
    DrawList_AddWorldQuad(&list, world, 1);
    // A world quad goes through the camera's matrices, so its place on the screen is not known
    // when it is queued.
    EXPECT_FALSE(DrawList_ScreenBounds(&list, bounds));
    CallLog log;
    DrawList_Init(nullptr, 16, 8);
    DrawList_Reset(nullptr);
    DrawList_AddCallback(LogPhase, &log, 1);
    EXPECT_FALSE(DrawList_ScreenBounds(nullptr, bounds)) << "the default list holds the callback";
    DrawList_FreeDefault();
}

TEST(MatrixHelpers, RotationsFollowRowVectors) {
    DxMatrix m;
    Matrix44_SetIdentity(m);
    // Angles are in turns: 0.25 is 90 degrees and carries the x axis onto y.
    Matrix44_RotateZ(m, 0.25f);
    const DxVec4 p = DxVec3_Transform({1.0f, 0.0f, 0.0f}, m);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    // The matrix goes back to identity first, because the rotation is applied to what the matrix
    // already holds.
    Matrix44_SetIdentity(m);
    Matrix44_RotateY(m, 0.25f);
    const DxVec4 q = DxVec3_Transform({1.0f, 0.0f, 0.0f}, m);
    // The same quarter turn about y carries x onto -z; a column-vector layout would give +z.
    EXPECT_NEAR(q.z, -1.0f, 1e-6f);
}
}  // namespace
