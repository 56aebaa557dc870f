// The score service: rankings and recorded scores over the lobby service's
// leaderboards, and a larger data block per entry as a shared file attached
// to the user's entry. A caller takes one of 8 request slots, fills one
// request record, polls the slot (every 10 ms, from a worker thread) until
// the poll stops returning 1, and gives the slot back. Requests advance one
// at a time: only the lowest slot with a pending record moves.
//
// The service's answers arrive on the game thread (Store_RunCallbacks) and
// only set flags the polls read.
//
// Caller-owned records, little-endian:
//   rank entry, 176 bytes: serial rank i32 at 116, rank i32 at 120, has game
//     data i32 at 128, score i64 at 136, account id u64 at 152, attached
//     file u64 at 160, the second word i32 at 168; the rest is the caller's;
//   player rank entry, 184 bytes: has data i32 at 0, a rank entry at 8;
//   game information, 196 bytes: size u32 at 0, then 192 bytes of data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t kNpScoreSlots = 8;
constexpr int32_t kNpScoreBadSlot = int32_t(0x8055070e);
constexpr size_t kNpRankEntryBytes = 176;
constexpr size_t kNpPlayerRankEntryBytes = 184;
constexpr size_t kNpGameInfoBytes = 196;
constexpr size_t kNpGameInfoMaxBytes = 189;
constexpr size_t kNpRankSerialRankAt = 116;
constexpr size_t kNpRankRankAt = 120;
constexpr size_t kNpRankHasGameDataAt = 128;
constexpr size_t kNpRankScoreAt = 136;
constexpr size_t kNpRankAccountAt = 152;
constexpr size_t kNpRankFileAt = 160;
constexpr size_t kNpRankSecondAt = 168;
constexpr int32_t kNpDataSlotBoard = 10000;

// The leaderboard name of a board ("board%03d", "data_slot_%02d" or
// "invalid_board", with "debug_" under debugMode 1).
std::string NpScore_BoardName(int32_t board);
// 2 (force the update) for 0-30 and 180, else 1 (keep the best).
int32_t NpScore_UploadMethod(int32_t board);
// The name of the cloud file a board's data block is shared from.
std::string NpScore_AttachedFileName(int32_t board);

int32_t NpScore_Init();
int32_t NpScore_Term();
int32_t NpScore_CreateRequest();
int32_t NpScore_DeleteRequest(int32_t slot);
int32_t NpScore_FirstFreeSlot();
bool NpScore_HasPendingRequest(int32_t slot);
bool NpScore_IsFirstPending(int32_t slot);
// -1 without the cloud; otherwise whether the board's data file exists.
int32_t NpScore_AttachedFileExists(int32_t board, bool* exists);

// Setters: 0x8055070e for a slot above 7, else 0. Pointers are the caller's
// and must stay until the request is deleted.
// The second word is kept beside the score on the entry and never ranks.
int32_t NpScore_RecordScore(int32_t slot, int32_t board, int64_t score, const uint8_t* gameInfo, int32_t second = 0);
int32_t NpScore_RecordGameData(int32_t slot, int32_t board, int32_t sendSize, const void* data);
// Reads a shared file into buffer (at most bufferSize bytes); totalSize gets
// the file's size, larger than bufferSize when it did not fit.
int32_t NpScore_GetGameData(int32_t slot, int32_t board, uint64_t objectId, int32_t* totalSize, int32_t bufferSize,
                            void* buffer);
int32_t NpScore_GetRankingByRange(int32_t slot, int32_t board, int32_t startRank, int32_t startOffset,
                                  uint8_t* rankArray, uint8_t* infoArray, int32_t arrayNum, int32_t* totalRecord);
// The entries around the player's own: arrayNum of them, arrayNum / 2 ahead
// of the player (1 asks for the player's entry alone).
int32_t NpScore_GetOwnRanking(int32_t slot, int32_t board, uint8_t* playerRankArray, uint8_t* infoArray,
                              int32_t arrayNum, int32_t* totalRecord);
int32_t NpScore_GetUserRanking(int32_t slot, int32_t board, const uint64_t* accountIds, uint8_t* playerRankArray,
                               uint8_t* infoArray, int32_t* totalRecord);
int32_t NpScore_GetFriendsRanking(int32_t slot, int32_t board, uint8_t* rankArray, uint8_t* infoArray,
                                  int32_t arrayNum, int32_t* totalRecord);

// One step of the slot's request: 1 running or waiting, 0 finished, -1
// failed (once; then 0), 0x8055070e for a slot above 7.
int32_t NpScore_Poll(int32_t slot, int32_t* outCount);
