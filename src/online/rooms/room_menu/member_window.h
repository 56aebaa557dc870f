// The member window of a player-match room: the room's members in their
// order, nine rows, in one of four modes: 1 the list alone, 2 the owner's
// removal list (decide asks to remove the member), 4 a member's player card
// alone, 5 the player-card list (decide opens the member's card). The room
// menu owns one; its rows 0, 1 and 6 open it.
//
// The cursor moves over the listed members only and reaches all nine rows,
// so a ninth member can be chosen too; with an empty order its steps stop
// after nine tries instead of looking for a member for ever.
//
// Results: 0 running, 1 a member was removed, 2 cancelled. Game thread only.
#pragma once
#include <cstdint>

#include "online/rooms/room_menu/extra_menu_frame.h"
#include "online/rooms/room_menu/member_removal.h"
#include "online/rooms/room_menu/room_menu_room.h"
#include "scene/scene_menu_cursor.h"

enum NetMemberWindowMode : int32_t {
    kMemberWindowNone = 0,
    kMemberWindowList = 1,
    kMemberWindowRemoval = 2,
    kMemberWindowCard = 4,
    kMemberWindowCards = 5,
};

enum NetMemberWindowResult : int32_t { kMemberWindowRunning = 0, kMemberWindowRemoved = 1, kMemberWindowCancelled = 2 };

constexpr int32_t kMemberWindowHeight = 306;
constexpr int32_t kMemberWindowTop = 207;
constexpr int32_t kMemberWindowRows = 9;
constexpr int32_t kMemberWindowRowPitch = 32;

class PlayerMatchMemberWindow {
public:
    explicit PlayerMatchMemberWindow(const NetRoomMenuRoom& room) : kick(room), room_(room) { Reset(); }

    void Reset();
    void Open(int32_t mode);
    // The card of the member at that position alone (mode 4).
    void OpenCardDirect(int32_t position);
    // The selected member's card; false when the member cannot be shown.
    bool OpenCard();
    void Close();
    // Everything down at once.
    void Hide();
    void Update();
    // context 0 in the room screens, 1 in the watch menu.
    void Draw(int32_t context);
    bool IsOpen() const { return !frame.IsClosed(); }
    // The account of the member whose card shows (0 none).
    uint64_t CardAccount() const { return cardShown_ ? cardAccount_ : 0; }
    // The platform code of a member's profile as the card's index.
    static int32_t CardPlatform(int32_t platform);

    CPlayerMatchExtraMenuBase frame;
    int32_t mode = kMemberWindowNone;
    bool selectable = false;
    int32_t scroll = 0;
    int32_t row = 0;
    bool closingLatch = false;
    int32_t result = kMemberWindowRunning;
    PlayerMatchKickProcess kick;
    SceneMenuCursor cursor;
    bool cursorBuilt = false;

private:
    int32_t Count() const;
    // Back onto a listed member, at most one try a row.
    void KeepOnMember();
    void MoveCursor(int32_t step);
    void CloseCard();
    void DrawRows();

    const NetRoomMenuRoom& room_;
    bool cardShown_ = false;
    uint64_t cardAccount_ = 0;
};
