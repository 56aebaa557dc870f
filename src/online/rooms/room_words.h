// Which words of a room's setting and of the player's room search condition
// the room code reads, in one place, so that the room creation writes the
// same ones. Rule words are numbered as the room creation writes them, 1 to
// 19 in field order (net/rooms/room_setting.h).
//
// A room's setting: rule word 17 (rule16) is the line requirement (0 none,
// 1-4 the largest line distance 2, 4, 6, 8), 18 (rule17) the version check
// (1: only the same data version may join), 19 (rule18) the data version,
// and rules A and B (1-3) are rule words 3 and 6 (rule2 and rule5).
// The search condition: word 0 the version check, 1 and 2 rules A and B
// (outside 1-3: any), 3 the line requirement, 4 whether full and closed
// rooms are listed (1).
#pragma once
#include <cstdint>

#include "net/rooms/room_setting.h"
#include "services/store_sdk.h"

// Whether the lobby values a room publishes and searches carry the beta
// keys: only under the developer setting's debug mode 1.
inline bool NetRooms_BetaKeys() { return NetDevSetting_Get().debugMode == 1; }

// A room's closed flag: boolean attribute 26 of its set, whose entries
// start at attribute 17.
constexpr int32_t kNetRoomClosedAttribute = 26 - 17;

inline int32_t NetRoomSetting_LineRequirement(const NetRoomSetting& s) { return s.rule16; }
inline bool NetRoomSetting_VersionCheck(const NetRoomSetting& s) { return s.rule17 == 1; }
inline int32_t NetRoomSetting_VersionWord(const NetRoomSetting& s) { return s.rule18; }
inline int32_t NetRoomSetting_RuleA(const NetRoomSetting& s) { return s.rule2; }
inline int32_t NetRoomSetting_RuleB(const NetRoomSetting& s) { return s.rule5; }

inline bool NetRoomSearchCond_VersionCheck(const NetRoomSearchCond& c) { return c.words[0] == 1; }
inline int32_t NetRoomSearchCond_RuleA(const NetRoomSearchCond& c) { return c.words[1]; }
inline int32_t NetRoomSearchCond_RuleB(const NetRoomSearchCond& c) { return c.words[2]; }
inline int32_t NetRoomSearchCond_LineRequirement(const NetRoomSearchCond& c) { return c.words[3]; }
inline bool NetRoomSearchCond_ShowsMarked(const NetRoomSearchCond& c) { return c.words[4] == 1; }

// A rank-match lobby's room info: the version flag and word, the
// restriction flag and the line requirement.
inline bool NetRoomInfo_VersionFlag(const NetRoomInfo& i) { return i.lobbyFlag != 0; }
inline int32_t NetRoomInfo_VersionWord(const NetRoomInfo& i) { return i.lobbyWord1; }
inline bool NetRoomInfo_Restricted(const NetRoomInfo& i) { return i.lobbyFlag2 != 0; }
inline int32_t NetRoomInfo_LineRequirement(const NetRoomInfo& i) { return i.connectionLimit; }

// The player's current room search condition and rank-match line
// requirement, which the menus fill.
NetRoomSearchCond& NetRoomSearchCond_Current();
struct NetRankSearchSettings {
    int32_t lineRequirement = 0;
    bool showFullRooms = false;
    bool extendedSearch = false;
    bool restrictionSwitch = false;
};
NetRankSearchSettings& NetRankSearch_Current();
