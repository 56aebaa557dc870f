/*
 * Takes one online match through a chain of web requests: create, status updates, then a report or
 * a finish. Callers give the players, the type text and the limits first, since Create checks and
 * copies them into its request. Tick polls the single request in request_ and, once it has ended,
 * starts the next step or comes to rest. Two pending flags carry calls that came too early over to
 * Tick, and failures show in state_ and error_.
 */
#include "net/matchmaking/match_object.h"

#include <algorithm>

namespace {
constexpr size_t kNetworkPlayers = 2;
// Held in requested_status_ for a report. It lies below the 2 to 4 that SetStatus accepts, so it
// cannot be mistaken for a status sent to the service.
constexpr int32_t kStatusReporting = 1;
}  // namespace

MatchObject& MatchObject_Instance() {
    static MatchObject instance;
    return instance;
}

void MatchObject::Init() {
    owner_ = 0;
    FreePlayers();
    text_.clear();
    match_id_.clear();
    limit_a_ = kMatchLimitADefault;
    limit_b_ = kMatchLimitBDefault;
    state_ = kMatchIdle;
    kind_ = kNone;
    request_.reset();
    previous_status_ = requested_status_ = -1;
    report_pending_ = finish_pending_ = false;
    error_ = 0;
}

// ReportResults indexes all three vectors by players_.size(), so they must be sized together.
void MatchObject::AllocatePlayers() {
    FreePlayers();
    players_.assign(kNetworkPlayers, MatchPlayer());
    placings_.assign(kNetworkPlayers, 0);
    result_words_.assign(kNetworkPlayers, 0);
}

void MatchObject::FreePlayers() {
    players_.clear();
    placings_.clear();
    result_words_.clear();
}

// Until AllocatePlayers has run, players_ is empty and every index is refused. The entry is
// overwritten before it is checked, so a refused one stays in place and Create checks the players
// again.
bool MatchObject::SetPlayer(size_t index, const std::string& name, uint64_t account) {
    if (index >= players_.size()) return false;
    players_[index] = MatchPlayer{name.substr(0, kMatchPlayerNameChars), 0, "", account};
    if (!MatchPlayer_IsValid(players_[index])) return false;
    requested_status_ = 0;
    return true;
}

bool MatchObject::SetText(const std::string& text) {
    if (text.size() > kMatchTypeChars) return false;
    text_ = text;
    return true;
}

// The limits are judged separately: SetLimits(2678401, 3600) keeps the old first limit, takes the
// second and returns false.
bool MatchObject::SetLimits(int32_t limit_a, int32_t limit_b) {
    bool taken = true;
    if (limit_a <= kMatchLimitADefault) limit_a_ = limit_a; else taken = false;
    if (limit_b <= kMatchLimitBDefault) limit_b_ = limit_b; else taken = false;
    return taken;
}

bool MatchObject::Fail(int32_t error) {
    state_ = kMatchFailed;
    error_ = error;
    return false;
}

void MatchObject::Drop() {
    if (request_) request_->Finish();
    request_.reset();
}

void MatchObject::DropRequest() {
    Drop();
    kind_ = kNone;
    state_ = kMatchIdle;
    error_ = 0;
}

// Keeps match_id_ and the pending flags; Clear drops those too.
void MatchObject::DropAll() {
    DropRequest();
    previous_status_ = requested_status_ = -1;
}

bool MatchObject::Create() {
    if (players_.empty() || text_.empty()) return Fail(kMatchErrCannotCreate);
    if (HasMatchId()) return Fail(kMatchErrIdHeld);
    for (const MatchPlayer& player : players_)
        if (!MatchPlayer_IsValid(player)) return Fail(kMatchErrCannotCreate);
    if (Busy()) return Fail(kMatchErrCannotCreate);
    Clear();
    auto request = std::make_unique<CreateMatchRequest>();
    request->SetType(text_);
    request->SetLimitA(limit_a_);
    request->SetLimitB(limit_b_);
    request->AllocatePlayers(players_.size());
    for (size_t i = 0; i < players_.size(); ++i) request->SetPlayer(i, players_[i]);
    request_ = std::move(request);
    if (!request_->Start(owner_)) return Fail(kMatchErrCreateCannotStart);
    kind_ = kCreate;
    state_ = kMatchCreating;
    requested_status_ = 0;
    return true;
}

bool MatchObject::RequestStatus(int32_t status) {
    if (Busy()) {
        if (status != kMatchStatusFinished) return Fail(kMatchErrBusy);
        finish_pending_ = true;
        return true;
    }
    if (status == kMatchStatusFinished && !HasMatchId()) {
        // No match was made: there is nothing to finish.
        state_ = kMatchFinished;
        requested_status_ = kMatchStatusFinished;
        match_id_.clear();
        return true;
    }
    DropRequest();
    if (!HasMatchId()) return Fail(kMatchErrUpdateWithoutId);
    auto request = std::make_unique<UpdateMatchStatusRequest>();
    request->SetMatchId(match_id_);
    request->SetStatus(status);
    request_ = std::move(request);
    if (!request_->Start(owner_)) return Fail(kMatchErrUpdateCannotStart);
    requested_status_ = status;
    kind_ = kUpdate;
    state_ = kMatchUpdating;
    return true;
}

