// World quads whose effect tags differ only in their world matrix share one
// draw, through the recording backend.
#include "gfx_fixture.h"
#include "placed_quads.h"

namespace {
// Counts the indices of each recorded draw to see which queued quads were joined, six indices
// standing for one quad. A test queues quads under effect tags, then FlushedDraws flushes the list
// and empties both list and tags, so the next case of a table starts from nothing. Draws come out
// newest first, which decides where a short remainder appears in the expected counts.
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
        // Earlier events are dropped first, so the counts belong to this flush alone.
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
    // Three quads that differ in place give one draw of 3 * 6 = 18 indices; a red quad in the
    // middle leaves no neighbours alike, hence three draws of 6.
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

TEST_F(PlacedQuadsTest, ConsecutiveQuadsUnderOneTagTakeOnePlaceOfTheArray) {
    struct Case {
        const char* what;
        std::vector<int32_t> runs;  // quads under each tag, tags in turn
        std::vector<uint32_t> draws;
    };
    // Runs of 3, 1 and 2 quads take three places but draw 6 * 6 = 36 indices. With one run of two
    // quads too many, the full array draws 12 indices per place and the last run 12 more.
    const Case cases[] = {
        {"runs of several quads, one place each", {3, 1, 2}, {36}},
        {"a run past the array's size", {1, 1, kDxPlacedQuadMax + 8}, {uint32_t(kDxPlacedQuadMax + 10) * 6}},
        {"the array holds places, not quads", std::vector<int32_t>(kDxPlacedQuadMax + 1, 2),
         {uint32_t(kDxPlacedQuadMax) * 12, 12}},
    };
    for (const Case& c : cases) {
        for (size_t run = 0; run < c.runs.size(); ++run) {
            PushPlacedTag(0.01f * float(run), kGreen);
            for (int32_t i = 0; i < c.runs[run]; ++i) QueueWorldSquare(&list, 1);
            DxEffTag_Clear();
        }
        EXPECT_EQ(FlushedDraws(), c.draws) << c.what;
    }
}

TEST_F(PlacedQuadsTest, AQuadOfAnotherKindBetweenPlacedQuadsKeepsItsPlaceInTheOrder) {
    QueuePlacedQuad(&list, 1, 0.0f, kGreen);
    QueuePlacedQuad(&list, 1, 0.5f, kGreen);
    // This quad carries no placed tag, so it must split the batch around it.
    DrawList_AddSolidRect(&list, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    QueuePlacedQuad(&list, 1, 1.0f, kGreen);
    EXPECT_EQ(FlushedDraws(), (std::vector<uint32_t>{6, 6, 12})) << "newest first: one quad, the screen quad, two quads";
}
}  // namespace
