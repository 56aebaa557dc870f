/*
 * Runs the frame around the ranking and replay lists as a state machine over parts that animate on
 * their own. Open resets them and starts them together, Update steps them and changes state once
 * they report an end position, and Draw paints what the state allows. Row moves and fade requests
 * are only stored as flags, which Update consumes while running. boardKind picks which pair of
 * switchers is driven, so it must be set before they are looked up. Rows, scroll bar and cursor
 * are drawn from outside through separate calls.
 */
#include "online/res/boards/board_list_screen.h"

#include <algorithm>

#include "flow/scene_fade.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/res/screen_fade_steps.h"
#include "online/res/sprite_drawers.h"
#include "online/rows/fighter_rows.h"
#include "online/ui/net_font.h"
#include "online/ui/net_header_anim.h"

namespace {

constexpr int32_t kCaptionMessages[] = {kNetBoardGuideRanking,     kNetBoardGuideRankingAlt, kNetBoardGuideRankingWins,
                                        kNetBoardGuideRankingWinsAlt, kNetBoardGuideReplay, kNetBoardGuideReplayAlt};
constexpr int32_t kCaptionMode = 3;
constexpr int32_t kCaptionFinishSteps = 1024;

// A sort or category title is settled open or closed; a character filter
// also passes through an empty state, so its closed state is one later.
constexpr int32_t kTitleOpen = 2, kSortTitleClosed = 6, kCharaTitleClosed = 7;
// Titles draw while open or sliding (2-4); the filter's name also while
// sliding in (5) but not while empty (4).
bool TitleShowing(int32_t s) { return s >= 2 && s <= 4; }
bool NameShowing(int32_t s) { return s == 2 || s == 3 || s == 5; }

// A ranking page keeps seven rows, so that the player's own place under
// them (y 648) stands apart from the last one; as the board pages
// (NetRankingBoard::Rows).
constexpr int32_t kRankingRowsPerPage = 7, kReplayRowsPerPage = 9;

// The scroll bar right of the list, over the rows of a page.
constexpr int32_t kScrollBarX = 1217, kScrollBarTop = 200, kScrollBarRows = 10, kScrollBarLayer = 107;
constexpr int32_t kScrollBarInset = 16;
constexpr double kScrollBarShrink = 0.805;

// The replay board's sort icon and the character filter's name.
constexpr int32_t kSortIconX = 446, kSortIconY = 84, kTitleLayer = 102;
// Both name x values are the middle of the text; DrawCharaName subtracts half the measured width.
constexpr int32_t kRankingNameX = 1110, kRankingNameY = 37;
constexpr int32_t kReplayNameX = 725, kReplayNameY = 89;
// Holds no alpha bits, so the title's own alpha can be OR-ed in. The two defaults below are opaque
// and are put back after each coloured draw.
constexpr uint32_t kNameColour = 0x40FDFFu;
constexpr uint32_t kDefaultEdge = 0xFF000000u, kDefaultText = 0xFFFFFFFFu;

// Character filter ids past the fighters: every character, and random.
constexpr int32_t kFilterAll = 27, kFilterRandom = 28;
// These rows belong to two different text tables: 96 is read from the ranking texts, 41 from the
// rank-match texts.
constexpr int32_t kFilterAllRow = 96, kFilterRandomRow = 41;

// True at either end of a fade, so a caller that needs to know which end was reached must test the
// state itself.
bool FadePartSettled(int32_t s) { return s == kNetFloatShown || s == kNetFloatClosed; }

// Moves an alpha into the top byte: 128 gives 0x80000000. The clamp matters because -1 would
// otherwise shift to 0xFF000000, fully opaque, and 256 would shift out to 0.
uint32_t Alpha24(int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24; }

}  // namespace

const char* NetBoard_CharaFilterName(int32_t id) {
    // Null tells DrawCharaName to leave the name out, and it must be caught here before the id
    // reaches the fighter lookup.
    if (id == -1) return nullptr;
    if (id == kFilterAll) return g_NetMenuRes.Text(kNetRankingText, kFilterAllRow);
    if (id == kFilterRandom) return g_NetMenuRes.Text(kNetRankMatchText, kFilterRandomRow);
    return NetMenu_GetCharaName(id);
}

