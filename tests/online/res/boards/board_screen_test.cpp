// The ranking and replay board on the recording device with the fixed test
// font and switchers standing in for the board logic's titles: opening
// (header, caption, titles, cursor, page dots), running, closing behind
// the header band and fading out; every kind of row cell with its capped
// values and where it lands; the headers and the guides they leave; the
// ranking record's cursor-row rule and its caption closed at open; and the
// scroll bar right of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../../ui/net_text_fixture.h"
#include "flow/scene_fade.h"
#include "gfx/image_file.h"
#include "online/res/boards/board_list_screen.h"
#include "online/res/boards/board_row_cells.h"
#include "online/res/boards/ranking_screen_record.h"
#include "online/res/resource_record.h"
#include "online/rows/list_captions.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_number_text.h"
#include "scene/net_points_number.h"
#include "scene/online_sheets.h"
#include "support/queued_pieces.h"

namespace {

// A title as the board logic runs it, reduced to its states: it opens on
// the first update, closes on the first update after a close request.
class FakeSwitcher : public NetBoardSwitcher {
public:
    // closedState is the state a finished close ends in. The fixture gives 6 to the category and
    // sort titles and 7 to the two character titles, so the screen is seen to accept both end
    // states.
    explicit FakeSwitcher(int32_t closedState) : closed_(closedState) {}
    void Open(int32_t v) override {
        calls.push_back("open " + std::to_string(v));
        value = v;
        state = 1;
    }
    // A close request made before the first update waits: that update still goes 1 to 2, and the
    // next one reaches the closed state. The counter rises whatever the state, so a test can tell
    // a skipped update from one that changed nothing.
    void Update() override {
        ++updates;
        if (state == 1) state = 2;
        else if (closeRequest) state = closed_;
    }
    void Draw() override { calls.push_back("draw"); }
    // Reset is the one place that drops a pending close request; Open leaves it set. The call log
    // and the update count survive, so tests read the log's last entry or compare counts before
    // and after.
    void Reset() override { state = 0, closeRequest = false; }
    // Only the log changes here; value keeps what Open gave it, so a test has to look for a
    // passed-on change in calls.
    void RequestChange(int32_t v, bool direction) override {
        calls.push_back("change " + std::to_string(v) + (direction ? " right" : " left"));
    }
    void RequestClose() override { closeRequest = true; }
    int32_t State() const override { return state; }
    int32_t Value() const override { return value; }
    int32_t Alpha() const override { return 255; }
    int32_t SlideOffset() const override { return offset; }
    const NetSharedPatternWindow* KeyGuide() const override { return nullptr; }

