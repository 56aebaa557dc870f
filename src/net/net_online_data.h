// Everything the online modes know about one player: the public profile,
// the online rank, statistics of rank, casual and room matches per
// character (also against every opponent character), monthly counters,
// 100-result histories, character points, the match selection, colour
// choices and the battle log. Three records live for the whole run: the
// local player's own (loaded from and saved to the saved online data,
// net_online_save.h) and one per side of the current match, filled from the
// member data the two players exchange and never saved.
//
// Character slots, for every per-character array: 0..26 the playable
// characters, 27 the sum over all of them, 28 the random-select slot; the
// same numbering for the opponent of the per-opponent arrays. Counters are
// unsigned 32-bit and stay at their largest value once there.
#pragma once
#include <cstdint>

#include "net/net_battle_log.h"
#include "net/net_profile.h"

constexpr int32_t kNetSlots = 29;
constexpr int32_t kNetPlayableSlots = 27;
constexpr int32_t kNetSlotAll = 27;
constexpr int32_t kNetSlotRandom = 28;
constexpr int32_t kNetExtraWords = 16;
// The second extra word: the online menus set it once they placed the
// player's first rank level.
constexpr int32_t kNetExtraRankPlaced = 1;
constexpr int32_t kNetHistoryBits = 104;
constexpr int32_t kNetHistoryBytes = 13;
constexpr uint32_t kNetHistoryLength = 100;
constexpr int32_t kNetFrameRateGradeTop = 5;

struct NetRoomStats {
    uint32_t matches = 0, wins = 0, streak = 0;
};

struct NetCharStats {
    int32_t points = 0;  // slot 27: the largest of slots 0..26 and 28
    uint32_t matches[kNetSlots] = {};
    uint32_t wins[kNetSlots] = {};
    uint32_t streak[kNetSlots] = {};
    uint32_t bestStreak[kNetSlots] = {};
    uint32_t monthMatches[kNetSlots] = {};
    uint32_t monthWins[kNetSlots] = {};
};

// The last 100 results of one character slot: bit 0 of byte 0 the newest,
// 1 for a win.
struct NetNameEntry {
    uint8_t bits[kNetHistoryBytes] = {};
    uint32_t count = 0;  // at most 100
    uint32_t wins = 0;   // 1 bits among the newest 100

    void Push(int32_t result);
    // The wins of bits 0..99.
    uint32_t CountWins() const;
    // What Push can leave: at most 100 results, the wins of the newest 100.
    bool IsConsistent() const { return count <= kNetHistoryLength && wins == CountWins(); }
};

struct NetStatsArea {
    uint32_t version = 0;
    uint32_t reserved = 0;
    NetProfile header;  // the profile's copy that travels with the statistics (its word is unused)
    uint16_t stampYear = 0, stampMonth = 0;  // 0: never stamped
    int32_t rankLevel = 0, rankPoints = 0, rankStep = 0;
    int32_t grade = 0;  // frame-rate grade 0..5 of the last match
    uint64_t joinTime = 0;
    int32_t headerWord = 0;
    uint8_t loadFlag = 0;
    int32_t loadWord = 0;
    int32_t operationWord = 0;
    uint64_t lastOpponent = 0;
    NetRoomStats room[kNetSlots];
    NetCharStats chara[kNetSlots];
    uint32_t casual[kNetSlots] = {};
    uint32_t lastSaveTime = 0;
};

struct NetOnlineData {
    uint64_t disconnects = 0;
    uint64_t matches = 0;
    uint16_t syncWord = 0;
    NetProfile profile;
    uint8_t charaBytes[kNetSlots] = {};
    NetStatsArea stats;
    uint64_t sourceId = 0;
    int32_t menuWord = -1;
    NetMatchEntry selection;
    NetMemberSlotParam colours[kNetSlots];
    NetNameEntry histories[kNetSlots];
    NetBattleLog log;
    uint32_t extra[kNetExtraWords] = {};
    // The local record's opponent of the pairing under way: its account id,
    // set once the two players are paired (never saved or sent).
    uint64_t partnerId = 0;

    void Reset() { *this = NetOnlineData(); }
    // Everything but the menu word; the selection's basic fields only.
    void Assign(const NetOnlineData& source);
};

// The local player's record and the two sides' of the current match.
extern NetOnlineData g_NetOnlineLocal;
extern NetOnlineData g_NetOnlineSide[2];

// The cells a match result counts in: own slot and 27 against the opponent
// slot and 27; with a random own pick slot 28 too; against a random pick
// also the opponent column 28.
void NetOnlineData_CountMatch(NetOnlineData& record, int32_t own, bool ownRandom, int32_t opponent,
                              bool opponentRandom, bool won);
void NetOnlineData_CountStreak(NetOnlineData& record, int32_t own, bool ownRandom, int32_t opponent,
                               bool opponentRandom, bool won);
// Clears every month counter first when the stamp names another month.
void NetOnlineData_CountMonth(NetOnlineData& record, int32_t own, bool ownRandom, int32_t opponent,
                              bool opponentRandom, bool won);
void NetOnlineData_StampMonth(NetOnlineData& record);
void NetOnlineData_SetPoints(NetOnlineData& record, int32_t slot, int32_t points);
void NetOnlineData_CountCasual(NetOnlineData& record, int32_t slot);
void NetOnlineData_CountRoom(NetOnlineData& record, int32_t slot, bool won);
void NetOnlineData_CountRoomStreak(NetOnlineData& record, int32_t slot, bool won);
// The character with matches and the most points (28 only with more points
// than every real one), or -1; its points, or 0.
int32_t NetOnlineData_BestCharacter(const NetOnlineData& record);
int32_t NetOnlineData_BestPoints(const NetOnlineData& record);
// The character with the most matches (28 when it has more), -1 for none.
int32_t NetOnlineData_MostPlayed(const NetOnlineData& record);
// Rank, casual and room matches of the slot; 0 for a slot outside 0..28.
uint32_t NetOnlineData_TotalPlays(const NetOnlineData& record, int32_t slot);
// The counts stop at the largest signed 64-bit value; a negative value
// stores 0.
void NetOnlineData_IncDisconnects(NetOnlineData& record);
void NetOnlineData_IncMatches(NetOnlineData& record);
void NetOnlineData_SetDisconnects(NetOnlineData& record, int64_t value);
void NetOnlineData_SetMatches(NetOnlineData& record, int64_t value);