// The switcher pointers are still null here, so Reset touches only the screen's own parts.
NetBoardListScreen::NetBoardListScreen() { Reset(); }

NetBoardListScreen::~NetBoardListScreen() {
    // The titles may already be gone when the screen's record goes at exit.
    switchers = {};
    Reset();
}

// Resets the switchers of both boards, not just the current one, since the next Open may be for
// the other kind. The attached pointers and cursorRow are kept, so a reopened screen needs no new
// SetSwitchers call. The header band is not touched.
void NetBoardListScreen::Reset() {
    boardKind = kNetBoardRanking;
    state = kNetBoardScreenIdle;
    fadeOutRequest = false;
    cursorMoved = false;
    columnCursor = NetLayoutCursor{};
    rows.Release();
    caption.Reset();
    for (NetBoardSwitcher* s : {switchers.rankingCategory, switchers.rankingChara, switchers.replaySort,
                                switchers.replayChara})
        if (s) s->Reset();
    cursor.Clear();
    pageDots.Reset();
    headerRule.Reset();
}

NetBoardSwitcher* NetBoardListScreen::CategorySwitcher() const {
    return boardKind == kNetBoardRanking ? switchers.rankingCategory : switchers.replaySort;
}

NetBoardSwitcher* NetBoardListScreen::CharaSwitcher() const {
    return boardKind == kNetBoardRanking ? switchers.rankingChara : switchers.replayChara;
}

void NetBoardListScreen::Open(int32_t kind, int32_t first, int32_t second, int32_t row) {
    Reset();
    // Must follow Reset, which puts the kind back to ranking. Folding other values into replay
    // leaves two kinds for the tests below.
    boardKind = kind == kNetBoardRanking ? kNetBoardRanking : kNetBoardReplay;
    cursorRow = row;
    rows.SetUp(&visual, &columnCursor);
    visual.rowWidth = NetListLayout_MaxWidth(rows.layout.widths);
    OpenHeader();

    // The guides of both boards are pushed, not just the one shown first; the header drawers later
    // set messageId to one of these same six ids.
    caption.ClearValues();
    for (const int32_t id : kCaptionMessages) caption.PushValue(id);
    caption.Show(boardKind == kNetBoardRanking ? kNetBoardGuideRanking : kNetBoardGuideReplay, kNetBoardCaptionLayer,
                 true, kCaptionMode);

    if (NetBoardSwitcher* s = CategorySwitcher()) s->Open(first);
    if (NetBoardSwitcher* s = CharaSwitcher()) s->Open(second);

    // The cursor starts directly on the remembered row, so cursorMoved stays false and no slide
    // from row 0 follows.
    cursor.Open(0, NetListLayout_GetRowCentre(cursorRow), 0);
    if (boardKind == kNetBoardRanking) {
        pageDots.Open();
        // The dot index is the category itself; RequestCategory keeps the two in step afterwards.
        pageDots.current = first;
    }
    headerRule.Open();
    state = kNetBoardScreenOpening;
}

void NetBoardListScreen::OpenHeader() const {
    // A band already opening, shown or closing for this board is left as
    // it is; the header keeps its own flag of being opened.
    NetHeaderAnim::Instance().Open(boardKind == kNetBoardRanking ? NetHeader::Ranking : NetHeader::ReplayBoard);
}

// Only asks the parts to leave; Update must keep running until the state reaches closed. The
// current state is not checked, so a call during the screen fade replaces the fading state with
// closing.
void NetBoardListScreen::Close() {
    caption.Finish();
    if (NetBoardSwitcher* s = CategorySwitcher()) s->RequestClose();
    if (NetBoardSwitcher* s = CharaSwitcher()) s->RequestClose();
    NetHeaderAnim::Instance().RequestClose();
    cursor.RequestClose();
    headerRule.RequestClose();
    if (boardKind == kNetBoardRanking) pageDots.RequestClose();
    state = kNetBoardScreenClosing;
}

