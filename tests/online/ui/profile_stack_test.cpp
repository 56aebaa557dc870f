// The player boards' stack items and line cells on the recording device
// with the fixed 10-pixel font and a plain icon sheet: how far each one
// moves the cursor, where it draws, that a negative layer moves the cursor
// alike and draws nothing, also for the items over the profile pages'
// panels (the activity sheet, the character lists, the fighter chooser, the
// name lists' heading); the boards' derived widths and the character-pair
// panel's places.
#include "net_icon_sheet_fixture.h"

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/records/chara_table.h"
#include "net/net_battle_log.h"
#include "net/net_profile.h"
#include "online/res/online_csv.h"
#include "online/rows/caption_texts.h"
#include "online/rows/chara_image.h"
#include "online/screens/profile/activity_panel.h"
#include "online/screens/profile/chara_list_panel.h"
#include "online/screens/profile/chara_list_rows.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/profile_stack/profile_stack.h"

namespace {

// Layer the drawing passes use. Any negative layer means measure only, so every item here is run
// on this one and on -1.
constexpr int32_t kLayer = 120;
constexpr int32_t kWidthValue = 1000;  // a board 800 wide
// The width is (value / 4) * 3 + 50, here 250 * 3 + 50 = 800. The expected places below count from
// the screen's middle at x 640, so this board's strip starts at 640 - 400 = 240.
constexpr int32_t kBoardWidth = NetBoard_Width(kWidthValue);

using ProfileStackTest = NetIconSheetTest;

// Each item runs twice from the same cursor, once drawing and once on layer -1. The cursor must
// end alike in both passes, since a layout measured on a negative layer has to match the one drawn
// later.
TEST_F(ProfileStackTest, StackItemsStepByTheirHeightAndDrawAtTheNewLine) {
    const struct {
        const char* what;
        std::function<void(NetLayoutCursor&, int32_t)> item;
        // The item's own height, left in the cursor for the next item to step over; it is not
        // added to y by the item itself.
        int32_t height;
        int32_t textX;  // the first glyph's x; -1 for no text
        // Screen place first, then the place in the sheet: the separator stretches a 256 x 8 strip
        // to the board's 800 x 8.
        std::vector<QueuedPiece::Place> pieces;
    } cases[] = {
        {"separator", [](NetLayoutCursor& c, int32_t l) { NetStack_Separator(c, kBoardWidth, l); }, 8, -1,
         {{640 - kBoardWidth / 2, 130, kBoardWidth, 8, 0, 160, 256, 8}}},
        {"caption at 670", [](NetLayoutCursor& c, int32_t l) { NetStack_Caption(c, kBoardWidth, 670, "AB", l); }, 18,
         670 - kBoardWidth / 2, {}},
        {"caption at 730", [](NetLayoutCursor& c, int32_t l) { NetStack_Caption(c, kBoardWidth, 730, "AB", l); }, 18,
         730 - kBoardWidth / 2, {}},
        {"centred caption", [](NetLayoutCursor& c, int32_t l) { NetStack_CentredCaption(c, "ABCD", l); }, 18,
         640 - NetCaption_Measure(kNetLookSmallYellow, "ABCD") / 2, {}},
        {"space", [](NetLayoutCursor& c, int32_t) { NetStack_Space(c, 15); }, 15, -1, {}},
    };
    // Where a caption's first glyph lands for a line at y 130.
    NetCaption_DrawLeft(kNetLookSmallYellow, 0, 130, "AB", kLayer);
    // Taken from a reference caption instead of a written number, so the test holds whatever
    // offset the font puts between a line's y and its glyphs. The reference has to be forgotten
    // before the loop, or its glyphs would count as the first item's.
    const int32_t glyphY = Queued().front().y;
    Forget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The drawing pass comes first and ends with Forget, so anything found queued in the -1
        // pass was drawn by that pass.
        for (const int32_t layer : {kLayer, -1}) {
            // The previous item stood at 100 and was 30 high.
            NetLayoutCursor cursor{0, 100, 0, 30};
            // An item first moves y past the previous one, 100 + 30 = 130, then stores its own
            // height and draws at the new y.
            c.item(cursor, layer);
            EXPECT_EQ(cursor.y, 130);
            EXPECT_EQ(cursor.height, c.height);
            if (layer < 0) {
                EXPECT_TRUE(Queued().empty());
                EXPECT_TRUE(Pieces().empty());
                continue;
            }
            // Captions and the space expect an empty list here, so a stray piece from the sheet
            // fails them as well.
            EXPECT_EQ(Pieces(), c.pieces);
            if (c.textX >= 0) {
                ASSERT_FALSE(Queued().empty());
                EXPECT_EQ(Queued().front().x, c.textX);
                EXPECT_EQ(Queued().front().y, glyphY);
            } else {
                EXPECT_TRUE(Queued().empty());
            }
            Forget();
        }
    }
}

