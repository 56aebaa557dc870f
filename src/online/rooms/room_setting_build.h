// The setting of a new player-match room, before it is created: the rule
// words from the answers of the room creation menu (or the fixed rules of a
// tournament room), the room's name and comment, its owner, the local member
// in slot 0, whether the owner plays many matches (the ratio flag) and the
// service's clock as the room's time stamp.
//
// Rule words 1-19 are the setting's rule0-rule3, memberLimit, rule5,
// slotWord and rule7-rule18 in that order (net/rooms/room_setting.h).
//
// Game thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "net/rooms/room_setting.h"

// What the builders copy from the session and the local member.
struct NetRoomBuildContext {
    // The online menus' session values: S1 and S4 become rule words 6 and
    // 7, S2 the setting's second option (a byte on the wire), S3 the room
    // kind.
    int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    // The session's current entry value (rule word 19).
    int32_t entryValue = 0;
    uint64_t localUser = 0;
    int16_t localMemberId = -1;
    // The local member's colour choice for slot 0.
    NetMemberSlotParam localSlot;
    // The match statistics' two counters of the ratio flag.
    uint64_t counterA = 0, counterB = 0;
    // Unix seconds of the service's clock (this machine's while it is down).
    uint64_t serverTime = 0;
};

// 0 when A is 0; with B at least 100, whether A reaches 2 x (B / 10);
// otherwise whether A reaches 20.
bool NetMatchStats_HighRatioFlag(uint64_t counterA, uint64_t counterB);

// The creation menu's grade row (row 5) and its type row (row 10) and
// rank row (row 12) as rule words.
int32_t NetRoomBuild_GradeCode(int32_t value);
int32_t NetRoomBuild_TypeCode(int32_t value);
int32_t NetRoomBuild_RankCode(int32_t value);

// A normal room from the creation menu's row values (value r of row r; rows
// beyond the list read 0), its name (empty: the local player's name) and
// comment.
NetRoomSetting NetRoomSetting_BuildFromMenu(const std::vector<int32_t>& rows, const char* name,
                                            const char* comment, const NetRoomBuildContext& context);
// The tournament room: fixed rules and the name "Tournament".
NetRoomSetting NetRoomSetting_BuildTournament(const NetRoomBuildContext& context);
constexpr const char* kNetTournamentRoomName = "Tournament";
