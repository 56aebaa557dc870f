/*
 * Turns match data into jobs for the registered match service. The setters check and copy values
 * in; Prepare answers incomplete data with a null job, or returns a job with its own copies, so
 * later changes to the request do not reach a running worker. Each job uses the service that was
 * registered when it was prepared, and sets no state if there was none.
 */
#include "net/matchmaking/match_requests.h"

#include <algorithm>
#include <mutex>

namespace {

// Guards only the pointer. Calls to the service run outside it, so registering another one does
// not wait for them.
std::mutex g_service_lock;
std::shared_ptr<MatchService> g_service;

std::shared_ptr<MatchService> CurrentService() {
    std::lock_guard hold(g_service_lock);
    return g_service;
}

bool ResultIsValid(const MatchResult& result) { return !result.name.empty() && result.placing >= 1; }

}  // namespace

void MatchService_Set(std::shared_ptr<MatchService> service) {
    std::lock_guard hold(g_service_lock);
    g_service = std::move(service);
}

// A team other than 0 needs a text: team 1 with an empty text is invalid. The default team of -1
// is refused.
bool MatchPlayer_IsValid(const MatchPlayer& player) {
    return !player.name.empty() && player.team != -1 && (!player.text.empty() || player.team == 0) &&
           player.account != 0;
}

void CreateMatchRequest::AllocatePlayers(size_t count) { match_.players.assign(count, MatchPlayer()); }

bool CreateMatchRequest::SetPlayer(size_t index, const MatchPlayer& player) {
    if (index >= match_.players.size()) return false;
    MatchPlayer& entry = match_.players[index];
    entry = player;
    entry.name = player.name.substr(0, kMatchPlayerNameChars);
    entry.text = player.text.substr(0, kMatchPlayerTextChars);
    return MatchPlayer_IsValid(entry);
}

bool CreateMatchRequest::SetType(const std::string& type) {
    if (type.size() > kMatchTypeChars) return false;
    match_.type = type;
    return true;
}

bool CreateMatchRequest::SetLimitA(int32_t seconds) {
    if (seconds > kMatchLimitADefault) return false;
    match_.limit_a = seconds;
    return true;
}

bool CreateMatchRequest::SetLimitB(int32_t seconds) {
    if (seconds > kMatchLimitBDefault) return false;
    match_.limit_b = seconds;
    return true;
}

// Read this only once the request has ended, because the worker writes the same string without a
// lock.
std::string CreateMatchRequest::MatchId() const { return id_ ? *id_ : std::string(); }

WebApiJob CreateMatchRequest::Prepare() {
    if (match_.type.empty() || match_.players.empty() ||
        !std::all_of(match_.players.begin(), match_.players.end(), MatchPlayer_IsValid))
        return nullptr;
    // A new string each time, shared with the job, so the worker still has somewhere to write
    // after Release resets id_.
    id_ = std::make_shared<std::string>();
    return [service = CurrentService(), match = match_, id = id_](WebApiRun& run) {
        std::string created;
        if (!service) return;
        // The id is cut to 36 characters, the longest that SetMatchId accepts in the later
        // requests, and is stored before the success state is set.
        if (service->Create(match, &created)) {
            *id = created.substr(0, kMatchIdChars);
            run.SetState(kWebApiSuccess);
        } else {
            run.SetState(kWebApiStoreRefused);
        }
    };
}

bool UpdateMatchStatusRequest::SetMatchId(const std::string& id) {
    if (id.size() > kMatchIdChars) return false;
    id_ = id;
    return true;
}

bool UpdateMatchStatusRequest::SetStatus(int32_t status) {
    if (status < kMatchStatusPlaying || status > kMatchStatusFinished) return false;
    status_ = status;
    return true;
}

WebApiJob UpdateMatchStatusRequest::Prepare() {
    // Also stops a request whose status was not set or was reset by Release, as both leave -1.
    if (status_ < kMatchStatusPlaying || id_.empty()) return nullptr;
    return [service = CurrentService(), id = id_, status = status_](WebApiRun& run) {
        if (service) run.SetState(service->UpdateStatus(id, status) ? kWebApiSuccess : kWebApiStoreRefused);
    };
}

bool ReportMatchResultsRequest::SetMatchId(const std::string& id) {
    if (id.size() > kMatchIdChars) return false;
    id_ = id;
    return true;
}

bool ReportMatchResultsRequest::SetResult(size_t index, const MatchResult& result) {
    if (index >= results_.size()) return false;
    results_[index] = result;
    results_[index].name = result.name.substr(0, kMatchPlayerNameChars);
    return ResultIsValid(results_[index]);
}

WebApiJob ReportMatchResultsRequest::Prepare() {
    // One bad entry stops the whole report: placings of 1 and 0 give a null job, as a placing must
    // be at least 1.
    if (id_.empty() || results_.empty() || !std::all_of(results_.begin(), results_.end(), ResultIsValid))
        return nullptr;
    return [service = CurrentService(), id = id_, results = results_](WebApiRun& run) {
        if (service) run.SetState(service->Report(id, results) ? kWebApiSuccess : kWebApiStoreRefused);
    };
}
