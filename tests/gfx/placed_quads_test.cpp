// World quads whose effect tags differ only in their world matrix share one
// draw, through the recording backend.
#include "gfx_fixture.h"
#include "placed_quads.h"

namespace {
constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

class PlacedQuadsTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        ASSERT_EQ(DxEffect_Load(kPlacedEffectFile, 1, kPlacedTechnique), 1);
    }
    void TearDown() override {
        DxEffTag_ResetAll();
        DxEffect_ReleaseAll();
        RecordingDeviceTest::TearDown();
    }
    // The index counts of the draws of one flush.
    std::vector<uint32_t> FlushedDraws() {
        gpu.Forget();
        DrawList_Flush(&list);
        DrawList_Reset(&list);
        DxEffTag_ResetAll();
        std::vector<uint32_t> counts;
        for (const GpuEvent& draw : gpu.Draws()) counts.push_back(draw.c);
        return counts;
    }
};

TEST_F(PlacedQuadsTest, QuadsAlikeButForTheirPlaceShareADrawUpToTheArraySize) {
    struct Case {
        const char* what;
        int32_t quads;
        int32_t redAt;  // the quad tinted otherwise, -1 none
        std::vector<uint32_t> draws;
    };
    const Case cases[] = {
        {"three quads, three places", 3, -1, {18}},
        {"another tint ends the batch", 3, 1, {6, 6, 6}},
        {"the array holds its quads", kDxPlacedQuadMax + 1, -1, {kDxPlacedQuadMax * 6, 6}},
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < c.quads; ++i) QueuePlacedQuad(&list, 1, 0.01f * float(i), i == c.redAt ? kRed : kGreen);
        EXPECT_EQ(FlushedDraws(), c.draws) << c.what;
    }
}

TEST_F(PlacedQuadsTest, QuadsUnderTheBatchsOwnTagStillEndAPlacedBatchWhenItsArrayIsFull) {
    // Drawn in this order: one quad of tag A, one of tag B, then the array's
    // size and eight more of tag A.
    PushPlacedTag(0.0f, kGreen);
    QueueWorldSquare(&list, 1);
    for (int32_t i = 0; i < kDxPlacedQuadMax + 8; ++i) QueueWorldSquare(&list, 3);
    DxEffTag_Clear();
    QueuePlacedQuad(&list, 2, 0.5f, kGreen);
    EXPECT_EQ(FlushedDraws(), (std::vector<uint32_t>{kDxPlacedQuadMax * 6, 10 * 6}));
}

TEST_F(PlacedQuadsTest, AQuadOfAnotherKindBetweenPlacedQuadsKeepsItsPlaceInTheOrder) {
    QueuePlacedQuad(&list, 1, 0.0f, kGreen);
    QueuePlacedQuad(&list, 1, 0.5f, kGreen);
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    QueuePlacedQuad(&list, 1, 1.0f, kGreen);
    EXPECT_EQ(FlushedDraws(), (std::vector<uint32_t>{6, 6, 12})) << "newest first: one quad, the screen quad, two quads";
}
}  // namespace
