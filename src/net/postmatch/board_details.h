// The details blocks the leaderboard entries carry, one layout per board
// kind, each writer beside its reader. Every field is big-endian and every
// block starts with a u32 origin code (where the score was made).
//
// Ranking boards (kinds 0-6; offsets from the block's start):
//   kind 0        80 bytes: +4 u16 flag, +6 u32 value A, +10 i16 small 1,
//                 +12 i16 small 2, +14 u32 row value, +18 name, +66 colours
//   kinds 1, 2    84 bytes: as kind 0, then +66 u32 value B, +70 colours
//   kind 3        80 bytes: +4 u16 flag, +6 i16 small 1, +8 i16 small 2,
//                 +10 u32 row value, +14 name, +62 u32 value B, +66 colours
//   kinds 4-6     80 bytes: +4 u32 value A, +8 u32 row value, +12 name,
//                 +60 colours, +74 i16 small 1, +76 i16 small 2, +78 u16 flag
// Replay boards, 182 bytes: the origin code, two player parts of 87 bytes
// (at 4 and 91: u32 P, Q, R, name, u16 S, T, colours, u64 account, u8 U),
// then a u32 at 178.
//
// A name is a 48-byte field holding its text up to a NUL; a field without
// one holds 48 bytes of text. Colours are a member slot's kind and six
// colour words, seven u16.
//
// A reader takes a block only when it holds the layout's whole size, so a
// short block written by somebody else's client is never read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_profile.h"

constexpr size_t kBoardDetailsNameBytes = 48;
constexpr size_t kReplayDetailsBytes = 182;
constexpr int32_t kRankingBoardKinds = 7;

struct RankingDetails {
    uint32_t origin = 0;
    uint16_t flag = 0;
    uint32_t valueA = 0;
    int16_t small1 = 0;
    int16_t small2 = 0;
    uint32_t rowValue = 0;
    uint32_t valueB = 0;
    std::string name;
    NetMemberSlotParam colours;
};

struct ReplayPlayerDetails {
    uint32_t valueP = 0, valueQ = 0, valueR = 0;
    std::string name;
    uint16_t valueS = 0, valueT = 0;
    NetMemberSlotParam colours;
    uint64_t account = 0;
    uint8_t valueU = 0;
};

struct ReplayDetails {
    uint32_t origin = 0;
    ReplayPlayerDetails players[2];
    uint32_t trailing = 0;
};

// The block size of a ranking kind's layout; 0 for a kind outside 0-6.
size_t RankingDetails_Size(int32_t kind);
// Empty for a kind outside 0-6.
std::vector<uint8_t> RankingDetails_Write(int32_t kind, const RankingDetails& details);
// false (and out untouched) for a kind outside 0-6 or a block shorter than
// the layout.
bool RankingDetails_Read(int32_t kind, const uint8_t* data, size_t size, RankingDetails* out);

std::vector<uint8_t> ReplayDetails_Write(const ReplayDetails& details);
bool ReplayDetails_Read(const uint8_t* data, size_t size, ReplayDetails* out);

// What a row's origin code asks of the detail view: 0 -> 2, 1 -> 1, 2 -> 0,
// 3 and 4 themselves, any other -1.
int32_t BoardDetails_OriginKind(uint32_t origin);
