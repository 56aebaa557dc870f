// Requests that report an online match to the match service: create it with
// its players, move its status on (2 playing, 3, 4 finished) and report the
// players' placings.
//
// This platform has no match service: unless one is registered, a request
// does nothing and ends unanswered (state -1), which the match object reads
// as a failure. Nothing in the game depends on a match being recorded.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/webapi_request.h"

constexpr size_t kMatchPlayerNameChars = 64;
constexpr size_t kMatchPlayerTextChars = 32;
constexpr size_t kMatchTypeChars = 128;
constexpr size_t kMatchIdChars = 36;
constexpr int32_t kMatchLimitADefault = 2678400;  // 31 days, in seconds
constexpr int32_t kMatchLimitBDefault = 86400;    // one day
constexpr int32_t kMatchStatusPlaying = 2;
constexpr int32_t kMatchStatusFinished = 4;

struct MatchPlayer {
    std::string name;  // at most 64 characters
    int32_t team = -1;
    std::string text;  // at most 32 characters
    uint64_t account = 0;
};
// A name, a team, the text unless the team is 0, and an account.
bool MatchPlayer_IsValid(const MatchPlayer& player);

struct MatchResult {
    std::string name;  // at most 64 characters
    int32_t placing = 0;
    int32_t flag = 0;
    uint64_t word = 0;
};

struct MatchCreation {
    std::vector<MatchPlayer> players;
    std::string type;
    int32_t limit_a = kMatchLimitADefault;
    int32_t limit_b = kMatchLimitBDefault;
};

// A match service the requests report to; its calls run on request workers.
class MatchService {
public:
    virtual ~MatchService() = default;
    // The new match's id; false when refused.
    virtual bool Create(const MatchCreation& match, std::string* id) = 0;
    virtual bool UpdateStatus(const std::string& id, int32_t status) = 0;
    virtual bool Report(const std::string& id, const std::vector<MatchResult>& results) = 0;
};
// The process's match service (none by default). Requests started while it
// is set keep it alive until their workers end.
void MatchService_Set(std::shared_ptr<MatchService> service);

class CreateMatchRequest final : public WebApiRequest {
public:
    // n empty entries (team -1).
    void AllocatePlayers(size_t count);
    // false for an index out of range or an entry that is not valid.
    bool SetPlayer(size_t index, const MatchPlayer& player);
    void FreePlayers() { match_.players.clear(); }
    // Refused above 128 characters.
    bool SetType(const std::string& type);
    // Refused above 2678400 and 86400 seconds.
    bool SetLimitA(int32_t seconds);
    bool SetLimitB(int32_t seconds);
    void Clear() { match_ = MatchCreation(); }
    // The created match's id once the request has ended ("" without one).
    std::string MatchId() const;

protected:
    WebApiJob Prepare() override;
    void Release() override { id_.reset(); }

private:
    MatchCreation match_;
    std::shared_ptr<std::string> id_;
};

class UpdateMatchStatusRequest final : public WebApiRequest {
public:
    // Refused above 36 characters.
    bool SetMatchId(const std::string& id);
    // 2, 3 or 4; anything else refused.
    bool SetStatus(int32_t status);

protected:
    WebApiJob Prepare() override;
    void Release() override { status_ = -1; }

private:
    std::string id_;
    int32_t status_ = -1;
};

class ReportMatchResultsRequest final : public WebApiRequest {
public:
    bool SetMatchId(const std::string& id);
    void AllocateResults(size_t count) { results_.assign(count, MatchResult()); }
    // false for an index out of range, an empty name or a placing below 1.
    bool SetResult(size_t index, const MatchResult& result);

protected:
    WebApiJob Prepare() override;
    void Release() override { results_.clear(); }

private:
    std::string id_;
    std::vector<MatchResult> results_;
};