    std::vector<std::string> calls;
    int32_t state = 0, value = 0, offset = 0, updates = 0;
    bool closeRequest = false;

private:
    int32_t closed_;
};

// Builds a one-column table whose cells name their own row: ("R", 106) gives R0 to R105. A text
// found on the screen then tells both its table and its row, so "R96" can only be row 96 of the
// ranking table.
std::vector<uint8_t> Rows(const char* prefix, int32_t count) {
    std::string text;
    for (int32_t row = 0; row < count; ++row) text += prefix + std::to_string(row) + "\r\n";
    return {text.begin(), text.end()};
}

// Runs a NetBoardListScreen without the real resources: numbered tables in place of the texts,
// blank textures, and four fake titles whose logs show what the screen passed on.
class BoardScreenTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
        // The tables have to be on disk before LoadNow runs. Their lengths cover the rows the
        // tests expect, up to R96 in the ranking table and M41 in the match table; a shorter table
        // would leave those names missing.
        folder.Write(NetCsv_Path("ranking"), Rows("R", 106));
        folder.Write(NetCsv_Path("rank_match"), Rows("M", 49));
        folder.Write(NetCsv_Path("key"), Rows("K", 91));
        // Limiting the load to the tables keeps pictures out of it, which is why the two textures
        // the tests need are made by hand below.
        g_NetMenuRes.loadSteps = {kNetStepCsvTables};
        g_NetMenuRes.LoadNow(true, true);
        g_NetMenuRes.PollLoaded();
        // Plain white pixels are enough, as the tests check where pieces stand and which part of a
        // sheet they take, not how they look.
        ImagePixels pixels;
        pixels.width = pixels.height = 256;
        pixels.argb.assign(size_t(256) * 256, kWhite);
        g_NetMenuRes.texIconSheet[0] = DxTex_CreateFromPixels(pixels);
        g_NetMenuRes.texSystemFont = DxTex_CreateFromPixels(pixels);
        // The points digits borrow the system font's texture; other sheets answer null. The handle
        // is read at the time of the call, so TearDown takes the getter away before it releases
        // the texture.
        OnlineSheets_SetGetter([](int32_t sheet) -> DxTexHandle {
            return sheet == kOnlineSheetPointsFont ? g_NetMenuRes.texSystemFont : nullptr;
        });
        NetRankingCursor::BuildSet(nullptr);
        NetHeaderAnim::Instance().BuildSets(nullptr);
        NetHeaderAnim::Instance().Reset();
        SceneFade_Reset();
        // The order matters: a ranking opens the first two titles (category, character), a replay
        // board the last two (sort, character).
        screen.SetSwitchers({&category, &rankingChara, &sort, &replayChara});
    }
    void TearDown() override {
        // The screen is reset first, while the header and cursor sets and the textures still
        // exist; those are released afterwards.
        screen.Reset();
        NetHeaderAnim::Instance().ReleaseSets();
        NetHeaderAnim::Instance().Reset();
        NetRankingCursor::ReleaseSet();
        OnlineSheets_SetGetter(nullptr);
        // The exchange empties the member in the same step as the release, so the resource record
        // holds no released handle when Init runs on it.
        DxTex_Release(std::exchange(g_NetMenuRes.texIconSheet[0], nullptr));
        DxTex_Release(std::exchange(g_NetMenuRes.texSystemFont, nullptr));
        SceneFade_Reset();
        NetUnit_ResetTexts();
        g_NetMenuRes.Init();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }
    // Updates until the screen reaches `target`; the count, or -1.
    int32_t UpdatesUntil(int32_t target, int32_t most = 60) {
        // The state is looked at after an update, never before, so the count is at least 1 even
        // when the screen already stands in the target state. The -1 of a timeout fails the
        // callers' checks against 0 or an exact count.
        for (int32_t n = 1; n <= most; ++n) {
            screen.Update();
            if (screen.state == target) return n;
        }
        return -1;
    }
    // The pieces keep their queue order, which tests rely on when they index them, for instance
    // the third page dot as dots[2].
    std::vector<QueuedPiece> OnLayer(int32_t layer) const {
        std::vector<QueuedPiece> pieces;
        for (const QueuedPiece& p : QueuedPieces())
            if (p.layer == layer) pieces.push_back(p);
        return pieces;
    }
    // How far below its line the test font's glyphs stand at 18 pixels.
    int32_t TextDrop() {
        ForgetAll();
        NetFont_SetDrawSize(18);
        NetFont_DrawTaggedText(0, 0, "X", 0);
        NetFont_SetScale(100, 100);
        const int32_t drop = Queued().front().y;
        ForgetAll();
        return drop;
    }
    // Both records have to go together: the fixture's own and the default draw list. Otherwise
    // pieces from opening or from an earlier case would be counted with the next draw.
    void ForgetAll() {
        Forget();
        DrawList_Reset(DrawList_Default());
    }

    // Declared before the screen, so they are destroyed after it; the screen holds pointers to
    // them.
    FakeSwitcher category{6}, rankingChara{7}, sort{6}, replayChara{7};
    NetBoardListScreen screen;
};

