/*
 * Shows a room's members in a framed window and lets the player pick one, either to remove or to
 * open a player card. The mode given to Open decides what a decide press does, while
 * OpenCardDirect shows a card with the frame left closed. Update serves one thing a frame in a
 * fixed order: the card, the removal process, a common dialog, then the list's own input, so a
 * press meant for an upper layer does not reach the list. The outcome is left in result, which the
 * owner polls after Update. The member order is fetched again at each use, so the cursor is moved
 * back onto a listed member before input is read.
 */
#include "online/rooms/room_menu/member_window.h"

#include <algorithm>

#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/network_tables.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "sound/sound_effect_manager.h"
#include "systext/tagged_text.h"

namespace {

constexpr int32_t kTitleWidthMin = 550;
constexpr int32_t kFrameBoxHeight = 350;
constexpr int32_t kCardLayer = 590;
constexpr int32_t kEmptyPlaceText = 3;
// Menu key table entries of the titles by context, and the card list's.
constexpr size_t kListTitle[2] = {13, 20};
constexpr size_t kRemovalTitle[2] = {14, 21};
constexpr int32_t kCardsTitleKey = 74;

// Null for a missing entry; the callers test for it before they measure or draw the text.
const char* TableText(const NetTextTable& table, size_t entry) {
    return entry < table.texts.size() ? table.texts[entry] : nullptr;
}

void MemberCue(int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); }

}  // namespace

// Codes 1 to 3 map in reverse, to 2, 1 and 0, while 4 and 5 drop by one to 3 and 4. Any other code
// gives 255.
int32_t PlayerMatchMemberWindow::CardPlatform(int32_t platform) {
    switch (platform) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    case 4: return 3;
    case 5: return 4;
    default: return 255;
    }
}

void PlayerMatchMemberWindow::Reset() {
    frame.Shut();
    mode = kMemberWindowNone;
    result = kMemberWindowRunning;
    closingLatch = false;
    kick.Reset();
    CloseCard();
}

// Does nothing unless the frame is fully closed, so a window still closing cannot be reopened.
// scroll and row keep their values from last time; KeepOnMember corrects them if the room has
// shrunk.
void PlayerMatchMemberWindow::Open(int32_t openMode) {
    if (!frame.IsClosed()) return;
    mode = openMode;
    frame.Open();
    if (openMode == kMemberWindowList) selectable = false;
    if (openMode == kMemberWindowRemoval || openMode == kMemberWindowCards) selectable = true;
    result = kMemberWindowRunning;
    closingLatch = false;
    cursor.SetType(kCursorDialog);
    cursorBuilt = true;
    frame.height = kMemberWindowHeight;
    frame.top = kMemberWindowTop;
}

// The frame stays closed in this mode, so IsOpen is false while the card is up and owners must
// test CardAccount as well. When OpenCard refuses, nothing is shown.
void PlayerMatchMemberWindow::OpenCardDirect(int32_t position) {
    if (!frame.IsClosed()) return;
    mode = kMemberWindowCard;
    result = kMemberWindowRunning;
    closingLatch = false;
    scroll = 0;
    row = position;
    OpenCard();
}

// Needs a complete profile and a known platform, since the card is opened by account and mapped
// platform: platform code 1 is passed on as 2. The card fields are set only after openCard has
// accepted.
bool PlayerMatchMemberWindow::OpenCard() {
    const int32_t position = scroll + row;
    if (!room_.order || !room_.member || !room_.openCard) return false;
    const NetRoomMenuOrder order = room_.order();
    if (position < 0 || position >= std::min(order.count, kMemberWindowRows)) return false;
    const uint16_t slot = order.ids[size_t(position)];
    if (slot == kRoomMenuNoMember) return false;
    const NetRoomMenuMember member = room_.member(slot);
    if (member.profileState != kRoomMenuProfileComplete || member.platform == -1) return false;
    if (!room_.openCard(member.account, CardPlatform(member.platform))) return false;
    cardShown_ = true;
    cardAccount_ = member.account;
    return true;
}

