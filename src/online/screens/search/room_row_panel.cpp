/*
 * Draws one row of a room list: the cursor plate, the connection status with its ping, the owner's
 * picture and id, the room's name and its head count. Draw calls one helper for each part in a
 * fixed order and hands them the same room values. The plate has a position of its own, while the
 * other parts are placed from the row's base point. Between draws the panel keeps only the cursor,
 * which is built from a pattern, and the picture, which is loaded again from the room on each
 * draw.
 */
#include "online/screens/search/room_row_panel.h"

#include <cstdio>

#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "scene/net_platform_icon.h"

namespace {

// Offsets from the row's base point, not screen positions. The status and the ping share one
// height, and so do the name and the head count.
constexpr int32_t kRowStatusX = 404, kRowStatusY = 154;
constexpr int32_t kRowPictureX = 382, kRowPictureY = 102;
constexpr int32_t kRowOwnerIconX = 482, kRowOwnerIconY = 154;
constexpr int32_t kRowOwnerIdX = 516, kRowOwnerIdY = 158;
constexpr int32_t kRowNameX = 440, kRowNameY = 114;
constexpr int32_t kRowPeopleX = 780, kRowPeopleY = 110;
constexpr int32_t kRowCountX = 813, kRowCountY = 114;
// The ping text leaves out the jitter and the loss.
constexpr uint32_t kRowPingOmitted = kNetPingOmit;

// The ping in the microseconds the text takes; not measured below 0 and
// past what the text can hold.
int32_t PingMicroseconds(int32_t ms) { return ms >= 0 && ms <= INT32_MAX / 1000 ? ms * 1000 : -1; }

}  // namespace

void NetRoomRowPanel::LoadCursor(CPaniData* pattern) { cursor_.Build(kNetOnOffRoom, pattern); }

// The picture is released before the cursor is built from the new pattern; the next Draw loads it
// again.
void NetRoomRowPanel::ReloadCursor(CPaniData* pattern) {
    ReleasePicture();
    LoadCursor(pattern);
}

// A disabled row's plate greys with its picture, but the chosen row's cursor
// stays white: a grey cursor on a grey row is too faint to find.
void NetRoomRowPanel::DrawCursor(int32_t x, int32_t y, bool selected, bool disabled) {
    cursor_.DrawAt(x, y, kNetRoomRowCursorLayer, selected, disabled && !selected ? kNetRoomRowGrey : kNetSheetWhite);
}

void NetRoomRowPanel::DrawStatus(int32_t baseX, int32_t rowY, const NetRoomRowValues& room) {
    // The status icon returns the x at which the ping text begins, so the icon has to be drawn
    // first.
    const int32_t x = NetMenu_DrawStatusIcon(baseX + kRowStatusX, rowY + kRowStatusY, room.status.status, room.status.style,
                                             kNetSheetWhite, kNetRoomRowLayer, room.status.level, room.status.shifted);
    // A ping of 45 ms is passed as 45000 and a negative one as -1. The omit value is passed twice,
    // once for the jitter and once for the loss.
    NetMenu_DrawPingText(x, rowY + kRowStatusY, PingMicroseconds(room.pingMs), kRowPingOmitted, kRowPingOmitted,
                         kNetSheetWhite, kNetRoomRowLayer);
}

void NetRoomRowPanel::DrawPicture(int32_t baseX, int32_t rowY, const NetRoomRowValues& room) {
    picture_.Load(room.ownerChara, room.ownerColours);
    // Of the parts placed from the base point, only the picture greys for a disabled room; the
    // status and owner marks stay white.
    picture_.DrawWithPalette(baseX + kRowPictureX, rowY + kRowPictureY, 0, room.disabled ? kNetRoomRowGrey : kNetSheetWhite,
                             kNetRoomRowLayer);
}

void NetRoomRowPanel::DrawOwner(int32_t baseX, int32_t rowY, const NetRoomRowValues& room) {
    if (!room.owner.present) return;
    NetMenu_DrawPlatformIcon(nullptr, baseX + kRowOwnerIconX, rowY + kRowOwnerIconY, room.owner.platformKind,
                             room.owner.platformType, kNetSheetWhite, kNetRoomRowLayer);
    // The end of the id is measured from the base point like the other offsets, so the base drops
    // out of the width: an end of 760 leaves 760 - 516 = 244 pixels.
    NetMenu_DrawPlayerIdTextWithin(baseX + kRowOwnerIdX, rowY + kRowOwnerIdY, room.owner.idRef, kNetSheetWhite,
                                   kNetRoomRowLayer, room.ownerIdEnd - kRowOwnerIdX);
}

void NetRoomRowPanel::DrawName(int32_t baseX, int32_t rowY, const NetRoomRowValues& room) {
    // Another player typed it: no tags, no replaced words.
    const NetLiteralSwitches before = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    NetFont_DrawTaggedText(baseX + kRowNameX, rowY + kRowNameY, room.name ? room.name : "", kNetRoomRowLayer);
    // Puts back the earlier switches before the head count and any later text is drawn.
    NetFont_SetLiteralSwitches(before);
}

void NetRoomRowPanel::DrawMembers(int32_t baseX, int32_t rowY, const NetRoomRowValues& room) {
    NetMenu_DrawSmallIconMark(baseX + kRowPeopleX, rowY + kRowPeopleY);
    char text[32];
    // Two numbers of at most 11 characters, the slash and the end mark need 24 bytes, so the
    // buffer holds any values.
    std::snprintf(text, sizeof text, "%d/%d", room.members, room.capacity);
    NetFont_DrawTaggedText(baseX + kRowCountX, rowY + kRowCountY, text, kNetRoomRowLayer);
}

void NetRoomRowPanel::Draw(int32_t x, int32_t y, int32_t baseX, int32_t rowY, const NetRoomRowValues& room,
                           bool selected) {
    DrawCursor(x, y, selected, room.disabled);
    DrawStatus(baseX, rowY, room);
    DrawPicture(baseX, rowY, room);
    DrawOwner(baseX, rowY, room);
    DrawName(baseX, rowY, room);
    DrawMembers(baseX, rowY, room);
}
