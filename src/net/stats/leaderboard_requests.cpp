/*
 * Builds the jobs that talk to the score service. Each Prepare checks the request's fields,
 * returning null to refuse, and copies what the job needs, so the job does not read the request
 * object while it runs. Downloads land in a response shared by the request and its job. A new
 * Prepare swaps in a fresh response, so an earlier job still running writes to its own.
 */
#include "net/stats/leaderboard_requests.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

#include "files/byte_order.h"
#include "net/stats/np_score.h"
#include "net/stats/record_bytes.h"
#include "net/stats/score_step.h"

namespace {

// Ranking requests share the score service's one downloaded page, so they
// run one at a time.
std::mutex g_rankingLock;

// Expects rank at the start of a plain rank record and info at a record made of a four-byte
// little-endian length followed by the bytes.
void FillEntry(LeaderboardRankingEntry& entry, const uint8_t* rank, const uint8_t* info) {
    entry.account = NpAccountIdRecord_FromId(Record_ReadU64(rank + kNpRankAccountAt), 0);
    entry.score = int64_t(Record_ReadU64(rank + kNpRankScoreAt));
    entry.second = Le_ReadI32(rank + kNpRankSecondAt);
    entry.rank = Le_ReadI32(rank + kNpRankRankAt);
    entry.serialRank = Le_ReadI32(rank + kNpRankSerialRankAt);
    entry.highestRank = Le_ReadI32(rank + kNpRankRankAt + 4);
    // A stored length above 189 is cut to 189 before the copy, so a bad length cannot drive a
    // longer read.
    const uint32_t infoSize = std::min<uint32_t>(Le_ReadU32(info), kLeaderboardInfoMax);
    // No comment is passed, so the entry's comment ends up empty.
    entry.gameData.Set(nullptr, 0, info + 4, infoSize);
    const int64_t recorded = int64_t(Record_ReadU64(rank + kNpRankScoreAt + 8));
    entry.recorded = CRtcTick();
    // A zero time leaves the tick as constructed, which readers see as no time set.
    if (recorded != 0) entry.recorded.SetTick(recorded);
    entry.attachedFileId = std::to_string(Record_ReadU64(rank + kNpRankFileAt));
}

}  // namespace

void LeaderboardGameData::Set(const void* text, size_t commentLength, const void* bytes, size_t infoLength) {
    // The records hold 62 bytes of comment and 189 of information; longer
    // ones from a caller are cut there.
    const size_t c = text ? std::min(commentLength, kLeaderboardCommentMax) : 0;
    const size_t i = bytes ? std::min(infoLength, kLeaderboardInfoMax) : 0;
    comment.assign(static_cast<const char*>(text), c);
    info.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + i);
    hasData = c > 0 || i > 0;
}

WebApiJob LeaderboardRecordScoreRequest::Prepare() {
    if (boardId == -1) return nullptr;
    auto info = std::make_shared<std::vector<uint8_t>>();
    if (!gameData.info.empty()) {
        // Fixed-size record, zero filled: ten bytes of information give the length 10 in the first
        // four bytes and the data at offsets 4 to 13. Without information the vector stays empty
        // and the job passes null.
        info->assign(kNpGameInfoBytes, 0);
        Le_WriteU32(info->data(), uint32_t(gameData.info.size()));
        std::copy(gameData.info.begin(), gameData.info.end(), info->begin() + 4);
    }
    // Copied so that the caller may change or drop largeData while the job runs.
    auto large = std::make_shared<const std::vector<uint8_t>>(largeData);
    const int32_t board = boardId, word = second;
    const int64_t value = score;
    return [info, large, board, value, word](WebApiRun& run) {
        int32_t result = ScoreStep_Run(run, [&](int32_t slot) {
            return NpScore_RecordScore(slot, board, value, info->empty() ? nullptr : info->data(), word);
        });
        // The large data is sent after the score has been accepted. If this second step fails the
        // whole request fails, although the score went in before.
        if (result >= 0 && !large->empty())
            result = ScoreStep_Run(run, [&](int32_t slot) {
                return NpScore_RecordGameData(slot, board, int32_t(large->size()), large->data());
            });
        if (result < 0)
            ScoreStep_SetFailure(run, result);
        else
            run.SetState(kWebApiSuccess);
    };
}

