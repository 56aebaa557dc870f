// The join check of the casual and rank match room list (the rooms the room
// panel hosts or lists, not the player-match rooms): whether the player may
// join a listed room, read from the room's lobby data and the line measured
// to its owner, and the message row that tells a refused player why.
//
// The checks, the first failing one deciding:
//   1 the room limits the line (its connection-limit type 1-4) and the line
//     to it is not measured yet, or measured as 0 or less;
//   2 the line is too long for the room: v = (ping / 20) x 12 / 10 falls in
//     no frame class (15795 or more) or in one the type does not allow (type
//     1 classes 1-2, 2 classes 1-4, 3 classes 1-6, 4 classes 1-8);
//   3 the room turns away players who often leave matches and the player's
//     record is such a record;
//   4 the room is the player's own (access word 1 and the room's id is the
//     player's account id).
// An access word other than 0 or 1 refuses with code 0 and no message.
//
// The lobby data comes from another machine: it is decoded with the bounded
// reader, and data that does not decode counts as a room with neither limit
// nor access rule (type 0, access 0), so the list goes on.
#pragma once
#include <cstddef>
#include <cstdint>

struct NetOnlineData;
struct NetRoomInfo;

enum NetRoomJoinCode : int32_t {
    kNetJoinRefusedSilently = 0,
    kNetJoinLineNotMeasured = 1,
    kNetJoinLineTooLong = 2,
    kNetJoinPoorRecord = 3,
    kNetJoinOwnRoom = 4,
};

// The line to a listed room's owner: the measurement state (1 measured) and
// the measured round trip.
struct NetRoomLineState {
    int32_t state = 0;
    int32_t ping = 0;
};

// The rules of a room that the check reads.
struct NetRoomJoinRules {
    int32_t connectionLimit = 0;
    int32_t ratioFilter = 0;
    int32_t access = 0;
    uint64_t roomId = 0;
};

// From decoded lobby data: its third field (the connection-limit type), the
// low byte of its fourth (the ratio filter), its eighth (the access word)
// and its eleventh (the room's id).
NetRoomJoinRules NetRoomJoinRules_From(const NetRoomInfo& info);
// From the lobby data's bytes; data that does not decode gives type 0 and
// access 0.
NetRoomJoinRules NetRoomJoinRules_Decode(const uint8_t* data, size_t size);

// The frame class (1-10) of a round trip, -1 when it has none.
int32_t NetRoomJoin_LineClass(int32_t ping);
// true when the player may join; code says why not (0 when it passed).
bool NetRoomJoin_Check(const NetRoomJoinRules& rules, const NetRoomLineState& line, const NetOnlineData& own,
                       uint64_t ownAccountId, int32_t* code);
// The row a refusal opens: the ranked room's own rows when the online mode
// word is 1. Code 1 gives the line-check wait's row; code 0 gives -1 (no
// message).
int32_t NetRoomJoin_RefusalRow(int32_t code, int32_t onlineMode);
// The row once the line has stayed unmeasured for kNetJoinLineWaitFrames.
constexpr int32_t kNetJoinRowLineNeverMeasured = 85;
constexpr int32_t kNetJoinLineWaitFrames = 181;
constexpr int32_t kNetJoinRowJoining = 102;
