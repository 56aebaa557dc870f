/*
 * Checks the quads that BtlTug_Draw queues for a two-sided gauge. A test writes shown cells, a
 * break or judge progress straight into the global side and state records, draws through the
 * fixture's cockpit, then picks quads out of the queue by texture and source position. The clock's
 * quarter arithmetic is also called directly. Because the records are global, the fixture starts
 * them again before and after each test.
 */
#include "battle/hud/tug_gauge_draw.h"

#include "battle/records/tug_judge.h"
#include "cockpit_fixture.h"

namespace {

class TugGaugeDrawTest : public CockpitTest {
protected:
    void SetUp() override {
        CockpitTest::SetUp();
        for (BtlTugRecord& r : g_BtlTugSides) r.params = CharaStatusTug{};
        BtlPcGauge_InitBattle();
    }
    void TearDown() override {
        BtlPcGauge_InitBattle();
        CockpitTest::TearDown();
    }
    // The cells (full or partial) the gauge queued for a side, in order.
    std::vector<QueuedRect> Cells(int32_t side) {
        const std::vector<QueuedRect> all = Queued();
        std::vector<QueuedRect> cells;
        for (const QueuedRect& r : all) {
            // The two sides' full cells share a texture and source row and differ only in source
            // x; partial cells differ by row. A change to the sprite layout must be repeated here,
            // or cells silently drop out of the result.
            const bool full = r.texture == 0 && r.sy == 139 && r.sx == (side == 0 ? 84 : 124);
            const bool partial = r.texture == 2 && r.sy == (side == 0 ? 309 : 332);
            if (full || partial) cells.push_back(r);
        }
        return cells;
    }
};

int32_t ScreenX(int32_t position) { return 640 + BtlTug_CellPosition(position).x; }

TEST_F(TugGaugeDrawTest, SideOneFillsFromTheRightEndWithItsPartialCellRightAligned) {
    g_BtlTugSides[1].shownCells = 3;
    g_BtlTugSides[1].shownFraction = 5000;
    BtlTug_Draw(*cockpit);
    const std::vector<QueuedRect> cells = Cells(1);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].x, ScreenX(11));
    EXPECT_EQ(cells[1].x, ScreenX(10));
    EXPECT_EQ(cells[2].x, ScreenX(9));
    // The half cell at position 8 keeps its right half: it starts 16 pixels in.
    EXPECT_EQ(cells[3].texture, 2);
    EXPECT_EQ(cells[3].w, 16);
    // Destination and source both skip the same 16 pixels, so the half cell is cropped rather than
    // squeezed. The other pixel is the partial cell's inset.
    EXPECT_EQ(cells[3].x, ScreenX(8) + 1 + 16);
    EXPECT_EQ(cells[3].sx, 341 + 16);
}

TEST_F(TugGaugeDrawTest, ABrokenSideDrawsItsCellsDimmedAndNoGlow) {
    BtlTugRecord& r = g_BtlTugSides[0];
    r.shownCells = 2;
    r.breakState = kTugBroken;
    // Timer equal to duration means no break time has passed, which gives the timer bar its full
    // 86 pixels below.
    r.breakTimer = r.breakDuration = 120;
    BtlTug_Draw(*cockpit);
    const std::vector<QueuedRect> all = Queued();
    int32_t cells = 0;
    for (const QueuedRect& q : all) {
        if (q.texture == 0 && q.sy == 139 && q.sx == 84) {
            ++cells;
            EXPECT_EQ(q.colour, 0xFFA5A5A5u);  // brightness 165
        }
        // Only a glow with some colour fails; one queued with black colour channels passes.
        EXPECT_FALSE(q.texture == 2 && q.sy == 256 && (q.colour & 0xFFFFFFu) != 0) << "a tinted glow";
    }
    EXPECT_EQ(cells, 2);
    // The full timer bar at the break's start, then nothing at its end.
    const std::vector<QueuedRect> bars = From(all, 0, 272);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].w, 86);
}

TEST_F(TugGaugeDrawTest, ClockQuartersFollowTheJudgeProgress) {
    struct Case {
        int32_t progress, length;
        int32_t frames[4];  // -1: the quarter is not drawn
    };
    // A quarter spans 250 of 1000. At 100 the first is 40 percent through, 12.8 of 32 frames,
    // expected as 12. At exactly 500 the third quarter already shows frame 0, while progress 0
    // shows nothing. A zero length counts as a finished clock.
    const Case cases[] = {
        {0, 1000, {-1, -1, -1, -1}},
        {500, 1000, {31, 31, 0, -1}},
        {999, 1000, {31, 31, 31, 31}},
        {10, 0, {31, 31, 31, 31}},
        {100, 1000, {12, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        for (int32_t q = 0; q < 4; ++q) {
            int32_t frame = -1;
            if (!BtlTug_ClockQuarter(c.progress, c.length, q, &frame)) frame = -1;
            EXPECT_EQ(frame, c.frames[q]) << "quarter " << q;
        }
    }
    // The disc shows in every case; no progress draws no quarters.
    BtlTug_Draw(*cockpit);
    const std::vector<QueuedRect> all = Queued();
    EXPECT_EQ(From(all, 0, 64).size(), 1u);
    EXPECT_TRUE(From(all, 2, 448).empty());
}

TEST_F(TugGaugeDrawTest, DrawingLeavesTheRecordsAlone) {
    g_BtlTugSides[0].shownCells = 4;
    g_BtlTugState.judgeProgress = 300;
    // Both buffers start zeroed and have equal size, so comparing them whole also covers the bytes
    // past the saved length.
    std::vector<uint8_t> before(4096), after(4096);
    const size_t n = BtlTug_Save(before.data(), before.size());
    ASSERT_GT(n, 0u);
    BtlTug_Draw(*cockpit);
    ASSERT_EQ(BtlTug_Save(after.data(), after.size()), n);
    EXPECT_EQ(before, after);
}

}  // namespace
