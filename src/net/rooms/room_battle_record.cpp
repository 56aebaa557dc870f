/*
 * Keeps a room's turn order in nine fixed positions and converts it to and from its wire bytes.
 * When an entrant, a leaver or a toggle makes a player give way, NetRoomQueue_MoveToEnd does the
 * exchange, often by way of NetRoomQueue_FillFromQueue. The seat helpers carry slot, sit-out flag
 * and presence as one unit, while ready and streak belong to the two player positions and are
 * handled apart. Emptied positions hold -1, and the second player to become ready causes the next
 * battle id to be drawn.
 */
#include "net/rooms/room_battle_record.h"

#include <algorithm>
#include <utility>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "sound/sync_rand.h"

namespace {

constexpr uint16_t kNoEntry = 0xFFFF;
// Enough raises to step past every id of the history.
constexpr int32_t kIdRaises = kRoomBattleIdHistory + 1;

// The comparison is unsigned, so a negative slot other than -1, such as 0xFFFE, fails the upper
// bound as well.
bool SlotOrNone(uint16_t value) { return value == kNoEntry || value < kRoomQueuePositions; }

// One queue position's member with the flags that travel with it.
struct QueueSeat {
    int16_t slot;
    uint8_t sitOut;
    uint8_t presence;
};

QueueSeat SeatAt(const NetRoomBattleRecord& record, int32_t position) {
    return QueueSeat{record.queue[position], record.sitOut[position], record.presence[position]};
}

void PutSeat(NetRoomBattleRecord& record, int32_t position, const QueueSeat& seat) {
    record.queue[position] = seat.slot;
    record.sitOut[position] = seat.sitOut;
    record.presence[position] = seat.presence;
}

void SwapSeats(NetRoomBattleRecord& record, int32_t a, int32_t b) {
    const QueueSeat seat = SeatAt(record, a);
    PutSeat(record, a, SeatAt(record, b));
    PutSeat(record, b, seat);
}

// Takes a position out; the ones behind it move up and the last is emptied.
// The length is the caller's.
QueueSeat TakeSeat(NetRoomBattleRecord& record, int32_t position) {
    // The position must be 0 to 8. Taking 3 from A B C D E leaves A B C E with position 4 empty.
    const QueueSeat taken = SeatAt(record, position);
    for (int32_t i = position; i + 1 < kRoomQueuePositions; ++i) PutSeat(record, i, SeatAt(record, i + 1));
    PutSeat(record, kRoomQueuePositions - 1, QueueSeat{-1, 0, 0});
    return taken;
}

void RemoveRequest(NetRoomBattleRecord& record, int32_t slot) {
    // The remaining requests keep their order, and the freed tail becomes -1 because Write sends
    // all nine entries whatever the count. Requests 4, 7, 2 without 7 become 4, 2, -1 with a count
    // of 2.
    int16_t* end = std::remove(record.requests, record.requests + record.requestCount, int16_t(slot));
    const auto kept = uint16_t(end - record.requests);
    std::fill(record.requests + kept, record.requests + kRoomQueuePositions, int16_t(-1));
    record.requestCount = kept;
}

bool Lost(const RoomSlotLost& lost, int16_t slot) { return slot >= 0 && lost && lost(slot); }

}  // namespace

void NetRoomBattleRecord_Write(const NetRoomBattleRecord& record, uint8_t out[kRoomBattleRecordBytes]) {
    // The fixed part takes 4 + 2 * 2 + 2 = 10 bytes and the positions 9 * 6 = 54, together 64.
    // Validate and Read walk the same order, so a change here needs the same change in both.
    ByteWriter w(out, kRoomBattleRecordBytes);
    w.BeU32(record.battleId);
    for (int32_t p = 0; p < 2; ++p) {
        w.U8(record.ready[p]);
        w.U8(record.streak[p]);
    }
    w.U8(uint8_t(record.queueLength));
    w.U8(uint8_t(record.requestCount));
    for (int32_t i = 0; i < kRoomQueuePositions; ++i) {
        w.BeU16(uint16_t(record.queue[i]));
        w.U8(record.sitOut[i]);
        w.U8(record.presence[i]);
        w.BeU16(uint16_t(record.requests[i]));
    }
}

bool NetRoomBattleRecord_Validate(const uint8_t* data, size_t size) {
    if (size != kRoomBattleRecordBytes) return false;
    ByteReader r(data, size);
    // Steps over battleId and the two ready and streak pairs, for which any value is accepted.
    r.Skip(8);
    if (r.U8() > kRoomQueuePositions || r.U8() > kRoomQueuePositions) return false;
    for (int32_t i = 0; i < kRoomQueuePositions; ++i) {
        const uint16_t slot = r.BeU16();
        r.Skip(1);
        const uint8_t presence = r.U8();
        const uint16_t request = r.BeU16();
        if (!SlotOrNone(slot) || !SlotOrNone(request) || presence > kPresenceTop) return false;
    }
    return !r.Failed();
}

