// The room records of the online screens: the list of rooms a search found
// (32 entries), the request the room screens fill in part by part before a
// room is entered, and the room screen's own state with its nine members.
// What the single words mean is the business of the screens that fill and
// read them; these records only carry them and give them their defaults.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "online/dialogs/player_records.h"

constexpr int32_t kNetRoomListEntries = 32;
constexpr int32_t kNetRoomSettingWords = 21;
constexpr int32_t kNetRoomRequestWords = 15;

struct NetRoomListEntry {
    static constexpr std::array<int32_t, kNetRoomSettingWords> kSettingDefaults = {
        -1, 0, 0, 2, 0, -1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 2, 2, 0, 0, 4, 1};

    int32_t roomId = -1;
    uint16_t word = 0;
    uint8_t byte = 0;
    std::string name;
    uint8_t flags[18] = {};
    uint8_t block[32] = {};
    int32_t memberIds[kNetRecordMembers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    NetMemberSlotParam memberParams[kNetRecordMembers];
    int32_t values[6] = {};
    std::array<int32_t, kNetRoomSettingWords> settings = kSettingDefaults;

    void Reset() { *this = NetRoomListEntry(); }
};

struct NetRoomListTable {
    std::array<NetRoomListEntry, kNetRoomListEntries> entries;
    int32_t count = 0;
    int32_t words[4] = {};
    uint8_t block[28] = {};

    // The first min(count, 32) rooms of a search's result list (id, name,
    // flags, members and setting words); answers how many were taken.
    int32_t FillFromSearch(const NetRoomListEntry* found, int32_t foundCount);
    // The same from the room records, with the count kept behind the table.
    void FillFromRooms(const NetRoomListEntry* rooms, int32_t roomCount);
    void ResetEntries();
    void Reset() { *this = NetRoomListTable(); }
};
NetRoomListTable& NetRoomListTable_Get();

enum NetRoomRequestPart : int32_t {
    kNetRoomPartOwner = 1,
    kNetRoomPartName = 2,
    kNetRoomPartPlayer = 4,
    kNetRoomPartWords = 8,
    kNetRoomPartSettings = 16,
    kNetRoomPartsAll = 31,
};

// A room entry request: complete once all five parts were set.
struct NetRoomEntryRequest {
    static constexpr std::array<int32_t, kNetRoomRequestWords> kSettingDefaults = {0, 0, 0, 0, 9, 0, 0, 0,
                                                                                   4, 0, 2, 2, 0, 1, 2};

    int32_t parts = 0;
    int32_t word = 0;
    int32_t ownerId = -1;
    char name[kNetRecordText] = {};
    NetPlayerRef player;
    NetSixValues choices;
    int32_t playerWord = 0;
    int32_t playerValue = 0;
    NetMemberSlotParam param;
    NetPlayerNameRef playerName;
    int32_t words[4] = {};
    std::array<int32_t, kNetRoomRequestWords> settings = kSettingDefaults;

    void SetOwner(int32_t id);
    void SetName(const char* text);
    void SetPlayer(const NetPlayerRef& ref, const NetSixValues& six, int32_t wordValue, int32_t value,
                   const NetMemberSlotParam& slotParam, const NetPlayerNameRef& nameRef);
    void SetWords(const int32_t (&four)[4]);
    void SetSettings(const std::array<int32_t, kNetRoomRequestWords>& fifteen);
    bool IsComplete() const { return (parts & kNetRoomPartsAll) == kNetRoomPartsAll; }
    void Reset() { *this = NetRoomEntryRequest(); }
};

// The room screen's state: the room's member line, its nine members and its
// header.
struct NetRoomScreenMember {
    int32_t memberId = -1;
    uint32_t flags = 0;
    int32_t counters[2] = {};
    int32_t secondId = -1;
    NetMemberSlotParam param;
    int32_t words[3] = {};
};
struct NetRoomScreenHeader {
    int32_t word = 0;
    uint8_t flag = 0;
    int32_t ids[4] = {-1, -1, -1, -1};
    int32_t words[3] = {};
};
struct NetRoomScreenState {
    static constexpr int32_t kLineWords = 20;
    static constexpr std::array<int32_t, kLineWords> kLineDefaults = {-1, 0, 0, -1, 0, 0, 0, -1, 0, 0,
                                                                      -1, 0, 0, -1, 0, 0, 0, -1, 0, 0};

    int32_t word = 0;
    NetPlayerNameRef owner;
    std::array<int32_t, kLineWords> line = kLineDefaults;
    std::array<NetRoomScreenMember, kNetRecordMembers> members;
    int32_t count = 0;
    int32_t countWord = 0;
    NetRoomScreenHeader header;
    int32_t tailWord = 2;
    int32_t tail[6] = {};

    // The members held (count of them, never more than 9) into out; answers
    // how many were copied.
    int32_t CopyMembersOut(NetRoomScreenMember* out) const;
    void CopyMembersIn(const std::array<NetRoomScreenMember, kNetRecordMembers>& in) { members = in; }
    void ClearHeader() { header = NetRoomScreenHeader(); }
    void Reset() { *this = NetRoomScreenState(); }
};
NetRoomScreenState& NetRoomScreenState_Get();
