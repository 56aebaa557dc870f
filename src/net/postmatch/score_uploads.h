// Leaderboard uploads of a finished match and of the result screens: the
// match result record, the big-endian details block each upload carries,
// the table of eight upload slots and the board number rules of the
// post-match menu.
//
// Details blocks are the ranking layouts of their boards (board_details.h),
// led by the origin code 4: the kind word is the flag, word160 and word162
// the two small values, word108 the row value, word164 value B and the
// text the name:
//   upload 0 (board0, points):  value A board0, param0
//   upload 1 (27, points):      value A value1, param1
//   upload 2 (30, wins):        value A value2, param2
//   upload 3 (150, count):      param2
//   upload 4 (180, wins):       value A value4, param2
//
// A slot: kind 3 while it holds a score request, a status (1 running, 2
// done, -1 failed, 0 idle) and a result pair {busy, result}, busy from the
// start of a request until a poll has taken its result. Game thread only;
// each request runs on its own worker and is only polled.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/net_profile.h"

constexpr int32_t kNetScoreSlots = 8;
constexpr int32_t kNetMatchUploads = 5;
constexpr int32_t kNetScoreKindUpload = 3;
constexpr int32_t kNetBoardUpload1 = 27;
constexpr int32_t kNetBoardUpload2 = 30;
constexpr int32_t kNetBoardUpload3 = 150;
constexpr int32_t kNetBoardUpload4 = 180;
constexpr size_t kNetResultTextBytes = 48;
constexpr uint32_t kNetMatchDetailsOrigin = 4;
// The leaderboard service's owner of the score requests.
constexpr uintptr_t kNetScoreOwner = 2;

struct NetMatchResult {
    uint8_t valid = 0;
    int32_t board0 = 0;
    int32_t score0 = 0;
    NetMemberSlotParam param0;
    uint32_t value1 = 0;
    int32_t score1 = 0;
    NetMemberSlotParam param1;
    uint32_t value2 = 0;
    int32_t score2 = 0;
    int32_t score3 = 0;
    uint32_t value4 = 0;
    int32_t score4 = 0;
    uint16_t kindWord = 0;
    uint32_t word108 = 0;
    std::array<uint8_t, kNetResultTextBytes> text{};
    uint16_t word160 = 0;
    uint16_t word162 = 0;
    uint32_t word164 = 0;
    NetMemberSlotParam param2;
};

// Board, score and details block of upload n (0..4) of a match result.
int32_t NetMatchResult_Board(const NetMatchResult& result, int32_t upload);
int32_t NetMatchResult_Score(const NetMatchResult& result, int32_t upload);
std::vector<uint8_t> NetMatchResult_Details(const NetMatchResult& result, int32_t upload);

// The post-match menu's boards: 210 + 30k and 211 + 30k + c for k 0..9;
// -1 for any other k.
int32_t NetScore_RankBoard(int32_t k);
int32_t NetScore_CharaBoard(int32_t k, int32_t c);

struct NetScoreSlot {
    int32_t kind = 0;
    int32_t status = 0;
    uint8_t busy = 0;
    int32_t result = -1;
};

// Starts a score upload in slot (the slot's earlier request finished first),
// with the second word the entry keeps beside its score; false with the
// request's state as the slot's result when it cannot start.
bool NetScore_Upload(int32_t slot, int32_t board, int32_t score, const std::vector<uint8_t>& details,
                     int32_t second = 0);
// A running slot polled: true while its request runs; then its result
// taken, the request finished and the status 2 (or -1 for a negative
// result).
bool NetScore_PollSlot(int32_t slot);
int32_t NetScore_GetResult(int32_t slot);
void NetScore_ReleaseSlot(int32_t slot);
// Every request finished and deleted, every slot idle.
void NetScore_FinishAll();
const NetScoreSlot& NetScore_Slot(int32_t slot);