bool NetRoomBattleRecord_Read(const uint8_t* data, size_t size, NetRoomBattleRecord* record) {
    // Checking the whole form first keeps a bad message from leaving record half replaced.
    if (!NetRoomBattleRecord_Validate(data, size)) return false;
    ByteReader r(data, size);
    record->battleId = r.BeU32();
    for (int32_t p = 0; p < 2; ++p) {
        record->ready[p] = r.U8();
        record->streak[p] = r.U8();
    }
    record->queueLength = r.U8();
    record->requestCount = r.U8();
    for (int32_t i = 0; i < kRoomQueuePositions; ++i) {
        record->queue[i] = int16_t(r.BeU16());
        record->sitOut[i] = r.U8();
        record->presence[i] = r.U8();
        record->requests[i] = int16_t(r.BeU16());
    }
    return true;
}

int32_t NetRoomQueue_PositionOf(const NetRoomBattleRecord& record, int32_t slot) {
    // Empty positions hold -1, so a negative slot would match one. The search ignores queueLength,
    // since a lone player may sit at position 1 while the length is 1.
    if (slot < 0) return -1;
    for (int32_t i = 0; i < kRoomQueuePositions; ++i)
        if (record.queue[i] == slot) return i;
    return -1;
}

void NetRoomQueue_MoveToEnd(NetRoomBattleRecord& record, int32_t position, const RoomSlotLost& lost) {
    if (position < 0 || position > 1) return;
    const int32_t length = record.queueLength;
    // The position's streak and ready byte are cleared even when no replacement is found and the
    // player stays.
    record.streak[position] = 0;
    int32_t replacement = -1;
    for (int32_t i = 2; i < length; ++i) {
        if (!record.sitOut[i]) {
            replacement = i;
            break;
        }
    }
    // Nobody waits to play: a player whose connection is gone is replaced
    // all the same, so that the battle does not wait for it.
    if (replacement < 0) {
        // Position 2 is taken here although its member sits out. With two queued, position 0 can
        // trade places with position 1, but position 1 has nobody behind it.
        if (Lost(lost, record.queue[1]) && !(length <= 2 && position == 1))
            replacement = length > 2 ? 2 : 1;
        else if (Lost(lost, record.queue[0]))
            replacement = length > 2 ? 2 : (position == 0 ? 1 : -1);
    }
    // A replacement of -1 fails this test too. With A B C D E, C sitting out and A leaving, D is
    // taken out and put at position 0, and A goes to position 4: D B C E A.
    if (replacement > position && length <= kRoomQueuePositions) {
        const QueueSeat leaving = SeatAt(record, position);
        const QueueSeat incoming = TakeSeat(record, replacement);
        PutSeat(record, position, incoming);
        PutSeat(record, length - 1, leaving);
    }
    record.ready[position] = 0;
}

bool NetRoomQueue_FillFromQueue(NetRoomBattleRecord& record, int32_t position, const RoomSlotLost& lost) {
    // Somebody ahead who is willing to play means the member at this position changes nothing. For
    // positions up to 2 the loop is empty.
    for (int32_t i = 2; i < position; ++i)
        if (!record.sitOut[i]) return false;
    for (int32_t p = 0; p < 2; ++p) {
        if (record.queue[p] < 0 || !record.sitOut[p]) continue;
        // One player is handled per call, position 0 first. The result is true even if MoveToEnd
        // found no replacement.
        NetRoomQueue_MoveToEnd(record, p, lost);
        record.ready[0] = record.ready[1] = 0;
        return true;
    }
    return false;
}

void NetRoomQueue_AddEntrant(NetRoomBattleRecord& record, int32_t slot, const RoomSlotLost& lost) {
    if (slot < 0 || slot >= kRoomQueuePositions || NetRoomQueue_PositionOf(record, slot) >= 0 ||
        record.queueLength >= kRoomQueuePositions)
        return;
    const QueueSeat seat{int16_t(slot), 0, kPresenceInRoom};
    // When one of two players leaves, the other keeps its position, so position 0 may be the empty
    // one. With queue -1, 5 and length 1, writing at position 1 would overwrite slot 5.
    if (record.queueLength == 1 && record.queue[0] < 0 && record.queue[1] >= 0)
        PutSeat(record, 0, seat);
    else
        PutSeat(record, record.queueLength, seat);
    // These bits go by member slot, not queue position, so an earlier holder's bits would
    // otherwise pass to the entrant.
    record.ackBits[slot] = 0;
    ++record.queueLength;
    // Must follow the raised length, because MoveToEnd searches below queueLength and has to see
    // the entrant.
    NetRoomQueue_FillFromQueue(record, record.queueLength - 1, lost);
    // Ahead of the members who sit out, but never into a player's place.
    for (int32_t at = NetRoomQueue_PositionOf(record, slot); at > 2 && record.sitOut[at - 1]; --at)
        SwapSeats(record, at, at - 1);
}

