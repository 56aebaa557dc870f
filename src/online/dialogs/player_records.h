// The small value records the online screens hand players and list entries
// around in: player information, slots of the matching dialog and the room
// battle start, and the entries of the statistic and rank lists (the
// player, id and name records they hold are online/ui/net_player_refs.h's).
//
// Every record is a plain value: copying copies every field and nothing is
// shared. Ids and indexes start at -1, counters, flags and texts at 0 or
// empty, and Clear brings a record back to that. A record that can be empty
// begins with a present (or valid) flag.
//
// Texts sit in fixed 256-byte fields. A text that comes from outside (a store
// name, another player's record) need not be terminated, so every setter
// copies at most 255 bytes and terminates.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "online/ui/net_player_refs.h"

constexpr int32_t kNetRecordMembers = 9;

// Three flag bytes, three triples of ids (a signed one and two unsigned
// ones) and a name.
struct NetPlayerInfo {
    uint8_t bytes[3] = {};
    int32_t ids[3] = {};
    uint32_t idsB[3] = {};
    uint32_t idsC[3] = {};
    char name[kNetRecordText] = {};

    void Set(const uint8_t (&flags)[3], const int32_t (&a)[3], const uint32_t (&b)[3], const uint32_t (&c)[3],
             const char* text);
    void Clear() { *this = NetPlayerInfo(); }
    // A player's card row 0-2 (ignored outside): what it shows in flag byte
    // `row`, its value triple in the row's place of the three id triples.
    void SetCardRow(int32_t row, uint8_t kind, const uint32_t (&values)[3]);
};

struct NetPlayerSlot {
    int32_t header[4] = {};
    NetPlayerInfo info;
    NetPlayerRef ref;
    uint8_t mark = 0;

    void Set(const int32_t (&words)[4], const NetPlayerInfo& playerInfo, const NetPlayerRef& player, uint8_t slotMark);
    void Clear() { *this = NetPlayerSlot(); }
    // The player goes (reference, info flags, ids and name); the header and
    // the mark stay.
    void ResetState();
};

// The three owners of a slot: the matching dialog's, the room battle
// start's and the online title pieces'.
struct NetPlayerSlotEntry {
    int32_t wordA = 0;
    int32_t wordB = 0;
    NetPlayerSlot slot;
};
struct NetPlayerSlotEntryEx {
    int32_t wordA = 0;
    int32_t wordB = 0;
    NetPlayerSlot slot;
    int32_t wordC = 0;
};
struct NetPlayerSlotRecord {
    int32_t header[4] = {};
    NetPlayerSlot slot;
    int32_t word = 0;
};

struct NetSixValues {
    uint16_t valid = 0;
    uint16_t values[6] = {};

    void Set(const uint16_t (&six)[6]);
    void Clear() { *this = NetSixValues(); }
};

struct NetIdTriple {
    int32_t valid = 0;
    int32_t a = 0;
    int32_t b = 0;
};
struct NetIdTriplePair {
    int32_t valid = 0;
    NetIdTriple first;
    NetIdTriple second;

    void Set(const NetIdTriple& one, const NetIdTriple& two);
};

struct NetStatEntry {
    uint8_t valid = 0;
    int32_t index1 = -1;
    int32_t index2 = -1;
    int32_t value = 0;
    NetMemberSlotParam param;

    void Set(int32_t first, int32_t second, int32_t entryValue, const NetMemberSlotParam& slotParam);
    void Clear() { *this = NetStatEntry(); }
};

// The matching dialog's pair of entries and its eight words; the seventh
// word is its owner's and no reset touches it.
struct NetStatEntryPair {
    struct Half {
        int32_t value1 = 0;
        int32_t value2 = 0;
        NetMemberSlotParam param;
    };
    static constexpr std::array<int32_t, 8> kWordDefaults = {-1, 0, -1, -1, -1, 0, 0, 0};
    static constexpr int32_t kKeptWord = 6;

    Half halves[2];
    std::array<int32_t, 8> words = kWordDefaults;

    void Set(const Half& first, const Half& second, const std::array<int32_t, 8>& eight);
    void ClearHalves();
    void Reset();
};

struct NetRankRef {
    uint8_t valid = 0;
    int32_t index1 = -1;
    int32_t index2 = -1;
    int32_t value1 = 0;
    int32_t value2 = 0;

    void Set(int32_t first, int32_t second, int32_t a, int32_t b);
    void Clear() { *this = NetRankRef(); }
};

struct NetEntryState {
    int32_t id1 = -1;
    int32_t id2 = -1;
    uint32_t values[3] = {};
    NetMemberSlotParam param;
    NetPlayerRef ref;
    int32_t value4 = 0;
    NetSixValues choices;
    uint8_t mark = 0;
    int32_t value5 = 0;
    int32_t value6 = 0;

    void Init() { *this = NetEntryState(); }
    // The defaults, then the two ids.
    void SetIds(int32_t first, int32_t second);
    void Set(int32_t first, int32_t second, const uint32_t (&three)[3], const NetMemberSlotParam& slotParam,
             const NetPlayerRef& player, int32_t fourth, const NetSixValues& six, uint8_t entryMark, int32_t fifth,
             int32_t sixth);
};

// Up to nine members with their colour choices.
struct NetMemberParamBlock {
    int32_t ids[kNetRecordMembers] = {};
    NetMemberSlotParam params[kNetRecordMembers];
    int32_t count = 0;
    int32_t words[2] = {};

    // n ids and records (n above 9 takes 9).
    void Set(int32_t n, const int32_t* memberIds, const NetMemberSlotParam* memberParams, int32_t memberCount,
             int32_t wordA, int32_t wordB);
    void Clear() { *this = NetMemberParamBlock(); }
};

struct NetRoomRule {
    static constexpr std::array<int32_t, 5> kDefaults = {0, -1, 2, 0, 0};
    std::array<int32_t, 5> values = kDefaults;

    void Clear() { values = kDefaults; }
};
