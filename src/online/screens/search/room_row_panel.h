// One line of a list of player-match rooms: the row's cursor plate, the
// owner's connection status and ping, the owner's character, the owner's
// platform mark and id, the room's name and "members/capacity" beside a
// small people icon. Rows stand 100 pixels apart; a list keeps one panel per
// visible row, since each holds its own character picture and cursor
// animations.
//
// A disabled row (a full room, or one whose join failed) greys its cursor
// and picture; its texts stay as they are. The room's name and the owner's
// id come from other players and are drawn literally.
//
// Game thread only.
#pragma once
#include <climits>
#include <cstdint>

#include "net/net_profile.h"
#include "online/matching/ping_text.h"
#include "online/rows/chara_image.h"
#include "online/ui/net_player_text.h"
#include "online/ui/net_row_cursors.h"

class CPaniData;

constexpr int32_t kNetRoomRowPitch = 100;
constexpr int32_t kNetRoomRowCursorLayer = 102;
constexpr int32_t kNetRoomRowLayer = 103;
constexpr uint32_t kNetRoomRowGrey = 0xFF646464u;

// What a row shows of its room.
struct NetRoomRowValues {
    NetPingIcon status;
    // Milliseconds; -1 when not measured.
    int32_t pingMs = -1;
    bool disabled = false;
    int32_t ownerChara = -1;
    NetMemberSlotParam ownerColours;
    NetPlayerRef owner;
    const char* name = "";
    int32_t members = 0;
    int32_t capacity = 0;
    // How far right of the row's base x the owner's id may reach; a longer
    // id is cut short (a list that draws more beside it sets it).
    int32_t ownerIdEnd = INT32_MAX;
};

class NetRoomRowPanel {
public:
    NetRoomRowPanel() = default;
    ~NetRoomRowPanel() = default;
    NetRoomRowPanel(const NetRoomRowPanel&) = delete;
    NetRoomRowPanel& operator=(const NetRoomRowPanel&) = delete;

    // The cursor's "CursorOff" (one frame of "room_cursor_na_%03d") and
    // "CursorOn" (frames 0-3 of "room_cursor_ac_%03d", 20 frames each)
    // built anew over the cursor pattern data.
    void LoadCursor(CPaniData* pattern);
    // The same after the picture was let go of.
    void ReloadCursor(CPaniData* pattern);
    void Update() { cursor_.Update(); }
    // "CursorOn" while selected, "CursorOff" otherwise, at (x, y) on layer
    // 102, grey when disabled and not chosen; nothing before LoadCursor.
    void DrawCursor(int32_t x, int32_t y, bool selected, bool disabled);
    // The whole row: the cursor at (x, y), its items from base x and the
    // row's top rowY (100 x the row's place in the window).
    void Draw(int32_t x, int32_t y, int32_t baseX, int32_t rowY, const NetRoomRowValues& room, bool selected);

    // The row's items alone, with the full row's geometry.
    void DrawStatus(int32_t baseX, int32_t rowY, const NetRoomRowValues& room);
    void DrawPicture(int32_t baseX, int32_t rowY, const NetRoomRowValues& room);
    void DrawOwner(int32_t baseX, int32_t rowY, const NetRoomRowValues& room);
    void DrawName(int32_t baseX, int32_t rowY, const NetRoomRowValues& room);
    void DrawMembers(int32_t baseX, int32_t rowY, const NetRoomRowValues& room);

    void ReleaseCursor() { cursor_.Release(); }
    void ReleasePicture() { picture_.Release(); }
    bool CursorLoaded() const { return cursor_.Built(); }
    const CPaniData_AnimeManager& Cursor() const { return cursor_.Set(); }

private:
    NetCharaImage picture_;
    NetOnOffCursor cursor_;
};
