/*
 * Runs a room search as two web requests held one after the other in request_: a search for ids,
 * then a read of those rooms. Prepare, SetFetchParameters and Start must be called in that order,
 * since Prepare clears the fetch parameters. Poll then moves the work along, and Continue swaps
 * the search for the read. result_ stays 0 while work is under way, and a nonzero value ends the
 * polling.
 */
#include "net/matchmaking/game_session_search.h"

namespace {
// The state a request ends with for the service codes 0x8222109D and its kin.
constexpr int32_t kRequestServiceBusy = -9989;
}  // namespace

void GameSessionSearch::Drop() {
    if (request_) request_->Finish();
    request_.reset();
}

SessionSearchRequest* GameSessionSearch::Prepare() {
    Release();
    kind_ = kKindSearch;
    auto request = std::make_unique<SessionSearchRequest>();
    request->ResetConditions();
    SessionSearchRequest* search = request.get();
    request_ = std::move(request);
    return search;
}

void GameSessionSearch::SetFetchParameters(uint32_t flags, int32_t member_capacity) {
    fetch_flags_ = flags;
    fetch_capacity_ = member_capacity;
}

int32_t GameSessionSearch::Start() {
    stage_ = kStageSearching;
    // Once Continue has run, kind_ is kKindFetch, so another Start without a new Prepare gives
    // -998. Missing parameters are reported before a missing owner.
    if (kind_ != kKindSearch || !request_ || fetch_flags_ == 0 || fetch_capacity_ == 0)
        result_ = kSearchErrNotPrepared;
    else if (owner_ == 0)
        result_ = kSearchErrNoUser;
    else
        result_ = request_->Start(owner_) ? 0 : kSearchErrCannotStart;
    return result_;
}

bool GameSessionSearch::Poll() {
    if (!request_ || result_ != 0) return false;
    if (request_->IsRunning()) return true;
    const int32_t state = request_->State();
    if (state == kRequestServiceBusy) {
        result_ = kSearchErrServiceFailed;
    } else if (state < 0) {
        result_ = kSearchErrFailed;
    } else if (stage_ == kStageSearching) {
        Continue();
    } else {
        result_ = 1;
    }
    // Continue leaves result_ at 0 when the read has started, so polling goes on; with no ids
    // found it sets 1 and this returns false.
    return result_ == 0;
}

void GameSessionSearch::Continue() {
    stage_ = kStageFetching;
    kind_ = kKindFetch;
    std::unique_ptr<WebApiRequest> search = std::move(request_);
    auto fetch = std::make_unique<GameSessionsReadRequest>();
    // The ids are kept in a local vector because the search request is finished and freed at the
    // end of this method.
    const std::vector<std::string> found = static_cast<SessionSearchRequest*>(search.get())->Results();
    if (found.empty()) {
        result_ = 1;
    } else {
        fetch->SetSessionIds(found);
        if (!fetch->SetResponseFlags(fetch_flags_, fetch_capacity_) || !fetch->Start(owner_))
            result_ = kSearchErrFetchCannotStart;
    }
    // Stored even when no id was found, so that Fetch has a read request to return with result 1.
    request_ = std::move(fetch);
    search->Abort();
    search->Finish();
}

// owner_ is kept, so the next search can be prepared without setting it again; Reset clears it
// too.
void GameSessionSearch::Release() {
    stage_ = kStageIdle;
    kind_ = kKindNone;
    Drop();
    result_ = 0;
    fetch_flags_ = 0;
    fetch_capacity_ = 0;
}

void GameSessionSearch::Reset() {
    Release();
    owner_ = 0;
}

const GameSessionsReadRequest* GameSessionSearch::Fetch() const {
    // Read only once the read has ended: its worker fills the records.
    return kind_ == kKindFetch && result_ == 1 ? static_cast<const GameSessionsReadRequest*>(request_.get()) : nullptr;
}

size_t GameSessionSearch::GetResultCount() const { return Fetch() ? Fetch()->Found().size() : 0; }

const GameSessionRecord* GameSessionSearch::GetResult(size_t index) const {
    if (!Fetch()) return nullptr;
    const std::vector<const GameSessionRecord*> found = Fetch()->Found();
    return index < found.size() ? found[index] : nullptr;
}

int32_t GameSessionSearch::PickJoinTarget(const std::string& joined_room, uint64_t local_account,
                                          std::string* target) const {
    if (!Fetch()) return kSearchErrNoJoinTarget;
    for (const GameSessionRecord* room : Fetch()->Found()) {
        if (room->sessionId == joined_room || room->owner == local_account) continue;
        *target = room->sessionId;
        return 0;
    }
    return kSearchErrNoJoinTarget;
}