bool MatchObject::SetResults(const std::vector<int32_t>& placings) {
    result_flag_ = 0;
    // Missing placings become 0 and extra ones are ignored: {1} for two players is stored as {1,
    // 0}, and the 0 makes the report's Prepare return no job.
    for (size_t i = 0; i < placings_.size(); ++i) placings_[i] = i < placings.size() ? placings[i] : 0;
    std::fill(result_words_.begin(), result_words_.end(), 0);
    if (Busy()) {
        report_pending_ = true;
        return true;
    }
    return ReportResults();
}

// Drops whatever request is held, so it must not be called while one runs: SetResults checks Busy
// first, and Tick calls it after an update has ended. A queued finish is dropped as well, because
// a successful report already closes the match and clears its id.
bool MatchObject::ReportResults() {
    DropRequest();
    if (!HasMatchId()) return Fail(kMatchErrReportWithoutId);
    report_pending_ = finish_pending_ = false;
    auto request = std::make_unique<ReportMatchResultsRequest>();
    request->SetMatchId(match_id_);
    request->AllocateResults(players_.size());
    for (size_t i = 0; i < players_.size(); ++i)
        request->SetResult(i, MatchResult{players_[i].name, placings_[i], result_flag_, result_words_[i]});
    request_ = std::move(request);
    if (!request_->Start(owner_)) return Fail(kMatchErrReportCannotStart);
    kind_ = kReport;
    state_ = kMatchReporting;
    requested_status_ = kStatusReporting;
    return true;
}

// False means either still running or failed, and only a failure changes state_. Fail comes after
// DropAll because DropAll sets state and error back to 0. A missing request, or an end other than
// kWebApiSuccess, counts as a failure.
bool MatchObject::EndedWell(int32_t error) {
    if (request_ && request_->IsRunning()) return false;
    if (request_ && request_->State() == kWebApiSuccess) return true;
    DropAll();
    Fail(error);
    return false;
}

void MatchObject::Tick() {
    switch (state_) {
        case kMatchCreating: {
            if (!EndedWell(kMatchErrCreateFailed)) return;
            // The cast relies on kMatchCreating being entered only in Create, which puts a
            // CreateMatchRequest in request_. The id is copied out now because RequestStatus below
            // drops that request.
            match_id_ = static_cast<CreateMatchRequest*>(request_.get())->MatchId();
            previous_status_ = requested_status_;
            requested_status_ = -1;
            // The busy state must be left before RequestStatus is called, which would otherwise
            // queue the finish again or refuse the playing status with -9996.
            state_ = kMatchCreated;
            // A finish queued during creation skips the playing status and any queued report.
            // Without one, a queued report waits for the playing update to end.
            if (finish_pending_) {
                report_pending_ = finish_pending_ = false;
                RequestStatus(kMatchStatusFinished);
            } else {
                RequestStatus(kMatchStatusPlaying);
            }
            return;
        }
        case kMatchUpdating: {
            if (!EndedWell(kMatchErrUpdateFailed)) return;
            const int32_t status = requested_status_;
            previous_status_ = status;
            requested_status_ = -1;
            state_ = kMatchUpdated;
            if (status == kMatchStatusFinished) {
                Drop();
                kind_ = kNone;
                error_ = 0;
                match_id_.clear();
                previous_status_ = -1;
                requested_status_ = kMatchStatusFinished;
                report_pending_ = finish_pending_ = false;
                state_ = kMatchFinished;
            } else if (report_pending_) {
                report_pending_ = false;
                ReportResults();
            } else if (finish_pending_) {
                finish_pending_ = false;
                RequestStatus(kMatchStatusFinished);
            }
            return;
        }
        case kMatchReporting: {
            if (!EndedWell(kMatchErrReportFailed)) return;
            Drop();
            kind_ = kNone;
            error_ = 0;
            match_id_.clear();
            previous_status_ = requested_status_;
            requested_status_ = kStatusReporting;
            report_pending_ = finish_pending_ = false;
            state_ = kMatchReported;
            return;
        }
        default: return;
    }
}

void MatchObject::Clear() {
    DropAll();
    match_id_.clear();
    report_pending_ = finish_pending_ = false;
}

// The type text and the limits survive; the owner and the players have to be given again.
void MatchObject::Release() {
    DropAll();
    FreePlayers();
    owner_ = 0;
}
