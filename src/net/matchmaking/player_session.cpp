/*
 * Runs one join, read or leave at a time. For a join or a read, the Prepare call creates the
 * request, the caller fills it in through JoinRequest or ReadRequest, and the Start call launches
 * it; Leave builds its own. Tick watches the running step, takes over its outcome and then drops
 * the request. kind_ records which type request_ holds, and the casts depend on it.
 */
#include "net/matchmaking/player_session.h"

namespace {
// Tick does not count a leave that ends with this code as an error.
constexpr int32_t kLeaveAlreadyGone = -9988;
}  // namespace

PlayerSessionManager& PlayerSession_Instance() {
    static PlayerSessionManager instance;
    return instance;
}

PlayerSessionManager::~PlayerSessionManager() {
    // The thread must be joined before its std::thread is destroyed, or the program terminates.
    CloseStartThread();
    Drop();
}

void PlayerSessionManager::Init() {
    state_ = kPlayerSessionIdle;
    owner_ = 0;
    observer_ = nullptr;
    error_ = 0;
    CloseStartThread();
    start_ready_ = false;
    session_id_.clear();
    last_session_id_.clear();
    leave_requested_ = false;
    Drop();
}

bool PlayerSessionManager::Resting() const {
    return state_ == kPlayerSessionIdle || state_ == kPlayerSessionIn || state_ == kPlayerSessionRead ||
           state_ == kPlayerSessionLeft || state_ == kPlayerSessionFailed;
}

bool PlayerSessionManager::Busy() const {
    // Joined counts as busy although its request is already gone; one more Tick takes it to the
    // resting state In.
    return state_ == kPlayerSessionStarting || state_ == kPlayerSessionJoining || state_ == kPlayerSessionJoined ||
           state_ == kPlayerSessionReading || state_ == kPlayerSessionLeaving;
}

// A refusal changes error_ but not state_, and the operation returns false. A failure through Fail
// returns true instead and shows as state 9, so true does not mean the operation worked.
bool PlayerSessionManager::Accept() {
    if (leave_requested_) {
        error_ = kPlayerSessionErrLeavePending;
        return false;
    }
    if (!Resting()) {
        error_ = kPlayerSessionErrBusy;
        return false;
    }
    error_ = 0;
    return true;
}

bool PlayerSessionManager::Fail(int32_t error) {
    error_ = error;
    state_ = kPlayerSessionFailed;
    return true;
}

void PlayerSessionManager::Drop() {
    if (request_) request_->Finish();
    request_.reset();
    kind_ = kNone;
}

bool PlayerSessionManager::Ended() const { return !request_ || !request_->IsRunning(); }

JoinPlayerSessionRequest* PlayerSessionManager::JoinRequest() const {
    return kind_ == kJoin ? static_cast<JoinPlayerSessionRequest*>(request_.get()) : nullptr;
}

GetPlayerSessionRequest* PlayerSessionManager::ReadRequest() const {
    return kind_ == kRead ? static_cast<GetPlayerSessionRequest*>(request_.get()) : nullptr;
}

bool PlayerSessionManager::PrepareJoin() {
    if (!Accept()) return false;
    last_session_id_.clear();
    if (HasSession()) return Fail(kPlayerSessionErrHeld);
    Drop();
    kind_ = kJoin;
    request_ = std::make_unique<JoinPlayerSessionRequest>();
    return true;
}

// A start without an owner rests in state 9 with -994 but keeps the prepared request, so the
// caller can set an owner and start again without preparing a new one.
bool PlayerSessionManager::StartJoin() {
    if (!Accept()) return false;
    last_session_id_.clear();
    if (HasSession()) return Fail(kPlayerSessionErrHeld);
    if (!JoinRequest()) return Fail(kPlayerSessionErrNoJoinRequest);
    if (owner_ == 0) return Fail(kPlayerSessionErrNoUser);
    Launch();
    return true;
}

// session_id_ is left alone, so a held session stays held during and after the read.
bool PlayerSessionManager::PrepareGetSession() {
    if (!Accept()) return false;
    Drop();
    kind_ = kRead;
    auto request = std::make_unique<GetPlayerSessionRequest>();
    request->AllocateData();
    request_ = std::move(request);
    return true;
}

bool PlayerSessionManager::StartGetSession() {
    if (!Accept()) return false;
    if (!ReadRequest()) return Fail(kPlayerSessionErrNoReadRequest);
    if (owner_ == 0) return Fail(kPlayerSessionErrNoUser);
    if (!request_->Start(owner_)) return Fail(kPlayerSessionErrReadCannotStart);
    state_ = kPlayerSessionReading;
    return true;
}

