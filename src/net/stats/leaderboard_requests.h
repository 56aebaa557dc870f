// The online layer's leaderboard requests over the score service: recording
// a score with its comment, game information and optional large data,
// reading a page of a ranking (by range, around the player's own entry, or
// friends), and downloading the large data attached to an entry.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/rtc_tick.h"
#include "services/service_helpers.h"
#include "services/webapi_request.h"

constexpr size_t kLeaderboardCommentMax = 62;
constexpr size_t kLeaderboardInfoMax = 189;
// The most entries a ranking page holds (the service's page size).
constexpr int32_t kLeaderboardMaxPage = 100;

// A comment and game information, each cut to its record's room.
struct LeaderboardGameData {
    bool hasData = false;
    std::string comment;
    std::vector<uint8_t> info;
    void Set(const void* comment, size_t commentLength, const void* info, size_t infoLength);
};

class LeaderboardRecordScoreRequest final : public WebApiRequest {
public:
    int32_t boardId = -1;
    int64_t score = 0;
    // Kept beside the score on the entry; it never ranks.
    int32_t second = 0;
    LeaderboardGameData gameData;
    std::vector<uint8_t> largeData;  // recorded as the entry's shared data when not empty

protected:
    WebApiJob Prepare() override;
};

struct LeaderboardRankingEntry {
    NpAccountIdRecord account;
    int64_t score = 0;
    int32_t second = 0;
    int32_t rank = 0;
    int32_t serialRank = 0;
    int32_t highestRank = 0;
    LeaderboardGameData gameData;
    CRtcTick recorded;  // no time set when the service gives none
    std::string attachedFileId;  // unsigned decimal
};

class LeaderboardGetRankingRequest final : public WebApiRequest {
public:
    int32_t boardId = -1;
    int32_t startRank = -1;   // rank - 1; not needed for the own ranking
    int32_t startOffset = 1;
    bool friends = false;
    // The entries around the player's own: a page of 2n + 1 holds n ahead
    // of the player and n behind (a page of one, the player's entry alone).
    bool own = false;
    // Sizes the page for n entries.
    void AllocateEntries(int32_t n);
    int32_t Capacity() const { return int32_t(response_->entries.size()); }
    // Entries filled, and the service's count of entries on the board.
    const std::vector<LeaderboardRankingEntry>& Entries() const { return response_->entries; }
    int32_t Filled() const { return response_->filled; }
    int32_t ResultCount() const { return response_->resultCount; }

protected:
    WebApiJob Prepare() override;

private:
    struct Response {
        std::vector<LeaderboardRankingEntry> entries;
        int32_t filled = 0;
        int32_t resultCount = 0;
    };
    int32_t asked_ = 0;
    std::shared_ptr<Response> response_ = std::make_shared<Response>();
};

class LeaderboardGetLargeDataRequest final : public WebApiRequest {
public:
    int32_t boardId = -1;
    uint64_t userId = 0;
    // The attached-file id text; a text that is not an unsigned decimal
    // number refuses the request.
    std::string objectId;
    void SetBuffer(size_t size) { response_ = std::make_shared<Response>(size); }
    // The data received (at most the buffer's size) and its whole size.
    const std::vector<uint8_t>& Data() const { return response_->data; }
    int32_t Received() const { return response_->received; }

protected:
    WebApiJob Prepare() override;

private:
    struct Response {
        explicit Response(size_t size = 0) : data(size) {}
        std::vector<uint8_t> data;
        int32_t received = 0;
    };
    std::shared_ptr<Response> response_ = std::make_shared<Response>();
};
