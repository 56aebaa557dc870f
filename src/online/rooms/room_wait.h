// What the room wait (phase 19, room_wait.cpp) keeps of one session besides
// the order of play: the host's room-settled notice, the web-session check,
// the first player's selection handshake of a battle start, the mark of a
// player who left the online menus keeping the room, and the leave of a
// member whose menus are left while its room goes away.
#pragma once
#include <cstdint>

#include "online/rooms/room_queries.h"

struct NetRoomSetting;

// The phase of a machine that leaves the room from its wait (the host tells
// every member first, kind 106).
constexpr int32_t kLobbyLeaving = 26;
// A web session's host whose connection table fell below two members.
constexpr int32_t kLobbyErrorWebSessionLost = -988;
// The host's notice that it leaves the room, and the first player's that
// the selection of a battle's players is over (its battle begins).
constexpr uint16_t kMsgHostLeaves = 106;
constexpr uint16_t kMsgSelectionOver = 134;

struct NetRoomWaitMarks {
    // Host: its room-settled notice (kind 131) with 1 went out, so the next
    // change of a member's step sends 0.
    bool settledSent = false;
    // The host's last room-settled notice as this machine has it: every
    // member is settled in the room.
    bool roomSettled = false;
    // Host of a web session: its connection table has held another member,
    // so a table of fewer than two now means the session lost its guests.
    bool webSessionFilled = false;
    // The player selection of a battle start: asked for at the start, the
    // first player's note to the host sent (kind 132) and its confirmation
    // come (kind 133).
    bool selectionAsked = false;
    bool selectionSent = false;
    bool selectionConfirmed = false;
    // Host: the first player's selection runs, from its note (kind 132)
    // until it says the selection is over (kind 134) or the room syncs.
    bool selectionRunning = false;
    // The room menus: the player left the online menus keeping the room.
    bool roomReturn = false;
    // The room went away under a member whose online menus are being left
    // (the host left, closed the room, or a player was lost): its room wait
    // leaves with the menus even where the room would be kept, and the
    // battle that returns first tells the player its place is given up.
    bool leaveRole = false;
    bool leaveRoleNotice = false;
    // The host moved this machine out of the battle's link (kinds 118 and
    // 119, answered with 120): the host set its entry aside, so its answer
    // that it is back (121) brings its current entry first (122).
    bool movedOut = false;
};

