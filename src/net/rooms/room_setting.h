// The records that describe rooms: a player-match room's setting (its
// rules, name, comment, owner and nine member slots), which members send
// each other as two Base64 parts, and a matchmaking lobby's room info in a
// fixed big-endian layout; the room list's rows, the search conditions the
// searches hand the store, and the tables that turn menu choices into
// record values.
//
// Wire form of a setting: u16 flags, then the rules part when flag 2 is set
// and the name part when flag 4 is set. Each part is u16 length L, L bytes
// of Base64 text and one zero byte when L is odd. The rules part decodes to
// 202 bytes, the name part to 33; a part from a peer that decodes to any
// other length is refused, and the name always ends in a zero.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_profile.h"
#include "services/service_helpers.h"

constexpr uint16_t kRoomSettingRules = 2;
constexpr uint16_t kRoomSettingName = 4;
constexpr size_t kRoomRulesBytes = 202;
constexpr size_t kRoomNameBytes = 33;
constexpr int32_t kRoomSlots = 9;
// The rule words a setting is set from, in field order: rule0 .. rule3,
// memberLimit, rule5, slotWord, rule7 .. rule18.
constexpr size_t kRoomRuleWords = 19;
using NetRoomRuleWords = std::array<int32_t, kRoomRuleWords>;

struct NetRoomSetting {
    int32_t roomKind = 0;
    // rule0: the seats beside the two fighters (NetRoomSetting_MemberCount).
    int32_t rule0 = 0, rule1 = 0, rule2 = 0, rule3 = 0;
    // The top of the rank range the room takes in (the creation menu's
    // "Rank up to" row), not the room's size.
    int32_t memberLimit = 9;
    int32_t rule5 = -1;
    int32_t slotWord = -1;
    int32_t rule7 = 0, rule8 = 0, rule9 = 0;
    int32_t rule10 = 4;
    int32_t rule11 = 0, rule12 = 0;
    int32_t rule13 = 2, rule14 = 2, rule15 = 2;
    int32_t rule16 = 0;
    int32_t rule17 = 1;
    int32_t rule18 = 0;
    char name[kRoomNameBytes] = {};
    NpAccountIdRecord owner;
    char comment[kRoomNameBytes] = {};
    uint8_t reserved = 0;
    uint8_t flag = 0;
    int32_t option1 = -1, option2 = -1;
    std::array<int16_t, kRoomSlots> slotIds{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<NetMemberSlotParam, kRoomSlots> slots{};
    uint16_t connectionType = 0;  // 1 wireless, 0 otherwise
    uint64_t ownerCopy = 0;
    uint64_t roomId = 0;

    void Reset() { *this = NetRoomSetting(); }
    // Sets every field the room menus choose. An empty name becomes the
    // signed-in player's name; names and comments are cut to 32 characters.
    void Set(const NetRoomRuleWords& rules, const char* roomName, const NpAccountIdRecord& roomOwner,
             const char* roomComment, bool roomFlag, int32_t roomOption1, int32_t roomOption2,
             const std::array<int16_t, kRoomSlots>& roomSlotIds,
             const std::array<NetMemberSlotParam, kRoomSlots>& roomSlots, int32_t kind, uint64_t id);
    // An empty name becomes persona (the local player's name), cut to 32.
    void SetName(const char* text, const char* persona);
    void SetComment(const char* text);
    // Every field of other; a given comment replaces the copied one.
    void CopyFrom(const NetRoomSetting& other, const char* comment = nullptr);

    // Appends the wire form for the flags and answers its length (0 for
    // neither part).
    size_t Encode(uint16_t flags, std::vector<uint8_t>* out) const;
    // Reads a wire form; false, leaving the setting as it was, when it is
    // short or a part is refused. consumed: the bytes read.
    bool Decode(const uint8_t* data, size_t size, size_t* consumed = nullptr);
    // The two parts' Base64 texts alone.
    void EncodeParts(std::string* rules, std::string* name) const;
    bool DecodeParts(const std::string* rules, const std::string* name);
};

// The current room's setting.
extern NetRoomSetting g_NetRoomSetting;

// How many members a room takes: the two fighters and the seats beside them
// (the creation menu's Members row less two), at most the nine slots. The
// store lobby, the room session, the search rows and the room's member lines
// all take this size.
inline int32_t NetRoomSetting_MemberCount(const NetRoomSetting& s) {
    return std::clamp(s.rule0, 0, kRoomSlots - 2) + 2;
}

// The matchmaking lobby's room info, written big-endian as the layout of
// NetRoomInfo_Encode gives.
struct NetRoomInfo {
    uint32_t lobbyWord0 = 0;
    int32_t lobbyWord1 = 0;
    int32_t connectionLimit = -1;
    int32_t lobbyFlag = 0, lobbyFlag2 = 0;
    int32_t lobbyWord2 = 0;
    int32_t requireEqualSync = 0, avoidPreviousOpponent = 0;
    int32_t lobbyWord3 = 0, lobbyWord4 = 0;
    uint64_t previousOpponent = 0;
    int32_t textWord = 0;
    char text[64] = {};
    uint32_t lobbyWord5 = 0;
    NetMemberSlotParam slot;
    int32_t lobbyWord6 = -1;
    uint16_t connectionType = 0;
    int32_t lobbyWord7 = -1;
    uint64_t owner = 0;
    // The opponent a casual or rank room's player has accepted, as its
    // account record (kept here only, never written into the lobby data).
    NpAccountIdRecord partner;

