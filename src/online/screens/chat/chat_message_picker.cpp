/*
 * Lets the player pick a ready-made chat message from a tabbed, scrolling list read from the
 * message table. Step handles one frame of input and answers true when the picker is finished,
 * whether by a choice or a cancel; TakeChosen then tells the two apart. The category and the
 * cursor's top and row are shared by input and drawing, and top plus row is the message's index.
 * Draw takes its fade and frame movement from the menu passed to it, so the picker runs no opening
 * or closing of its own.
 */
#include "online/screens/chat/chat_message_picker.h"

#include <algorithm>

#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "online/res/caption.h"
#include "online/res/frame_drawers.h"
#include "online/res/message_table.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kNextTabButton = 4, kPreviousTabButton = 5, kCloseButton = 0;
// A held tab button moves on its first frame, then from the 21st frame on
// every 4 frames.
constexpr int32_t kTabRepeatAfter = 20, kTabRepeatEvery = 4;
constexpr int32_t kSeCancel = 143, kSeDecide = 156;
constexpr int32_t kBusyDialogRow = 80;
// Carries no alpha byte; Draw puts the menu's alpha into the top 8 bits.
constexpr uint32_t kTitleColour = 0xFFE860u;

constexpr int32_t kCentreX = 640;
constexpr int32_t kTitleY = 131;
constexpr int32_t kPreviousHintRight = 525, kNextHintX = 755, kHintY = 132;
constexpr int32_t kTabPitch = 28, kTabWidth = 16;
// Rows 36 pixels apart from y 192, a separator 10 pixels above every row but
// the first (the rule drawer puts a rule 4 pixels above the y it is given),
// the cursor 12 pixels below the row's y, the sound mark 37 pixels before
// the text and 5 pixels higher.
constexpr int32_t kPickerFirstRowY = 192, kRowPitch = 36, kRuleAbove = 10, kRuleDrawerRise = 4, kCursorDrop = 12;
constexpr int32_t kSoundMarkGap = 37, kSoundMarkRise = 5;
constexpr int32_t kPickerBarX = 1230, kPickerBarY = 188, kPickerBarLength = 432;

bool Arrived(const CPowPosMover& mover) { return mover.state == kPosMoverArrived || mover.state == kPosMoverDone; }

// The clamp matters because the value is shifted into the top byte of a colour: 256 would wrap to
// fully transparent and -1 would become opaque.
int32_t Alpha(const NetRoomStampMenu& menu) { return std::clamp(int32_t(menu.movers[0].pos), 0, 255); }
uint32_t WhiteAt(int32_t alpha) { return uint32_t(alpha) << 24 | 0xFFFFFFu; }

}  // namespace

NetChatMessagePicker::NetChatMessagePicker() {
    cursorDisplay.SetType(kCursorItemPage);
    Reset();
}

// The category is left alone, so the picker comes back on the tab last used. The layer is set
// before PlaceCursor, which derives the cursor's layer from it.
void NetChatMessagePicker::Reset() {
    resultReady = false;
    layer = kNetChatPickerLayer;
    tabCounter = chosenCategory = chosenMessage = 0;
    dialogOpen = false;
    cursor.Reset(kNetCursorVertical);
    cursor.SetRow(0);
    cursor.top = 0;
    cursorDisplay.SetType(kCursorItemPage);
    PlaceCursor();
}

// Hands a choice out once: the flag is cleared even when a null pointer leaves a value unread.
bool NetChatMessagePicker::TakeChosen(int32_t* chosenCategoryOut, int32_t* chosenMessageOut) {
    if (!resultReady) return false;
    resultReady = false;
    if (chosenCategoryOut) *chosenCategoryOut = chosenCategory;
    if (chosenMessageOut) *chosenMessageOut = chosenMessage;
    return true;
}

void NetChatMessagePicker::StepTabs(bool next, bool previous) {
    // The sign holds the direction and the size counts the frames held, so changing direction
    // starts again at 1 or -1. With both buttons held, next wins.
    if (next) tabCounter = tabCounter <= 0 ? 1 : tabCounter + 1;
    else if (previous) tabCounter = tabCounter >= 0 ? -1 : tabCounter - 1;
    else tabCounter = 0;
    const int32_t held = std::abs(tabCounter);
    const bool first = held == 1;
    // Fires at counts 1, 24, 28, 32 and so on: 21 to 23 are past the delay but not multiples of 4.
    if (held == 0 || !(first || (held > kTabRepeatAfter && held % kTabRepeatEvery == 0))) return;
    const int32_t last = g_NetMessageTable.CategoryCount() - 1;
    if (last < 0) return;
    const int32_t before = category;
    int32_t moved = category + (tabCounter > 0 ? 1 : -1);
    // A fresh press wraps round, a held button stops at the end. With 5 tabs, a press on tab 4
    // goes to 0, while a repeat there stays on 4 without a sound.
    if (moved > last) moved = first ? 0 : last;
    if (moved < 0) moved = first ? last : 0;
    category = moved;
    // Categories can differ in length, so the old row could lie past the end of the new list.
    cursor.SetRow(0);
    cursor.top = 0;
    if (category != before) NetMenu_PlayMoveSound();
}

