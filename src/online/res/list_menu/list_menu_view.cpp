/*
 * Runs the online player list's rows as a state machine that an owner drives with request flags.
 * Update reads those flags only in the hidden and shown states, so a request made during a slide
 * stays set until a state that reads it is reached. Two movers, one for x and one for alpha, start
 * together, and a slide ends when both rest. Draw chooses by the same state between rows, caption
 * and screen fade, and takes cursor, scroll position and table from its caller.
 */
#include "online/res/list_menu/list_menu_view.h"

#include <algorithm>
#include <cstdio>

#include "flow/scene_fade.h"
#include "online/dialogs/list_tables.h"
#include "online/res/frame_drawers.h"
#include "online/res/list_menu/list_row_player.h"
#include "online/res/resource_record.h"
#include "online/res/screen_fade_steps.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"

namespace {

constexpr float kRowsFromX = 432.0f, kRowsToX = 480.0f;
constexpr int32_t kRowsSteps = 7;
constexpr float kRowsSlideCurve = 0.9f, kRowsAlphaCurve = 1.0f;
constexpr int32_t kSeparatorLeft = 99, kSeparatorY = 158;
constexpr int32_t kScrollBarX = 890, kScrollBarY = 94, kScrollBarLength = 560, kScrollBarLayer = 102;
// The status icon's level bar and ball stand inside the row's plate (from
// x 398), the fighter's picture and the player after them.
constexpr int32_t kPictureX = 452, kPictureY = 103, kPictureLayer = 103;
constexpr int32_t kStatusX = 416, kStatusY = 97;
constexpr int32_t kPlayerX = 504, kPlayerY = 103;
constexpr int32_t kNumberX = 507, kNumberY = 127;
constexpr int32_t kRowTextLayer = 103;
constexpr uint32_t kDimmedGrey = 0xFF7F7F7Fu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

// A null table counts as empty. DrawRows indexes entries with this result, so the clamp is what
// keeps a bad counter inside the array: -1 gives 0, and a value above the capacity gives the
// capacity.
int32_t NetListTable_ShownCount(const NetListTable* table) {
    if (!table) return 0;
    return std::clamp(table->count, 0, kNetListTableCapacity);
}

NetListRowPlayer NetListEntry_Player(const NetListEntry& entry) {
    const NetPlayerInfo& info = entry.info;
    NetListRowPlayer player;
    player.present = info.bytes[0] != 0;
    player.dim = info.bytes[1] != 0;
    player.platformKind = info.ids[0];
    player.platformType = info.ids[1];
    // The high word is widened before the shift, because a 32-bit value cannot be shifted by 32. A
    // low word of 5 and a high word of 1 give 4294967301.
    player.accountId = uint64_t(info.idsB[0]) | uint64_t(info.idsC[0]) << 32;
    return player;
}

NetListMenuView::NetListMenuView() { Clear(); }

NetListMenuView::~NetListMenuView() { ReleaseRows(); }

// Leaves the state and the request flags alone; Clear resets those. Nulling the pointers makes
// later EndCaption and ShowHelpCaption calls do nothing.
void NetListMenuView::ReleaseRows() {
    externalCaption = nullptr;
    currentCaption = nullptr;
    for (RowSlot& row : rows_) {
        row.cursor.Release();
        row.picture.Release();
    }
    slide.Reset();
    alpha.Reset();
    layout.Reset();
    displayValue = 0;
    displaySetting = NetMemberSlotParam();
}

void NetListMenuView::Clear() {
    state = kNetListViewIdle;
    ready = startRows = closeRows = close = fadeOut = keepCaption = false;
    closeValue = 0;
    displayValue = 0;
    displaySetting = NetMemberSlotParam();
    externalCaption = currentCaption = nullptr;
    ownCaption.Reset();
    layout.Reset();
    slide.Reset();
    alpha.Reset();
    for (RowSlot& row : rows_) {
        row.cursor.Release();
        row.picture.Release();
    }
}

void NetListMenuView::Open(int32_t value, const NetMemberSlotParam& setting, NetCaption* external) {
    // Must come first: it drops the caption pointers, releases the cursors and clears the
    // requests, so anything set before it would be lost.
    Reset();
    displayValue = value;
    displaySetting = setting;
    layout.SetLayout(kNetRankingLayoutPages, nullptr);
    // Without the loaded pattern the cursors stay unbuilt, and the list opens all the same.
    if (g_NetMenuRes.patCursorEffect.loaded)
        for (RowSlot& row : rows_) row.cursor.Build(kNetOnOffRank, &g_NetMenuRes.patCursorEffect.data);
    externalCaption = external;
    // From here on currentCaption is the one to step and draw, while externalCaption tells whether
    // it is lent.
    currentCaption = external ? external : &ownCaption;
    state = kNetListViewOpened;
}

void NetListMenuView::EndCaption() {
    if (!currentCaption) return;
    if (externalCaption) {
        externalCaption->messageId = 0;
        externalCaption->text.clear();
        externalCaption->chainNext = false;
    } else {
        ownCaption.Finish();
    }
}

void NetListMenuView::ShowHelpCaption(int32_t messageId) {
    if (!currentCaption) return;
    // A caption already on screen keeps its own layer; the list's layer applies only to one newly
    // shown.
    if (currentCaption->shown) currentCaption->ChangeMessage(messageId, currentCaption->layer);
    else currentCaption->ShowWithSlide(messageId, kNetListCaptionLayer);
}

void NetListMenuView::StepRows() {
    for (RowSlot& row : rows_) row.cursor.Update();
}

// Both movers are stepped before either is tested. Joining the updates in one && expression would
// leave the second unstepped while the first still moved.
bool NetListMenuView::StepMovers() {
    slide.Update();
    alpha.Update();
    return slide.AtRest() && alpha.AtRest();
}

void NetListMenuView::StartScreenFade() {
    NetMenu_StartScreenFade();
    state = kNetListViewFading;
}

void NetListMenuView::Update() {
    // Stepped before the state is looked at, so a caption keeps animating while the rows are
    // hidden or closing.
    if (currentCaption) currentCaption->Update();
    switch (state) {
    case kNetListViewOpened:
        ready = true;
        state = kNetListViewHidden;
        break;
    case kNetListViewHidden:
        // Rows asked for win over closing, and closing wins over the fade. The close and fade
        // flags are not cleared, which is harmless to the flow because neither path returns to
        // this state.
        if (startRows) {
            startRows = false;
            slide.Start(kRowsFromX, kRowsToX, kRowsSteps, kRowsSlideCurve);
            alpha.Start(0.0f, 255.0f, kRowsSteps, kRowsAlphaCurve);
            state = kNetListViewSlidingIn;
        } else if (close) {
            state = kNetListViewClosing;
        } else if (fadeOut) {
            StartScreenFade();
        }
        break;
    case kNetListViewSlidingIn:
        StepRows();
        if (StepMovers()) state = kNetListViewShown;
        break;
    case kNetListViewShown:
        StepRows();
        // Sliding out comes before the other two requests, which stay set. With closeRows and
        // close both set, the view goes through sliding out, hidden and closing to closed. With
        // close alone it skips the slide, and the rows stop being drawn at once.
        if (closeRows) {
            closeRows = false;
            slide.PlayBack();
            alpha.PlayBack();
            // Only the view's own caption is finished here; a lent one is left for its owner or
            // EndCaption.
            if (currentCaption && !externalCaption) currentCaption->Finish();
            state = kNetListViewSlidingOut;
        } else if (fadeOut) {
            StartScreenFade();
        } else if (close) {
            state = kNetListViewClosing;
        }
        break;
    case kNetListViewSlidingOut:
        StepRows();
        if (StepMovers()) state = kNetListViewHidden;
        break;
    case kNetListViewClosing:
        if (StepMovers()) state = kNetListViewClosed;
        break;
    case kNetListViewFading:
        // The fade is stepped here, and a false result means it has ended; Draw then switches to
        // the black cover.
        if (!SceneFade_Update()) state = kNetListViewFaded;
        break;
    default: break;
    }
}

void NetListMenuView::Draw(int32_t cursorEntry, int32_t scrollTop, const NetListTable* table) {
    switch (state) {
    case kNetListViewSlidingIn:
    case kNetListViewShown:
    case kNetListViewSlidingOut:
        if (currentCaption) currentCaption->Draw();
        DrawRows(cursorEntry, scrollTop, table);
        break;
    case kNetListViewFading: NetMenu_DrawScreenFade(); break;
    case kNetListViewFaded: NetMenu_DrawBlackCover(); break;
    case kNetListViewOpened:
    case kNetListViewHidden:
    case kNetListViewClosing:
    case kNetListViewClosed:
        // With no rows on screen only a lent caption is still drawn; the view's own one appears
        // with the rows.
        if (externalCaption) externalCaption->Draw();
        break;
    default: break;
    }
}

// The clamp matters because DrawSeparator shifts this value into the top byte of a colour, where a
// number outside 0 to 255 would give a wrong alpha.
int32_t NetListMenuView::Alpha() const { return std::clamp(int32_t(alpha.pos), 0, 255); }

void NetListMenuView::DrawSeparator(int32_t row) const {
    const uint32_t colour = uint32_t(Alpha()) << 24 | 0x00FFFFFFu;
    // At rest the line starts at x 480 - 99 = 381. Row 0 puts it at y 158, and row -1 at 88, above
    // the first row.
    NetMenu_DrawThinLine(int32_t(slide.pos) - kSeparatorLeft, kNetListRowPitch * row + kSeparatorY, colour);
}

void NetListMenuView::DrawRow(int32_t row, bool selected, const NetListEntry& entry) {
    // Slots belong to screen rows, not to entries, so after a scroll the same slot is loaded with
    // another entry's character.
    RowSlot& slot = rows_[size_t(row)];
    const int32_t y0 = kNetListRowPitch * row;
    slot.cursor.DrawRow(row, selected, kScrollBarLayer);
    slot.picture.Load(entry.words[kNetListWordChara], entry.param);
    slot.picture.DrawWithPalette(kPictureX, y0 + kPictureY, 0, kWhite, kPictureLayer);
    const int32_t style = entry.words[kNetListWordStatusStyle];
    if (style != -1)
        NetMenu_DrawStatusIcon(kStatusX, y0 + kStatusY, entry.words[kNetListWordStatus], style, kWhite,
                               kRowTextLayer, entry.words[kNetListWordLevel], false);
    const NetListRowPlayer player = NetListEntry_Player(entry);
    if (player.present)
        NetListRow_DrawPlayer(kPlayerX, y0 + kPlayerY, player.platformKind, player.platformType, player.accountId,
                              player.dim, kRowTextLayer);
    // A row without a number (a line not measured yet) draws none.
    if (entry.words[kNetListWordNumber] <= kNetListNoNumber) return;
    // The longest 32-bit value, -2147483648, needs 12 bytes with its terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", entry.words[kNetListWordNumber]);
    NetFont_SetColour(player.dim ? kDimmedGrey : kWhite);
    NetFont_DrawSegment(kNumberX, y0 + kNumberY, number, kRowTextLayer);
    // The font colour is shared state, so it is put back to white for whatever is drawn next.
    NetFont_SetColour(kWhite);
}

void NetListMenuView::DrawRows(int32_t cursorEntry, int32_t scrollTop, const NetListTable* table) {
    const int32_t count = NetListTable_ShownCount(table);
    if (count <= 0) return;
    // A line above the first row shows that entries lie above the visible part.
    if (scrollTop > 0) DrawSeparator(-1);
    for (int32_t row = 0; row < kNetListVisibleRows; ++row) {
        const int32_t entry = scrollTop + row;
        // With 10 entries and scrollTop 2 the rows show entries 2 to 9. A shorter list ends the
        // loop early.
        if (entry < 0 || entry >= count) break;
        DrawRow(row, entry == cursorEntry, table->entries[size_t(entry)]);
        // The last entry has no line below it, whereas the last visible row does when more entries
        // follow.
        if (entry != count - 1) DrawSeparator(row);
    }
    NetMenu_DrawScrollBar(kScrollBarX, kScrollBarY, kScrollBarLength, scrollTop, kNetListVisibleRows, count, Alpha(),
                          kScrollBarLayer);
}
