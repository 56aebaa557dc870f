/*
 * Runs leaderboard requests (score upload, four kinds of ranking, and game data sent or fetched)
 * as state machines that move one step per NpScore_Poll. A slot is taken with
 * NpScore_CreateRequest, a setup call fills one Record in it, the caller polls while 1 comes back,
 * and NpScore_DeleteRequest frees the slot. Steps send their board calls through Issue; the
 * answers leave results and done flags in g_boards for a later poll to read. That set of flags is
 * shared by the whole process, so just the lowest slot with a pending record advances while the
 * others wait. NpScore_Init must come before the first poll.
 */
#include "net/stats/np_score.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "files/byte_order.h"
#include "net/lobby/lobby_client.h"
#include "net/stats/local_store.h"
#include "net/stats/record_bytes.h"
#include "platform/os/log.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"

namespace {

// Fixed for good: the cloud files data blocks are shared from.
constexpr const char* kBoardFilePrefix = "talvorinboardatt";
constexpr const char* kSlotFilePrefix = "talvorinslotdata";
// Debug mode has prefixes of its own, so its files never take the name of a regular board's or
// slot's file.
constexpr const char* kDebugBoardFilePrefix = "dbgtalvorinboard";
constexpr const char* kDebugSlotFilePrefix = "dbgtalvorinslotd";

// The states of a request, as numbered by the score interface.
enum ScoreState : int32_t {
    // The order matters: the step functions send every state up to kFinding to StepFind by
    // comparing numbers, so the look-up states must stay the lowest.
    kStart = 0,
    kFind = 1,
    kFinding = 2,
    kUpload = 3,
    kUploading = 4,
    kDataStart = 5,
    kDataWrite = 6,
    kDataShare = 7,
    kDataSharing = 8,
    kDataAttach = 9,
    kDataAttaching = 10,
    kFetch = 11,
    kFetching = 12,
    kFetched = 13,
    kFetchRead = 14,
    kDownload = 15,
    kDownloading = 16,
    kEnd = 17,
};

enum Kind : int32_t { kRecordScore, kByRange, kOwn, kUser, kFriends, kRecordData, kGetData, kKinds };

// One request of one kind in a slot. The pointers are the caller's own, not copies: gameInfo must
// last until the upload step has read it, data until the write step, and the arrays, buffer and
// totals until the request ends. Reaching kEnd leaves pending set; the slot has to be deleted or
// created again before it stops counting as pending.
struct Record {
    bool pending = false;
    int32_t state = kStart;
    int32_t board = 0;
    int64_t score = 0;
    int32_t second = 0;
    const uint8_t* gameInfo = nullptr;
    const void* data = nullptr;
    int32_t sendSize = 0;
    uint64_t objectId = 0;
    int32_t readOffset = 0;
    int32_t* totalSize = nullptr;
    int32_t bufferSize = 0;
    uint8_t* buffer = nullptr;
    int32_t startRank = 0;
    int32_t startOffset = 0;
    uint8_t* rankArray = nullptr;  // rank entries, or player rank entries for own and user
    uint8_t* infoArray = nullptr;
    int32_t arrayNum = 0;
    int32_t* totalRecord = nullptr;
    const uint64_t* accountIds = nullptr;
};

// The calls the leaderboard object keeps one outstanding call of each.
enum Holder : int32_t { kHoldFind, kHoldUpload, kHoldDownload, kHoldDownloadUsers, kHoldShare, kHoldAttach, kHoldUgc, kHolders };

struct Leaderboards {
    std::atomic<bool> findDone{false}, uploadDone{false}, downloadDone{false}, downloadUsersDone{false};
    std::atomic<bool> fileShareDone{false}, ugcSetDone{false}, ugcDownloadDone{false};
    std::atomic<bool> fileShareOk{false}, ugcSetOk{false}, ugcDownloadOk{false};
    // Handle of the board the last look-up found, 0 for none.
    std::atomic<uint64_t> board{0};
    std::atomic<uint64_t> sharedFile{kBoardNoFile};
    std::mutex lock;  // what follows
    std::vector<BoardEntry> entries;
    // The count the service reported with the entries, which can be larger than the number of
    // entries held here.
    int32_t boardCount = 0;
    // Whole files stay here until NpScore_Term; ClearFlags does not drop them.
    std::map<uint64_t, std::string> downloaded;  // shared files by handle
    // Id of the last call issued per holder, 0 before the first. An id is not reset when its call
    // is answered.
    uint64_t calls[kHolders] = {};
};

std::unique_ptr<Leaderboards> g_boards;
std::mutex g_slotLock;
// -1 marks a free slot, otherwise the slot's own number. The list must be as long as
// kNpScoreSlots: an element left out would start as 0 and count as taken until NpScore_Init.
int32_t g_slotIds[kNpScoreSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
Record g_records[kNpScoreSlots][kKinds];

bool ValidScoreSlot(int32_t slot) { return slot >= 0 && slot < kNpScoreSlots; }

// Data slots are the 99 board numbers from kNpDataSlotBoard on, slot 0 to slot 98.
bool IsDataSlot(int32_t board) { return board >= kNpDataSlotBoard && board <= kNpDataSlotBoard + 98; }

bool LinkLost() { return (NetServiceStatus_Word().load() & 2u) != 0; }

void ClearFlags(Leaderboards& b) {
    for (auto* flag : {&b.findDone, &b.uploadDone, &b.downloadDone, &b.downloadUsersDone, &b.fileShareDone,
                       &b.ugcSetDone, &b.ugcDownloadDone, &b.fileShareOk, &b.ugcSetOk, &b.ugcDownloadOk})
        *flag = false;
    // With the handle at 0 a failed look-up is noticed by the steps that need a board, instead of
    // them using the board of the request before.
    b.board = 0;
}

// Issues a service call through holder, cancelling the one it held. Without
// a lobby client the call fails at the next callback pump, as a call to an
// unreachable service does.
void Issue(Holder holder, const BoardRequest& request,
           std::function<void(LobbyStatus status, const std::string& payload, bool io)> done) {
    Leaderboards& b = *g_boards;
    // An answer that comes after NpScore_Term finds nothing to tell.
    auto answer = [done = std::move(done)](LobbyStatus status, const std::string& payload, bool io) {
        // This one test lets the done functions below use g_boards without checking it themselves.
        if (g_boards) done(status, payload, io);
    };
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) {
        Store_PostCallback([answer] { answer(LobbyStatus::Failed, std::string(), true); });
        return;
    }
    // The lock is held while the call is issued, so BoardCall must not run the answer before it
    // returns: the download answers take the same lock.
    std::lock_guard guard(b.lock);
    // The id may belong to a call that was answered long ago, so CancelCall has to accept finished
    // ids.
    if (b.calls[holder]) client->CancelCall(b.calls[holder]);
    b.calls[holder] = client->BoardCall(request, std::move(answer));
}

LobbyReader ReaderOf(const std::string& payload) {
    return LobbyReader(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
}

void FindBoard(int32_t board) {
    BoardRequest request;
    request.op = BoardOp::Find;
    request.name = NpScore_BoardName(board);
    Issue(kHoldFind, request, [](LobbyStatus status, const std::string& payload, bool) {
        LobbyReader in = ReaderOf(payload);
        const uint64_t handle = in.U64();
        if (status != LobbyStatus::Ok || !in.Ok() || handle == 0)
            Log_Trace("Leaderboard could not be found");
        else
            g_boards->board = handle;
        // Set last, and on failure too: the waiting poll then goes on and either finds the handle
        // in place or fails on a board of 0.
        g_boards->findDone = true;
    });
}

// The entries a download answers with; done then holds.
void Download(Holder holder, BoardRequest request) {
    {
        // The block ends the lock before Issue takes it again; the mutex is not recursive, so
        // holding it across the call would hang.
        std::lock_guard guard(g_boards->lock);
        g_boards->entries.clear();
    }
    Issue(holder, request, [holder](LobbyStatus status, const std::string& payload, bool) {
        Leaderboards& b = *g_boards;
        std::atomic<bool>& done = holder == kHoldDownload ? b.downloadDone : b.downloadUsersDone;
        LobbyReader in = ReaderOf(payload);
        std::vector<BoardEntry> entries;
        int32_t count = 0;
        std::lock_guard guard(b.lock);
        b.entries.clear();
        // A failed or unreadable answer leaves the list empty. The ranking then ends with no
        // records written and the caller's total untouched, rather than with an error.
        if (status == LobbyStatus::Ok && BoardEntries_Read(in, &count, &entries)) {
            b.entries = std::move(entries);
            b.boardCount = count;
        }
        // The flag comes after the entries, so a poll that sees it finds them complete.
        done = true;
    });
}

// Sends the cloud file in order, a chunk a request; fileShareDone at the end.
void ShareFrom(std::shared_ptr<const std::string> bytes, const std::string& name, uint32_t offset) {
    BoardRequest request;
    request.op = BoardOp::Share;
    request.name = name;
    request.offset = offset;
    request.bytes = bytes->substr(offset, kBoardMaxChunkBytes);
    // The next chunk starts where this one ended. With a chunk limit of 4, a file of 10 bytes goes
    // out at offsets 0, 4 and 8, and next reaches 10 on the last. An empty file still sends one
    // request, with no bytes.
    const uint32_t next = offset + uint32_t(request.bytes.size());
    Issue(kHoldShare, request, [bytes, name, next](LobbyStatus status, const std::string& payload, bool io) {
        Leaderboards& b = *g_boards;
        LobbyReader in = ReaderOf(payload);
        const uint64_t file = in.U64();
        // Each good answer but the last only sends the next chunk. A failed one falls through,
        // which stops the sending and leaves fileShareOk false.
        if (status == LobbyStatus::Ok && in.Ok() && next < bytes->size()) return ShareFrom(bytes, name, next);
        if (io) Log_Trace("OnFileShare .. IO failure");
        if (status == LobbyStatus::Ok && in.Ok()) {
            // The handle and the ok flag are written before the done flag, because the poll reads
            // them as soon as it sees done.
            b.sharedFile = file;
            b.fileShareOk = true;
        }
        b.fileShareDone = true;
    });
}

void FileShare(const std::string& name) {
    // ClearFlags leaves sharedFile alone, so a handle from an earlier share is dropped here before
    // it could be attached to this board.
    g_boards->sharedFile = kBoardNoFile;
    g_boards->fileShareOk = false;
    auto bytes = std::make_shared<std::string>();
    LocalStore* store = LocalStore_Cloud();
    const int32_t size = store ? store->FileSize(name) : -1;
    if (size >= 0) {
        bytes->resize(size_t(size));
        store->FileRead(name, bytes->data(), bytes->size());
    }
    if (size < 0 || bytes->size() > kBoardMaxFileBytes) {
        // A missing or oversized file, or a cloud that is off, is answered through the callback
        // pump like a failed call. fileShareOk stays false, so the kDataSharing state fails the
        // request.
        Store_PostCallback([] {
            if (g_boards) g_boards->fileShareDone = true;
        });
        return;
    }
    ShareFrom(bytes, name, 0);
}

// Reads a shared file whole, a chunk a request; ugcDownloadDone at the end.
void FetchFrom(uint64_t file, std::shared_ptr<std::string> bytes) {
    BoardRequest request;
    request.op = BoardOp::Read;
    request.file = file;
    // The bytes gathered so far give the offset of the next chunk, so the string must grow only by
    // whole answered chunks.
    request.offset = uint32_t(bytes->size());
    request.max = kBoardMaxChunkBytes;
    Issue(kHoldUgc, request, [file, bytes](LobbyStatus status, const std::string& payload, bool io) {
        Leaderboards& b = *g_boards;
        LobbyReader in = ReaderOf(payload);
        const uint32_t size = in.U32();
        const std::string chunk = in.Str(kBoardMaxChunkBytes);
        // Asks on while the total is short of the size the answer names. For 10 bytes in chunks of
        // 4, 4 and 2 it goes on at 4 and 8 and stops at 10. An empty chunk ends the loop, which
        // would otherwise ask for the same offset forever.
        if (status == LobbyStatus::Ok && in.Ok() && !chunk.empty() && bytes->size() + chunk.size() < size) {
            *bytes += chunk;
            return FetchFrom(file, bytes);
        }
        if (io) Log_Trace("OnUGCDownload .. IO failure");
        // Only an exact fit counts as a download; too few or too many bytes leave ugcDownloadOk
        // false. An empty file passes, as 0 equals 0.
        if (status == LobbyStatus::Ok && in.Ok() && bytes->size() + chunk.size() == size) {
            *bytes += chunk;
            std::lock_guard guard(b.lock);
            b.downloaded[file] = std::move(*bytes);
            b.ugcDownloadOk = true;
        }
        b.ugcDownloadDone = true;
    });
}

// Bytes of a downloaded shared file from offset into buffer: their number, 0
// past its end, -1 when it was not downloaded.
int32_t UgcRead(uint64_t file, uint8_t* buffer, int32_t size, int32_t offset) {
    std::lock_guard guard(g_boards->lock);
    const auto found = g_boards->downloaded.find(file);
    if (found == g_boards->downloaded.end() || offset < 0) return -1;
    const std::string& bytes = found->second;
    // With no room left the answer is 0 before buffer is touched, so a null buffer is allowed when
    // size is 0.
    if (size_t(offset) >= bytes.size() || size <= 0) return 0;
    const size_t n = std::min(size_t(size), bytes.size() - size_t(offset));
    std::memcpy(buffer, bytes.data() + offset, n);
    return int32_t(n);
}

int32_t UgcSize(uint64_t file) {
    std::lock_guard guard(g_boards->lock);
    const auto found = g_boards->downloaded.find(file);
    return found == g_boards->downloaded.end() ? 0 : int32_t(found->second.size());
}

// Writes the downloaded entries into the caller's records.
int32_t ConvertEntries(const Record& r, bool player) {
    std::lock_guard guard(g_boards->lock);
    const std::vector<BoardEntry>& entries = g_boards->entries;
    // A service that answers more entries than were asked for writes no
    // further than the caller's arrays reach.
    const size_t n = std::min(entries.size(), size_t(std::max(r.arrayNum, 0)));
    for (size_t i = 0; i < n; ++i) {
        const BoardEntry& e = entries[i];
        uint8_t* at = r.rankArray + i * (player ? kNpPlayerRankEntryBytes : kNpRankEntryBytes);
        if (player) {
            Le_WriteU32(at, 1);
            at += kNpPlayerRankEntryBytes - kNpRankEntryBytes;
        }
        Le_WriteU32(at + kNpRankSerialRankAt, uint32_t(e.rank));
        Le_WriteU32(at + kNpRankRankAt, uint32_t(e.rank));
        Record_WriteU64(at + kNpRankScoreAt, uint64_t(int64_t(e.score)));
        Record_WriteU64(at + kNpRankAccountAt, e.user);
        Record_WriteU64(at + kNpRankFileAt, e.file);
        Le_WriteU32(at + kNpRankSecondAt, uint32_t(e.second));
        // Written only for an entry with a file; otherwise the caller's bytes at this place stay
        // as they were.
        if (e.file != kBoardNoFile) Le_WriteU32(at + kNpRankHasGameDataAt, 1);
        if (r.infoArray) {
            uint8_t* info = r.infoArray + i * kNpGameInfoBytes;
            // At most 47 words come back: the information's 48th word
            // carries only its 189th byte.
            const size_t words = std::min<size_t>(e.details.size(), 47);
            // The first word of the information is its length in bytes, so the details start at
            // byte 4. Three details fill bytes 4 to 15 and give a length of 12; 48 would give 192,
            // which the cap below cuts to kNpGameInfoMaxBytes.
            for (size_t w = 0; w < words; ++w) Le_WriteU32(info + 4 + w * 4, uint32_t(e.details[w]));
            // The information is as long as what was stored (in whole
            // words), so a reader can tell a short one.
            Le_WriteU32(info, uint32_t(std::min(e.details.size() * 4, kNpGameInfoMaxBytes)));
        }
    }
    return int32_t(n);
}

// The -1 is told by this poll alone: with the state at kEnd, the next poll that reaches this
// record returns 0.
int32_t Fail(Record& r) {
    r.state = kEnd;
    return -1;
}

// The board look-up all kinds but get game data begin with; next is the
// kind's state after it.
int32_t StepFind(Record& r, int32_t next) {
    switch (r.state) {
        case kStart: r.state = kFind; return 1;
        case kFind:
            // Clearing must come before the look-up is issued, or a findDone left by an earlier
            // request would end the wait at once.
            ClearFlags(*g_boards);
            FindBoard(r.board);
            r.state = kFinding;
            return 1;
        case kFinding:
            if (g_boards->findDone) r.state = next;
            return 1;
    }
    return 1;
}

int32_t StepRecordScore(Record& r) {
    // Tested ahead of the state, so a lost link ends the request at whatever step it is in, with
    // the 0 of a finished request rather than -1.
    if (LinkLost()) {
        ClearFlags(*g_boards);
        r.state = kEnd;
        return 0;
    }
    if (r.state <= kFinding) return StepFind(r, kUpload);
    switch (r.state) {
        case kUpload: {
            if (g_boards->board == 0) return Fail(r);
            BoardRequest request;
            request.op = BoardOp::Upload;
            request.board = g_boards->board;
            // A data slot board is judged by its slot number: slot 5 uploads like board 5, with
            // method 2, and slot 40 like board 40, with method 1.
            request.method = BoardUploadMethod(NpScore_UploadMethod(IsDataSlot(r.board) ? r.board - kNpDataSlotBoard : r.board));
            request.score = int32_t(uint32_t(uint64_t(r.score)));
            request.second = r.second;
            if (r.gameInfo) {
                const uint32_t size = std::min<uint32_t>(Le_ReadU32(r.gameInfo), kNpGameInfoMaxBytes);
                // The length is rounded up to whole words: 5 bytes are sent as 2 details. The
                // caller's information must therefore be readable to the end of its last word.
                for (uint32_t w = 0; w < (size + 3) / 4; ++w)
                    request.details.push_back(Le_ReadI32(r.gameInfo + 4 + w * 4));
            }
            Issue(kHoldUpload, request, [](LobbyStatus status, const std::string&, bool) {
                if (status != LobbyStatus::Ok) Log_Trace("scores: the score could not be uploaded to its board");
                g_boards->uploadDone = true;
            });
            r.state = kUploading;
            return 1;
        }
        case kUploading:
            // The state changes in this poll, which still returns 1; the 0 that tells the caller
            // it is finished comes with the next one.
            if (g_boards->uploadDone) r.state = kEnd;
            return 1;
    }
    return 0;
}

int32_t StepRanking(Record& r, Kind kind) {
    if (r.state <= kFinding) return StepFind(r, kDownload);
    Leaderboards& b = *g_boards;
    switch (r.state) {
        case kDownload: {
            if (b.board == 0) return Fail(r);
            BoardRequest request;
            request.board = b.board;
            if (kind == kByRange) {
                request.op = BoardOp::Global;
                // Both ends are included: start rank 1, offset 10 and 5 entries ask for ranks 11
                // to 15.
                request.first = r.startRank + r.startOffset;
                request.last = request.first + r.arrayNum - 1;
            } else if (kind == kOwn) {
                request.op = BoardOp::AroundUser;
                // Places relative to the user, both ends included and the user among them. 5
                // entries ask for -2 to 2, and 4 for -2 to 1, so an even count has one more place
                // before the user than after.
                request.first = -(r.arrayNum / 2);
                request.last = r.arrayNum - 1 - r.arrayNum / 2;
            } else {
                // The friends list of a lobby-service user is the user alone.
                request.op = BoardOp::ForUsers;
                LobbyClient* client = StoreSdk_Lobby();
                // A user ranking asks for the first account id given. Without ids, and for
                // friends, it is the signed-in client's own id, or 0 without a client.
                request.users = {kind == kUser && r.accountIds ? r.accountIds[0] : client ? client->UserId() : 0};
            }
            Download(kind == kUser ? kHoldDownloadUsers : kHoldDownload, request);
            r.state = kDownloading;
            return 1;
        }
        case kDownloading: {
            if (!(kind == kUser ? b.downloadUsersDone : b.downloadDone)) return 1;
            const int32_t n = ConvertEntries(r, kind == kOwn || kind == kUser);
            // The total is written only when at least one entry came back, so the caller should
            // set it beforehand to tell an empty ranking. By range it is the board's count, for
            // the other kinds the number of records written.
            if (n != 0 && r.totalRecord) {
                std::lock_guard guard(b.lock);
                *r.totalRecord = kind == kByRange ? b.boardCount : n;
            }
            r.state = kEnd;
            return 1;
        }
    }
    return 0;
}

int32_t StepRecordData(Record& r, int32_t* outCount) {
    (void)outCount;
    if (LinkLost()) {
        ClearFlags(*g_boards);
        r.state = kEnd;
        return 0;
    }
    // Checked before the look-up, so that nothing is sent when the cloud is off.
    if (r.state == kStart && !LocalStore_Cloud()) return Fail(r);
    if (r.state <= kFinding) return StepFind(r, kDataStart);
    Leaderboards& b = *g_boards;
    const std::string name = NpScore_AttachedFileName(r.board);
    switch (r.state) {
        case kDataStart: r.state = kDataWrite; return 1;
        case kDataWrite: {
            LocalStore* store = LocalStore_Cloud();
            r.state = kDataShare;
            return store && r.sendSize >= 0 && store->FileWrite(name, r.data, size_t(r.sendSize)) ? 1 : -1;
        }
        case kDataShare:
            FileShare(name);
            r.state = kDataSharing;
            return 1;
        case kDataSharing:
            if (!b.fileShareDone) return 1;
            if (!b.fileShareOk) return Fail(r);
            r.state = kDataAttach;
            return 1;
        case kDataAttach: {
            // The look-up's result is first needed here: an unknown board fails the request after
            // the file has been written and shared.
            if (b.board == 0 || b.sharedFile == kBoardNoFile) return Fail(r);
            BoardRequest request;
            request.op = BoardOp::Attach;
            request.board = b.board;
            request.file = b.sharedFile;
            b.ugcSetOk = false;
            Issue(kHoldAttach, request, [](LobbyStatus status, const std::string&, bool io) {
                if (io) Log_Trace("OnAttachLeaderboardUGC .. IO failure");
                // The result goes in before the done flag, since kDataAttaching reads it as soon
                // as done is seen.
                g_boards->ugcSetOk = status == LobbyStatus::Ok;
                g_boards->ugcSetDone = true;
            });
            r.state = kDataAttaching;
            return 1;
        }
        case kDataAttaching:
            if (!b.ugcSetDone) return 1;
            r.state = kEnd;
            return b.ugcSetOk ? 1 : -1;
    }
    return 0;
}

// Needs no board look-up, as the file is fetched by its handle. It goes round kFetch to kFetchRead
// until a read brings 0 bytes. For a file of 100 bytes and a buffer of 256, the first round reads
// 100, the second reads 0 at offset 100, and the total is 100.
int32_t StepGetData(Record& r) {
    Leaderboards& b = *g_boards;
    switch (r.state) {
        case kStart:
            if (!LocalStore_Cloud()) return Fail(r);
            ClearFlags(b);
            r.readOffset = 0;
            r.state = kFetch;
            return 1;
        case kFetch:
            if (r.objectId == kBoardNoFile) return Fail(r);
            // Every round passes here, and the round before left both flags true; without the
            // reset kFetching would not wait for the new download.
            b.ugcDownloadDone = false;
            b.ugcDownloadOk = false;
            FetchFrom(r.objectId, std::make_shared<std::string>());
            r.state = kFetching;
            return 1;
        case kFetching:
            if (!b.ugcDownloadDone) return 1;
            if (!b.ugcDownloadOk) return Fail(r);
            r.state = kFetched;
            return 1;
        case kFetched: r.state = kFetchRead; return 1;
        case kFetchRead: {
            // Each read lands after the bytes already read, in the room left.
            // A full buffer ends the request with what it holds, and the
            // total says how large the data is, so the caller sees it did
            // not fit.
            const int32_t room = r.bufferSize - r.readOffset;
            const int32_t n = UgcRead(r.objectId, room > 0 ? r.buffer + r.readOffset : nullptr, room, r.readOffset);
            if (n < 0) return Fail(r);
            if (n > 0) {
                r.readOffset += n;
                r.state = kFetch;
                return 1;
            }
            // Whichever is larger: 100 bytes read into a buffer of 64 stop at offset 64, yet the
            // total says 100.
            if (r.totalSize) *r.totalSize = std::max(r.readOffset, UgcSize(r.objectId));
            r.state = kEnd;
            return 1;
        }
    }
    return 0;
}

Record* Setup(int32_t slot, Kind kind, int32_t board) {
    if (!ValidScoreSlot(slot)) return nullptr;
    Record& r = g_records[slot][kind];
    // Starting from a fresh record puts the state back to kStart and drops the pointers of the
    // request that used it before.
    r = Record{};
    r.pending = true;
    r.board = board;
    return &r;
}

// The fields the four ranking kinds share. The page never holds more than
// the arrays were sized for.
Record* SetupRanking(int32_t slot, Kind kind, int32_t board, uint8_t* rankArray, uint8_t* infoArray, int32_t arrayNum,
                     int32_t* totalRecord) {
    Record* r = Setup(slot, kind, board);
    if (!r) return nullptr;
    r->rankArray = rankArray;
    r->infoArray = infoArray;
    // Kept at 0 or more, so the later conversions to size_t cannot wrap a negative count into a
    // huge one.
    r->arrayNum = std::clamp<int32_t>(arrayNum, 0, kBoardMaxPageEntries);
    r->totalRecord = totalRecord;
    return r;
}

int32_t LowestPending() {
    for (int32_t slot = 0; slot < kNpScoreSlots; ++slot)
        if (NpScore_HasPendingRequest(slot)) return slot;
    return -1;
}

}  // namespace

// The name the service knows a board by. Board 7 is "board007", or "debug_board007" in debug mode,
// and slot 5 is "data_slot_05". A number outside both ranges still gets a name, "invalid_board",
// so it is looked up like the others.
std::string NpScore_BoardName(int32_t board) {
    const char* prefix = NetDevSetting_Get().debugMode == 1 ? "debug_" : "";
    char name[32];
    if (board >= 0 && board <= 998)
        std::snprintf(name, sizeof name, "%sboard%03d", prefix, board);
    else if (IsDataSlot(board))
        std::snprintf(name, sizeof name, "%sdata_slot_%02d", prefix, board - kNpDataSlotBoard);
    else
        std::snprintf(name, sizeof name, "%sinvalid_board", prefix);
    return name;
}

int32_t NpScore_UploadMethod(int32_t board) { return (board >= 0 && board <= 30) || board == 180 ? 2 : 1; }

// The prefix for the kind of board and mode, then the number without leading zeros. A data slot
// uses its slot number, so the two kinds need different prefixes to keep board 5 and slot 5 apart.
std::string NpScore_AttachedFileName(int32_t board) {
    const bool slot = IsDataSlot(board);
    const char* prefix = NetDevSetting_Get().debugMode == 1 ? (slot ? kDebugSlotFilePrefix : kDebugBoardFilePrefix)
                                 : (slot ? kSlotFilePrefix : kBoardFilePrefix);
    return prefix + std::to_string(slot ? board - kNpDataSlotBoard : board);
}

int32_t NpScore_Init() {
    // A second call keeps the existing object with its calls and downloads, but still frees all
    // slots and empties their records.
    if (!g_boards) g_boards = std::make_unique<Leaderboards>();
    std::lock_guard guard(g_slotLock);
    for (int32_t slot = 0; slot < kNpScoreSlots; ++slot) {
        g_slotIds[slot] = -1;
        for (Record& r : g_records[slot]) r = Record{};
    }
    return 0;
}

int32_t NpScore_Term() {
    if (!g_boards) return 0;
    if (LobbyClient* client = StoreSdk_Lobby())
        for (uint64_t call : g_boards->calls)
            if (call) client->CancelCall(call);
    // Slots and records are left as they are until the next NpScore_Init; meanwhile NpScore_Poll
    // returns -1 for a valid slot.
    g_boards.reset();
    return 0;
}

int32_t NpScore_CreateRequest() {
    // Held from the search until the slot is marked, so two callers cannot be given the same one.
    std::lock_guard guard(g_slotLock);
    const int32_t slot = NpScore_FirstFreeSlot();
    if (slot < 0) return -1;
    g_slotIds[slot] = slot;
    for (Record& r : g_records[slot]) r = Record{};
    return slot;
}

int32_t NpScore_DeleteRequest(int32_t slot) {
    if (!ValidScoreSlot(slot)) return -1;
    std::lock_guard guard(g_slotLock);
    g_slotIds[slot] = -1;
    for (Record& r : g_records[slot]) r = Record{};
    return 0;
}

// Takes no lock itself, because NpScore_CreateRequest calls it with g_slotLock held and locking
// again would hang.
int32_t NpScore_FirstFreeSlot() {
    for (int32_t slot = 0; slot < kNpScoreSlots; ++slot)
        if (g_slotIds[slot] == -1) return slot;
    return -1;
}

bool NpScore_HasPendingRequest(int32_t slot) {
    if (!ValidScoreSlot(slot)) return false;
    return std::any_of(std::begin(g_records[slot]), std::end(g_records[slot]), [](const Record& r) { return r.pending; });
}

// The range test is needed: LowestPending gives -1 when nothing is pending, which a slot of -1
// would match.
bool NpScore_IsFirstPending(int32_t slot) { return ValidScoreSlot(slot) && LowestPending() == slot; }

int32_t NpScore_AttachedFileExists(int32_t board, bool* exists) {
    LocalStore* store = LocalStore_Cloud();
    // With the cloud off, exists is not written, so the caller must look at the result first.
    if (!store) return -1;
    *exists = store->FileExists(NpScore_AttachedFileName(board));
    return 0;
}

// Only fills in the record; the upload is sent by later polls. gameInfo may be null, and the score
// then goes without details.
int32_t NpScore_RecordScore(int32_t slot, int32_t board, int64_t score, const uint8_t* gameInfo, int32_t second) {
    Record* r = Setup(slot, kRecordScore, board);
    if (!r) return kNpScoreBadSlot;
    r->score = score;
    r->second = second;
    r->gameInfo = gameInfo;
    return 0;
}

int32_t NpScore_RecordGameData(int32_t slot, int32_t board, int32_t sendSize, const void* data) {
    Record* r = Setup(slot, kRecordData, board);
    if (!r) return kNpScoreBadSlot;
    r->sendSize = sendSize;
    r->data = data;
    return 0;
}

int32_t NpScore_GetGameData(int32_t slot, int32_t board, uint64_t objectId, int32_t* totalSize, int32_t bufferSize,
                            void* buffer) {
    Record* r = Setup(slot, kGetData, board);
    if (!r) return kNpScoreBadSlot;
    r->objectId = objectId;
    r->totalSize = totalSize;
    // A null buffer counts as no room, so nothing is copied and the request only reports the size
    // through totalSize.
    r->bufferSize = buffer ? bufferSize : 0;
    r->buffer = static_cast<uint8_t*>(buffer);
    return 0;
}

int32_t NpScore_GetRankingByRange(int32_t slot, int32_t board, int32_t startRank, int32_t startOffset,
                                  uint8_t* rankArray, uint8_t* infoArray, int32_t arrayNum, int32_t* totalRecord) {
    Record* r = SetupRanking(slot, kByRange, board, rankArray, infoArray, arrayNum, totalRecord);
    if (!r) return kNpScoreBadSlot;
    r->startRank = startRank;
    r->startOffset = startOffset;
    return 0;
}

int32_t NpScore_GetOwnRanking(int32_t slot, int32_t board, uint8_t* playerRankArray, uint8_t* infoArray,
                              int32_t arrayNum, int32_t* totalRecord) {
    return SetupRanking(slot, kOwn, board, playerRankArray, infoArray, arrayNum, totalRecord) ? 0 : kNpScoreBadSlot;
}

int32_t NpScore_GetUserRanking(int32_t slot, int32_t board, const uint64_t* accountIds, uint8_t* playerRankArray,
                               uint8_t* infoArray, int32_t* totalRecord) {
    // The page is one entry, so the arrays need room for a single record and only the first
    // account id is used.
    Record* r = SetupRanking(slot, kUser, board, playerRankArray, infoArray, 1, totalRecord);
    if (!r) return kNpScoreBadSlot;
    r->accountIds = accountIds;
    return 0;
}

int32_t NpScore_GetFriendsRanking(int32_t slot, int32_t board, uint8_t* rankArray, uint8_t* infoArray,
                                  int32_t arrayNum, int32_t* totalRecord) {
    return SetupRanking(slot, kFriends, board, rankArray, infoArray, arrayNum, totalRecord) ? 0 : kNpScoreBadSlot;
}

int32_t NpScore_Poll(int32_t slot, int32_t* outCount) {
    if (!ValidScoreSlot(slot)) return kNpScoreBadSlot;
    // Without NpScore_Init there is nothing to ask.
    if (!g_boards) return -1;
    // With slots 2 and 5 pending, polls of slot 5 return 1 and do nothing until slot 2 is deleted,
    // even when slot 2 has already finished. This keeps two requests from mixing their answers in
    // the shared flags.
    if (LowestPending() != slot) return 1;
    // Only the first pending kind of the slot is stepped. While it stays pending, finished or not,
    // a later kind set up in the same slot is not reached, so each request should have its own
    // slot.
    for (Kind kind : {kRecordScore, kByRange, kOwn, kUser, kFriends, kRecordData, kGetData}) {
        Record& r = g_records[slot][kind];
        if (!r.pending) continue;
        if (r.state == kEnd) return 0;
        switch (kind) {
            case kRecordScore: return StepRecordScore(r);
            case kRecordData: return StepRecordData(r, outCount);
            case kGetData: return StepGetData(r);
            case kFriends: {
                const int32_t result = StepRanking(r, kind);
                if (r.state == kEnd && outCount) {
                    std::lock_guard guard(g_boards->lock);
                    const size_t n = std::min(g_boards->entries.size(), size_t(r.arrayNum));
                    if (n != 0) *outCount = int32_t(n);
                }
                return result;
            }
            default: return StepRanking(r, kind);
        }
    }
    return 0;
}
