// The online values kept in the system save (search and room preferences of
// the online menus, per-language texts, online option bytes, the character
// select's two per-side tables), stored as one big-endian block of exactly
// 10240 bytes at offset 79585 of "SYS-DATA". A block that fails its check on
// reading resets the whole group to its defaults; the rest of the file stays.
//
// Block layout (all numbers big-endian; flags are bytes 0 or 1):
//   0 tag 0xE03D21EA, 4 zero, 8 header word,
//   12 group 1 (32 words, 32 flags), 172 group 2, 332 group 3 (32 words, 32 bytes),
//   492 language entry 0 (text A 128, text B 128, flag, text C 128),
//   877 word B1, 881 word B2, 885 text T (128), 1013 byte,
//   1014 group 5 (32 words, 32 flags), 1174 C1, 1178 C2, 1182 flag, 1183 C3,
//   1187 C4 and C5, 1195-1198 option bytes 1-4, 1199 the online menus'
//   music (word) and its initialised word, 1207 4741 reserved zeros,
//   5948 language entries 1-8, 9028 flag, 9029 64-bit value,
//   9037 64 pairs (P[k], Q[k]), 9549 D, 9553 D1, 9557 pairs (R, S) 0-31,
//   9813 D2, 9817 pairs 32-63, 10073 F, 10077 F1, 10078 F0, 10079 F2,
//   10080 group 4 (32 words, 32 flags).
// Files of older versions reserve one byte more and lack F2 (see
// NetSaveData_Read); every version's block is 10240 bytes. A file written
// before the music words has zeros there: never initialised.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kNetSaveBlockBytes = 10240;
constexpr uint32_t kNetSaveTag = 0xE03D21EAu;
constexpr int32_t kNetGroupSize = 32;
constexpr int32_t kNetLanguageCount = 9;
constexpr size_t kNetTextBytes = 128;
constexpr int32_t kNetSides = 2;
constexpr int32_t kNetPairCount = 64;

struct NetWordFlagGroup {
    int32_t words[kNetGroupSize] = {};
    uint8_t flags[kNetGroupSize] = {};
};

struct NetLanguageEntry {
    char textA[kNetTextBytes] = {};
    char textB[kNetTextBytes] = {};
    uint8_t flag = 0;
    char textC[kNetTextBytes] = {};
};

struct CSaveDataNetwork {
    int32_t headerWord = 0;
    NetWordFlagGroup group1, group2;
    NetWordFlagGroup group3;  // its flags are plain bytes, not checked
    NetLanguageEntry languages[kNetLanguageCount];
    int32_t wordB1 = 0, wordB2 = 0;
    char textT[kNetTextBytes] = {};
    uint8_t byte1013 = 0;
    NetWordFlagGroup group5;
    int32_t wordC1 = 0, wordC2 = 0;
    uint8_t flag1182 = 0;
    int32_t wordC3 = -1;
    int32_t wordC45[kNetSides] = {-1, -1};
    uint8_t options[4] = {};  // option bytes 1-4 at 1195-1198
    // The online menus' music as remembered between visits: a BGM number,
    // -1 no music, -2 random; and 1 once the online menus were entered (any
    // other stored value reads as 0).
    int32_t onlineMenuBgm = 0;
    int32_t onlineMenuBgmSet = 0;
    uint8_t roomCreationFlag = 0;
    uint64_t value64 = 0;
    int32_t p[kNetSides][kNetGroupSize] = {};
    int32_t q[kNetSides][kNetGroupSize] = {};
    int32_t wordD = 0, wordD1 = -1, wordD2 = -1;
    int32_t r[kNetPairCount] = {}, s[kNetPairCount] = {};
    int32_t wordF = 0;
    uint8_t optionF1 = 0, optionF0 = 0, optionF2 = 0;
    NetWordFlagGroup group4;
};
extern CSaveDataNetwork g_NetSaveData;

// The reserved run of a file version: 4749 for versions 2, 3 and 10-26,
// else 4750.
size_t NetSaveData_ReservedLength(int32_t version);
// Writes the block (kNetSaveBlockBytes into destination); returns 10240.
size_t NetSaveData_Write(uint8_t* destination);
// Reads a block a file of that version wrote, then checks it (any value out
// of its range resets the group). Returns the bytes consumed, always 10240;
// a source shorter than that reads nothing, resets the group and returns 0.
// True in *passed when the block passed its check.
size_t NetSaveData_Read(int32_t version, const uint8_t* source, size_t size, bool* passed = nullptr);
// Every value to its default: 0, except C3, C4, C5, D1 and D2, which are -1.
void NetSaveData_Reset();

// Accessors of the online menus, the character select and the battle
// set-up. A language above 8, a group word or flag index outside 0-31, a
// side above 1 or a table index outside 0-31 reads 0 (no text) and stores
// nothing.
enum NetTextKind : int32_t { kNetTextA = 0, kNetTextB = 1, kNetTextC = 2 };
char* NetSave_LanguageText(NetTextKind kind, int32_t language);
void NetSave_SetLanguageText(NetTextKind kind, int32_t language, const char* source, size_t length);
void NetSave_SetRoomSearchText(const char* source, size_t length);
// Groups 1-5.
// The rank-match setting panel's two saved records: a choice index per
// setting kind with its "set" flag; record 0 in group 1, record 1 in group 4.
constexpr int32_t kNetSaveRankSettingsRecord0 = 1;
constexpr int32_t kNetSaveRankSettingsRecord1 = 4;
int32_t NetSave_GroupWord(int32_t group, int32_t k);
void NetSave_SetGroupWord(int32_t group, int32_t k, int32_t value);
bool NetSave_GroupFlagIsClear(int32_t group, int32_t k);
// Sets the flag to 1 (no accessor clears one).
void NetSave_SetGroupFlag(int32_t group, int32_t k);
int32_t NetSave_SideWord(int32_t side);
void NetSave_SetSideWord(int32_t side, int32_t value);
int32_t NetSave_P(int32_t side, int32_t k);
void NetSave_SetP(int32_t side, int32_t k, int32_t value);
// Q keeps a 4-bit value below a further one: set stores (a & 0x0F) | (b << 4),
// get gives the stored word shifted right by 4.
int32_t NetSave_Q(int32_t side, int32_t k);
void NetSave_SetQ(int32_t side, int32_t k, int32_t a, int32_t b);
// Option bytes 1-3 are stored inverted: get answers 1 for a stored 0, set
// stores the argument with bit 0 inverted. Other numbers read 0.
int32_t NetSave_InvertedOption(int32_t number);
void NetSave_SetInvertedOption(int32_t number, int32_t value);
// Option byte 4 is a plain once-set byte: clear on a fresh save, set to 1
// and never cleared again.
bool NetSave_Option4IsClear();
void NetSave_SetOption4();
// The lobby word (C3) that the character select and the online lobby keep;
// -1 on a fresh save.
int32_t NetSave_LobbyWord();
void NetSave_SetLobbyWord(int32_t value);
