/*
 * Shows a room's rules as a read-only list in a banner window that the player dismisses with
 * cancel. Open sizes the frame, Update steps it and watches for cancel, and Draw asks Row for one
 * line at a time and lays it out, label on the left and value against the right edge. The setting
 * and the owner's join time are passed in on every Draw and never stored here, so a changed rule
 * shows on the next frame drawn.
 */
#include "online/rooms/room_menu/room_setting_window.h"

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/network_tables.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kRulesTitleCell = 11;
constexpr int32_t kRulesCreatedCell = 33;
constexpr int32_t kLabelX = 365;
constexpr int32_t kValueRight = 915;
constexpr int32_t kIconWidth = 32;
constexpr int32_t kIconX = kValueRight - kIconWidth;
// The room between a rank's mark and its number.
constexpr int32_t kIconGap = 8;
constexpr int32_t kRowsY = 96;
// 38 rather than 40 apart, so the fourteenth row stays inside the banner.
constexpr int32_t kRowPitch = 38;

const char* Create(int32_t row, int32_t cell) { return g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, row, cell); }
const char* Search(int32_t row, int32_t cell) { return g_NetMenuRes.Text(kNetPlayerMatchSearchSetting, row, cell); }

bool Within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The value cell of a create-setting row: word + 1 within the range, else 1.
const char* ValueCell(int32_t row, int32_t word, int32_t low, int32_t high) {
    // Cell 0 of a row is its label, so word 0 maps to cell 1. With the range 1 to 7, word 3 gives
    // cell 4, while 0, 8 or a negative word gives cell 1.
    return Create(row, Within(word, low, high) ? word + 1 : 1);
}

}  // namespace

void CPlayerMatchRoomSetingWindow::Reset() {
    frame.Shut();
    frame.layer = kExtraWindowLayer;
}

void CPlayerMatchRoomSetingWindow::Open() {
    // A second call while the frame is open or still closing changes nothing.
    if (!frame.IsClosed()) return;
    frame.Open();
    frame.width = 1280;
    frame.height = kRoomRulesHeight;
    frame.top = kRoomRulesTop;
}

void CPlayerMatchRoomSetingWindow::Close() { frame.Close(); }

void CPlayerMatchRoomSetingWindow::Update() {
    frame.Step();
    // Cancel counts only once the frame is fully open; the step above must run regardless, or the
    // frame could not finish opening or closing.
    if (!frame.IsOpen()) return;
    PadState pad;
    NetMenuInput_Read(pad);
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        SoundEffect_GetManager().PlayNormalSe(kRoomMenuCueCancel);
        Close();
    }
}