    void Reset() { *this = NetRoomInfo(); }
    // false when the bytes are short; the text always ends in a zero.
    bool Decode(const uint8_t* data, size_t size);
};

extern NetRoomInfo g_NetRoomInfo;
// Writes g_NetRoomInfo (with the local connection type) and answers the length.
size_t NetRoomInfo_Encode(std::vector<uint8_t>* out);

// One row of the player-match room list.
struct NetRoomEntry {
    int32_t kind = 0;
    int32_t words[3] = {};
    int32_t ruleIndex[2] = {};
    int32_t more[6] = {};
    std::string name;
    // kind 0 copies text; kind 1 joins two 16-byte parts and a byte.
    void Set(int32_t kind, const int32_t words[3], int32_t ruleA, int32_t ruleB, const int32_t more[6],
             const char* text, const char* partA = nullptr, const char* partB = nullptr, char last = 0);
};

struct NetRoomSearchCond {
    int32_t words[5] = {};
    int32_t memberLimit = 9;
    int32_t more[4] = {-1, 0, -1, 0};
    int32_t tail[2] = {1, -1};
    char name[kRoomNameBytes] = {};
    void Reset() { *this = NetRoomSearchCond(); }
};

// Value tables of the room menus.
int32_t NetRoomRule_NextValue(int32_t value);
int32_t NetRoomRule_ToIndex(int32_t value);
int32_t NetRoomTime_ToFrames(int32_t value);
int32_t NetRoomMode_ToClass(int32_t mode);
int32_t NetBandwidth_ToClass(double bytes_per_second);
int32_t NetLobby_VersionKey(int32_t m, int32_t k, bool beta);

// A lobby search condition as the store's session search takes it.
enum LobbyCondOp : int32_t { kLobbyEqual, kLobbyNotEqual, kLobbyLessOrEqual, kLobbyGreaterOrEqual };
enum LobbyCondType : int32_t { kLobbyInt = 1, kLobbyString = 3 };
struct LobbyCondition {
    LobbyCondOp op = kLobbyEqual;
    int32_t number = 0;
    LobbyCondType type = kLobbyInt;
    int64_t value = 0;
    std::string text;
    bool operator==(const LobbyCondition&) const = default;
};

// The matchmaking values: search value, low and high -1 after a reset.
struct NetLobbyMatchValues {
    int32_t search = -1, low = -1, high = -1;
    int32_t match = 0;
    bool matchSet = false;
    bool exclude = false;
    uint64_t excluded = 0;
    // low and high take the search value in.
    void Set(int32_t search, int32_t low, int32_t high);
};
extern NetLobbyMatchValues g_NetLobbyMatchValues;
void NetLobby_ResetMatchValues();

std::vector<LobbyCondition> NetLobby_MatchmakingConditions(bool ranked, int32_t k, bool beta,
                                                           const NetLobbyMatchValues& values);

// The player-match search's input, set whole by the online menus.
struct NetPlayerMatchSearch {
    uint8_t byte0 = 0;
    uint16_t half = 0;
    int32_t mode = 0;
    int32_t word = 0;
    int32_t ruleLow = 0, ruleHigh = 9;
    int32_t member = -1;
    int32_t ruleWord = 0;
    int32_t word2 = 0;
    int32_t four[4] = {-1, 0, 1, 2};
    int32_t word3 = 2;
    int32_t versionK = -1;
    int32_t rounds = 0;
    int32_t word4 = 0;
    char name[32] = {};
    void Reset() { *this = NetPlayerMatchSearch(); }
};
extern NetPlayerMatchSearch g_NetPlayerMatchSearch;

std::vector<LobbyCondition> NetLobby_PlayerMatchConditions(const NetPlayerMatchSearch& search, bool beta);
std::vector<LobbyCondition> NetLobby_NameConditions(const NetPlayerMatchSearch& search);
