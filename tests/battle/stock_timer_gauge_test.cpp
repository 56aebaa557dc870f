// A fighter's stock-timer gauge: what a frame takes from the fighter's PP
// words, what the HUD queues for it, and its record in the fighter's
// snapshot.
#include "battle/hud/stock_timer_gauge_draw.h"

#include <array>

#include "battle/hud/cockpit_portrait.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/player_snapshot.h"
#include "chara/objects/stock_timer_gauge.h"
#include "cockpit_fixture.h"

namespace {

// The slot number doubles as a tag: Bar() drops the rectangles that carry it and the pip test
// picks out just those, so no other texture of the fixture may use it.
constexpr int32_t kPortraitSlot = 1;  // a cockpit texture slot the fixture leaves empty

// The fighter is a global pool entry that outlives each test, so what SetUp and the tests write
// into it has to be undone in TearDown. Tests either call Feed to run whole frames or set the
// gauge's counters directly and draw.
class StockTimerGaugeTest : public CockpitTest {
protected:
    void SetUp() override {
        CockpitTest::SetUp();
        fighter.inUse = 1;
        fighter.side = 1;
        fighter.ownerPlayer = &fighter;
        // The gauge member was constructed before SetUp ran, when the fighter had no side or owner
        // yet, so the owner is set again once those fields are filled.
        gauge.SetOwner(fighter);
        // The side's portrait sheet, also in a cockpit slot so that the
        // queued pips read back with their source cells.
        sheet = DxTex_CreateManaged(256, 256, 0);
        // The index matches fighter.side, which is 1.
        cockpit->portrait[1]->texture = sheet;
        cockpit->textures[kPortraitSlot] = sheet;
    }
    void TearDown() override {
        // The portrait lets go of the sheet before the base class tears down, leaving the texture
        // slot as its one holder in the cockpit.
        cockpit->portrait[1]->texture = nullptr;
        fighter.ReleaseOwned();
        fighter.inUse = 0;
        fighter.ownerPlayer = nullptr;
        std::fill(std::begin(fighter.pp), std::end(fighter.pp), 0);
        fighter.move.mvName.clear();
        CockpitTest::TearDown();
    }
    // Runs one frame per call. The words stay in the fighter afterwards, so a bare gauge.Update()
    // that follows sees the same value and event again.
    void Feed(int32_t value, int32_t event) {
        fighter.pp[CBtlPCGauge_StockTimer::kValueWord] = value;
        fighter.pp[CBtlPCGauge_StockTimer::kEventWord] = event;
        gauge.Update();
    }
    // The queued rectangles other than the pips, in queue order, which the tests below index into.
    std::vector<QueuedRect> Bar() {
        std::vector<QueuedRect> bar;
        for (const QueuedRect& r : Queued())
            if (r.texture != kPortraitSlot) bar.push_back(r);
        return bar;
    }