// Turns one setting word into text pointers, an icon and an arrow, without drawing. Words outside
// their range fall back to a default cell, so a bad setting cannot index past a row's cells.
NetRoomRulesRow CPlayerMatchRoomSetingWindow::Row(int32_t r, const NetRoomSetting& s, uint64_t ownerJoinTime) {
    NetRoomRulesRow row;
    // Rule words 1-19 in the setting's field order.
    const int32_t w1 = s.rule0, w2 = s.rule1, w4 = s.rule3, w5 = s.memberLimit, w8 = s.rule7, w9 = s.rule8,
                  w10 = s.rule9, w11 = s.rule10, w12 = s.rule11, w13 = s.rule12, w14 = s.rule13,
                  w15 = s.rule14, w16 = s.rule15;
    switch (r) {
    case 0:
        row.label = g_NetMenuRes.Text(kNetPlayerMatchText, kRulesCreatedCell);
        row.valueText = NetTime_FormatTick(int64_t(ownerJoinTime));
        break;
    case 1: row.label = Create(3, 0); row.value = ValueCell(3, w1, 1, 7); break;
    case 2: row.label = Create(4, 0); row.value = Create(4, w2 == 1 ? 2 : 1); break;
    case 3: {
        // The grade code back to its menu order.
        static constexpr int32_t kGradeCell[5] = {1, 5, 4, 3, 2};
        row.label = Create(6, 0);
        // The order is not a plain offset: code 1 reads cell 5 and code 4 reads cell 2.
        row.value = Create(6, Within(w8, 0, 4) ? kGradeCell[w8] : 1);
        break;
    }
    // The rank range's ends: the rank's mark and its number, as the create
    // menu shows them.
    case 4:
        row.label = Create(7, 0);
        row.iconSprite = Within(w4, 1, 9) ? w4 : 0;
        row.value = Create(7, row.iconSprite + 1);
        break;
    case 5:
        row.label = Create(8, 0);
        row.iconSprite = Within(w5, 1, 9) ? w5 : 0;
        row.value = Create(8, row.iconSprite + 1);
        break;
    case 6: row.label = Create(13, 0); row.value = ValueCell(13, w12, 0, 4); break;
    case 7: {
        // The fallback is 1 here, not 0, so an out-of-range word shows cell 2 and arrow 1.
        const int32_t k = Within(w16, 0, 3) ? w16 : 1;
        row.label = Create(18, 0);
        row.value = Search(10, k + 1);
        row.arrowRow = k;
        break;
    }
    case 8: row.label = Create(9, 0); row.value = ValueCell(9, w9, 1, 10); break;
    case 9: row.label = Create(10, 0); row.value = ValueCell(10, w13, 1, 10); break;
    case 10: row.label = Create(14, 0); row.value = Search(6, (Within(w14, 0, 3) ? w14 : 2) + 1); break;
    case 11: row.label = Create(15, 0); row.value = Create(15, (Within(w15, 0, 3) ? w15 : 2) + 1); break;
    case 12: row.label = Create(11, 0); row.value = Create(11, w10 == 1 ? 2 : 1); break;
    case 13: {
        // Both 4 itself and anything outside 0 to 8 end up as 4, which reads cell 5.
        const int32_t k = Within(w11, 0, 3) || Within(w11, 5, 8) ? w11 : 4;
        row.label = Create(12, 0);
        row.value = Create(12, k + 1);
        break;
    }
    default: break;
    }
    return row;
}

void CPlayerMatchRoomSetingWindow::Draw(const NetRoomSetting& setting, uint64_t ownerJoinTime) const {
    // The banner carries no text of its own, since the rows fill it: the
    // title stands in its bottom caption bar.
    frame.Draw(nullptr, g_NetMenuRes.Text(kNetPlayerMatchText, kRulesTitleCell), kExtraStyleBanner);
    // The frame is drawn in its moving states too, but the rows wait until it is open.
    if (!frame.IsOpen()) return;
    const int32_t layer = frame.layer + 1;
    NetFont_SetColour(0xFFFFFFFFu);
    for (int32_t r = 0; r < kRoomRulesRows; ++r) {
        const int32_t y = kRowsY + kRowPitch * r;
        const NetRoomRulesRow row = Row(r, setting, ownerJoinTime);
        if (row.label) NetFont_DrawTaggedText(kLabelX, y, row.label, layer);
        // The pointer may lead into the row's own string, so it is good only within this pass of
        // the loop.
        const char* value = row.value ? row.value : row.valueText.empty() ? nullptr : row.valueText.c_str();
        if (!value) {
            if (row.iconSprite >= 0) NetMenu_DrawIconSprite(kIconX, y, row.iconSprite, 0xFFFFFFFFu, layer);
            continue;
        }
        const int32_t width = NetFont_MeasureText(value);
        // A mark stands just before its number, clear of it.
        if (row.iconSprite >= 0)
            NetMenu_DrawIconSprite(kValueRight - width - kIconGap - kIconWidth, y, row.iconSprite, 0xFFFFFFFFu, layer);
        NetFont_DrawTaggedText(kValueRight - width, y, value, layer);
        // Arrow 0 draws nothing.
        if (row.arrowRow > 0) NetMenu_DrawArrowIcon(kValueRight - width - 40, y - 7, row.arrowRow, 0xFFFFFFFFu, layer);
    }
}