TEST_F(BoardScreenTest, TheRankingOpensEveryPartOverAHeaderAlreadyShown) {
    NetHeaderAnim& header = NetHeaderAnim::Instance();
    header.state = 20;
    screen.Open(kNetBoardRanking, 2, 5, 3);
    EXPECT_EQ(header.state, 20) << "a ranking band already shown is left as it is";
    EXPECT_EQ(screen.state, kNetBoardScreenOpening);
    // Three pairs of a guide and its alternate: 36/39, 35/38 and 37/40. Opening on category 2
    // still starts at 36; the guide of that category, 35, arrives only when its header is drawn.
    EXPECT_EQ(screen.caption.values, (std::vector<int32_t>{36, 39, 35, 38, 37, 40}));
    EXPECT_EQ(screen.caption.messageId, 36);
    EXPECT_EQ(screen.caption.layer, 113);
    EXPECT_EQ(category.calls, (std::vector<std::string>{"open 2"}));
    EXPECT_EQ(rankingChara.calls, (std::vector<std::string>{"open 5"}));
    EXPECT_TRUE(sort.calls.empty());
    EXPECT_EQ(int32_t(screen.cursor.y.pos), 372) << "the cursor stands on row 3's centre";
    EXPECT_EQ(screen.cursor.layer, 108);
    EXPECT_EQ(screen.visual.rowWidth, NetListLayout_MaxWidth(screen.rows.layout.widths));
    EXPECT_GT(screen.visual.rowWidth, 0);

    // The dots only show while running or fading; seven, the third lit.
    ASSERT_GT(UpdatesUntil(kNetBoardScreenRunning), 0);
    ForgetAll();
    screen.Draw();
    const std::vector<QueuedPiece> dots = OnLayer(103);
    ASSERT_EQ(dots.size(), 7u);
    // The dots are 18 pixels apart, from 578 to 686. The height is compared by the middle, so a
    // lit dot of another size would still have to sit on the same line.
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i].x, 578 + 18 * int32_t(i)) << i;
        EXPECT_EQ(dots[i].y + dots[i].h / 2, 120) << i;
    }
    // Lit and unlit dots are told apart by where they are cut from the sheet. Category 2 was
    // opened, counted from 0, so index 2 is the one that differs.
    EXPECT_NE(dots[2].sx, dots[0].sx) << "the current page's dot is lit";
    EXPECT_EQ(dots[0].sx, dots[3].sx);
    // The rule under the column headers, and the category title.
    EXPECT_FALSE(OnLayer(102).empty());
    EXPECT_EQ(category.calls.back(), "draw");
}

TEST_F(BoardScreenTest, TheReplayBoardShowsItsGuideAndNoDots) {
    // A band at rest, unlike the shown one of the ranking test, so the state after Open is the
    // screen's doing.
    NetHeaderAnim::Instance().state = 0;
    screen.Open(kNetBoardReplay, 4, -1, 0);
    EXPECT_EQ(NetHeaderAnim::Instance().state, 25) << "the replay board's band opens";
    EXPECT_EQ(screen.caption.messageId, 37);
    EXPECT_EQ(sort.calls, (std::vector<std::string>{"open 4"}));
    EXPECT_EQ(replayChara.calls, (std::vector<std::string>{"open -1"}));
    EXPECT_EQ(screen.RowsPerPage(), 9);
    EXPECT_EQ(screen.pageDots.state, kNetFloatCleared);
    ASSERT_GT(UpdatesUntil(kNetBoardScreenRunning), 0) << "the replay board never waits for dots";
    ForgetAll();
    screen.Draw();
    EXPECT_TRUE(OnLayer(103).empty());
    // A filter of -1 names nothing.
    EXPECT_EQ(QueuedText().find("R96"), std::string::npos);
}

TEST_F(BoardScreenTest, TheCharacterFilterNamesItsFighterOrItsOwnText) {
    struct Case {
        int32_t kind, id;
        const char* name;  // null: nothing drawn
        int32_t x, y;
    };
    // Filter 27 has a text of its own in the ranking table, while 28 is a fighter named from the
    // match table. The same filter moves with the board: x 1110, y 37 on the ranking, x 725, y 89
    // on the replay board.
    const Case cases[] = {
        {kNetBoardRanking, 27, "R96", 1110, 37},
        {kNetBoardRanking, 28, "M41", 1110, 37},
        {kNetBoardReplay, 27, "R96", 725, 89},
        {kNetBoardRanking, -1, nullptr, 0, 0},
    };
    const int32_t drop = TextDrop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        screen.Open(c.kind, 0, c.id, 0);
        ASSERT_GT(UpdatesUntil(kNetBoardScreenRunning), 0);
        ForgetAll();
        screen.Draw();
        std::string shown;
        int32_t left = INT32_MAX, right = INT32_MIN, y = 0;
        for (const QueuedGlyph& g : Queued()) {
            // The name is picked out by its colour, as titles and other texts may be queued in the
            // same draw. The outer edges of its glyphs then give its centre.
            if (g.colour != (0xFF000000u | 0x40FDFFu)) continue;
            shown += g.c;
            left = std::min(left, g.x);
            right = std::max(right, g.x + g.width);
            y = g.y;
        }
        if (!c.name) {
            EXPECT_EQ(shown, "");
            continue;
        }
        EXPECT_EQ(shown, c.name);
        // The name is centred on x, and halving whole pixels can be off by one, hence the small
        // tolerance.
        EXPECT_NEAR((left + right) / 2, c.x, 2);
        EXPECT_EQ(y, c.y + drop);
    }
}

