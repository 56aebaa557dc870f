/*
 * Draws a room setting's label and value, either down a layout cursor or at a given point. The
 * setting number decides both how the value is shown (text, icon, or icon with text) and how the
 * raw value maps to an entry of the setting's text list. The cursor functions step to a new line
 * before they draw, so the cursor is left on the line just drawn; the placed ones take a point and
 * move nothing.
 */
#include "online/dialogs/room_list_setting_rows.h"

#include "online/res/room_list_setting.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"

namespace {

// How a setting shows its value.
enum ValueShown : int32_t { kShownText, kShownIcon, kShownKindIcon };

constexpr int32_t kKindIconRise = 7;
constexpr int32_t kKindTextGap = 70;
constexpr int32_t kPlacedIconRise = 16;
constexpr int32_t kPlacedKindTextGap = 40;
constexpr int32_t kPlacedKindTextRise = 9;

// This relies on the setting ids being contiguous and on kNetRoomListFirst, despite its name,
// being the highest. An id added after it would count as unknown.
bool Known(int32_t setting) { return setting >= kNetRoomListRow1 && setting <= kNetRoomListFirst; }

ValueShown ShownOf(int32_t setting) {
    if (setting == kNetRoomListRow3 || setting == kNetRoomListRow4) return kShownIcon;
    if (setting == kNetRoomListRow12) return kShownKindIcon;
    return kShownText;
}

// Entry v + 1 for the values 0 to last, else the label.
int32_t Counted(int32_t value, int32_t last) { return value >= 0 && value <= last ? value + 1 : 0; }

void LineStep(NetLayoutCursor& cursor) {
    cursor.y += cursor.height;
    cursor.height = kNetRoomListLineHeight;
}

void DrawLabelText(int32_t x, int32_t y, int32_t setting) {
    NetTextStyle style;
    style.SetYellow();
    style.Apply();
    NetFont_DrawTaggedText(x, y, NetRoomListSetting_Label(setting), kNetRoomListLayer);
}

void DrawValueText(int32_t x, int32_t y, const char* text) {
    if (!*text) return;
    NetTextStyle style;
    style.SetDefaultHeight();
    style.Apply();
    NetFont_DrawTaggedText(x, y, text, kNetRoomListLayer);
}

}  // namespace

int32_t NetRoomListSetting_TextEntry(int32_t setting, int32_t value) {
    switch (setting) {
    case kNetRoomListRow1:
    case kNetRoomListRow7: return Counted(value, 1);
    // Apart from 0, which gives entry 1, this list runs backwards: 1 gives entry 5, 2 gives 4, 3
    // gives 3 and 4 gives 2.
    case kNetRoomListRow2: return value == 0 ? 1 : value >= 1 && value <= 4 ? 6 - value : 0;
    case kNetRoomListRow3:
    case kNetRoomListRow4: return Counted(value, 9);
    case kNetRoomListRow5:
    case kNetRoomListRow6: return Counted(value, 10);
    case kNetRoomListRow8: return Counted(value, 8);
    case kNetRoomListRow9: return Counted(value, 4);
    case kNetRoomListRow10:
    // Here the value is the entry itself, so 0 falls back to the label, whereas in the Counted
    // lists 0 gives entry 1.
    case kNetRoomListRow12: return value >= 1 && value <= 3 ? value : 0;
    case kNetRoomListRow11: return Counted(value, 3);
    case kNetRoomListFirst: return value == 1 ? 2 : value == 2 ? 3 : 1;
    default: return 0;
    }
}

const char* NetRoomListSetting_Label(int32_t setting) {
    return Known(setting) ? g_NetRoomListSettings.Text(setting, 0) : "";
}

const char* NetRoomListSetting_ValueText(int32_t setting, int32_t value) {
    // ShownOf answers text for an unknown number too, so the range check is needed separately to
    // keep such a number away from the text table.
    if (!Known(setting) || ShownOf(setting) == kShownIcon) return "";
    return g_NetRoomListSettings.Text(setting, NetRoomListSetting_TextEntry(setting, value));
}

void NetRoomListSetting_DrawLabel(NetLayoutCursor* cursor, int32_t setting) {
    if (!cursor) return;
    LineStep(*cursor);
    DrawLabelText(cursor->Left(), cursor->y, setting);
}

void NetRoomListSetting_DrawValue(NetLayoutCursor* cursor, int32_t setting, int32_t value) {
    if (!cursor) return;
    LineStep(*cursor);
    const int32_t x = cursor->Left() + kNetRoomListValueIndent;
    switch (ShownOf(setting)) {
    case kShownIcon:
        NetMenu_DrawIconSprite(x, cursor->y - kKindIconRise, value, kNetSheetWhite, kNetRoomListLayer);
        break;
    case kShownKindIcon:
        NetMenu_DrawArrowIconByKind(x, cursor->y - kKindIconRise, value);
        // The gap is measured from the left edge, not from the indented x: 70 less the indent of
        // 30 puts the text 40 right of the icon, the same distance as in the placed layout.
        DrawValueText(cursor->Left() + kKindTextGap, cursor->y, NetRoomListSetting_ValueText(setting, value));
        break;
    case kShownText: DrawValueText(x, cursor->y, NetRoomListSetting_ValueText(setting, value)); break;
    }
}

void NetRoomListSetting_DrawPair(NetLayoutCursor* cursor, int32_t setting, int32_t value) {
    // StepColumn is called on the cursor directly, so the null checks inside the two draw
    // functions would not be enough.
    if (!cursor) return;
    NetRoomListSetting_DrawLabel(cursor, setting);
    cursor->StepColumn(kNetRoomListPairColumn);
    NetRoomListSetting_DrawValue(cursor, setting, value);
}

void NetRoomListSetting_DrawLabelAt(int32_t x, int32_t y, int32_t setting) { DrawLabelText(x, y, setting); }

void NetRoomListSetting_DrawValueAt(int32_t x, int32_t y, int32_t setting, int32_t value) {
    switch (ShownOf(setting)) {
    case kShownIcon: NetMenu_DrawIconSprite(x, y - kPlacedIconRise, value, kNetSheetWhite, kNetRoomListLayer); break;
    case kShownKindIcon:
        NetMenu_DrawArrowIconByKind(x, y - kPlacedIconRise, value);
        // With the icon raised by 16 and the text by 9, the text lies 7 below the icon's y, just
        // as in the cursor layout, where only the icon is raised, by 7.
        DrawValueText(x + kPlacedKindTextGap, y - kPlacedKindTextRise, NetRoomListSetting_ValueText(setting, value));
        break;
    case kShownText: DrawValueText(x, y, NetRoomListSetting_ValueText(setting, value)); break;
    }
}