bool NetChatMessagePicker::Step() {
    // The dialog takes over the frame, including the one in which it closes, so the picker reads
    // no input until the next frame.
    if (dialogOpen) {
        if (!NetCommonDlg_Update()) {
            NetCommonDlg_Close();
            dialogOpen = false;
        }
        return false;
    }
    PadState view;
    NetMenuInput_Read(view);
    // This count belongs to the category before any tab change. StepTabs runs afterwards and puts
    // the cursor back to the top, so a decide in the same frame takes the new tab's first message.
    const int32_t count = g_NetMessageTable.MessageCount(category);
    if (count > 0) cursor.Update(kNetChatPickerRows, count);
    StepTabs((view.buttons[kNextTabButton] & kPadHeld) != 0, (view.buttons[kPreviousTabButton] & kPadHeld) != 0);
    PlaceCursor();
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        if (g_NetMessageTable.CategoryCount() <= 0) return false;
        SoundEffect_GetManager().Play("normal_se", kSeDecide);
        // The check is optional. When it answers true, the dialog opens, no result is stored and
        // the picker stays open.
        if (othersBusy && othersBusy()) {
            NetCommonDlg_Open(kBusyDialogRow, layer + 1, 0);
            dialogOpen = true;
            return false;
        }
        resultReady = true;
        chosenCategory = category;
        // With top 3 and row 2 the choice is message 5.
        chosenMessage = cursor.top + cursor.row;
        return true;
    }
    if (PadState_CheckCancel(view, kPadTestPressed) || (view.buttons[kCloseButton] & kPadPressed)) {
        SoundEffect_GetManager().Play("normal_se", kSeCancel);
        // Finished without resultReady, which is how TakeChosen comes to answer false after a
        // cancel.
        return true;
    }
    return false;
}

void NetChatMessagePicker::PlaceCursor() {
    cursorDisplay.x = kCentreX;
    // The row counts from the top of the visible window, so scrolling alone does not move the
    // mark; row 2 gives 36 * 2 + 192 + 12 = 276.
    cursorDisplay.y = kRowPitch * cursor.row + kPickerFirstRowY + kCursorDrop;
    cursorDisplay.alpha = 255;
    cursorDisplay.visible = 1;
    cursorDisplay.layer = layer + 2;
    cursorDisplay.Update();
}

void NetChatMessagePicker::Draw(const NetRoomStampMenu& menu) {
    if (!menu.open) return;
    const int32_t alpha = Alpha(menu);
    NetMenu_DrawDialogFrame(int32_t(menu.movers[1].pos), alpha, layer);
    // Until the frame's mover has arrived, only the empty frame is drawn.
    if (menu.state != kStampRunning || !Arrived(menu.movers[1])) return;
    const uint32_t white = WhiteAt(alpha);
    // The font state is global and changed several times below; it is put back so that later text
    // keeps its own colour and alignment.
    const NetFontState saved = g_NetFontState;
    const int32_t categories = g_NetMessageTable.CategoryCount();
    if (categories > 0) {
        NetFont_SetColour(uint32_t(alpha) << 24 | kTitleColour);
        NetFont_SetAlign(kNetAlignCentre);
        NetFont_DrawSegment(kCentreX, kTitleY, g_NetMessageTable.CategoryName(category), layer + 2);
        NetFont_SetAlign(kNetAlignLeft);
        NetMenu_DrawGlyphL1RightAligned(kPreviousHintRight, white, layer + 2);
        NetMenu_DrawGlyphR1(kNextHintX, kHintY, white, layer + 2);
        // Centres the row of dots. Three tabs are 28 * 2 + 16 = 72 wide, so left is 604 and the
        // dots are drawn at 612, 640 and 668.
        const int32_t left = kCentreX - (kTabPitch * (categories - 1) + kTabWidth) / 2;
        for (int32_t i = 0; i < categories; ++i)
            NetMenu_DrawPageDotTop(left + kTabPitch * i + kTabWidth / 2, i == category, white, layer + 2);
    }
    const int32_t count = g_NetMessageTable.MessageCount(category);
    NetFont_SetColour(white);
    // Messages may carry button tags ("%OK%"): the system-text drawer shows
    // them as the pad's marks.
    NetFont_SetAlign(kNetAlignCentre);
    for (int32_t k = 0; k < kNetChatPickerRows && cursor.top + k < count; ++k) {
        const int32_t message = cursor.top + k, y = kRowPitch * k + kPickerFirstRowY;
        if (k > 0) NetMenu_DrawRuleCentred(kCentreX, y - kRuleAbove + kRuleDrawerRise, layer + 1);
        // Drawn before the sound mark because the call returns the width that places it: a text
        // 200 wide reaches 100 left of centre, which puts the mark at 640 - 37 - 100 = 503.
        const int32_t width = NetFont_DrawSegment(kCentreX, y, g_NetMessageTable.Text(category, message), layer + 3);
        if (g_NetMessageTable.Number(category, message) != -1)
            NetMenu_DrawSmallIconWhite(kCentreX - kSoundMarkGap - width / 2, y - kSoundMarkRise, layer + 3);
    }
    g_NetFontState = saved;
    if (count > 0) cursorDisplay.Draw();
    if (count > kNetChatPickerRows)
        NetMenu_DrawScrollBar(kPickerBarX, kPickerBarY, kPickerBarLength, cursor.top, kNetChatPickerRows, count, alpha,
                              layer + 2);
    if (menu.caption) menu.caption->Draw();
}