TEST_F(BoardScreenTest, ClosingWaitsForTheHeaderAndAFadeOutSkipsItsFrame) {
    NetHeaderAnim& header = NetHeaderAnim::Instance();
    screen.Open(kNetBoardRanking, 0, 0, 0);
    ASSERT_GT(UpdatesUntil(kNetBoardScreenRunning), 0);
    screen.Close();
    EXPECT_EQ(screen.state, kNetBoardScreenClosing);
    EXPECT_TRUE(category.closeRequest);
    EXPECT_TRUE(rankingChara.closeRequest);
    // Every part closes, but the band is still opening: the screen waits.
    header.state = 19;
    // Thirty updates are more than the titles and the cursor need to close, so whatever still
    // holds the screen in its closing state is the band at 19. The band is moved by hand here; at
    // 20 a single update finishes the close.
    for (int32_t n = 0; n < 30; ++n) screen.Update();
    EXPECT_EQ(screen.cursor.state, kNetFloatClosed);
    EXPECT_EQ(screen.state, kNetBoardScreenClosing);
    header.state = 20;
    screen.Update();
    EXPECT_EQ(screen.state, kNetBoardScreenClosed);

    // A fade-out request while running: that frame starts the fade and
    // steps nothing else; then the fade runs out.
    screen.Open(kNetBoardRanking, 0, 0, 0);
    ASSERT_GT(UpdatesUntil(kNetBoardScreenRunning), 0);
    // Raises cursorMoved, which a normal running update would clear. Finding it still set after
    // the fade's first frame proves that the cursor step was skipped.
    screen.SetCursorRow(4);
    screen.RequestFadeOut();
    const int32_t before = category.updates;
    screen.Update();
    EXPECT_EQ(screen.state, kNetBoardScreenFading);
    EXPECT_EQ(category.updates, before);
    EXPECT_TRUE(screen.cursorMoved) << "the cursor did not move on the fade's frame";
    EXPECT_TRUE(g_SceneFade.active);
    EXPECT_EQ(g_SceneFade.layer, 1000);
    ForgetAll();
    screen.Draw();
    EXPECT_EQ(OnLayer(1000).size(), 1u);
    // Counted from the update after the one that started the fade.
    EXPECT_EQ(UpdatesUntil(kNetBoardScreenFaded), 12);
}

TEST_F(BoardScreenTest, TheRunningScreenGlidesTheCursorAndPassesChangesOn) {
    screen.Open(kNetBoardRanking, 1, 0, 0);
    ASSERT_GT(UpdatesUntil(kNetBoardScreenRunning), 0);
    screen.SetCursorRow(5);
    // The first update takes the move and clears the flag; five more finish the glide, so the
    // cursor rests on row 5's centre after six.
    screen.Update();
    EXPECT_FALSE(screen.cursorMoved);
    for (int32_t n = 0; n < 5; ++n) screen.Update();
    EXPECT_EQ(int32_t(screen.cursor.y.pos), NetListLayout_GetRowCentre(5));
    // The category request goes to the title and also moves the page dots at once, with no update
    // between. The character request only reaches its title.
    screen.RequestCategory(4, true);
    screen.RequestCharacter(12, false);
    EXPECT_EQ(category.calls.back(), "change 4 right");
    EXPECT_EQ(rankingChara.calls.back(), "change 12 left");
    EXPECT_EQ(screen.pageDots.current, 4);
}