bool NetBoardListScreen::CategorySettled() const {
    const NetBoardSwitcher* s = CategorySwitcher();
    // A missing switcher counts as settled; otherwise opening and closing would wait forever on a
    // title nobody attached.
    return !s || s->State() == kTitleOpen || s->State() == kSortTitleClosed;
}

bool NetBoardListScreen::CharaSettled() const {
    const NetBoardSwitcher* s = CharaSwitcher();
    // A filter in state 6 is still on its way here, although 6 is the closed state of a category
    // or sort title.
    return !s || s->State() == kTitleOpen || s->State() == kCharaTitleClosed;
}

bool NetBoardListScreen::PageDotsSettled() const {
    // The replay board never opens or updates the dots, so their state must not hold it up.
    return boardKind != kNetBoardRanking || FadePartSettled(pageDots.state);
}

bool NetBoardListScreen::PartsSettled() const {
    // The row cursor is left out on purpose of this test: every part here passes when open or
    // closed, so Update checks the cursor for the one end that fits, shown for opening and closed
    // for closing.
    return CategorySettled() && CharaSettled() && PageDotsSettled() && FadePartSettled(headerRule.fade.state);
}

void NetBoardListScreen::UpdateParts() {
    if (NetBoardSwitcher* s = CategorySwitcher()) s->Update();
    if (NetBoardSwitcher* s = CharaSwitcher()) s->Update();
    cursor.Update();
    if (boardKind == kNetBoardRanking) pageDots.Update();
    headerRule.Update();
}

void NetBoardListScreen::Update() {
    caption.Update();
    switch (state) {
    case kNetBoardScreenOpening:
        // The parts step before the test, so the frame in which the last one settles also changes
        // the state.
        UpdateParts();
        if (PartsSettled() && cursor.state == kNetFloatShown) state = kNetBoardScreenRunning;
        break;
    case kNetBoardScreenRunning:
        // A request made during opening is kept and taken on the first running frame. The flag is
        // not cleared here; Reset does that.
        if (fadeOutRequest) {
            // The frame the fade starts moves nothing else.
            NetMenu_StartScreenFade();
            state = kNetBoardScreenFading;
            break;
        }
        if (NetBoardSwitcher* s = CategorySwitcher()) s->Update();
        if (NetBoardSwitcher* s = CharaSwitcher()) s->Update();
        if (boardKind == kNetBoardRanking) pageDots.Update();
        headerRule.Update();
        // Several SetCursorRow calls between two updates become one move to the last row. A call
        // during opening waits here until the screen runs.
        if (cursorMoved) {
            cursor.MoveToY(NetListLayout_GetRowCentre(cursorRow));
            cursorMoved = false;
        }
        cursor.Update();
        break;
    case kNetBoardScreenClosing:
        UpdateParts();
        // The band's closing plays under the list; the screen stays until
        // it has settled.
        if (PartsSettled() && cursor.state == kNetFloatClosed && NetHeaderAnim::Instance().IsSettled())
            state = kNetBoardScreenClosed;
        break;
    case kNetBoardScreenFading:
        // SceneFade_Update returns false once the fade has ended. Titles, cursor and dots stay
        // frozen meanwhile; only the caption still updates.
        if (!SceneFade_Update()) state = kNetBoardScreenFaded;
        break;
    default: break;
    }
}

void NetBoardListScreen::Draw() {
    // Tests the shared fade rather than this screen's state, so an active fade is drawn in
    // whatever state the screen is.
    if (g_SceneFade.active) NetMenu_DrawScreenFade();
    caption.Draw();
    // Titles and the filter name appear only while running, so they vanish on the frame the screen
    // fade starts.
    if (state == kNetBoardScreenRunning) {
        DrawTitles();
        DrawCharaName();
    }
    headerRule.Draw();
    if (boardKind == kNetBoardRanking) pageDots.Draw(g_NetMenuRes.texIconSheet[0]);
}

