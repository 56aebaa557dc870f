/*
 * Steps the local player's room through one main request at a time: Prepare builds request_, Start
 * launches it, and each Update looks at state_ and moves on when the request has ended. Leave puts
 * its own request in the same place, so it has to wait until a running operation settles. The
 * member fetch and the room changes use separate slots, and Tick drives the owner's touch apart
 * from state_. Outcomes are left in state_ and error_, while members_, notices_ and flags_ are
 * shared with the lobby handlers under mutex_.
 */
#include "net/matchmaking/joined_room.h"

#include "net/lobby/lobby_client.h"
#include "net/matchmaking/lobby_layer.h"
#include "net/matchmaking/session_search.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"

namespace {
constexpr int32_t kFetchSessionsAsked = 50;
constexpr int32_t kNoticeValueRead = 1;

// The states in which a new operation or a leave may begin. Joined is not among them, because the
// next Update starts the member fetch from it.
bool Settled(int32_t state) {
    return state == kJoinedRoomIdle || state == kJoinedRoomIn || state == kJoinedRoomLeft ||
           state == kJoinedRoomFailed;
}

// Turns a negative create or join result into the room's own code: -9988 becomes -984, a full
// session -983, and any other value -985.
int32_t RequestError(int32_t result) {
    if (result == -9988) return kRoomRequestGone;
    if (result == kWebApiSessionFull) return kRoomRequestFull;
    return kRoomRequestFailed;
}

void FinishRequest(std::unique_ptr<WebApiRequest>& request) {
    if (!request) return;
    request->Abort();
    request->Finish();
    request.reset();
}

// The slot kinds by slot.
constexpr int32_t kSlotKinds[kRoomRequestSlots] = {kSlotKindPut, kSlotKindProperties, kSlotKindProperties, kSlotKindPatch,
                                            kSlotKindFetch};

// The type made here must agree with the casts in SetSlotSession and FetchMembers, which trust the
// kind alone.
std::unique_ptr<WebApiRequest> MakeSlotRequest(int32_t kind) {
    switch (kind) {
    case kSlotKindPut: return std::make_unique<PutGameSessionAttributesRequest>();
    case kSlotKindProperties: return std::make_unique<SetGameSessionPropertiesRequest>();
    case kSlotKindPatch: return std::make_unique<PatchGameSessionAttributesRequest>();
    default: return std::make_unique<GameSessionsReadRequest>();
    }
}

void SetSlotSession(WebApiRequest& request, int32_t kind, const std::string& sessionId) {
    if (kind == kSlotKindFetch)
        static_cast<GameSessionsReadRequest&>(request).SetSessionIds({sessionId});
    else
        static_cast<SessionIdRequest&>(request).SetSessionId(sessionId);
}
}  // namespace

CGameSessionJoinedRoomManager::CGameSessionJoinedRoomManager() { Init(); }

// The handlers hold a plain this pointer, so the subscriptions end before anything is torn down.
// Reset also joins the start thread, as destroying a std::thread that is still joinable terminates
// the program.
CGameSessionJoinedRoomManager::~CGameSessionJoinedRoomManager() {
    LobbyEvents_Unsubscribe(kRoomSubscriptionMembers);
    LobbyEvents_Unsubscribe(kRoomSubscriptionChat);
    Reset(false);
    FinishTouch();
}

// Leaves the session id, the owner and the requests alone; those are cleared by Reset or replaced
// by their setters.
void CGameSessionJoinedRoomManager::Init() {
    state_ = kJoinedRoomIdle;
    error_ = 0;
    touchError_ = 0;
    opStatus_ = kRoomOpPending;
    opError_ = 0;
    opValueFlag_ = false;
    opValue_ = 0;
    requestKind_ = kRoomRequestNone;
    {
        std::lock_guard lock(mutex_);
        members_.Reset();
        notices_.Reset();
        flags_ = 0;
    }
    LobbyEvents_SubscribeMembers(kRoomSubscriptionMembers, [this](const LobbyChatUpdate& u) { OnMemberChange(u); });
    LobbyEvents_SubscribeChat(kRoomSubscriptionChat, [this](const LobbyChatMessage& m) { OnLobbyMessage(m); });
}

