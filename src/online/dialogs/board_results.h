// The rows the online ranking and player screens show, fetched from the
// store's leaderboards, collected in one global record: seven lists of up to
// 32 rows, one per board kind, each kind but the wide one with a row of its
// own for the local player, and the board record of the player whose data a
// player screen shows.
//
// A fetch first appends the ids it asks for (rows "requested"), then fills
// the rows as the answers arrive ("filled"); a new kind starts a new fetch
// with every list emptied, the own rows and the board record kept. Kinds 0-5
// carry up to three values and a colour setting behind the row header; kind
// 6 is the wide row of two texts, two colour settings and six small values.
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "net/net_online_data.h"
#include "net/net_profile.h"

constexpr int32_t kNetBoardKinds = 7;
constexpr int32_t kNetBoardWideKind = 6;
constexpr int32_t kNetBoardResultRows = 32;
constexpr size_t kNetBoardNameBytes = 64;
constexpr int32_t kNetBoardSlotIds = 9;

enum NetBoardRowStatus : int32_t {
    kNetBoardRowEmpty = 0,
    kNetBoardRowRequested = 2,
    kNetBoardRowFilled = 4,
};

struct NetBoardRowHeader {
    int32_t id = 0;  // a rank position or a player number
    uint64_t accountId = 0;
    int32_t word1 = 0;
    int32_t status = kNetBoardRowEmpty;
    int32_t rank = 0;
    char name[kNetBoardNameBytes] = {};  // at most 63 bytes (whole UTF-8 letters) and a zero
    int32_t word2 = 0, word3 = 0, word4 = 0;

    // Every field written, the name cut to 63 bytes at a letter's boundary;
    // status filled.
    void Set(int32_t rowId, uint64_t account, int32_t w1, int32_t w2, int32_t w3, int32_t rowRank, int32_t w4,
             const char* playerName);
};

// A row of kinds 0-5: the header, up to three values (a kind uses the first
// one, two or three) and a colour setting.
struct NetBoardRow {
    NetBoardRowHeader header;
    int32_t values[3] = {};
    NetMemberSlotParam param;
};

// A row of kind 6.
struct NetBoardWideRow {
    NetBoardRowHeader header;
    char texts[2][kNetBoardNameBytes] = {};
    NetMemberSlotParam params[2];
    uint16_t values[6] = {};
};

// One character's row of a board record.
struct NetBoardCharaRow {
    int32_t chara = 0;
    NetMemberSlotParam param;
    int32_t values[5] = {};
    uint32_t counts[3][kNetSlots] = {};
    int32_t words[2] = {};
};

// A player's board record: what a player screen shows of one player. Built
// empty (ids -1, the character rows numbered 0-28); copied as a whole.
struct NetBoardRecord {
    int32_t kind = 0;  // the display kind the player screen sets
    int32_t words[3] = {};
    std::array<int32_t, kNetBoardSlotIds> ids;
    std::string name;
    std::string stampText;
    NetMemberSlotParam param;
    std::array<NetBoardCharaRow, kNetSlots> charas;
    int32_t closing = 0;

    NetBoardRecord() { Clear(); }
    void Clear();
};

struct NetBoardResult {
    int32_t kind = 0;
    int32_t words[2] = {};
    NetBoardRow rows[kNetBoardWideKind][kNetBoardResultRows];
    int32_t counts[kNetBoardKinds] = {};
    NetBoardRow own[kNetBoardWideKind];
    NetBoardWideRow wideRows[kNetBoardResultRows];
    NetBoardRecord record;
    uint8_t block[14] = {};
    int32_t closing = 0;
};

NetBoardResult& NetBoardResult_Get();
// The first word of the closing block.
int32_t NetBoardResult_GetMark();
// Kind 0, every row, own row and count cleared, the board record emptied.
void NetBoardResult_Reset();
// Every list emptied; the own rows and the board record stay.
void NetBoardResult_ClearRows();
// A new fetch of the kind (0-6): the lists emptied, the kind kept.
void NetBoardResult_SetKind(int32_t kind);
// The next row of the current kind (or of the given kind) asked for; a full
// list or a kind outside 0-6 takes nothing.
void NetBoardResult_AppendId(int32_t id);
void NetBoardResult_AppendIdTo(int32_t kind, int32_t id);
// The kind's own row cleared and asked for, its id 0 (kinds 0-5).
void NetBoardResult_ResetOwn(int32_t kind);
// The kind's own row filled (kinds 0-5).
void NetBoardResult_SetOwn(int32_t kind, const NetBoardRow& row);
// The next row of a kind filled; a full list takes nothing. The wide row's
// header is its id and account alone (words 0, rank -1, no name).
void NetBoardResult_Append(int32_t kind, const NetBoardRow& row);
void NetBoardResult_AppendWide(const NetBoardWideRow& row);