void NetBoardListScreen::DrawTitles() {
    NetBoardSwitcher* s = CategorySwitcher();
    // Also skips the replay board's key guide, which is drawn only together with a visible sort
    // title.
    if (!s || !TitleShowing(s->State())) return;
    if (boardKind == kNetBoardRanking) {
        s->Draw();
        return;
    }
    // Edge and icon share one alpha: 128 gives a black edge of 0x80000000 and white of 0x80FFFFFF.
    const uint32_t edge = Alpha24(s->Alpha());
    NetFont_SetEdgeColour(edge);
    NetFont_SetColour(edge | 0xFFFFFFu);
    NetMenu_DrawIconSprite(kSortIconX + s->SlideOffset(), kSortIconY, s->Value(), edge | 0xFFFFFFu, kTitleLayer);
    // Font colours are shared state; without this, later text would inherit the title's fading
    // alpha.
    NetFont_SetEdgeColour(kDefaultEdge);
    NetFont_SetColour(kDefaultText);
    const NetSharedPatternWindow* guide = s->KeyGuide();
    if (guide && guide->fade.Showing()) NetReplaySortWindow_Draw(*guide);
}

void NetBoardListScreen::DrawCharaName() {
    NetBoardSwitcher* s = CharaSwitcher();
    if (!s) return;
    const bool ranking = boardKind == kNetBoardRanking;
    const char* name = NetBoard_CharaFilterName(s->Value());
    if (NameShowing(s->State()) && name) {
        const uint32_t edge = Alpha24(s->Alpha());
        NetFont_SetEdgeColour(edge);
        NetFont_SetColour(edge | kNameColour);
        const int32_t x = (ranking ? kRankingNameX : kReplayNameX) + s->SlideOffset();
        // Centres the name on x: on the ranking with no slide, a text 120 wide starts at 1110 - 60
        // = 1050.
        NetFont_DrawTaggedText(x - NetFont_MeasureText(name) / 2, ranking ? kRankingNameY : kReplayNameY, name,
                               kTitleLayer);
        NetFont_SetEdgeColour(kDefaultEdge);
        NetFont_SetColour(kDefaultText);
    }
    // Outside the name test, so the ranking's guide still shows while the name is empty or
    // missing.
    const NetSharedPatternWindow* guide = s->KeyGuide();
    if (ranking && guide && guide->fade.Showing()) NetRankingSortWindow_Draw(*guide);
}

void NetBoardListScreen::SetCursorRow(int32_t row) {
    cursorRow = row;
    cursorMoved = true;
}

void NetBoardListScreen::RequestCategory(int32_t value, bool direction) {
    if (NetBoardSwitcher* s = CategorySwitcher()) s->RequestChange(value, direction);
    // The dot changes at once, while the title is still sliding, and even when no switcher is
    // attached.
    if (boardKind == kNetBoardRanking) pageDots.current = value;
}

void NetBoardListScreen::RequestCharacter(int32_t id, bool direction) {
    if (NetBoardSwitcher* s = CharaSwitcher()) s->RequestChange(id, direction);
}

int32_t NetBoardListScreen::RowsPerPage() const {
    return boardKind == kNetBoardReplay ? kReplayRowsPerPage : kRankingRowsPerPage;
}

int32_t NetBoardListScreen::RowWidthOfCategory(int32_t category) {
    // The range check keeps an outside category from reaching the layout lookup.
    return category >= 0 && category < kNetBoardRankingCategories ? NetListLayout_PageWidth(category) : 0;
}

void NetBoardListScreen::DrawScrollBar(int32_t firstRow, int32_t rowCount) const {
    // The track follows the rows of a page. If Combine() gave 50, seven ranking rows would make
    // (350 - 16) * 0.805 = 268.87, cut to 268.
    const int32_t track =
        int32_t(double(NetListLayout_Combine() * RowsPerPage() - kScrollBarInset) * kScrollBarShrink);
    NetMenu_DrawScrollBar(kScrollBarX, kScrollBarTop, track, firstRow, kScrollBarRows, rowCount, 255,
                          kScrollBarLayer);
}

void NetBoardListScreen::FinishCaption() {
    caption.Finish();
    // Runs the closing animation within one call. The step limit keeps a caption that never
    // reports closed from hanging the game.
    for (int32_t step = 0; step < kCaptionFinishSteps && caption.state != kNetCaptionClosed; ++step)
        caption.Update();
}