void LeaderboardGetRankingRequest::AllocateEntries(int32_t n) {
    // A request for 250 entries gives a page of 100, and a negative one gives an empty page, which
    // Prepare refuses.
    asked_ = std::clamp<int32_t>(n, 0, kLeaderboardMaxPage);
    response_ = std::make_shared<Response>();
    response_->entries.resize(size_t(asked_));
}

WebApiJob LeaderboardGetRankingRequest::Prepare() {
    if (response_->entries.empty() || boardId == -1 || (!own && startRank == -1) || asked_ == 0) return nullptr;
    auto response = std::make_shared<Response>();
    // The new response keeps the page size but starts with default entries and zero counts.
    response->entries.resize(response_->entries.size());
    response_ = response;
    const int32_t board = boardId, first = startRank, offset = startOffset;
    const bool byFriends = friends, byOwn = own;
    return [response, board, first, offset, byFriends, byOwn](WebApiRun& run) {
        // Held until the job ends, so the service call and the reading of its arrays are not mixed
        // with another ranking job.
        std::lock_guard ranking(g_rankingLock);
        const size_t capacity = response->entries.size();
        const size_t stride = byOwn ? kNpPlayerRankEntryBytes : kNpRankEntryBytes;
        std::vector<uint8_t> ranks(capacity * stride), infos(capacity * kNpGameInfoBytes);
        int32_t total = 0;
        // A service failure is not the request's: it ends with what the
        // arrays hold.
        const int32_t result = ScoreStep_Run(run, [&](int32_t slot) {
            const int32_t n = int32_t(capacity);
            if (byFriends) return NpScore_GetFriendsRanking(slot, board, ranks.data(), infos.data(), n, &total);
            if (byOwn) return NpScore_GetOwnRanking(slot, board, ranks.data(), infos.data(), n, &total);
            return NpScore_GetRankingByRange(slot, board, first, offset, ranks.data(), infos.data(), n, &total);
        });
        // A cancelled run leaves without setting a state or touching the response.
        if (run.Cancelled()) return;
        if (result < -1) {
            run.SetErrorState(result, kWebApiOperationFailed);
            return;
        }
        response->resultCount = total;
        // The player's own records are longer and carry the plain rank record at their end, so the
        // extra leading bytes are stepped over.
        const size_t skip = byOwn ? kNpPlayerRankEntryBytes - kNpRankEntryBytes : 0;
        size_t i = 0;
        // Bounded by the page as well as the total, so a large total cannot run past the arrays
        // and a negative one fills nothing. Entries from filled onwards keep their defaults.
        for (; i < size_t(std::max(total, 0)) && i < capacity; ++i)
            FillEntry(response->entries[i], ranks.data() + i * stride + skip, infos.data() + i * kNpGameInfoBytes);
        response->filled = int32_t(i);
        run.SetState(kWebApiSuccess);
    };
}

WebApiJob LeaderboardGetLargeDataRequest::Prepare() {
    uint64_t file = 0;
    const auto [end, failure] = std::from_chars(objectId.data(), objectId.data() + objectId.size(), file);
    // The whole text must be consumed: "12x" stops early, an empty text has no digits, and a
    // number beyond 64 bits reports an error.
    if (objectId.empty() || failure != std::errc() || end != objectId.data() + objectId.size()) return nullptr;
    // Same size as the buffer set before; without SetBuffer that is zero bytes.
    auto response = std::make_shared<Response>(response_->data.size());
    response_ = response;
    const int32_t board = boardId;
    return [response, board, file](WebApiRun& run) {
        int32_t received = 0;
        const int32_t result = ScoreStep_Run(run, [&](int32_t slot) {
            return NpScore_GetGameData(slot, board, file, &received, int32_t(response->data.size()),
                                       response->data.data());
        });
        if (result < 0) {
            ScoreStep_SetFailure(run, result);
            return;
        }
        response->received = received;
        run.SetState(kWebApiSuccess);
    };
}
