// The room (game session) the local player has made or entered: its create,
// join, member fetch and leave requests as a state machine stepped once a
// frame, the owner's keep-alive touch, notices to single members and five
// request slots that change the room.
//
// States: 0 idle, 1 waiting for the start thread (only the first create or
// join waits for it), 2 create or join running, 3 joined, 4 member fetch
// running, 5 in the room, 6 leave running, 7 left, 8 failed with its code in
// Error. A leave asked for while an operation runs is kept and runs once it
// ends. A member who leaves during the member fetch makes it run again, at
// most 30 times in a row.
//
// The observer hears: joined (the fetch after a create or join ended well),
// the room's member limit, its owner, each member added and each member
// removed. Members come from the fetch and from the lobby's member events;
// a room notice (lobby chat) naming this machine, sent by the room's owner
// for the current lobby, fails the game protocol's room with -984.
//
// Game thread only, except the member list, the flags and the notice table,
// which the lobby event handlers also touch: those are read and written
// under the room's mutex.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <atomic>

#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/joined_room_notices.h"
#include "net/matchmaking/session_update_requests.h"

struct NetRoomState;
struct LobbyChatUpdate;
struct LobbyChatMessage;
struct GameSessionRecord;

enum JoinedRoomState : int32_t {
    kJoinedRoomIdle = 0,
    kJoinedRoomStarting = 1,
    kJoinedRoomRequesting = 2,
    kJoinedRoomJoined = 3,
    kJoinedRoomFetching = 4,
    kJoinedRoomIn = 5,
    kJoinedRoomLeaving = 6,
    kJoinedRoomLeft = 7,
    kJoinedRoomFailed = 8,
};

enum JoinedRoomOperation : int32_t {
    kRoomOpPending = 4,
    kRoomOpDone = -1,
    kRoomOpValue = -2,
    kRoomOpFailed = -3,
};

enum JoinedRoomError : int32_t {
    kRoomTouchStopped = -970,
    kRoomLeaveFailed = -971,
    kRoomNoSession = -974,
    kRoomSlotFailed = -975,
    kRoomSlotCannotStart = -976,
    kRoomSlotWrongKind = -977,
    kRoomFetchFailed = -979,
    kRoomFetchCannotStart = -980,
    kRoomFetchNoSession = -981,
    kRoomRequestFull = -983,
    kRoomRequestGone = -984,
    kRoomRequestFailed = -985,
    kRoomRequestCannotStart = -986,
    kRoomNoOwner = -994,
    kRoomNoRequest = -995,
    kRoomAlreadyIn = -996,
    kRoomBusy = -997,
    kRoomLeavePending = -998,
    kRoomWrongKind = -999,
};

enum JoinedRoomFlag : int32_t {
    kRoomFlagEntered = 0x1,
    kRoomFlagLeft = 0x2,
    kRoomFlagRefreshed = 0x20,
    kRoomFlagRefetch = 0x100,
};

enum JoinedRoomRequestKind : int32_t { kRoomRequestNone = 0, kRoomRequestCreate = 1, kRoomRequestJoin = 2, kRoomRequestLeave = 3 };

// The slots and the kind each holds.
constexpr int32_t kRoomRequestSlots = 5;
constexpr int32_t kRoomSlotPut = 0;
constexpr int32_t kRoomSlotPatch = 3;
constexpr int32_t kRoomSlotFetch = 4;
enum JoinedRoomSlotKind : int32_t { kSlotKindFetch = 1, kSlotKindProperties = 2, kSlotKindPut = 3, kSlotKindPatch = 4 };

constexpr int32_t kRoomFetchRetries = 30;
constexpr int32_t kRoomTouchFrames = 10800;
constexpr int32_t kRoomTouchMaxFailures = 4;
// The lobby event subscriptions the room takes.
constexpr int32_t kRoomSubscriptionMembers = 1;
constexpr int32_t kRoomSubscriptionChat = 2;

class JoinedRoomObserver {
public:
    virtual ~JoinedRoomObserver() = default;
    virtual void OnRoomJoined() = 0;
    virtual void OnRoomMemberLimit(int32_t limit) = 0;
    virtual void OnRoomOwner(const NpAccountIdRecord& owner) = 0;
    virtual void OnRoomMemberAdded(const JoinedRoomEntry& entry, const char* onlineId) = 0;
    virtual void OnRoomMemberRemoved(const JoinedRoomEntry& entry) = 0;
};

enum class RoomTouchState : int32_t { Off = 0, Armed = 1, Running = 2, Stopping = 3 };

class CGameSessionJoinedRoomManager {
public:
    CGameSessionJoinedRoomManager();
    ~CGameSessionJoinedRoomManager();
    CGameSessionJoinedRoomManager(const CGameSessionJoinedRoomManager&) = delete;
    CGameSessionJoinedRoomManager& operator=(const CGameSessionJoinedRoomManager&) = delete;

    // Rest values, and the lobby event subscriptions taken (again).
    void Init();
    void Reset(bool keepLast);
    void SetOwner(uintptr_t owner) { owner_ = owner; }
    uintptr_t Owner() const { return owner_; }
    void SetObserver(JoinedRoomObserver* observer) { observer_ = observer; }
    // The game protocol's room a removal notice fails (none: not wired).
    void SetRoomState(NetRoomState* room) { roomState_ = room; }
    // The time the room list gave the chosen room (UTC seconds).
    void SetChosenRoomTime(uint64_t time) { chosenRoomTime_ = time; }

