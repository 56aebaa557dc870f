// The per-character list panel on the recording device: which lists it
// takes, how many rows, the scroll's range and cue, one painting per
// set-up, where the rows' cells land in the texture, and the chooser line.
#include "../../ui/net_text_fixture.h"

#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "online/screens/profile/chara_list_panel.h"
#include "support/queued_pieces.h"

namespace {

// The draw list is made after the text fixture and freed before it, and the panel is cleared while
// both still stand. Keep that nesting when adding more state here.
class CharaListPanelTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        panel.Clear();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    static NetStatListEx Records(int32_t rows) {
        NetStatListEx list;
        // Characters alternate between 0 and 1, so row 31 holds character 1, and the first value
        // grows by 1000 a row to give numbers of different lengths. The sorted flag must be set by
        // hand, since the panel takes no rows from a list without it.
        for (int32_t i = 0; i < rows; ++i) list.Append(i % 2, i, NetStatValuesEx{1000 * i, 5, 7, 0}, {}, {});
        list.sorted = 1;
        return list;
    }
    // The frames of held down until the panel stops, and the cues heard.
    int32_t HoldDown(int32_t& cues) {
        int32_t frames = 0;
        cues = 0;
        // Starting one off the present scroll lets the loop run at least once. It ends after the
        // first frame that moves nothing, and that frame is taken off the result: with a limit of
        // -31 the scroll goes -8, -16, -24, -31, -31, which is five passes and a result of 4. The
        // cap of 300 stops a panel that never settles.
        for (int32_t before = panel.Scroll() + 1; before != panel.Scroll() && frames < 300; ++frames) {
            before = panel.Scroll();
            // Down is held on every frame but newly pressed only on the first, which is how the
            // test tells a cue per press from a cue per frame.
            cues += panel.ScrollStep(2, frames == 0 ? 2 : 0);
        }
        return frames - 1;
    }
    std::vector<QueuedGlyph> Painted(int32_t x = 270, int32_t y = 200) {
        Forget();
        // Calling PaintRows directly lets a test paint the same set-up again at another x.
        panel.PaintRows(&texts, x, y);
        return Queued();
    }

    NetPlayerList32 panel;
};

TEST_F(CharaListPanelTest, ListsThatAreNotReadyKeepNoRowsAndOnlyCountsKeepTheirSource) {
    NetStatListEx records = Records(3);
    // The list has three good rows, so only the missing sorted flag can make the panel refuse it.
    records.sorted = 0;
    panel.SetUpRecordList(&records);
    EXPECT_EQ(panel.Count(), 0);
    EXPECT_FALSE(panel.HasSource());
    NetStatList names;
    names.Append(0, 0, 4, {});
    panel.SetUpNameList(&names);
    EXPECT_EQ(panel.Count(), 0);
    EXPECT_FALSE(panel.HasSource());
    NetRatioList counts;
    counts.Append(0, 0, 4, 2);
    panel.SetUpCountList(&counts);
    EXPECT_EQ(panel.Count(), 0);
    EXPECT_TRUE(panel.HasSource());  // shows the empty text
    EXPECT_EQ(panel.VisibleHeight(), NetPlayerList32::kCountHeight);
}

TEST_F(CharaListPanelTest, AtMost32RowsAreTaken) {
    NetStatListEx records = Records(32);
    // The panel must cap the claimed count itself; reading 40 rows would run past the 32 that were
    // appended. The negative count below has to end as no rows.
    records.count = 40;  // a list that claims more than it holds
    panel.SetUpRecordList(&records);
    EXPECT_EQ(panel.Count(), 32);
    EXPECT_EQ(panel.CharaAt(31), 1);
    EXPECT_EQ(panel.CharaAt(32), -1);
    records.count = -3;
    panel.SetUpRecordList(&records);
    EXPECT_EQ(panel.Count(), 0);
}