// The count is held to 999999 before it is formatted, so 1234567 shows as "999,999" and keeps to
// seven glyphs.
TEST_F(ProfileStackTest, TheCentredCountGroupsItsDigitsAndStopsAtSixDigits) {
    NetLayoutCursor cursor{0, 0, 0, 0};
    NetStack_CentredCount(cursor, 1234567, kLayer);
    EXPECT_EQ(QueuedText(), "999,999");
    const std::vector<QueuedGlyph> glyphs = Queued();
    const int32_t left = glyphs.front().x, right = glyphs.back().x + glyphs.back().width;
    // Integer halving and the glyphs' own widths can shift the middle a little, so one glyph
    // advance of slack is allowed around 640.
    EXPECT_NEAR((left + right) / 2, 640, kAdvance);
    EXPECT_FALSE(g_NetFontState.grouping) << "the count's style ends with it";
    Forget();
    // The exchange clears the record's pointer as the texture is released, so the separator meets
    // a null sheet and not a stale pointer.
    DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
    NetStack_Separator(cursor, kBoardWidth, kLayer);
    EXPECT_TRUE(Pieces().empty()) << "no sheet, no strip";
}

// One cursor runs through all the cells. Each cell moves x by the width the previous one left and
// then stores its own, so the expected x values add up only in this order of calls.
TEST_F(ProfileStackTest, CellsStepByTheirColumnAndDrawIntoTheBoardsList) {
    DxDrawList board;
    DrawList_Init(&board, 256, 64);
    DrawList_ReservePool(&board, 256);
    // The width starts at 0, so the first cell stays at x 100; the gap's 10 pixels show only in
    // the next cell's x, 110.
    NetLayoutCursor cursor{100, 200, 0, 40};
    NetBoardCells cells{cursor, &board};

    NetCell_Gap(cells);
    EXPECT_EQ(cursor.x, 100);
    EXPECT_EQ(cursor.width, kNetCellGap);
    NetCell_Caption(cells, "WINS", kLayer);
    // Width of the drawn caption, kept because the count under the same caption has to take a
    // column just as wide.
    const int32_t sample = cursor.width;
    EXPECT_GT(sample, 0);
    EXPECT_EQ(cursor.x, 110);
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(Queued().front().x, 110) << "captions go to the screen's list";
    Forget();

    // The count under a caption in the next column, centred on the column's
    // left edge + half the caption, on the board's list.
    NetCell_CountUnder(cells, "WINS", 42, kLayer);
    // The column comes from the caption "WINS", not from the number 42, which keeps counts lined
    // up below their captions.
    EXPECT_EQ(cursor.x, 110 + sample);
    EXPECT_EQ(cursor.width, sample);
    EXPECT_TRUE(Queued().empty());
    EXPECT_GT(board.nextFree, 0);
    // The cell points the font's text and number channels at the board's list for its own draw
    // only. Left there, later captions would land on the board and not on the screen's list.
    EXPECT_EQ(g_NetFontState.textDrawList, &texts) << "the channels go back to their lists";
    EXPECT_EQ(g_NetFontState.numberDrawList, &texts);
    // Emptied so that the nextFree check at the end sees only what the cells on layer -1 add.
    DrawList_Reset(&board);

    NetCell_WideCaption(cells, "X", -1);
    NetCell_CharaName(cells, 0, -1);
    NetCharaImage picture;
    NetCell_Picture(cells, picture, 0, NetMemberSlotParam{}, -1);
    // The sum holds the columns before the picture: gap to 110, caption, count, wide caption and
    // name. The picture's own width is still in cursor.width, as no cell follows it.
    EXPECT_EQ(cursor.x, 110 + 2 * sample + kNetCellWideCaption + kNetCellCharaName);
    EXPECT_EQ(cursor.width, kNetCellPicture);
    EXPECT_FALSE(picture.Loaded()) << "a cell that draws nothing loads nothing";
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(board.nextFree, 0);
    board.Release();
}

