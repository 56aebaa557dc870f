// The room's order of play: a queue of member slots whose first two
// positions are the players and the rest wait their turn, with each
// position's sit-out flag and presence, the players' ready bytes and win
// streaks, and the id of the coming battle. The host owns the record and
// sends it in every room state message (kind 3); a guest takes it over once
// it has passed Validate, since its queue entries index the member arrays.
//
// Wire form (64 bytes, big-endian): u32 battleId; for positions 0 and 1 u8
// ready and u8 streak; u8 queueLength; u8 requestCount; then for each of the
// nine positions u16 queue slot, u8 sitOut, u8 presence, u16 request slot
// (0xFFFF for -1).
//
// Game thread only, under the lobby's lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

constexpr int32_t kRoomQueuePositions = 9;
constexpr size_t kRoomBattleRecordBytes = 64;
constexpr int32_t kRoomBattleIdHistory = 16;

// Presence of a queue position.
enum RoomPresence : uint8_t {
    kPresenceInRoom = 1,
    kPresenceFighting = 2,
    kPresenceWatching = 3,
    kPresenceAway = 4,
    kPresenceAwayQuit = 5,
    kPresenceTop = 6,
};

struct NetRoomBattleRecord {
    int32_t pendingResult = 0;
    int32_t lastResult = 0;
    uint8_t ready[2] = {};
    uint8_t streak[2] = {};
    int32_t waitValue[2] = {-1, -1};
    uint32_t battleId = 1;  // never 0
    uint32_t battleIdHistory[kRoomBattleIdHistory] = {};  // newest first
    uint16_t queueLength = 0;
    uint16_t requestCount = 0;
    int16_t queue[kRoomQueuePositions] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t sitOut[kRoomQueuePositions] = {};
    uint8_t presence[kRoomQueuePositions] = {};
    uint32_t ackBits[kRoomQueuePositions] = {};  // per member slot
    int16_t requests[kRoomQueuePositions] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // This machine awaits the host's acknowledgement of its entry action,
    // entry toggle or swap request.
    uint8_t readyWait = 0, entryWait = 0, swapWait = 0;
    // The next match's kind (-1 to 3) and rule values (-1 none).
    int32_t nextMatchKind = 0;
    int32_t ruleValues[6] = {-1, -1, -1, -1, -1, -1};

    void Reset() { *this = NetRoomBattleRecord(); }
};

// Whether a member slot has lost its connection (for the replacement of a
// player nobody else can replace).
using RoomSlotLost = std::function<bool(int16_t slot)>;

void NetRoomBattleRecord_Write(const NetRoomBattleRecord& record, uint8_t out[kRoomBattleRecordBytes]);
// Reads the wire form's fields into record (the others stay); false, with
// record unchanged, for a form that fails Validate.
bool NetRoomBattleRecord_Read(const uint8_t* data, size_t size, NetRoomBattleRecord* record);
// The wire form's bounds: both counts at most 9, every queue and request
// entry -1 or a member slot 0-8, every presence at most 6.
bool NetRoomBattleRecord_Validate(const uint8_t* data, size_t size);

int32_t NetRoomQueue_PositionOf(const NetRoomBattleRecord& record, int32_t slot);
// The host's new entrant (its greeting, or its own start).
void NetRoomQueue_AddEntrant(NetRoomBattleRecord& record, int32_t slot, const RoomSlotLost& lost);
// -2 when the slot is not queued, -1 when it left without a player change,
// else the position it held.
int32_t NetRoomQueue_RemoveMember(NetRoomBattleRecord& record, int32_t slot, const RoomSlotLost& lost);
// The player at position 0 or 1 gives its place to the first waiting member
// who does not sit out, and goes to the end.
void NetRoomQueue_MoveToEnd(NetRoomBattleRecord& record, int32_t position, const RoomSlotLost& lost);
// When every position from 2 to position-1 sits out, a sitting-out player is
// handed on and both ready bytes cleared (true).
bool NetRoomQueue_FillFromQueue(NetRoomBattleRecord& record, int32_t position, const RoomSlotLost& lost);
// Flips the member's sit-out flag; false for a slot that is not queued.
bool NetRoomQueue_ToggleEntry(NetRoomBattleRecord& record, int32_t slot, const RoomSlotLost& lost);
// Only for the players: sets the ready byte; when both are ready the next
// battle id is drawn. false when nothing changed or both were ready.
bool NetRoomQueue_SetReady(NetRoomBattleRecord& record, int32_t slot, bool ready);
bool NetRoomQueue_BothReady(const NetRoomBattleRecord& record);
void NetRoomQueue_SwapPlayers(NetRoomBattleRecord& record);
void NetRoomQueue_SetPresence(NetRoomBattleRecord& record, int32_t slot, bool inBattle, bool away0, bool away1);
bool NetRoomQueue_AnyInBattle(const NetRoomBattleRecord& record);
// The id after history: a draw, 0 made 1, raised past every recent id.
uint32_t NetRoomBattleRecord_NextId(const NetRoomBattleRecord& record, uint32_t draw);