TEST_F(CharaListPanelTest, TheScrollRangeFollowsTheRows) {
    struct Case {
        int32_t rows;
        int32_t bottom, frames;
    };
    // From 7 to 32 rows the bottom moves by 1325, or 53 a row. Six rows would then end at 22,
    // above the top, so their scroll stays at 0. The last step is cut short at the limit: 1356 / 8
    // is 169.5, hence 170 frames.
    for (const Case& c : {Case{6, 0, 0}, Case{7, -31, 4}, Case{32, -1356, 170}}) {
        NetStatListEx records = Records(c.rows);
        // The set-up keeps the scroll of the case before, so the panel is first stepped up to 0;
        // otherwise the frames counted would depend on the order of the cases.
        panel.SetUpRecordList(&records);
        while (panel.Scroll() < 0) panel.ScrollStep(8, 0);
        int32_t cues = 0;
        EXPECT_EQ(HoldDown(cues), c.frames) << c.rows << " rows";
        EXPECT_EQ(panel.Scroll(), c.bottom) << c.rows << " rows";
        EXPECT_EQ(cues, c.frames ? 1 : 0) << "the cue marks the press, not every frame";
    }
}

TEST_F(CharaListPanelTest, ASetUpKeepsTheScrollUntilTheNextStep) {
    NetStatListEx records = Records(32);
    panel.SetUpRecordList(&records);
    for (int32_t i = 0; i < 10; ++i) panel.ScrollStep(2, 0);
    EXPECT_EQ(panel.Scroll(), -80);
    NetStatListEx shorter = Records(7);
    panel.SetUpRecordList(&shorter);
    EXPECT_EQ(panel.Scroll(), -80);
    // A step without any direction still brings the scroll into the new list's range, here from
    // -80 to -31.
    panel.ScrollStep(0, 0);
    EXPECT_EQ(panel.Scroll(), -31);
}

TEST_F(CharaListPanelTest, DrawingPaintsOnceAndCopiesTheWindow) {
    NetStatListEx records = Records(7);
    panel.SetUpRecordList(&records);
    panel.ScrollStep(2, 0);
    for (int32_t frame = 0; frame < 2; ++frame) {
        panel.Draw(270, 200, 40);
        EXPECT_TRUE(panel.Painted());
        std::vector<QueuedPiece> copies;
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.layer == 40 && piece.texture) copies.push_back(piece);
        ASSERT_EQ(copies.size(), 1u) << "frame " << frame;
        // The one step down left the scroll at -8, so the copy starts 8 lines down in the texture
        // while its place and size on the screen stay the same.
        EXPECT_EQ(copies[0].Where(), (QueuedPiece::Place{270, 200, 740, 345, 0, 8, 740, 345}));
        // Emptying the list between frames keeps the first frame's copy out of the second frame's
        // count.
        DrawList_Reset(nullptr);
    }
}

TEST_F(CharaListPanelTest, RecordValuesEndAtOneColumnEdge) {
    NetStatListEx records = Records(3);  // values 0, 1,000 and 2,000
    panel.SetUpRecordList(&records);
    std::vector<int32_t> lastDigitEnds;
    const std::vector<QueuedGlyph> glyphs = Painted();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // A glyph ends a value if it stands well left of the count column and is followed by a
        // wide gap, by another line or by nothing. This relies on a row's glyphs being queued from
        // left to right.
        const bool valueEnd = glyphs[i].x < NetPlayerList32::kRecordCountX - 60 &&
                              (i + 1 == glyphs.size() || glyphs[i + 1].x > glyphs[i].x + kAdvance + 5 ||
                               glyphs[i + 1].y != glyphs[i].y);
        if (valueEnd) lastDigitEnds.push_back(glyphs[i].x + glyphs[i].width);
    }
    ASSERT_EQ(lastDigitEnds.size(), 3u);
    EXPECT_EQ(lastDigitEnds[0], lastDigitEnds[1]);
    EXPECT_EQ(lastDigitEnds[1], lastDigitEnds[2]);
}