void PlayerSessionManager::Launch() {
    if (start_ready_) {
        StartRequest();
        return;
    }
    if (!start_thread_.joinable()) {
        // Cleared before the thread exists. Done afterwards, it could wipe out the thread's own
        // mark, and Tick would wait in Starting for good.
        start_done_ = false;
        start_thread_ = std::thread([this] { start_done_ = true; });
    }
    state_ = kPlayerSessionStarting;
}

void PlayerSessionManager::StartRequest() {
    if (kind_ != kJoin) {
        Fail(kPlayerSessionErrKind);
        return;
    }
    if (!request_) {
        Fail(kPlayerSessionErrNoJoinRequest);
        return;
    }
    if (!request_->Start(owner_)) {
        Fail(kPlayerSessionErrJoinCannotStart);
        return;
    }
    state_ = kPlayerSessionJoining;
}

void PlayerSessionManager::CloseStartThread() {
    // Joining a thread that is not joinable throws, hence the check; otherwise this blocks until
    // the thread has ended.
    if (start_thread_.joinable()) start_thread_.join();
}

bool PlayerSessionManager::Leave() {
    if (leave_requested_) return true;
    if (!Resting()) {
        leave_requested_ = true;
        return true;
    }
    error_ = 0;
    int32_t code = 0;
    if (!HasSession()) code = kPlayerSessionErrNoSessionToLeave;
    else if (owner_ == 0) code = kPlayerSessionErrNoUser;
    if (code != 0) {
        state_ = kPlayerSessionLeft;
        Reset(false);
        error_ = code;
        return true;
    }
    Drop();
    auto request = std::make_unique<LeavePlayerSessionRequest>();
    request->SetSessionId(session_id_);
    kind_ = kLeave;
    // The id moves here before the service answers, so HasSession is false at once. A failed leave
    // (-978) keeps it here, while a successful one has Reset clear it.
    last_session_id_ = session_id_;
    session_id_.clear();
    request_ = std::move(request);
    request_->Start(owner_);
    state_ = kPlayerSessionLeaving;
    return true;
}

void PlayerSessionManager::Tick() {
    if (Resting() && leave_requested_) {
        // Cleared first, because Leave returns at once while the flag is set.
        leave_requested_ = false;
        Leave();
    }
    switch (state_) {
        case kPlayerSessionStarting:
            if (!start_done_) return;
            CloseStartThread();
            if (error_ != 0) {
                state_ = kPlayerSessionFailed;
                return;
            }
            start_ready_ = true;
            StartRequest();
            return;
        case kPlayerSessionJoining: {
            if (!Ended()) return;
            if (request_->State() < 0) {
                Fail(kPlayerSessionErrJoinFailed);
            } else if (kind_ == kJoin) {
                // Copied out before Drop below deletes the request that holds it.
                session_id_ = JoinRequest()->SessionId();
                if (owner_ == 0) Fail(kPlayerSessionErrNoUser);
                else state_ = kPlayerSessionJoined;
            } else {
                Fail(kPlayerSessionErrKind);
            }
            Drop();
            return;
        }
        case kPlayerSessionJoined: state_ = kPlayerSessionIn; return;
        case kPlayerSessionReading:
            if (!Ended()) return;
            if (request_->State() < 0) {
                Fail(kPlayerSessionErrReadFailed);
            } else {
                // The observer gets a reference that Drop ends right after, so it must copy what
                // it needs. The state is still Reading during the call, so a Leave made from it is
                // queued for a later Tick.
                if (observer_) observer_->OnPlayerSessionRead(*ReadRequest());
                state_ = kPlayerSessionRead;
            }
            Drop();
            return;
        case kPlayerSessionLeaving: {
            if (!Ended()) return;
            const int32_t result = request_->State();
            if (result < 0 && result != kLeaveAlreadyGone) error_ = kPlayerSessionErrLeaveFailed;
            state_ = kPlayerSessionLeft;
            Reset(error_ != 0);
            return;
        }
        default: return;
    }
}

// Leaves state_ and error_ alone; Leave and Tick set the state themselves before calling it.
void PlayerSessionManager::Reset(bool keep_last) {
    leave_requested_ = false;
    CloseStartThread();
    Drop();
    session_id_.clear();
    if (!keep_last) last_session_id_.clear();
}