TEST_F(BoardScreenTest, EveryRowCellShowsItsCappedValue) {
    struct Case {
        const char* what;
        int32_t category;
        NetBoardRankEntry entry;
        const char* value;  // the value column's glyphs
    };
    // The rank is fixed at 7 and the player left empty, so the queued text is one digit followed
    // by the value column alone.
    const auto entry = [](int64_t value, uint32_t matches = 0, uint32_t wins = 0) {
        NetBoardRankEntry e;
        e.rank = 7;
        e.value = value;
        e.matches = matches;
        e.wins = wins;
        return e;
    };
    // Wins, losses and percentage run together in the expected text: 450,000, then 50,000, then
    // 90. With 3,000,000 matches and 2,000,000 wins the losses, 1,000,000, are capped to 999,999,
    // and the percentage is 100 from the capped counts where the raw ones would give 66. Times
    // count sixtieths of a second: 3630 is 60.5 seconds, shown as 01:00:50, and 360000 would be
    // 100 minutes.
    const Case cases[] = {
        {"category 6 over 999", 6, entry(1000), "999"},
        {"category 3 over 999", 3, entry(5000), "999"},
        {"category 3 below 0", 3, entry(-4), "0"},
        // 450,000 x 10,000 needs more than 32 bits.
        {"90 % of 500,000", 1, entry(0, 500000, 450000), "450,00050,00090"},
        {"no matches", 2, entry(0, 0, 0), "000"},
        // Both clamped before the percentage is taken.
        {"over 999,999", 1, entry(0, 3000000, 2000000), "999,999999,999100"},
        {"category 4 over the cap", 4, entry(1000000000000), "99,999,999,999"},
        {"category 4 below 0", 4, entry(-5), "0"},
        {"time 0", 5, entry(0), "99:59:99"},
        {"time past 100 minutes", 5, entry(360001), "99:59:99"},
        {"time", 5, entry(3630), "01:00:50"},
    };
    NetUnit_ResetTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.Open(kNetBoardRanking, 0, -1, 0);
        ForgetAll();
        // The cells follow the category given here, not the one the screen was opened on, which
        // stays 0 for all cases.
        NetBoardRow_DrawRanking(screen, c.category, 2, c.entry);
        const std::string text = QueuedText();
        ASSERT_EQ(text.substr(0, 1), "7") << "the rank comes first";
        EXPECT_EQ(text.substr(1), c.value);
        for (const QueuedGlyph& g : Queued()) EXPECT_EQ(g.y, NetListLayout_GetTextY(2));
        for (const QueuedPiece& p : QueuedPieces(&texts)) EXPECT_EQ(p.layer, 109);
        // Drawing a row must leave the shared number settings as it found them; a leftover colour,
        // scale or grouping would show up in the next number drawn anywhere.
        EXPECT_EQ(g_NetFontState.numberColour, kWhite);
        EXPECT_EQ(g_NetFontState.numberScaleX, 100);
        EXPECT_FALSE(g_NetFontState.grouping);
    }
}

TEST_F(BoardScreenTest, PointsAreDigitSpritesEndingAtTheColumnsEdge) {
    screen.Open(kNetBoardRanking, 0, -1, 0);
    NetBoardRankEntry e;
    e.rank = 1;
    e.value = 1234567;
    ForgetAll();
    NetBoardRow_DrawRanking(screen, 0, 0, e);
    const std::vector<QueuedPiece> digits = OnLayer(109);
    ASSERT_FALSE(digits.empty());
    int32_t left = INT32_MAX;
    for (const QueuedPiece& p : digits) {
        EXPECT_EQ(p.sy, 36) << "colour row 2";
        left = std::min(left, p.x);
    }
    const int32_t pageRight = NetListLayout_PageLeft(0) + NetListLayout_PageWidth(0);
    // The points end at the page's right edge, so the leftmost digit stands one full number width
    // before it. The column cursor ending on the same edge shows that the columns fill the page
    // exactly.
    EXPECT_EQ(left, pageRight - NetMenu_PointsWidth(1234567));
    EXPECT_EQ(screen.columnCursor.Right(), pageRight);
}

