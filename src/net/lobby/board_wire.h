// The lobby service's leaderboard and shared-file requests. They travel as
// one request kind (LobbyKind::Board) whose body, after kind and serial,
// starts with an operation byte:
//   Find        str board name                    -> u64 board
//   Upload      u64 board, u8 method, i32 score, i32 second, u16 n,
//               n x i32 details
//                                                  -> u8 changed
//   Global      u64 board, i32 first rank, i32 last rank     -> entries
//   AroundUser  u64 board, i32 before, i32 after             -> entries
//   ForUsers    u64 board, u16 n, n x u64 user               -> entries
//   Share       str file name, u32 offset, bytes chunk -> u64 file
//               (offset 0 starts the file again; a later chunk must start
//               where the file ends, so a file larger than one request
//               goes up in order)
//   Attach      u64 board, u64 file                          -> nothing
//   Read        u64 file, u32 offset, u32 max      -> u32 size, bytes chunk
// Entries are: i32 the board's entry count, u16 n, each u64 user, i32 rank,
// i32 score, i32 second, u64 file, u16 n, n x i32 details. The second word
// is kept beside the score and never ranks.
// The service acts as the signed-in user only: there is no user field for
// uploads, shares or attachments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby/lobby_wire.h"

constexpr uint32_t kBoardMaxDetailWords = 64;
constexpr uint32_t kBoardMaxPageEntries = 100;
constexpr size_t kBoardMaxFileBytes = 128 * 1024;
constexpr uint32_t kBoardMaxFilesPerUser = 64;
constexpr size_t kBoardMaxFileNameBytes = 64;
// Bytes of a shared file in one request or reply.
constexpr size_t kBoardMaxChunkBytes = 12 * 1024;
constexpr uint64_t kBoardNoFile = ~0ull;

enum class BoardOp : uint8_t { Find = 1, Upload, Global, AroundUser, ForUsers, Share, Attach, Read };
enum class BoardUploadMethod : uint8_t { KeepBest = 1, ForceUpdate = 2 };

struct BoardEntry {
    uint64_t user = 0;
    int32_t rank = 0;  // 1 is the highest score
    int32_t score = 0;
    int32_t second = 0;
    std::vector<int32_t> details;
    uint64_t file = kBoardNoFile;
};

struct BoardRequest {
    BoardOp op = BoardOp::Find;
    std::string name;  // a board's or a file's
    uint64_t board = 0;
    uint64_t file = 0;
    BoardUploadMethod method = BoardUploadMethod::KeepBest;
    int32_t score = 0;
    int32_t second = 0;
    int32_t first = 0;  // first rank, or entries before the user
    int32_t last = 0;   // last rank, or entries after the user
    std::vector<int32_t> details;
    std::vector<uint64_t> users;
    uint32_t offset = 0;
    uint32_t max = 0;
    std::string bytes;
};

void BoardRequest_Write(LobbyWriter& out, const BoardRequest& request);
// false for an unknown operation or a field past its bound.
bool BoardRequest_Read(LobbyReader& in, BoardRequest* out);
void BoardEntries_Write(LobbyWriter& out, int32_t count, const std::vector<BoardEntry>& entries);
bool BoardEntries_Read(LobbyReader& in, int32_t* count, std::vector<BoardEntry>* entries);
