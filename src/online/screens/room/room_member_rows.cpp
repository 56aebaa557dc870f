// The member list's row drawers.
#include <cstdio>

#include "online/res/sprite_drawers.h"
#include "online/screens/room/room_member_list.h"
#include "online/ui/net_font.h"

namespace {

// Must stay equal to the 60 in NetRoomMemberList::CursorY, or the highlight drifts off the rows:
// row 3 starts 180 pixels below row 0 in both.
constexpr int32_t kRowPitch = 60;
constexpr int32_t kRowLayer = 560, kRowTextLayer = 561;
constexpr uint32_t kRowWhite = 0xFFFFFFFFu;

int32_t RowTop(const NetRoomMemberRow& row) { return kRowPitch * row.row; }

// Guards the index into pictures_, which holds one image per row. The other drawers use the row
// for its y alone and do without it.
bool RowInList(const NetRoomMemberRow& row) { return row.row >= 0 && row.row < kNetRoomMemberRows; }

}  // namespace

void NetRoomMemberList::DrawRowStatus(const NetRoomMemberRow& row) const {
    NetMenu_DrawStatusIcon(OffsetX() + 44, RowTop(row) + 114, row.status, row.statusStyle, kRowWhite, kRowLayer,
                           row.statusLevel, false);
}

void NetRoomMemberList::DrawRowPicture(const NetRoomMemberRow& row) {
    if (!RowInList(row)) return;
    const int32_t x = OffsetX() + 76, y = RowTop(row) + 120;
    NetMenu_DrawMemberFrame(x, y);
    // Tested before the range check because the mark id is also at least 0 and would otherwise be
    // loaded as a character. Ids below 0 leave the frame empty.
    if (row.chara == kNetRoomMemberMarkChara) {
        NetMenu_DrawMemberFrameMark(x, y);
    } else if (row.chara >= 0) {
        NetCharaImage& picture = pictures_[size_t(row.row)];
        picture.Load(row.chara, row.colour);
        picture.DrawWithPalette(x, y, 0, kRowWhite, kRowTextLayer);
    }
}

void NetRoomMemberList::DrawRowPlayer(const NetRoomMemberRow& row) const {
    // The mark 4 pixels above the id: at (X + 125, 60r + 117), the id at (X + 159, 60r + 121).
    NetMenu_DrawPlatformIconAndId(OffsetX() + 125, RowTop(row) + 121, row.player, 0xFF, kRowTextLayer);
}

void NetRoomMemberList::DrawRowTimeStamp(const NetRoomMemberRow& row) const {
    if (!row.hasTimeStamp) return;
    char text[32];
    const std::array<uint16_t, 6>& t = row.timeStamp;
    // A stamp with a four-digit year takes 19 characters plus the terminator; snprintf cuts
    // anything longer than 31.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t[0], t[1], t[2], t[3], t[4], t[5]);
    NetFont_SetDrawSize(NetFont_GlyphHeight(NetFont_GetFont()));
    NetFont_SetColour(kNetTextYellow);
    NetFont_DrawTaggedText(OffsetX() + 129, RowTop(row) + 147, text, kRowTextLayer);
    // The font colour is not tied to one text, so the yellow set above would carry over to the
    // next text drawn.
    NetFont_SetColour(kRowWhite);
    NetFont_SetScale(100, 100);
}

void NetRoomMemberList::DrawRow(const NetRoomMemberRow& row) {
    DrawRowStatus(row);
    DrawRowPicture(row);
    DrawRowPlayer(row);
    DrawRowTimeStamp(row);
}