TEST_F(BoardScreenTest, AReplayRowShowsBothSidesTheWinnerAndTheDate) {
    screen.Open(kNetBoardReplay, 0, -1, 0);
    NetBoardReplayEntry e;
    e.year = 2026, e.month = 12, e.day = 9, e.hour = 23, e.minute = 5;
    for (const int32_t winner : {-1, 0, 1}) {
        SCOPED_TRACE(winner);
        e.winnerSide = winner;
        ForgetAll();
        NetBoardRow_DrawReplay(screen, 1, e);
        // The versus word, then the date and 8 pixels on the time.
        std::string yellow;
        int32_t versusRight = 0;
        for (const QueuedGlyph& g : Queued()) {
            // Only the versus word, the date and the time have this colour. The word's right edge
            // is taken at the glyph that completes it, before the date adds more. Day 9 and minute
            // 5 come out as 09 and 05.
            if (g.colour != kNetListDigitsColour) continue;
            yellow += g.c;
            if (yellow.size() == std::strlen(NetListCaption_Text(kNetCaptionVersus))) versusRight = g.x + g.width;
        }
        EXPECT_EQ(yellow, std::string(NetListCaption_Text(kNetCaptionVersus)) + "2026/12/0923:05");
        std::vector<QueuedPiece> marks;
        for (const QueuedPiece& p : QueuedPieces())
            if (p.layer == 110 && p.w == 48 && p.h == 24) marks.push_back(p);
        ASSERT_EQ(marks.size(), winner < 0 ? 0u : 1u);
        if (winner < 0) continue;
        // 30 pixels above the row's middle, over its side's picture.
        EXPECT_EQ(marks[0].y, NetListLayout_GetRowMiddle(1) - 30);
        // The mark is 48 wide, so x + 24 is its middle: right of the versus word for side 1,
        // clearly left of it for side 0. With winner -1 no mark is drawn and the loop has already
        // moved on.
        if (winner == 1) EXPECT_GE(marks[0].x + 24, versusRight);
        else EXPECT_LT(marks[0].x + 24, versusRight - 30);
    }
}

TEST_F(BoardScreenTest, StatusRowsTheOwnPlaceAndTheEmptyList) {
    const int32_t drop = TextDrop();
    NetBoardRow_DrawRankingHeader(screen, 3, false);
    ForgetAll();
    // A loading row shows its place, 12, and then text 68. A status the row does not know, such as
    // 4 below, draws nothing at all, not even the place.
    NetBoardRow_DrawStatus(4, 12, kNetBoardRowLoading);
    EXPECT_EQ(QueuedText(), "12R68");
    ForgetAll();
    NetBoardRow_DrawStatus(4, 12, 4);
    EXPECT_EQ(QueuedText(), "");
    ForgetAll();
    NetBoardRow_DrawOwnEntryPlaceholder();
    EXPECT_EQ(QueuedText(), "R70");
    for (const QueuedGlyph& g : Queued()) EXPECT_EQ(g.y, 639 + drop);
    ForgetAll();
    NetBoardRow_DrawEmptyMessage();
    EXPECT_EQ(QueuedText(), "R67");
    const std::vector<QueuedGlyph> glyphs = Queued();
    // The middle of the first glyph's left edge and the last one's right edge, which must be the
    // screen's middle.
    EXPECT_NEAR((glyphs.front().x + glyphs.back().x + glyphs.back().width) / 2, 640, 2);
    EXPECT_EQ(g_NetFontState.textScaleX, 100);
    // The own entry's row stands at the same line whatever the page.
    NetBoardRankEntry e;
    e.rank = 57;
    e.value = 3;
    ForgetAll();
    NetBoardRow_DrawRanking(screen, 6, kNetOwnRow, e);
    // Digits stand on the line itself, so no drop is added here, unlike the placeholder's text on
    // the same line above.
    for (const QueuedGlyph& g : Queued()) EXPECT_EQ(g.y, 639);
}

TEST_F(BoardScreenTest, HeadersStandAtTheTopAndLeaveThePagesGuide) {
    struct Case {
        int32_t category;  // -1 the replay board
        int32_t guide, alternate;
    };
    // Categories 1 to 3 share the guide 35/38, the other ranking categories use 36/39 and the
    // replay board 37/40.
    const Case cases[] = {{0, 36, 39}, {1, 35, 38}, {2, 35, 38}, {3, 35, 38},
                          {4, 36, 39}, {5, 36, 39}, {6, 36, 39}, {-1, 37, 40}};
    const int32_t drop = TextDrop();
    screen.Open(kNetBoardRanking, 0, -1, 0);
    for (const Case& c : cases) {
        for (const bool alternate : {false, true}) {
            SCOPED_TRACE(c.category);
            // A stale text and frame count are planted first, so the checks below show that the
            // header clears them along with changing the message, even when the id happens to stay
            // the same.
            screen.caption.text = "a text of the screen's own";
            screen.caption.shownFrames = 40;
            ForgetAll();
            if (c.category < 0) NetBoardRow_DrawReplayHeader(screen, alternate);
            else NetBoardRow_DrawRankingHeader(screen, c.category, alternate);
            EXPECT_EQ(screen.caption.messageId, alternate ? c.alternate : c.guide);
            EXPECT_EQ(screen.caption.text, "");
            EXPECT_EQ(screen.caption.shownFrames, 0);
            ASSERT_FALSE(Queued().empty());
            for (const QueuedGlyph& g : Queued()) EXPECT_EQ(g.y, 128 + drop);
            for (const QueuedPiece& p : QueuedPieces(&texts)) EXPECT_EQ(p.layer, 105);
            if (c.category < 0) continue;
            // The header and the rows share the page's left edge.
            const int32_t left = 640 - NetBoardListScreen::RowWidthOfCategory(c.category) / 2;
            EXPECT_EQ(NetListLayout_PageLeft(c.category), left);
        }
    }
    // Categories on either side of the valid range 0 to 6 answer a width of 0.
    EXPECT_EQ(NetBoardListScreen::RowWidthOfCategory(7), 0);
    EXPECT_EQ(NetBoardListScreen::RowWidthOfCategory(-1), 0);
}