void CGameSessionJoinedRoomManager::JoinStartThread() {
    if (startThread_.joinable()) startThread_.join();
}

void CGameSessionJoinedRoomManager::FinishTouch() {
    touch_.request.Abort();
    touch_.request.Finish();
}

// Does not touch state_ or error_, so the leave code can set them around this call and have them
// last. startReady_ also stays, so a later create or join does not wait for the thread again.
void CGameSessionJoinedRoomManager::Reset(bool keepLast) {
    {
        std::lock_guard lock(mutex_);
        members_.Reset();
        flags_ = 0;
        notices_.ClearLines();
    }
    leaveRequested_ = false;
    JoinStartThread();
    DropRequest();
    for (int32_t slot = 0; slot < kRoomRequestSlots; ++slot) ReleaseSlot(slot);
    touch_.state = RoomTouchState::Off;
    touch_.owner = 0;
    FinishTouch();
    ownerFlag_ = false;
    sessionId_.clear();
    if (!keepLast) {
        lastOwnerFlag_ = false;
        lastSessionId_.clear();
    }
}

void CGameSessionJoinedRoomManager::DropRequest() {
    FinishRequest(request_);
    requestKind_ = kRoomRequestNone;
}

// Always returns true, so a step can hand it straight back from Update. The failure is seen in
// state_ and error_, not in the return value, and the session id and request are left as they are.
bool CGameSessionJoinedRoomManager::Fail(int32_t code) {
    error_ = code;
    state_ = kJoinedRoomFailed;
    return true;
}

// Changes only the operation's status, not state_. If the room is still waiting for the start
// thread, StepStarting picks the code up and fails the room with it.
void CGameSessionJoinedRoomManager::FailOperation(int32_t code) {
    opStatus_ = kRoomOpFailed;
    opError_ = code;
}

// Prepare and start refuse while a leave is pending or an operation runs;
// otherwise they clear the last error and mark the operation pending.
bool CGameSessionJoinedRoomManager::Refuse() {
    if (leaveRequested_) {
        error_ = kRoomLeavePending;
        return true;
    }
    if (!Settled(state_)) {
        error_ = kRoomBusy;
        return true;
    }
    error_ = 0;
    opStatus_ = kRoomOpPending;
    opError_ = 0;
    lastOwnerFlag_ = false;
    lastSessionId_.clear();
    return false;
}

bool CGameSessionJoinedRoomManager::PrepareOperation(int32_t kind) {
    if (Refuse()) return false;
    if (!sessionId_.empty()) return Fail(kRoomAlreadyIn);
    DropRequest();
    // requestKind_ and the type of request_ must change together: CreateRequest and JoinRequest
    // cast on the kind alone.
    requestKind_ = kind;
    if (kind == kRoomRequestCreate)
        request_ = std::make_unique<CreateGameSessionRequest>();
    else
        request_ = std::make_unique<JoinGameSessionRequest>();
    return true;
}

bool CGameSessionJoinedRoomManager::PrepareCreate() { return PrepareOperation(kRoomRequestCreate); }
bool CGameSessionJoinedRoomManager::PrepareJoin() { return PrepareOperation(kRoomRequestJoin); }

// The pointer is good only until the request is dropped, which StepRequesting does as soon as the
// create has ended; after that this gives null.
CreateGameSessionRequest* CGameSessionJoinedRoomManager::CreateRequest() const {
    return requestKind_ == kRoomRequestCreate ? static_cast<CreateGameSessionRequest*>(request_.get()) : nullptr;
}