    // A create or join request for the caller to fill; false when refused.
    bool PrepareCreate();
    bool PrepareJoin();
    CreateGameSessionRequest* CreateRequest() const;
    JoinGameSessionRequest* JoinRequest() const;
    bool StartCreate() { return StartOperation(); }
    bool StartJoin() { return StartOperation(); }
    // One step; true while an operation runs.
    bool Update();
    // The touch and the notice lines; every frame.
    void Tick();
    bool Leave();
    bool FetchMembers(bool retry);
    // A notice's value arrived for the session; nonzero when it was ours.
    int32_t OnNotice(const std::string& sessionId, const std::string& text);
    // Sends a notice to recipient (target: its join time); the line's result.
    int32_t SendNotice(const NpAccountIdRecord& recipient, uint64_t target, int32_t value);

    // The five request slots: a request of the slot's kind for the caller to
    // fill (false unless this machine owns the room), started with Start;
    // Poll is true while any runs.
    bool PrepareSlot(int32_t slot);
    int32_t StartSlot(int32_t slot);
    WebApiRequest* SlotRequest(int32_t slot) const;
    bool PollSlots();
    void ReleaseSlot(int32_t slot);
    int32_t SlotKind(int32_t slot) const { return slots_[size_t(slot)].kind; }
    int32_t SlotResult(int32_t slot) const { return slots_[size_t(slot)].result; }

    // Lobby events (game thread, inside the store's callbacks).
    void OnMemberChange(const LobbyChatUpdate& update);
    void OnMemberEntered(uint64_t id);
    void OnMemberLeft(uint64_t id);
    void OnLobbyMessage(const LobbyChatMessage& message);
    // The member fetch's result (held with the mutex).
    void OnMemberList(const GameSessionRecord* record);

    int32_t State() const { return state_; }
    int32_t Error() const { return error_; }
    int32_t TouchError() const { return touchError_; }
    RoomTouchState TouchState() const { return touch_.state; }
    int32_t OperationStatus() const { return opStatus_; }
    int32_t OperationError() const { return opError_; }
    void FailOperation(int32_t code);
    bool HasOperationValue() const { return opValueFlag_; }
    int32_t OperationValue() const { return opValue_; }
    bool OwnsRoom() const { return ownerFlag_; }
    const std::string& SessionId() const { return sessionId_; }
    const std::string& LastSessionId() const { return lastSessionId_; }
    bool LeaveRequested() const { return leaveRequested_; }
    int32_t RequestKind() const { return requestKind_; }
    int32_t FetchRetries() const { return fetchRetries_; }
    int32_t Flags();
    bool AnyNoticeActive();
    bool MemberMarked(uint64_t account);
    bool InNoticeRing(const NpAccountIdRecord& account);
    bool HasIdOnOtherPlatform(const NpAccountIdRecord& account);
    // A copy of the member list (taken under the mutex).
    JoinedRoomMemberList Members();
    std::recursive_mutex& Mutex() { return mutex_; }

private:
    struct Slot {
        int32_t kind = 0;
        int32_t result = 0;
        std::unique_ptr<WebApiRequest> request;
    };
    struct Touch {
        RoomTouchState state = RoomTouchState::Off;
        int32_t frames = 0;
        int32_t failures = 0;
        uintptr_t owner = 0;
        std::string session_id;
        TouchGameSessionRequest request;
    };

    bool Refuse();
    bool PrepareOperation(int32_t kind);
    bool StartOperation();
    bool Launch();
    bool StartRequest();
    bool Fail(int32_t code);
    void DropRequest();
    void ForgetSession();
    void ArmTouch();
    void StepTouch();
    void FinishTouch();
    void Register(const NpAccountIdRecord& account, const char* onlineId, uint64_t joinTime);
    void JoinStartThread();
    bool StepStarting();
    bool StepRequesting();
    bool StepFetching();
    bool StepLeaving();

    int32_t state_ = kJoinedRoomIdle;
    uintptr_t owner_ = 0;
    JoinedRoomObserver* observer_ = nullptr;
    NetRoomState* roomState_ = nullptr;
    uint64_t chosenRoomTime_ = 0;
    int32_t touchError_ = 0;
    int32_t error_ = 0;
    int32_t opStatus_ = kRoomOpPending;
    int32_t opError_ = 0;
    bool opValueFlag_ = false;
    int32_t opValue_ = 0;
    std::thread startThread_;
    std::atomic<bool> startDone_{false};
    bool startReady_ = false;
    bool ownerFlag_ = false;
    std::string sessionId_;
    bool lastOwnerFlag_ = false;
    std::string lastSessionId_;
    bool leaveRequested_ = false;
    int32_t requestKind_ = kRoomRequestNone;
    std::unique_ptr<WebApiRequest> request_;
    int32_t fetchRetries_ = 0;
    std::array<Slot, kRoomRequestSlots> slots_;
    Touch touch_;
    JoinedRoomNoticeTable notices_;
    std::recursive_mutex mutex_;
    JoinedRoomMemberList members_;
    int32_t flags_ = 0;
};