// The profile pages' panels with something to show: a sheet with one
// battle, character lists set up from ready (empty) lists, a chooser of one
// fighter and the player-list texts naming the heading's two columns.
class ProfileStackPanelsTest : public NetIconSheetTest {
protected:
    void SetUp() override {
        NetIconSheetTest::SetUp();
        std::string table;
        // Only the two heading cells get a text and every other row is blank, so a heading that
        // reads a wrong row cannot give "CAPCNT".
        for (int32_t row = 0; row < 23; ++row)
            table += row == kNetProfileNameCaption ? "CAP\r\n" : row == kNetProfileCountHeader ? "CNT\r\n" : "\r\n";
        folder.Write(NetCsv_Path("player_list"), std::vector<uint8_t>(table.begin(), table.end()));
        // With the load cut to the CSV step, only the tables written to the test folder are
        // needed.
        g_NetMenuRes.loadSteps = {kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        LoadSheets();  // the load released the record's textures

        NetBattleActivity_Clear(activityTable);
        activityTexts.table = &activityTable;
        log->rows[0].values[0] = 2024;  // a battle's year: the sheet has data
        sheet.Open(log.get(), nullptr, activityTexts);
        names.sorted = 1;
        counts.sorted = 1;
        records.sorted = 1;
        nameRows.SetUpNameList(&names);
        countRows.SetUpCountList(&counts);
        recordRows.SetUpRecordList(&records);

        // Two fighters with different names, while the chooser's one choice is number 1. It must
        // therefore show "Ombrel"; "Kes" would mean that the position in the list was taken for
        // the fighter's number.
        g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
        g_BtlCharaTable.entries[0].nameDisplay = "Kes";
        g_BtlCharaTable.entries[1].nameDisplay = "Ombrel";
        for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
        choices.Append(1, 0, {});
        chooser.SetList(&choices);
    }
    // The character table and the menu record are globals, so they are emptied here to keep this
    // setup out of later tests. The base fixture goes last, after the panels have released what
    // they hold.
    void TearDown() override {
        chooser.Release();
        g_BtlCharaTable.entries.clear();
        for (NetPlayerList32* rows : {&nameRows, &countRows, &recordRows, &unsetRows}) rows->Clear();
        sheet.Release();
        g_NetMenuRes.Init();
        NetIconSheetTest::TearDown();
    }
    // The copies of a panel's texture the default list holds.
    static std::vector<QueuedPiece::Place> Copies() {
        std::vector<QueuedPiece::Place> copies;
        // Keeps textured pieces on the test's layer that are at least as wide as the activity
        // window, which leaves out small icons and strips.
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.texture && piece.layer == kLayer && piece.w >= NetActivityPanel::kWindowWidth)
                copies.push_back(piece.Where());
        // Reading also empties the default list, so a second call for the same draw would find
        // nothing. The texts stay queued, as they are on a list of their own.
        DrawList_Reset(nullptr);
        return copies;
    }

    NetBattleActivityTable activityTable{};
    NetActivityTextSource activityTexts;
    std::unique_ptr<NetBattleLog> log = std::make_unique<NetBattleLog>();
    NetActivityPanel sheet;
    NetStatList names;
    NetRatioList counts;
    NetStatListEx records;
    // unsetRows gets no set-up call on purpose, yet it is cleared with the others.
    NetPlayerList32 nameRows, countRows, recordRows, unsetRows;
    NetParamList choices;
    NetPlayerRow chooser;
};