    // Declared before the gauge because members are initialised in declaration order and the
    // gauge's initialiser uses this reference.
    PLAYER_DATA& fighter = g_BtlPlayerPool[3];
    DxTexHandle sheet = nullptr;
    CBtlPCGauge_StockTimer gauge{fighter, 321};
};

TEST_F(StockTimerGaugeTest, AFrameTakesThePpWordsAndPlaysOutAFlash) {
    fighter.pp[0] = 3;
    fighter.pp[1] = 2;
    Feed(30, 0);
    EXPECT_EQ(gauge.side, 1);
    EXPECT_EQ(gauge.used, 3);
    EXPECT_EQ(gauge.pending, 2);
    EXPECT_EQ(gauge.value, 30);
    EXPECT_EQ(gauge.flashKind, CBtlPCGauge_StockTimer::kFlashNone);

    // Event 10 starts the white flash at the value; while it runs a later
    // event changes nothing and only the timer counts.
    Feed(30, CBtlPCGauge_StockTimer::kEventWhiteFlash);
    EXPECT_EQ(gauge.flashKind, CBtlPCGauge_StockTimer::kFlashWhite);
    EXPECT_EQ(gauge.flashValue, 30);
    EXPECT_EQ(gauge.flashTimer, 1);
    // The red event arrives in the white flash's second frame and 41 in its third, so the timer
    // reads 3 while the kind and the value 30 stay. The frame counter reads 4 because it also
    // counted the frame before the flash.
    Feed(40, CBtlPCGauge_StockTimer::kEventRedFlash);
    Feed(41, 0);
    EXPECT_EQ(gauge.flashKind, CBtlPCGauge_StockTimer::kFlashWhite);
    EXPECT_EQ(gauge.flashValue, 30);
    EXPECT_EQ(gauge.flashTimer, 3);
    EXPECT_EQ(gauge.frameCounter, 4);
    // A value of 0 ends it; event 100 then starts the red one.
    Feed(0, 0);
    EXPECT_EQ(gauge.flashKind, CBtlPCGauge_StockTimer::kFlashNone);
    Feed(12, CBtlPCGauge_StockTimer::kEventRedFlash);
    EXPECT_EQ(gauge.flashKind, CBtlPCGauge_StockTimer::kFlashRed);
    EXPECT_EQ(gauge.flashValue, 12);
}

TEST_F(StockTimerGaugeTest, TheMarkerShowsInItsMoveBelowTheMaximum) {
    struct Case {
        const char* move;
        int32_t value;
        int32_t marker;
    };
    // 59 is the maximum itself, so the marker is already off there; the last case has a value that
    // would show it, but in another move.
    const Case cases[] = {{kStockTimerMarkerMove, 40, 1}, {kStockTimerMarkerMove, 59, 0}, {"Mv_Neutral", 40, 0}};
    for (const Case& c : cases) {
        fighter.move.mvName = c.move;
        Feed(c.value, 0);
        EXPECT_EQ(gauge.markerFlag, c.marker) << c.move << " at " << c.value;
    }
    fighter.move.mvName = kStockTimerMarkerMove;
    Feed(40, 0);
    gauge.Update();
    BtlPcGauge_DrawStockTimer(gauge, *cockpit);
    const std::vector<QueuedRect> bar = Bar();
    ASSERT_FALSE(bar.empty());
    // 40 x 128 / 59 is 86.8, cut to 86 by integer division, so the marker's left edge is at 720 +
    // 86 - 2 = 804.
    EXPECT_EQ(bar[0].x, 720 + 40 * 128 / 59 - 2);  // 86 pixels along
    EXPECT_EQ(bar[0].colour, 0xFFE1E100u);
}

TEST_F(StockTimerGaugeTest, UsedAndPendingPipsOfThirteen) {
    fighter.pp[0] = 3;
    fighter.pp[1] = 2;
    Feed(0, 0);
    // The counter is set by hand to reach both halves of the blink without running frames. Each
    // round expects exactly 13 pips, so those of the round before must not linger in the queue.
    for (int32_t frame : {0, 2}) {
        gauge.frameCounter = frame;
        BtlPcGauge_DrawStockTimer(gauge, *cockpit);
        const std::vector<QueuedRect> pips = From(Queued(), kPortraitSlot, 240);
        ASSERT_EQ(pips.size(), 13u);
        for (int32_t i = 0; i < 13; ++i) {
            const QueuedRect& pip = pips[size_t(i)];
            // The row fills from its right end: with 3 used and 2 pending, pips 10 to 12 are used,
            // 8 and 9 pending, and the first 13 - 3 - 2 = 8 are left over.
            const int32_t s = i < 8 ? 8 : i < 10 ? 16 : 0;
            EXPECT_EQ(pip.sx, s) << "pip " << i;
            EXPECT_EQ(pip.x, 720 + 10 * i);
            EXPECT_EQ(pip.w, 6);
            EXPECT_EQ(pip.layer, 321);
            // The pending pips blink every two frames.
            const uint32_t second = s == 16 && frame == 0 ? 0x787878u : 0u;
            EXPECT_EQ(pip.secondColour & 0xFFFFFFu, second) << "pip " << i << " frame " << frame;
        }
    }
}

TEST_F(StockTimerGaugeTest, TheWhiteFlashFadesItsBarThenItsMarker) {
    Feed(30, CBtlPCGauge_StockTimer::kEventWhiteFlash);
    struct Case {
        int32_t timer;
        bool bar;
        uint32_t markerAlpha;  // 0: no marker
    };
    // The bar fades over 20 steps and is gone at 20. The marker stays opaque up to 45 and is gone
    // at 60; at 51, 9 of those 15 steps remain, and 255 x 9 / 15 = 153.
    const Case cases[] = {{1, true, 255}, {19, true, 255}, {20, false, 255}, {45, false, 255}, {51, false, 153},
                          {60, false, 0}};
    for (const Case& c : cases) {
        gauge.flashTimer = c.timer;
        BtlPcGauge_DrawStockTimer(gauge, *cockpit);
        const std::vector<QueuedRect> bar = Bar();
        // Index of the next expected rectangle. The bar and the marker come first but are
        // optional, so the fixed six that follow shift by 0, 1 or 2.
        size_t at = 0;
        if (c.bar) {
            EXPECT_EQ(bar[at].w, 130) << c.timer;
            EXPECT_EQ(bar[at].colour >> 24, uint32_t((1.0f - c.timer / 20.0f) * 255.0f)) << c.timer;
            ++at;
        }
        if (c.markerAlpha) {
            EXPECT_EQ(bar[at].x, 720 + 65 - 2) << c.timer;  // 30 x 128 / 59 = 65 pixels
            EXPECT_EQ(bar[at].colour >> 24, c.markerAlpha) << c.timer;
            ++at;
        }
        // Then the zone (39 .. 52 pixels with the maximum 59), the backing and
        // the frame's four sides.
        ASSERT_EQ(bar.size(), at + 6) << c.timer;
        EXPECT_EQ(bar[at].x, 720 + 39);
        EXPECT_EQ(bar[at].w, 13);
        EXPECT_EQ(bar[at].colour, 0xFF787878u);
        EXPECT_EQ(bar[at + 1].colour, 0xFF000000u);
    }
}

TEST_F(StockTimerGaugeTest, TheRedFlashTintsTheFrameAndZoneOnAlternateSteps) {
    Feed(20, CBtlPCGauge_StockTimer::kEventRedFlash);
    for (const auto& [timer, red] : {std::pair{2, true}, {4, false}, {7, true}, {30, false}}) {
        gauge.flashTimer = timer;
        BtlPcGauge_DrawStockTimer(gauge, *cockpit);
        const std::vector<QueuedRect> bar = Bar();
        const uint32_t expected = red ? 0xE1E10000u : 0xFFE1E1E1u;
        // The frame's sides are queued last, so the last rectangle is one of them.
        EXPECT_EQ(bar.back().colour, expected) << timer;
    }
}

TEST_F(StockTimerGaugeTest, NothingIsDrawnWithoutAPlayerRecord) {
    // Only the fighter's link is cleared; the gauge itself still exists.
    fighter.ownerPlayer = nullptr;
    BtlPcGauge_DrawStockTimer(gauge, *cockpit);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(StockTimerGaugeTest, TheRecordIsSeventySixBytesAndRefusesWhatNoGaugeHolds) {
    Feed(33, CBtlPCGauge_StockTimer::kEventWhiteFlash);
    // A negative value, so the round trip also covers the sign.
    gauge.xOffset = -4;
    std::array<uint8_t, 100> bytes{};
    ASSERT_EQ(gauge.SaveState(bytes.data(), bytes.size()), 76u);
    EXPECT_EQ(gauge.SaveState(bytes.data(), 75), 0u);
    // Built with layer 0, so the 321 checked below can only come from the record.
    CBtlPCGauge_StockTimer read{fighter, 0};
    ASSERT_EQ(read.LoadState(bytes.data(), 76), 76u);
    std::array<uint8_t, 100> again{};
    ASSERT_EQ(read.SaveState(again.data(), again.size()), 76u);
    // Compares all 100 bytes, so a save that wrote past its 76 would have to do so identically
    // both times to pass.
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(read.layer, 321);
    EXPECT_EQ(read.flashValue, 33);

    // Words 1 and 2 pick PP words, word 3 divides, word 14 is the kind.
    for (const auto& [word, value] : {std::pair{1, 64}, {2, -1}, {3, 0}, {14, 1}, {15, 2}}) {
        std::array<uint8_t, 100> broken = bytes;
        // Words are stored high byte first: 64 in word 1 puts 0x40 into byte 7, and -1 in word 2
        // fills bytes 8 to 11 with 0xFF.
        for (int32_t b = 0; b < 4; ++b) broken[size_t(4 * word + b)] = uint8_t(uint32_t(value) >> (24 - 8 * b));
        CBtlPCGauge_StockTimer kept{fighter, 7};
        EXPECT_EQ(kept.LoadState(broken.data(), 76), 0u) << "word " << word;
        // A refused record must leave the gauge as it was, here with its own layer 7.
        EXPECT_EQ(kept.layer, 7);
    }
}

// A fighter's snapshot carries the gauge: a load rebuilds one the fighter
// dropped after the saved frame and frees one it did not have then.
TEST_F(StockTimerGaugeTest, TheFightersSnapshotRestoresTheGaugeEitherWay) {
    std::vector<uint8_t> without(1 << 16), with(1 << 16);
    const size_t plain = CharaData_SerializeState(fighter, without.data(), without.size());
    ASSERT_GT(plain, 0u);
    fighter.gaugeObject = new CBtlPCGauge_StockTimer(fighter, 321);
    fighter.pp[CBtlPCGauge_StockTimer::kValueWord] = 25;
    fighter.gaugeObject->Update();
    const size_t full = CharaData_SerializeState(fighter, with.data(), with.size());
    // The gauge adds exactly its own record, so whatever tells a load that one follows must take
    // the same room in both snapshots.
    ASSERT_EQ(full, plain + 76);

    // This load frees the gauge made above, so the checks go through fighter.gaugeObject again
    // instead of a kept pointer.
    ASSERT_EQ(CharaData_DeserializeState(fighter, without.data(), plain), plain);
    EXPECT_EQ(fighter.gaugeObject, nullptr);
    ASSERT_EQ(CharaData_DeserializeState(fighter, with.data(), full), full);
    ASSERT_NE(fighter.gaugeObject, nullptr);
    EXPECT_EQ(fighter.gaugeObject->value, 25);
    EXPECT_EQ(fighter.gaugeObject->layer, 321);
    // The rebuilt gauge must be tied to this fighter again.
    EXPECT_EQ(fighter.gaugeObject->OwnerPlayer(), &fighter);
}

}  // namespace