TEST_F(BoardScreenTest, TheScrollBarStandsRightOfTheList) {
    for (const int32_t kind : {kNetBoardRanking, kNetBoardReplay}) {
        SCOPED_TRACE(kind);
        screen.Open(kind, 0, -1, 0);
        ForgetAll();
        screen.DrawScrollBar(20, 100);
        const std::vector<QueuedPiece> bar = OnLayer(107);
        ASSERT_EQ(bar.size(), 3u);
        // The thumb, then the track inside its outline.
        EXPECT_EQ(bar[0].x, 1217);
        // The outline starts one pixel above the track's top at 200 and is two pixels taller than
        // the track.
        EXPECT_EQ(bar[1].y, 199);
        // The track runs down the page's rows: seven on a ranking page, nine
        // on a replay page.
        EXPECT_EQ(bar[1].h - 2, kind == kNetBoardRanking ? 325 : 421);
        // The thumb starts at the scrolled share of the track, rounded down: 325 x 20 / 100 = 65
        // puts it at 265 on the ranking, 421 x 20 / 100 = 84 at 284 on the replay board.
        EXPECT_EQ(bar[0].y, 200 + (bar[1].h - 2) * 20 / 100);
    }
}

TEST_F(BoardScreenTest, TheRecordMovesTheCursorWithTheSelectionAndTheScroll) {
    NetRankingScreenRecord record;
    // The record has a screen of its own, so the titles have to be handed to it before Open; the
    // fixture's screen stays unused here.
    record.screen.SetSwitchers({&category, &rankingChara, &sort, &replayChara});
    record.Open(kNetBoardRanking, NetBoardMemory{1, 27, 2}, false);
    EXPECT_EQ(record.subState, kNetRankingRecordOpening);
    EXPECT_EQ(record.screen.cursorRow, 2);
    EXPECT_EQ(category.calls.back(), "open 1");

    record.MirrorRows(10, 0);
    // Selection 10 with the list scrolled to 8 puts the cursor on row 10 - 8 = 2; scrolled to 5 it
    // stands on row 5.
    record.MirrorRows(10, 8);
    EXPECT_EQ(record.screen.cursorRow, 2);
    // Cleared by hand because no screen update runs between these calls to do it.
    record.screen.cursorMoved = false;
    // A page scroll alone moves the cursor by the scroll.
    record.MirrorRows(10, 5);
    EXPECT_EQ(record.screen.cursorRow, 5);
    EXPECT_TRUE(record.screen.cursorMoved);
    record.screen.cursorMoved = false;
    record.MirrorRows(10, 5);
    EXPECT_FALSE(record.screen.cursorMoved) << "nothing changed";

    // Clear on an open screen leaves everything at rest.
    record.Clear();
    EXPECT_EQ(record.screen.state, kNetBoardScreenIdle);
    EXPECT_EQ(record.subState, kNetRankingRecordIdle);
    EXPECT_EQ(record.selectedRow, 0);

    // Opened with the caption to be finished: it returns closed.
    record.Open(kNetBoardReplay, NetBoardMemory{}, true);
    EXPECT_EQ(record.screen.caption.state, kNetCaptionClosed);
    EXPECT_EQ(record.boardKind, kNetBoardReplay);
}

}  // namespace