// closeCard is called just for a card this window opened, so repeated calls from Close, Hide and
// Reset do nothing more.
void PlayerMatchMemberWindow::CloseCard() {
    if (cardShown_ && room_.closeCard) room_.closeCard();
    cardShown_ = false;
    cardAccount_ = 0;
}

void PlayerMatchMemberWindow::Close() {
    if (!frame.IsClosed()) {
        frame.Close();
        kick.dialog.Close(1);
        NetCommonDlg_RequestClose();
    }
    CloseCard();
}

// The latch lets a caller repeat this without tearing things down twice; Open, OpenCardDirect and
// Reset clear it. The frame's state is written directly to skip its closing steps.
void PlayerMatchMemberWindow::Hide() {
    if (closingLatch || (frame.IsClosed() && !cardShown_ && !kick.active)) return;
    closingLatch = true;
    frame.state = kExtraFrameClosed;
    frame.value = 0;
    CloseCard();
    if (kick.active) kick.Close(true);
}

int32_t PlayerMatchMemberWindow::Count() const {
    if (!room_.order) return 0;
    return std::clamp(room_.order().count, 0, kMemberWindowRows);
}

// With scroll 0, three members and row 5, the row goes 4, 3, 2 and stops there. An empty order
// takes nine steps and comes back to the row it started from.
void PlayerMatchMemberWindow::KeepOnMember() {
    const int32_t count = Count();
    for (int32_t tries = 0; tries < kMemberWindowRows && scroll + row >= count; ++tries) {
        --row;
        if (row < 0) row = kMemberWindowRows - 1;
    }
    // OpenCardDirect stores its position in row unchecked, so a value past the last row can still
    // be here.
    if (row >= kMemberWindowRows) row = 0;
}

// Skips the empty places and wraps at both ends: with scroll 0 and three members, one step down
// from row 2 passes 3 to 8 and lands on 0. Adding the row count keeps the remainder from going
// negative on a step up.
void PlayerMatchMemberWindow::MoveCursor(int32_t step) {
    const int32_t count = Count();
    for (int32_t tries = 0; tries < kMemberWindowRows; ++tries) {
        row = (row + step + kMemberWindowRows) % kMemberWindowRows;
        if (scroll + row < count) return;
    }
}

void PlayerMatchMemberWindow::Update() {
    cursor.Update();
    if (mode != kMemberWindowCard) frame.Step();
    if (cardShown_) {
        if (room_.stepCard) room_.stepCard();
        // The card has closed by itself, so only the record of it is cleared and closeCard is not
        // called.
        if (room_.cardShown && !room_.cardShown()) {
            cardShown_ = false;
            cardAccount_ = 0;
        }
        return;
    }
    if (kick.active) {
        if (kick.Update()) return;
        if (kick.removed) {
            result = kMemberWindowRemoved;
            Close();
        }
        // Reset comes after removed has been read, because it clears that flag. The return keeps
        // the press that answered the question from acting on the list in the same frame.
        kick.Reset();
        return;
    }
    if (NetCommonDlg_IsOpen()) {
        NetRoomMenu_StepDialog(nullptr);
        return;
    }
    KeepOnMember();
    PadState pad;
    NetMenuInput_ReadLocked(pad);
    // Input counts only while the frame is fully open and no outcome has been set, so a closing
    // window cannot be decided or cancelled again.
    if (result != kMemberWindowRunning || !frame.IsOpen()) return;
    if (selectable) {
        // The menu pad's entered direction: a press, then its key repeat.
        const int32_t before = row;
        if (pad.dir.newDir == 8) MoveCursor(-1);
        if (pad.dir.newDir == 2) MoveCursor(1);
        // With a single member the cursor wraps back to the same row, and no sound is played.
        if (row != before) MemberCue(kRoomMenuCueCursor);
        if (PadState_CheckDecide(pad, kPadTestPressed)) {
            if (mode == kMemberWindowRemoval) {
                MemberCue(kRoomMenuCueDecide);
                kick.Start(scroll + row, frame.layer + 10);
                return;
            }
            // The cue follows a successful OpenCard, so a member whose card cannot be shown gives
            // no sound.
            if (mode == kMemberWindowCards && OpenCard()) MemberCue(kRoomMenuCueDecide);
        }
    }
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        MemberCue(kRoomMenuCueCancel);
        result = kMemberWindowCancelled;
        Close();
    }
}