JoinGameSessionRequest* CGameSessionJoinedRoomManager::JoinRequest() const {
    return requestKind_ == kRoomRequestJoin ? static_cast<JoinGameSessionRequest*>(request_.get()) : nullptr;
}

bool CGameSessionJoinedRoomManager::StartOperation() {
    if (Refuse()) return false;
    if (!sessionId_.empty()) return Fail(kRoomAlreadyIn);
    if (!request_ || (requestKind_ != kRoomRequestCreate && requestKind_ != kRoomRequestJoin))
        return Fail(kRoomNoRequest);
    if (owner_ == 0) return Fail(kRoomNoOwner);
    return Launch();
}

// The first create or join waits for the start thread once; later ones
// start their request at once.
bool CGameSessionJoinedRoomManager::Launch() {
    if (startReady_) return StartRequest();
    if (!startThread_.joinable()) {
        // Cleared before the thread exists, so that it cannot overwrite the true the thread
        // stores.
        startDone_ = false;
        startThread_ = std::thread([this] { startDone_ = true; });
    }
    state_ = kJoinedRoomStarting;
    return true;
}

bool CGameSessionJoinedRoomManager::StartRequest() {
    // A Reset during the wait for the start thread drops the request but leaves state_ at 1. The
    // next Update then arrives here with kind 0 and fails with -999.
    if (requestKind_ != kRoomRequestCreate && requestKind_ != kRoomRequestJoin) return Fail(kRoomWrongKind);
    if (!request_) return Fail(kRoomNoRequest);
    if (!request_->Start(owner_)) return Fail(kRoomRequestCannotStart);
    state_ = kJoinedRoomRequesting;
    return true;
}

bool CGameSessionJoinedRoomManager::Update() {
    if (Settled(state_) && leaveRequested_) {
        // Cleared first, because Leave returns at once while the flag is set. The switch below
        // then already sees the state Leave has chosen.
        leaveRequested_ = false;
        Leave();
    }
    switch (state_) {
    case kJoinedRoomStarting: return StepStarting();
    case kJoinedRoomRequesting: return StepRequesting();
    case kJoinedRoomJoined: return FetchMembers(false);
    case kJoinedRoomFetching: return StepFetching();
    case kJoinedRoomLeaving: return StepLeaving();
    default: return false;
    }
}

bool CGameSessionJoinedRoomManager::StepStarting() {
    if (!startDone_) return true;
    JoinStartThread();
    // A code recorded during the wait stops the operation before its request starts: after
    // FailOperation(-984) the room fails with -984. startReady_ stays false, so the next attempt
    // waits for a new thread.
    const int32_t pending = opStatus_ == kRoomOpFailed ? opError_ : error_;
    if (pending != 0) return Fail(pending);
    startReady_ = true;
    return StartRequest();
}

bool CGameSessionJoinedRoomManager::StepRequesting() {
    if (request_->IsRunning()) return true;
    const int32_t result = request_->State();
    if (result < 0) {
        Fail(RequestError(result));
    } else if (requestKind_ == kRoomRequestCreate || requestKind_ == kRoomRequestJoin) {
        const bool created = requestKind_ == kRoomRequestCreate;
        // A create reads the id from its own request, so this must come before DropRequest frees
        // it. A join takes the current lobby's number as decimal text.
        sessionId_ = created ? CreateRequest()->SessionId() : std::to_string(GameSession_CurrentLobby());
        ownerFlag_ = created;
        // Needs sessionId_ and ownerFlag_ as just set: it copies the id and arms the touch only
        // for the owner.
        ArmTouch();
        if (owner_ == 0)
            Fail(kRoomNoOwner);
        else
            state_ = kJoinedRoomJoined;
    } else {
        Fail(kRoomWrongKind);
    }
    DropRequest();
    return true;
}