TEST_F(CharaListPanelTest, CountRowsAllStartAtOneX) {
    NetRatioList counts;
    counts.Append(0, 0, 5, 1);
    counts.Append(1, 1, 123456, 654321);
    counts.sorted = 1;
    panel.SetUpCountList(&counts);
    const std::vector<QueuedGlyph> glyphs = Painted();
    // Without this check the loop below would pass on a panel that painted nothing.
    ASSERT_FALSE(glyphs.empty());
    // Every row's texts lie within the centred row.
    const int32_t left = NetCharaCountRow::kCentreX - NetCharaCountRow::Width() / 2;
    for (const QueuedGlyph& glyph : glyphs) {
        EXPECT_GE(glyph.x, left + NetCharaCountRow::kPicture);
        EXPECT_LE(glyph.x + glyph.width, left + NetCharaCountRow::Width());
    }
}

TEST_F(CharaListPanelTest, NameRowsAreCentredOnTheScreen) {
    NetStatList names;
    names.Append(0, 0, 12, {});
    names.sorted = 1;
    panel.SetUpNameList(&names);
    for (const int32_t x : {270, 100}) {
        const std::vector<QueuedGlyph> glyphs = Painted(x);
        ASSERT_FALSE(glyphs.empty());
        // Rows are painted in the texture's own coordinates, so the panel's x is taken off the
        // screen centre of 640. Moving the panel from 270 to 100 must shift the glyphs 170 to the
        // right in the texture.
        const int32_t rowX = 640 - NetCharaNameRow::Measure() / 2 - x;
        EXPECT_GE(glyphs.front().x, rowX);
        EXPECT_LE(glyphs.back().x + glyphs.back().width, rowX + NetCharaNameRow::Measure());
    }
}

}  // namespace

namespace {

class PlayerRowTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        // The character table is global and is filled by hand with two live entries; TearDown
        // empties it so that the names do not reach other tests.
        g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
        g_BtlCharaTable.entries[0].nameDisplay = "Kes";
        g_BtlCharaTable.entries[1].nameDisplay = "Ombrel";
        for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
        // The list is set once, while still empty. The tests append to it afterwards and the row
        // sees the new choices, so it has to outlive the row's use of it.
        row.SetList(&choices);
    }
    void TearDown() override {
        row.Release();
        g_BtlCharaTable.entries.clear();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }

    NetParamList choices;
    NetPlayerRow row;
};

TEST_F(PlayerRowTest, GlyphsShowOnlyWithTwoChoicesAndTheGapsStay) {
    choices.Append(0, 0, {});
    const int32_t names = NetPlayerRow::MeasureNames();
    EXPECT_GT(names, 0);
    const int32_t one = row.Draw(0, 100, 0, nullptr, -1);
    EXPECT_EQ(one, 100 + 48 + 8 + names + 100);
    choices.Append(1, 1, {});
    const int32_t two = row.Draw(0, 100, 0, nullptr, -1);
    // The 100 on either side is already in the width for one choice, so a second choice may add
    // the widths of the two button glyphs and nothing else.
    EXPECT_EQ(two - one, SysText_MeasureTagged("%L1%", 100, 100, 0) + SysText_MeasureTagged("%R1%", 100, 100, 0));
    EXPECT_TRUE(Queued().empty()) << "measuring draws nothing";
}

TEST_F(PlayerRowTest, TheChosenLineIsCentredAndAnIndexPastTheEndDrawsNothing) {
    choices.Append(1, 0, {});
    // Only index 0 exists here. The two bad indexes go first, while an empty queue can still prove
    // that they drew nothing.
    NetPlayerRow_DrawIcons(row, 640, 300, 1, 0);
    EXPECT_TRUE(Queued().empty());
    NetPlayerRow_DrawIcons(row, 640, 300, -1, 0);
    EXPECT_TRUE(Queued().empty());
    NetPlayerRow_DrawIcons(row, 640, 300, 0, 0);
    EXPECT_EQ(QueuedText(), "Ombrel");
    const int32_t width = row.Draw(0, 300, 1, nullptr, -1);
    // With a single choice no button glyph comes before the name, so the first glyph queued is the
    // name's first letter, 156 from the left end of the centred line.
    EXPECT_EQ(Queued().front().x, 640 - width / 2 + 100 + 48 + 8);
}

}  // namespace
