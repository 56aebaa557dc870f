/*
 * Turns board requests and entry pages into lobby wire fields and back. Each write function has a
 * read function that must take the same fields in the same order and widths, since nothing on the
 * wire names them. The readers check list counts before they allocate and report failure through
 * their result, after which the output may be partly filled and must not be used.
 */
#include "net/lobby/board_wire.h"

namespace {

// Keep the list within kBoardMaxDetailWords, as ReadWords refuses a longer one.
void WriteWords(LobbyWriter& out, const std::vector<int32_t>& words) {
    out.U16(uint16_t(words.size()));
    for (int32_t word : words) out.I32(word);
}

bool ReadWords(LobbyReader& in, std::vector<int32_t>* words) {
    const uint16_t count = in.U16();
    // Checked before the resize, so a count from the wire allocates at most 64 words.
    if (count > kBoardMaxDetailWords) return false;
    words->resize(count);
    for (int32_t& word : *words) word = in.I32();
    return in.Ok();
}

}  // namespace

// Only the fields of the chosen operation are written; the others in the request are not sent. A
// new operation needs a case here and in BoardRequest_Read.
void BoardRequest_Write(LobbyWriter& out, const BoardRequest& r) {
    out.U8(uint8_t(r.op));
    switch (r.op) {
        case BoardOp::Find: out.Str(r.name); break;
        case BoardOp::Upload:
            out.U64(r.board).U8(uint8_t(r.method)).I32(r.score).I32(r.second);
            WriteWords(out, r.details);
            break;
        case BoardOp::Global:
        case BoardOp::AroundUser: out.U64(r.board).I32(r.first).I32(r.last); break;
        case BoardOp::ForUsers:
            out.U64(r.board).U16(uint16_t(r.users.size()));
            for (uint64_t user : r.users) out.U64(user);
            break;
        case BoardOp::Share: out.Str(r.name).U32(r.offset).Str(r.bytes); break;
        case BoardOp::Attach: out.U64(r.board).U64(r.file); break;
        case BoardOp::Read: out.U64(r.file).U32(r.offset).U32(r.max); break;
    }
}

bool BoardRequest_Read(LobbyReader& in, BoardRequest* r) {
    // The enum has a fixed byte type, so any value can be held here; the default case refuses the
    // unknown ones. Fields the operation does not use keep what the caller had in them.
    r->op = BoardOp(in.U8());
    switch (r->op) {
        case BoardOp::Find: r->name = in.Str(kLobbyMaxNameBytes); break;
        case BoardOp::Upload: {
            r->board = in.U64();
            const uint8_t method = in.U8();
            // Compared as a plain byte, so only the two known methods ever reach r->method.
            if (method != uint8_t(BoardUploadMethod::KeepBest) && method != uint8_t(BoardUploadMethod::ForceUpdate))
                return false;
            r->method = BoardUploadMethod(method);
            r->score = in.I32();
            r->second = in.I32();
            if (!ReadWords(in, &r->details)) return false;
            break;
        }
        case BoardOp::Global:
        case BoardOp::AroundUser:
            r->board = in.U64();
            r->first = in.I32();
            r->last = in.I32();
            break;
        case BoardOp::ForUsers: {
            r->board = in.U64();
            const uint16_t count = in.U16();
            // A user list is bounded like a page of entries: 100 users pass, 101 fail the request
            // before the resize.
            if (count > kBoardMaxPageEntries) return false;
            r->users.resize(count);
            for (uint64_t& user : r->users) user = in.U64();
            break;
        }
        case BoardOp::Share:
            r->name = in.Str(kBoardMaxFileNameBytes);
            r->offset = in.U32();
            r->bytes = in.Str(kBoardMaxChunkBytes);
            break;
        case BoardOp::Attach:
            r->board = in.U64();
            r->file = in.U64();
            break;
        case BoardOp::Read:
            r->file = in.U64();
            r->offset = in.U32();
            r->max = in.U32();
            break;
        default: return false;
    }
    return in.Ok();
}

// count is the size of the whole board, not of this page: 10 entries from a board of 5000 go out
// as 5000, then 10. The file id goes before the details, unlike the order in BoardEntry.
void BoardEntries_Write(LobbyWriter& out, int32_t count, const std::vector<BoardEntry>& entries) {
    out.I32(count).U16(uint16_t(entries.size()));
    for (const BoardEntry& entry : entries) {
        out.U64(entry.user).I32(entry.rank).I32(entry.score).I32(entry.second).U64(entry.file);
        WriteWords(out, entry.details);
    }
}

bool BoardEntries_Read(LobbyReader& in, int32_t* count, std::vector<BoardEntry>* entries) {
    *count = in.I32();
    const uint16_t n = in.U16();
    if (n > kBoardMaxPageEntries) return false;
    // Entries already in the vector are reused, which is fine because every field is overwritten
    // below.
    entries->resize(n);
    for (BoardEntry& entry : *entries) {
        entry.user = in.U64();
        entry.rank = in.I32();
        entry.score = in.I32();
        entry.second = in.I32();
        entry.file = in.U64();
        if (!ReadWords(in, &entry.details)) return false;
    }
    // Covers the fixed fields too: a page that ends early is noticed here at the latest.
    return in.Ok();
}