bool CGameSessionJoinedRoomManager::FetchMembers(bool retry) {
    if (sessionId_.empty()) return Fail(kRoomFetchNoSession);
    ReleaseSlot(kRoomSlotFetch);
    Slot& slot = slots_[kRoomSlotFetch];
    slot.kind = kSlotKindFetch;
    auto fetch = std::make_unique<GameSessionsReadRequest>();
    fetch->SetSessionIds({sessionId_});
    fetch->SetResponseFlags(kSessionReadOwner | kSessionReadMaxMembers | kSessionReadMembers, kSessionMaxPeople);
    slot.request = std::move(fetch);
    // A fetch that follows a join starts the count at 0, and each repeat adds one.
    fetchRetries_ = retry ? fetchRetries_ + 1 : 0;
    {
        std::lock_guard lock(mutex_);
        // Cleared before the read starts, so a flag raised while it runs is still there when
        // StepFetching looks.
        flags_ &= ~(kRoomFlagLeft | kRoomFlagRefetch);
    }
    if (!slot.request->Start(owner_)) return Fail(kRoomFetchCannotStart);
    state_ = kJoinedRoomFetching;
    return true;
}

bool CGameSessionJoinedRoomManager::StepFetching() {
    auto& fetch = static_cast<GameSessionsReadRequest&>(*slots_[kRoomSlotFetch].request);
    if (fetch.IsRunning()) return true;
    if (fetch.State() < 0) {
        Fail(kRoomFetchFailed);
        ReleaseSlot(kRoomSlotFetch);
        return true;
    }
    bool again = false;
    {
        // One lock covers both taking over the list and reading the flag, so no member event can
        // slip in between. The record pointers come from the fetch request, which must stay alive
        // until OnMemberList returns.
        std::lock_guard lock(mutex_);
        const std::vector<const GameSessionRecord*> found = fetch.Found();
        OnMemberList(found.empty() ? nullptr : found.front());
        again = (flags_ & kRoomFlagRefetch) != 0;
    }
    // FetchMembers releases the slot that fetch refers to, so nothing may use fetch after this
    // call. With the count at 30 the test fails, and the room is entered with the list just read,
    // even if the flag is set.
    if (again && fetchRetries_ < kRoomFetchRetries) return FetchMembers(true);
    // Called while state_ is still 4 and without the lock. A Leave made from inside this call is
    // therefore only noted, and runs at the next Update.
    if (observer_) observer_->OnRoomJoined();
    state_ = kJoinedRoomIn;
    ReleaseSlot(kRoomSlotFetch);
    return true;
}

bool CGameSessionJoinedRoomManager::StepLeaving() {
    if (request_->IsRunning()) return true;
    const int32_t result = request_->State();
    // A result of -9988 is not counted as a failed leave, so error_ is left as it was.
    if (result < 0 && result != -9988) error_ = kRoomLeaveFailed;
    state_ = kJoinedRoomLeft;
    // With an error the last session id and owner flag are kept for the caller; otherwise they are
    // cleared too.
    Reset(error_ != 0);
    return true;
}

bool CGameSessionJoinedRoomManager::Leave() {
    if (leaveRequested_) return true;
    if (!Settled(state_)) {
        leaveRequested_ = true;
        return true;
    }
    error_ = 0;
    opStatus_ = kRoomOpPending;
    opError_ = 0;
    // With no session or no owner no request is sent: the room goes straight to left, with -974 or
    // -994 as its error. A missing session is reported first.
    const int32_t code = sessionId_.empty() ? kRoomNoSession : owner_ == 0 ? kRoomNoOwner : 0;
    if (code != 0) {
        state_ = kJoinedRoomLeft;
        Reset(false);
        error_ = code;
        return true;
    }
    DropRequest();
    auto leave = std::make_unique<LeaveGameSessionRequest>();
    leave->SetSessionId(sessionId_);
    request_ = std::move(leave);
    requestKind_ = kRoomRequestLeave;
    // The touch is stopped before the leave starts, so the room is not kept alive while it is
    // being left.
    touch_.state = RoomTouchState::Off;
    FinishTouch();
    {
        std::lock_guard lock(mutex_);
        notices_.ClearLines();
    }
    // Copied before ForgetSession clears both. From then on the empty id makes Tick return early,
    // and notices for the old session no longer match.
    lastSessionId_ = sessionId_;
    lastOwnerFlag_ = ownerFlag_;
    ForgetSession();
    // A leave that cannot start ends at once with a negative result, which
    // the leaving state turns into -971.
    request_->Start(owner_);
    state_ = kJoinedRoomLeaving;
    return true;
}

