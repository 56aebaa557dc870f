// The player session manager: joins the player session, reads it back and
// leaves it, one request at a time. The menus call its operations and poll
// its state; the network service's tick steps the process's instance once a
// frame. A leave asked for while an operation runs waits for it to end.
//
// States 0, 4, 6, 8 and 9 are the resting ones; a failed operation rests in
// state 9 with its error until the next prepare or start clears it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "net/matchmaking/player_session_requests.h"

enum PlayerSessionState : int32_t {
    kPlayerSessionIdle = 0,
    kPlayerSessionStarting = 1,
    kPlayerSessionJoining = 2,
    kPlayerSessionJoined = 3,
    kPlayerSessionIn = 4,
    kPlayerSessionReading = 5,
    kPlayerSessionRead = 6,
    kPlayerSessionLeaving = 7,
    kPlayerSessionLeft = 8,
    kPlayerSessionFailed = 9,
};

enum PlayerSessionError : int32_t {
    kPlayerSessionErrLeaveFailed = -978,
    kPlayerSessionErrNoSessionToLeave = -981,
    kPlayerSessionErrReadFailed = -982,
    kPlayerSessionErrReadCannotStart = -983,
    kPlayerSessionErrNoReadRequest = -984,
    kPlayerSessionErrJoinFailed = -986,
    kPlayerSessionErrJoinCannotStart = -987,
    kPlayerSessionErrNoUser = -994,
    kPlayerSessionErrNoJoinRequest = -995,
    kPlayerSessionErrHeld = -996,
    kPlayerSessionErrBusy = -997,
    kPlayerSessionErrLeavePending = -998,
    kPlayerSessionErrKind = -999,
};

// Told when a player session has been read.
class PlayerSessionObserver {
public:
    virtual ~PlayerSessionObserver() = default;
    virtual void OnPlayerSessionRead(const GetPlayerSessionRequest& request) = 0;
};

class PlayerSessionManager {
public:
    PlayerSessionManager() { Init(); }
    ~PlayerSessionManager();
    PlayerSessionManager(const PlayerSessionManager&) = delete;
    PlayerSessionManager& operator=(const PlayerSessionManager&) = delete;

    void Init();
    void SetOwner(uintptr_t owner) { owner_ = owner; }
    void SetObserver(PlayerSessionObserver* observer) { observer_ = observer; }

    // A join request for the caller to fill in (JoinRequest); false when
    // refused (a leave pending, or not resting).
    bool PrepareJoin();
    bool StartJoin();
    // A read request for the caller to fill in (ReadRequest).
    bool PrepareGetSession();
    bool StartGetSession();
    bool Leave();
    void Tick();
    void Reset(bool keep_last);

    int32_t State() const { return state_; }
    int32_t Error() const { return error_; }
    bool InSession() const { return state_ == kPlayerSessionIn; }
    bool Busy() const;
    bool HasSession() const { return !session_id_.empty(); }
    const std::string& SessionId() const { return session_id_; }
    const std::string& LastSessionId() const { return last_session_id_; }
    bool LeaveRequested() const { return leave_requested_; }
    JoinPlayerSessionRequest* JoinRequest() const;
    GetPlayerSessionRequest* ReadRequest() const;

private:
    // No operation makes a create request (kind 1): a player session is
    // joined, never made here.
    enum RequestKind { kNone = 0, kJoin = 2, kRead = 3, kLeave = 4 };
    bool Resting() const;
    // false with the refusal's error, or true with the error cleared.
    bool Accept();
    // Rests in state 9 with error; true, as the operations that fail so.
    bool Fail(int32_t error);
    void Drop();
    void Launch();
    void StartRequest();
    void CloseStartThread();
    // The running request has ended; it is finished and deleted by the
    // caller afterwards.
    bool Ended() const;

    int32_t state_ = kPlayerSessionIdle;
    uintptr_t owner_ = 0;
    PlayerSessionObserver* observer_ = nullptr;
    int32_t error_ = 0;
    // The start thread runs once, before the first join; it only marks
    // itself done.
    std::thread start_thread_;
    std::atomic<bool> start_done_{false};
    bool start_ready_ = false;
    std::string session_id_;
    std::string last_session_id_;
    bool leave_requested_ = false;
    RequestKind kind_ = kNone;
    std::unique_ptr<WebApiRequest> request_;
};

// The process's player session manager, which the network service's tick
// steps.
PlayerSessionManager& PlayerSession_Instance();
