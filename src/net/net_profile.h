// The three small records inside every online record (net_online_data.h)
// that say how a player is shown to others and what he plays: the public
// profile shown on the opponent's player card, with three display slots
// whose values come from the statistics; the match selection character
// select fills before an online match; and one colour choice per character
// slot. Selections and colour choices that came from a file or another
// player are made valid again before anything uses them as an index.
#pragma once
#include <cstdint>

#include "net/net_record_services.h"

struct NetOnlineData;

constexpr int32_t kNetCardWords = 4;
constexpr int32_t kNetDisplaySlots = 3;
constexpr int32_t kNetNameBytes = 64;
constexpr int32_t kNetOwnProfileWord = 5;
// Colours 42..46 are the player's five custom colours.
constexpr int32_t kNetFirstCustomColour = 42;
constexpr int32_t kNetColourCount = 47;

// What a display slot shows (its value triple, NetProfile_EvalDisplaySlots).
enum NetDisplayKind : uint8_t {
    kNetShowNothing = 0,
    kNetShowPoints = 1,
    kNetShowMatchesWins = 2,
    kNetShowMatches = 3,
    kNetShowWins = 4,
    kNetShowMatchesWinsB = 5,
    kNetShowRecent = 6,
    kNetShowSingleA = 7,
    kNetShowSingleB = 8,
    kNetShowSingleC = 9,
    kNetShowNothingB = 10,
};

struct NetProfile {
    uint64_t accountId = 0;
    int32_t cardWords[kNetCardWords] = {};
    uint8_t slotKinds[kNetDisplaySlots] = {};
    uint32_t slotValues[kNetDisplaySlots][3] = {};
    char name[kNetNameBytes] = {};  // NUL-terminated
    int32_t word = 0;  // kNetOwnProfileWord for the local player's own
};

// The match selection. Reset values as the member initialisers give them.
struct NetMatchEntry {
    uint8_t set = 0;
    int32_t character = -1;
    int32_t colour = -1;
    int32_t customWords[kNetCustomColourWords] = {-1, -1, -1, -1, -1, -1};
    int32_t stage = 0;
    uint8_t flagA = 0;  // the stage was 0 when set
    uint8_t flagB = 1;  // the stage is not validated; every stage change clears it
    int32_t wordB = -1;
    uint8_t flagC = 0;
    int32_t packedWord = 0;  // a 4-bit value in bits 0..3, a second one from bit 4
    // Carried only by the extended messages.
    uint8_t extended = 0;
    uint64_t firstId = 0, secondId = 0;
    int32_t wordX = 0, wordY = 0;
    uint16_t wordZ = 0;

    // The basic fields to their reset values (the extended ones stay).
    void Reset();
    void ResetAll() { *this = NetMatchEntry(); }
    void Set(int32_t character, int32_t colour, int32_t stage, int32_t wordB, uint8_t flagC, int32_t lowNibble,
             int32_t highValue);
    void SetStage(int32_t stage);
    void Assign(const NetMatchEntry& source, bool withExtended);
};

// A character's colour choice: the colour number and, for a custom colour,
// its first six components.
struct NetMemberSlotParam {
    uint8_t set = 0;
    int32_t kind = 0;
    int32_t values[kNetCustomColourWords] = {};

    void Assign(const NetMemberSlotParam& source) { *this = source; }
    void Set(int32_t kind, const int32_t values[kNetCustomColourWords]);
    void Clear() { *this = NetMemberSlotParam(); }
    // Kind and values equal; the set flag is not compared.
    bool Equals(const NetMemberSlotParam& other) const;
};

// The profile and the header copy in the statistics area together.
void NetProfile_Set(NetOnlineData& record, const char* name, uint64_t accountId, const int32_t cardWords[kNetCardWords],
                    const uint8_t kinds[kNetDisplaySlots], const uint32_t values[kNetDisplaySlots][3], int32_t word);
void NetProfile_SetCardWord(NetOnlineData& record, int32_t index, int32_t value);
// At most 63 characters are kept.
void NetProfile_SetName(NetOnlineData& record, const char* name);
void NetProfile_SetAccountId(NetOnlineData& record, uint64_t accountId);
void NetProfile_SetWord(NetOnlineData& record, int32_t word);

// The recent-results code word modes of display kind 6: rebuilt from the
// battle log, a match result pushed (result 0 won, 1 lost, else no result),
// or kept.
enum NetRecentMode : int32_t { kNetRecentFromLog = 0, kNetRecentPush = 1, kNetRecentKeep = 2 };
// Evaluates the three display slots of the record and writes kinds and
// triples into the profile and its header copy. ownProfile lets kinds 7..9
// read this machine's single-play tables; other profiles keep the triple
// they came with.
void NetProfile_EvalDisplaySlots(NetOnlineData& record, bool ownProfile, int32_t recentMode, int32_t matchResult);

// The local record's selection: set as NetMatchEntry::Set, or cleared to a
// filled selection of character 0 colour 0 stage 0.
void NetMatchEntry_SetLocal(NetOnlineData& local, int32_t character, int32_t colour, int32_t stage, int32_t wordB,
                            uint8_t flagC, int32_t lowNibble, int32_t highValue);
void NetMatchEntry_ClearLocal(NetOnlineData& local);
// Colours 42 and above: the selection's custom words become that custom
// colour's components; other colours change nothing.
void NetMatchEntry_SetCustomWords(NetMatchEntry& entry, int32_t character, int32_t colour);
// A character outside the character table (other than -1) becomes character
// 0, colour 0, custom words -1; unless flag B is set, a stage outside the
// stage list becomes 0 with flag A set. True when it changed nothing.
bool NetMatchEntry_Validate(NetMatchEntry& entry);

NetMemberSlotParam NetColourChoice_Build(int32_t character, int32_t colour);
// Stores the built choice for the character (characters 0..28 only).
void NetColourChoice_Store(NetOnlineData& record, int32_t character, int32_t colour);
// Every set choice of a character that exists whose colour is 47 or more,
// or below 42 and locked, becomes colour 0. Custom colours stay.
void NetColourChoice_Validate(NetOnlineData& record);