void CGameSessionJoinedRoomManager::ForgetSession() {
    sessionId_.clear();
    ownerFlag_ = false;
}

// For an owner, a touch still running is ended before the counters restart, so its result cannot
// count against the new room.
void CGameSessionJoinedRoomManager::ArmTouch() {
    touch_.owner = owner_;
    touch_.session_id = sessionId_;
    if (!ownerFlag_) return;
    touch_.state = RoomTouchState::Off;
    FinishTouch();
    touch_.failures = 0;
    touch_.frames = 0;
    touch_.state = RoomTouchState::Armed;
}

void CGameSessionJoinedRoomManager::StepTouch() {
    switch (touch_.state) {
    case RoomTouchState::Armed:
        // Counts 10800 ticks and starts the request on the one after. At 60 ticks a second that is
        // a touch about every 180 seconds.
        if (touch_.frames < kRoomTouchFrames) {
            ++touch_.frames;
            return;
        }
        touch_.request.Finish();
        touch_.request.SetSessionId(sessionId_);
        if (touch_.request.Start(touch_.owner)) {
            touch_.state = RoomTouchState::Running;
        } else {
            touch_.request.Finish();
            touch_.state = RoomTouchState::Off;
            touchError_ = kRoomTouchStopped;
        }
        return;
    case RoomTouchState::Running:
        if (touch_.request.IsRunning()) return;
        if (touch_.request.State() >= 0) {
            touch_.failures = 0;
        } else if (touch_.failures < kRoomTouchMaxFailures) {
            ++touch_.failures;
        } else {
            touch_.request.Finish();
            touch_.state = RoomTouchState::Stopping;
            return;
        }
        touch_.request.Finish();
        touch_.frames = 0;
        touch_.state = RoomTouchState::Armed;
        return;
    case RoomTouchState::Stopping:
        touch_.state = RoomTouchState::Off;
        touch_.request.Finish();
        touchError_ = kRoomTouchStopped;
        return;
    default: return;
    }
}

void CGameSessionJoinedRoomManager::Tick() {
    if (sessionId_.empty()) return;
    // The touch is used on the game thread only, so it is stepped before the lock is taken.
    if (ownerFlag_) StepTouch();
    std::lock_guard lock(mutex_);
    if (notices_.AnyActive()) notices_.Tick(members_);
}

int32_t CGameSessionJoinedRoomManager::OnNotice(const std::string& sessionId, const std::string& text) {
    if (sessionId != sessionId_) return 0;
    const std::optional<int32_t> value = NpNotice_Value(text);
    // Only the first value is taken. If 5 and then 7 arrive, the status has already left pending
    // and 5 stays, until a new operation or a leave sets pending again. The second notice still
    // returns 1, since it was for this session.
    if (value && opStatus_ == kRoomOpPending) {
        opValue_ = *value;
        opValueFlag_ = true;
        opStatus_ = kRoomOpValue;
        opError_ = 0;
    }
    return kNoticeValueRead;
}

int32_t CGameSessionJoinedRoomManager::SendNotice(const NpAccountIdRecord& recipient, uint64_t target, int32_t value) {
    std::lock_guard lock(mutex_);
    return notices_.Send(owner_, sessionId_, recipient, target, value, members_);
}

