// The profile every member of a room shows the others: its room battle
// tallies, values from its player's online record, its player card parts
// and name, and the match entry it will fight with. One record per member
// slot; the messages that carry it (kinds 11, 12, 122, 140 and 141) are
// written and read here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/net_online_data.h"
#include "net/rooms/room_message.h"

constexpr int32_t kRoomPartsWords = 9;
constexpr size_t kRoomProfileNameBytes = 65;

enum RoomProfileState : int32_t {
    kProfileEmpty = 0,
    kProfileRequested = 1,  // a guest asked the host for it
    kProfileAwaited = 2,    // the host waits for the member's own
    kProfileFilled = 3,
};

struct NetRoomMemberInfo {
    int32_t state = kProfileEmpty;
    int32_t changed = 0;
    uint32_t totalBattles = 0, totalWins = 0;  // never above 999
    uint32_t setBattles = 0, setWins = 0, setLosses = 0;
    uint8_t levelByte = 0;
    uint32_t valueA = 0, valueB = 0;
    uint16_t kindWord = 0;  // 5 for the local member's own
    uint16_t ratioFlag = 0;
    uint32_t valueC = 0;
    uint64_t accountId = 0;
    uint16_t cardWords[4] = {};
    uint8_t partBytes[3] = {};
    int32_t partsBlock[kRoomPartsWords] = {};
    uint32_t tableValue = 0;
    uint32_t winStreak = 0;
    uint8_t profileByte = 0;
    char name[kRoomProfileNameBytes] = {};  // always zero-terminated
    uint16_t lastWord = 0;
    NetMatchEntry entry;
    // The member left the rotation (kind 119) since its entry came: the
    // entry waits for the member's next battle entry (kind 122) before a
    // battle's pages may carry it.
    uint8_t entryStale = 0;

    void Reset() { *this = NetRoomMemberInfo(); }
};

constexpr uint16_t kOwnKindWord = 5;

// 1 when the first counter is at least 20 while the second is below 100,
// or at least a fifth of the second from 100 on; 0 for a first counter 0.
uint16_t NetRoomProfile_RatioFlag(uint64_t first, uint64_t second);
// The local member's own record from the player's online record (state,
// tallies and match entry stay).
void NetRoomProfile_FillOwn(const NetOnlineData& local, NetRoomMemberInfo* info);
// A room battle's side as every machine of the battle builds it, its
// players and its watchers alike: an empty record with the name given
// (empty: none) and, from a filled profile, the account, the card's four
// parts, its three info rows and the rank level, points and step the
// profile carries. What the profile does not carry (the online
// statistics, histories, character points, the selection) stays clear.
void NetRoomProfile_BattleSide(const NetRoomMemberInfo& info, const char* name, NetOnlineData& side);
// Both sides of a room battle on this machine (g_NetOnlineSide), from the
// players' room profiles: the battle's snapshot holds both sides, which
// every machine of the battle must hold alike, and a watcher exchanges no
// records with the players, whose records hold more than the profiles
// carry. A player first keeps the sides its link exchanged in `exchanged`
// (the battle's result counts from them) and names each side as the
// exchange does; a watcher names them `watchedNames`.
void NetRoomProfile_BuildBattleSides(const NetRoomMemberInfo (&profiles)[2], bool watching,
                                     const std::string (&watchedNames)[2], NetOnlineData (&exchanged)[2]);

// Kind 11: a guest's own profile to the host, with the slot it asks about.
RoomMessage NetRoomProfile_OwnMessage(const NetRoomMemberInfo& info, uint16_t slot, uint16_t askedSlot);
// Kind 12: the host's copy of a member's profile.
RoomMessage NetRoomProfile_SlotMessage(const NetRoomMemberInfo& info, uint16_t slot);
// Stores a checked kind 11 or 12 (its name only with storeName), state
// filled and changed; the name is cut to 64 bytes and ends in a zero.
void NetRoomProfile_Store(const RoomMessage& message, bool storeName, NetRoomMemberInfo* info);

// Kind 8: every slot's tallies and values up to count, 53 bytes a slot;
// the receiver stores each block into that slot's record.
RoomMessage NetRoomProfile_SummaryMessage(const NetRoomMemberInfo* infos, int32_t count);
void NetRoomProfile_StoreSummary(const RoomMessage& message, NetRoomMemberInfo* infos, int32_t count);

// The parts block on the wire: the nine values in order, big-endian.
void NetRoomProfile_StoreParts(const uint8_t* bytes, size_t size, NetRoomMemberInfo* info);
std::vector<uint8_t> NetRoomProfile_ReadParts(const NetRoomMemberInfo& info);