int32_t NetRoomQueue_RemoveMember(NetRoomBattleRecord& record, int32_t slot, const RoomSlotLost& lost) {
    const int32_t held = NetRoomQueue_PositionOf(record, slot);
    if (held < 0) return -2;
    RemoveRequest(record, slot);
    if (record.queueLength == 2) {
        PutSeat(record, held, QueueSeat{-1, 0, 0});
        record.queueLength = 1;
    } else {
        // A player first gives its place to a waiting member, which may put the leaver at the end.
        // Its position is therefore looked up again before the seat is taken out.
        if (held < 2) NetRoomQueue_MoveToEnd(record, held, lost);
        TakeSeat(record, NetRoomQueue_PositionOf(record, slot));
        if (record.queueLength > 0) --record.queueLength;
    }
    if (record.queueLength < 2) {
        record.ready[0] = record.ready[1] = 0;
        record.streak[0] = record.streak[1] = 0;
    }
    return held < 2 ? held : -1;
}

bool NetRoomQueue_ToggleEntry(NetRoomBattleRecord& record, int32_t slot, const RoomSlotLost& lost) {
    int32_t at = NetRoomQueue_PositionOf(record, slot);
    if (at < 0) return false;
    const bool wasOut = record.sitOut[at] != 0;
    record.sitOut[at] = wasOut ? 0 : 1;
    if (at < 2) record.ready[0] = record.ready[1] = 0;
    if (wasOut) {
        RemoveRequest(record, slot);
        NetRoomQueue_FillFromQueue(record, at, lost);
        // Back in line: behind everyone who waited meanwhile.
        if (at >= 2)
            for (; at + 1 < record.queueLength; ++at) SwapSeats(record, at, at + 1);
        return true;
    }
    // A player who sits out keeps its position until a later fill hands it on. The search keeps a
    // slot from being listed twice.
    if (std::find(record.requests, record.requests + record.requestCount, int16_t(slot)) ==
            record.requests + record.requestCount &&
        record.requestCount < kRoomQueuePositions)
        record.requests[record.requestCount++] = int16_t(slot);
    return true;
}

uint32_t NetRoomBattleRecord_NextId(const NetRoomBattleRecord& record, uint32_t draw) {
    uint32_t id = draw == 0 ? 1 : draw;
    const auto recent = [&record](uint32_t value) {
        return std::find(std::begin(record.battleIdHistory), std::end(record.battleIdHistory), value) !=
               std::end(record.battleIdHistory);
    };
    // The history holds at most 16 different ids and each raise gives a new candidate, so the loop
    // gets clear of them. A draw of 7 with 7 and 8 in the history gives 9; UINT32_MAX goes on to
    // 1, which keeps 0 out.
    for (int32_t i = 0; i < kIdRaises && recent(id); ++i) id = id == UINT32_MAX ? 1 : id + 1;
    return id;
}

bool NetRoomQueue_BothReady(const NetRoomBattleRecord& record) { return record.ready[0] && record.ready[1]; }

bool NetRoomQueue_SetReady(NetRoomBattleRecord& record, int32_t slot, bool ready) {
    const int32_t at = NetRoomQueue_PositionOf(record, slot);
    // Once both are ready, neither player can withdraw through this call.
    if (at < 0 || at > 1 || NetRoomQueue_BothReady(record) || (record.ready[at] != 0) == ready) return false;
    record.ready[at] = ready ? 1 : 0;
    if (NetRoomQueue_BothReady(record)) {
        // The current id enters the history before the draw, so NextId cannot return it again. The
        // ranges overlap, hence the copy from the back; the oldest id drops off.
        std::copy_backward(record.battleIdHistory, record.battleIdHistory + kRoomBattleIdHistory - 1,
                           record.battleIdHistory + kRoomBattleIdHistory);
        record.battleIdHistory[0] = record.battleId;
        record.battleId = NetRoomBattleRecord_NextId(record, uint32_t(SyncRand_Raw()));
    }
    return true;
}

void NetRoomQueue_SwapPlayers(NetRoomBattleRecord& record) {
    std::swap(record.queue[0], record.queue[1]);
    std::swap(record.streak[0], record.streak[1]);
    std::swap(record.presence[0], record.presence[1]);
    // Ready bytes go by position, so keeping them would pass one player's readiness to the other.
    record.ready[0] = record.ready[1] = 0;
}

void NetRoomQueue_SetPresence(NetRoomBattleRecord& record, int32_t slot, bool inBattle, bool away0, bool away1) {
    const int32_t at = NetRoomQueue_PositionOf(record, slot);
    if (at < 0) return;
    // The away flags outrank the battle, and away1 outranks away0. With inBattle alone, position 1
    // is fighting and position 2 is watching.
    if (away1)
        record.presence[at] = kPresenceAwayQuit;
    else if (away0)
        record.presence[at] = kPresenceAway;
    else if (inBattle)
        record.presence[at] = at < 2 ? kPresenceFighting : kPresenceWatching;
    else
        record.presence[at] = kPresenceInRoom;
}

bool NetRoomQueue_AnyInBattle(const NetRoomBattleRecord& record) {
    for (int32_t i = 0; i < kRoomQueuePositions; ++i) {
        const uint8_t p = record.presence[i];
        // The away values 4 and 5 lie between the values that count, so a single lower bound would
        // not do.
        if (p == kPresenceFighting || p == kPresenceWatching || p >= kPresenceTop) return true;
    }
    return false;
}