TEST_F(ProfileStackPanelsTest, PanelItemsStepByTheirHeightAndDrawAtTheNewLine) {
    NetTextStyle small;  // the heading measures its columns in the small style
    small.SetSmall();
    small.Apply();
    const int32_t heading = 640 - NetCharaNameRow::Measure() / 2;
    small.Restore();
    // On layer -1 the chooser draws nothing and returns its width, which centres the row on 640;
    // the name's first glyph stands 100 + 48 + 8 = 156 right of the row's left edge.
    const int32_t chooserName = 640 - chooser.Draw(0, 0, 1, nullptr, -1) / 2 + 100 + 48 + 8;
    const struct {
        const char* what;
        std::function<void(NetLayoutCursor&, int32_t)> item;
        int32_t height;
        // The windows are centred: 640 - 600 / 2 = 340 for the sheet, 640 - 740 / 2 = 270 for the
        // lists.
        std::vector<QueuedPiece::Place> copies;  // the panel's window
        std::string text;                        // the texts drawn, in order
        std::optional<int32_t> textX;            // the first glyph's x
    } cases[] = {
        {"activity sheet", [&](NetLayoutCursor& c, int32_t l) { NetStack_ActivitySheet(c, sheet, 20, l); }, 430,
         {{340, 130, 600, 430, 0, -10, 600, 430}}, "", {}},
        {"name list", [&](NetLayoutCursor& c, int32_t l) { NetStack_PlayerRows(c, nameRows, l); }, 338,
         {{270, 130, 740, 338, 0, 0, 740, 338}}, "", {}},
        {"count list", [&](NetLayoutCursor& c, int32_t l) { NetStack_PlayerRows(c, countRows, l); }, 335,
         {{270, 130, 740, 335, 0, 0, 740, 335}}, "", {}},
        {"record list", [&](NetLayoutCursor& c, int32_t l) { NetStack_PlayerRows(c, recordRows, l); }, 345,
         {{270, 130, 740, 345, 0, 0, 740, 345}}, "", {}},
        // A list never set up has no window and no height to give.
        {"list not set up", [&](NetLayoutCursor& c, int32_t l) { NetStack_PlayerRows(c, unsetRows, l); }, 0, {}, "",
         {}},
        {"chooser line", [&](NetLayoutCursor& c, int32_t l) { NetStack_ChooserLine(c, chooser, 0, l); }, 48, {},
         "Ombrel", chooserName},
        {"caption and count line", [](NetLayoutCursor& c, int32_t l) { NetStack_CaptionCountLine(c, l); }, 18, {},
         "CAPCNT", heading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Here the -1 pass comes first, so a panel must know its height before this test has drawn
        // it.
        for (const int32_t layer : {-1, kLayer}) {
            NetLayoutCursor cursor{0, 100, 0, 30};
            c.item(cursor, layer);
            EXPECT_EQ(cursor.y, 130);
            EXPECT_EQ(cursor.height, c.height);
            if (layer < 0) {
                EXPECT_TRUE(QueuedPieces().empty());
                EXPECT_TRUE(Queued().empty());
                continue;
            }
            EXPECT_EQ(Copies(), c.copies);
            EXPECT_EQ(QueuedText(), c.text);
            if (c.textX) {
                ASSERT_FALSE(Queued().empty());
                EXPECT_EQ(Queued().front().x, *c.textX);
                // Only the line's bounds are checked, 130 to 177 for the chooser and 130 to 147
                // for the heading, not an exact y.
                EXPECT_GE(Queued().front().y, 130);
                EXPECT_LT(Queued().front().y, 130 + c.height);
            }
            Forget();
        }
    }
}

// For 1003 the division comes first: 1003 / 4 = 250, times 3 is 750, where 1003 * 3 / 4 would give
// 752. The left edge is 640 - base / 2 = 265, with the captions 5 and 65 pixels further right.
TEST(ProfileStackGeometry, BoardWidthsDivideFirstAndPairPlacesStayInTheirTables) {
    const struct {
        int32_t a, base, width, left, caption, second;
    } widths[] = {
        {1000, 750, 800, 265, 270, 330},
        {1003, 750, 800, 265, 270, 330},  // (a / 4) first
        {0, 0, 50, 640, 645, 705},
    };
    for (const auto& w : widths) {
        EXPECT_EQ(NetBoard_HalfWidthBase(w.a), w.base) << w.a;
        EXPECT_EQ(NetBoard_Width(w.a), w.width) << w.a;
        EXPECT_EQ(NetBoard_Left(w.a), w.left) << w.a;
        EXPECT_EQ(NetBoard_CaptionLeft(w.a), w.caption) << w.a;
        EXPECT_EQ(NetBoard_SecondCaptionLeft(w.a), w.second) << w.a;
    }
    EXPECT_EQ(NetBoard_RightColumn(1000), 1065);

    // The tables hold places 0 to 10, and the FromEnd forms read place 10 - i, so 0 and 10 swap
    // their values. An index outside gives 0. The range check must precede that subtraction,
    // because 10 - INT_MIN overflows.
    const struct {
        int32_t i, x, y, xFromEnd, yFromEnd;
    } places[] = {
        {0, 910, 540, 83, 383},
        {2, 640, 483, 222, 408},
        {10, 83, 383, 910, 540},
        {11, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0},
        {INT_MIN, 0, 0, 0, 0},
        {INT_MAX, 0, 0, 0, 0},
    };
    for (const auto& p : places) {
        EXPECT_EQ(NetCharaPairPanel_X(p.i), p.x) << p.i;
        EXPECT_EQ(NetCharaPairPanel_Y(p.i), p.y) << p.i;
        EXPECT_EQ(NetCharaPairPanel_XFromEnd(p.i), p.xFromEnd) << p.i;
        EXPECT_EQ(NetCharaPairPanel_YFromEnd(p.i), p.yFromEnd) << p.i;
    }
}

}  // namespace
