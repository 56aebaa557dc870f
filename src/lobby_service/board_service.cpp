/*
 * Decodes one board request, makes the matching BoardStorage call and encodes the answer, while
 * the status travels separately as the return value. Operations with a payload write it even when
 * storage fails, so the reply then carries the zero or empty starting values. Global, AroundUser
 * and ForUsers share one entries vector and finish in Page, which puts the board's total before
 * the rows. The acting user comes from the caller's argument and not from the body.
 */
#include "lobby_service/board_service.h"

namespace {

// The storage call is an argument, so it has already filled entries, bound by reference, when this
// body starts.
LobbyStatus Page(BoardStorage& boards, const BoardRequest& r, const std::vector<BoardEntry>& entries,
                 LobbyStatus status, LobbyWriter* reply) {
    int32_t count = 0;
    // A failed page skips the count and reports 0.
    if (status == LobbyStatus::Ok) status = boards.Count(r.board, &count);
    BoardEntries_Write(*reply, count, entries);
    return status;
}

}  // namespace

LobbyStatus BoardService_Handle(BoardStorage& boards, uint64_t user, const std::string& body, LobbyWriter* reply) {
    LobbyReader in(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    BoardRequest r;
    if (!BoardRequest_Read(in, &r)) return LobbyStatus::BadRequest;
    std::vector<BoardEntry> entries;
    switch (r.op) {
        case BoardOp::Find: {
            uint64_t board = 0;
            const LobbyStatus status = boards.Find(r.name, &board);
            reply->U64(board);
            return status;
        }
        case BoardOp::Upload: {
            bool changed = false;
            const LobbyStatus status = boards.Upload(r.board, user, r.method, r.score, r.second, r.details, &changed);
            reply->U8(changed);
            return status;
        }
        case BoardOp::Global: return Page(boards, r, entries, boards.Global(r.board, r.first, r.last, &entries), reply);
        case BoardOp::AroundUser:
            return Page(boards, r, entries, boards.AroundUser(r.board, user, r.first, r.last, &entries), reply);
        case BoardOp::ForUsers: return Page(boards, r, entries, boards.ForUsers(r.board, r.users, &entries), reply);
        case BoardOp::Share: {
            uint64_t file = 0;
            const LobbyStatus status = boards.Share(user, r.name, r.offset, r.bytes, &file);
            reply->U64(file);
            return status;
        }
        case BoardOp::Attach: return boards.Attach(r.board, user, r.file);
        case BoardOp::Read: {
            std::string bytes;
            uint32_t size = 0;
            const LobbyStatus status =
                boards.Read(r.file, r.offset, std::min<uint32_t>(r.max, kBoardMaxChunkBytes), &bytes, &size);
            reply->U32(size).Str(bytes);
            return status;
        }
    }
    // Reached by an op value that matches none of the cases.
    return LobbyStatus::BadRequest;
}
