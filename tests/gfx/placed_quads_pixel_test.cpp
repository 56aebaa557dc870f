// Placed quads in real pixels: each quad of a shared draw lands where its
// own world matrix puts it.
#include <vector>

#include "gfx_fixture.h"
#include "placed_quads.h"

namespace {
TEST_F(PixelTest, PlacedQuadsOfOneDrawEachLandWhereTheirWorldMatrixPutsThem) {
    ASSERT_EQ(DxEffect_Load(kPlacedEffectFile, 1, kPlacedTechnique), 1);
    constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Quarters of the width: the first, the third and the fourth.
    for (const float shift : {0.0f, 1.0f, 1.5f}) QueuePlacedQuad(&list, 1, shift, kGreen);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    uint32_t row[kSize] = {};
    ASSERT_EQ(DxDevice_ReadPixels(nullptr, 0, 4, kSize, 1, row), 1);
    for (int32_t x = 0; x < kSize; ++x) {
        const bool covered = x < 4 || x >= 8;
        EXPECT_EQ(row[x] & 0x00FFFFFFu, covered ? 0x0000FF00u : 0u) << "column " << x;
    }
    DxEffTag_ResetAll();
    DxEffect_ReleaseAll();
}

// A place of several quads: each of them moved by its place's matrix, the
// quads after it by the next place's.
TEST_F(PixelTest, TheQuadsOfOnePlaceAllLandWhereItsMatrixPutsThem) {
    ASSERT_EQ(DxEffect_Load(kPlacedEffectFile, 1, kPlacedTechnique), 1);
    constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Quarter 0 under the first tag; quarters 2 and 3 under the second,
    // which moves its two squares from quarters 0 and 1 by half the width;
    // then quarter 1 stays empty.
    PushPlacedTag(1.0f, kGreen);
    QueueWorldSquare(&list, 1, -1.0f);
    QueueWorldSquare(&list, 1, -0.5f);
    DxEffTag_Clear();
    QueuePlacedQuad(&list, 1, 0.0f, kGreen);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    uint32_t row[kSize] = {};
    ASSERT_EQ(DxDevice_ReadPixels(nullptr, 0, 4, kSize, 1, row), 1);
    for (int32_t x = 0; x < kSize; ++x) {
        const bool covered = x < kSize / 4 || x >= kSize / 2;
        EXPECT_EQ(row[x] & 0x00FFFFFFu, covered ? 0x0000FF00u : 0u) << "column " << x;
    }
    DxEffTag_ResetAll();
    DxEffect_ReleaseAll();
}

// The whole array on the real driver: its placed program links (the quads
// join), and the last quad reads the last matrix. All but the last are moved
// off the target.
TEST_F(PixelTest, TheLastQuadOfAFullPlacedArrayLandsWhereItsMatrixPutsIt) {
    ASSERT_EQ(DxEffect_Load(kPlacedEffectFile, 1, kPlacedTechnique), 1);
    constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < kDxPlacedQuadMax; ++i) {
        PushPlacedTag(i + 1 < kDxPlacedQuadMax ? 4.0f : 1.0f, kGreen);
        tags.push_back(DxEffTag_CurrentIndex());
        QueueWorldSquare(&list, 1);
        DxEffTag_Clear();
    }
    EXPECT_TRUE(DxEffTag_JoinsPlaced(tags.front(), tags.back())) << "the placed program did not link";
    ASSERT_EQ(DrawList_Flush(&list), 1);
    uint32_t row[kSize] = {};
    ASSERT_EQ(DxDevice_ReadPixels(nullptr, 0, 4, kSize, 1, row), 1);
    for (int32_t x = 0; x < kSize; ++x) {
        const bool covered = x >= 8 && x < 12;
        EXPECT_EQ(row[x] & 0x00FFFFFFu, covered ? 0x0000FF00u : 0u) << "column " << x;
    }
    DxEffTag_ResetAll();
    DxEffect_ReleaseAll();
}
}  // namespace
