// Where the lobby service keeps leaderboards and shared files, beside the
// lobby storage and on the same back-end (an SQLite file of its own next to
// the lobby file, or the same PostgreSQL database).
//
// - A board is found by its name and made on first use; only the names the
//   game uses ("board%03d", "data_slot_%02d", each with or without "debug_")
//   are boards, so a client cannot grow the table with names of its own.
// - An entry belongs to one user: uploads, attachments and shares act only
//   as the user the caller signed in as. Scores rank high to low; equal
//   scores rank by who reached them first.
// - A shared file is at most kBoardMaxFileBytes and a user keeps at most
//   kBoardMaxFilesPerUser of them (sharing a name again replaces its bytes).
//   Anybody may read a shared file by its handle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lobby_service/sql_link.h"
#include "net/lobby/board_wire.h"

// Whether name is one of the game's board names.
bool Board_IsValidName(const std::string& name);

class BoardStorage {
public:
    explicit BoardStorage(std::unique_ptr<SqlLink> link) : db_(std::move(link)) {}

    // The board's handle (never 0); NotFound for a name that is no board.
    LobbyStatus Find(const std::string& name, uint64_t* board);
    // Keep-best leaves a better or equal score as it is (Ok, *changed false);
    // the second word goes with its score.
    LobbyStatus Upload(uint64_t board, uint64_t user, BoardUploadMethod method, int32_t score, int32_t second,
                       const std::vector<int32_t>& details, bool* changed);
    // Entries of ranks first..last (1-based, at most kBoardMaxPageEntries).
    LobbyStatus Global(uint64_t board, int32_t first, int32_t last, std::vector<BoardEntry>* out);
    // Entries from the user's rank + before to its rank + after (before <= 0
    // <= after); none when the user has no entry.
    LobbyStatus AroundUser(uint64_t board, uint64_t user, int32_t before, int32_t after, std::vector<BoardEntry>* out);
    // The entries of the given users that exist, in rank order.
    LobbyStatus ForUsers(uint64_t board, const std::vector<uint64_t>& users, std::vector<BoardEntry>* out);
    LobbyStatus Count(uint64_t board, int32_t* count);

    // Shares the user's file under name; its handle (never kBoardNoFile).
    // Offset 0 starts the file with bytes; a later offset must be the
    // file's size, and bytes are added at its end.
    LobbyStatus Share(uint64_t user, const std::string& name, uint32_t offset, const std::string& bytes,
                      uint64_t* file);
    // Attaches the user's own shared file to the user's entry on board.
    LobbyStatus Attach(uint64_t board, uint64_t user, uint64_t file);
    // Up to max bytes of a shared file from offset (none past its end), and
    // its whole size.
    LobbyStatus Read(uint64_t file, uint32_t offset, uint32_t max, std::string* bytes, uint32_t* size);

private:
    LobbyStatus Rows(const std::string& sql, const std::vector<SqlValue>& params,
                     int32_t firstRank, std::vector<BoardEntry>* out);
    // The user's rank and its place (rank_key, stamp, member).
    LobbyStatus RankOf(uint64_t board, uint64_t user, int32_t* rank, SqlRow* place);
    std::unique_ptr<SqlLink> db_;
};

// Opens the board storage for a lobby storage location (see
// LobbyStorage_Open): an SQLite location keeps its boards in
// "<location>.boards".
std::unique_ptr<BoardStorage> BoardStorage_Open(const std::string& location, std::string* error);