bool CGameSessionJoinedRoomManager::PrepareSlot(int32_t slot) {
    // Covers slots 0 to 3. Slot 4 is refused here because FetchMembers fills it itself.
    if (slot < 0 || slot >= kRoomSlotFetch || sessionId_.empty() || !ownerFlag_) return false;
    ReleaseSlot(slot);
    slots_[size_t(slot)].kind = kSlotKinds[slot];
    slots_[size_t(slot)].request = MakeSlotRequest(kSlotKinds[slot]);
    return true;
}

// The session id is set here, so the caller need not fill it in. A refusal is stored as the slot's
// result, which makes PollSlots pass over it; an index out of range is only returned.
int32_t CGameSessionJoinedRoomManager::StartSlot(int32_t slot) {
    if (slot < 0 || slot >= kRoomRequestSlots) return kRoomSlotWrongKind;
    Slot& entry = slots_[size_t(slot)];
    int32_t code = 0;
    if (!entry.request || entry.kind != kSlotKinds[slot]) code = kRoomSlotWrongKind;
    else if (owner_ == 0) code = kRoomNoOwner;
    else if (sessionId_.empty()) code = kRoomNoSession;
    if (code == 0) {
        SetSlotSession(*entry.request, entry.kind, sessionId_);
        if (!entry.request->Start(owner_)) code = kRoomSlotCannotStart;
    }
    entry.result = code;
    return code;
}

WebApiRequest* CGameSessionJoinedRoomManager::SlotRequest(int32_t slot) const {
    // A released slot has kind 0, which matches no entry of kSlotKinds, so it gives null.
    if (slot < 0 || slot >= kRoomRequestSlots || slots_[size_t(slot)].kind != kSlotKinds[slot]) return nullptr;
    return slots_[size_t(slot)].request.get();
}

bool CGameSessionJoinedRoomManager::PollSlots() {
    bool busy = false;
    for (Slot& slot : slots_) {
        if (!slot.request || slot.result != 0) continue;
        if (slot.request->IsRunning()) {
            busy = true;
            continue;
        }
        // The request is kept after it ends, so its answer can still be read through SlotRequest
        // until the slot is released or prepared again.
        slot.result = slot.request->State() < 0 ? kRoomSlotFailed : 1;
    }
    return busy;
}

// The index is not checked, so it must be 0 to 4. Releasing an empty slot does no harm, as
// FinishRequest returns on a null request.
void CGameSessionJoinedRoomManager::ReleaseSlot(int32_t slot) {
    Slot& entry = slots_[size_t(slot)];
    FinishRequest(entry.request);
    entry.kind = 0;
    entry.result = 0;
}

// This and the queries below lock for one answer each, which a lobby event may outdate right
// after. Hold Mutex() around several calls that must agree; it is recursive, so they can lock it
// again.
int32_t CGameSessionJoinedRoomManager::Flags() {
    std::lock_guard lock(mutex_);
    return flags_;
}

bool CGameSessionJoinedRoomManager::AnyNoticeActive() {
    std::lock_guard lock(mutex_);
    return notices_.AnyActive();
}

bool CGameSessionJoinedRoomManager::MemberMarked(uint64_t account) {
    std::lock_guard lock(mutex_);
    const int32_t index = members_.Find(account);
    // The index is tested first, because Find gives a negative one for an account that is not in
    // the list.
    return index >= 0 && members_.Mark(index) != 0;
}

bool CGameSessionJoinedRoomManager::InNoticeRing(const NpAccountIdRecord& account) {
    std::lock_guard lock(mutex_);
    return notices_.InRing(account);
}

bool CGameSessionJoinedRoomManager::HasIdOnOtherPlatform(const NpAccountIdRecord& account) {
    std::lock_guard lock(mutex_);
    return members_.HasIdOnOtherPlatform(account);
}

JoinedRoomMemberList CGameSessionJoinedRoomManager::Members() {
    std::lock_guard lock(mutex_);
    return members_;
}