void PlayerMatchMemberWindow::Draw(int32_t context) {
    if (mode == kMemberWindowCard) {
        if (cardShown_ && room_.drawCard) room_.drawCard();
        return;
    }
    const int32_t c = context == 1 ? 1 : 0;
    const char* title = nullptr;
    if (mode == kMemberWindowList) title = TableText(g_NetworkTables.oldKey, kListTitle[c]);
    if (mode == kMemberWindowRemoval) title = TableText(g_NetworkTables.oldKey, kRemovalTitle[c]);
    if (mode == kMemberWindowCards) title = g_NetMenuRes.Text(kNetKeyText, kCardsTitleKey);
    const int32_t w = title ? SysText_MeasureTagged(title, 100, 100, 0) : 0;
    // The frame is at least 550 wide and grows with a longer title; a missing title counts as
    // width 0.
    frame.Draw(nullptr, title, kExtraStyleTitled, std::max(kTitleWidthMin, w), kFrameBoxHeight);
    if (kick.active) kick.Draw();
    if (cardShown_) {
        if (room_.drawCard) room_.drawCard();
        return;
    }
    if (NetCommonDlg_IsOpen()) NetCommonDlg_Draw();
    if (!frame.IsOpen()) return;
    DrawRows();
    if (selectable) {
        cursor.x = 640;
        // With the top at 207 and a pitch of 32, row 2 puts the cursor at 207 + 64 + 11 = 282.
        cursor.y = frame.top + row * kMemberWindowRowPitch + 11;
        cursor.visible = 1;
        cursor.layer = frame.layer + 1;
        cursor.Update();
        cursor.Draw();
    }
}

void PlayerMatchMemberWindow::DrawRows() {
    const NetRoomMenuOrder order = room_.order ? room_.order() : NetRoomMenuOrder();
    const int32_t count = std::clamp(order.count, 0, kMemberWindowRows);
    for (int32_t r = 0; r < kMemberWindowRows; ++r) {
        const int32_t y = frame.top + kMemberWindowRowPitch * r;
        const uint16_t slot = r < count ? order.ids[size_t(r)] : kRoomMenuNoMember;
        const NetRoomMenuMember member =
            slot != kRoomMenuNoMember && room_.member ? room_.member(slot) : NetRoomMenuMember();
        // A place without a readable member gets the placeholder text, or stays blank if the table
        // has none. The font's scale and alignment are shared state, so they are put back before
        // the next row.
        if (!member.readable) {
            const char* empty = TableText(g_NetworkTables.kick, kEmptyPlaceText);
            if (!empty) continue;
            const int32_t scale = NetText_LanguageScale();
            NetFont_SetColour(0xFFFFFFFFu);
            NetFont_SetScale(scale, 100);
            NetFont_SetAlign(kNetAlignCentre);
            NetFont_DrawTaggedText(640, y, empty, frame.layer + 1);
            NetFont_SetAlign(kNetAlignLeft);
            NetFont_SetScale(100, 100);
            continue;
        }
        NetPlayerIdRef id;
        id.present = 1;
        id.accountId = member.account;
        const int32_t width = NetMenu_MeasureAccountId(&member.account);
        // The id is centred on x 640 by its measured width: a width of 200 starts it at 540.
        NetMenu_DrawPlayerIdText(640 - width / 2, y, id, 0xFFFFFFFFu, frame.layer + 1);
    }
}
