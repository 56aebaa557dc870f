// The match object: reports an online match to the match service. It
// creates the match with its players, moves its status on (playing, then
// finished) and reports the placings, one request at a time; a finish or a
// report that arrives while a request runs is queued and runs after it.
// Everything runs on the game thread; the network service's tick steps the
// process's instance once a frame.
//
// This platform has no match service (match_requests.h), so a created match
// ends in state 8 with -9997 on the frame its request ends. Nothing in the
// game waits for a match to be recorded.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/matchmaking/match_requests.h"

enum MatchObjectState : int32_t {
    kMatchIdle = 0,
    kMatchCreating = 1,
    kMatchCreated = 2,
    kMatchUpdating = 3,
    kMatchUpdated = 4,
    kMatchReporting = 5,
    kMatchReported = 6,
    kMatchFinished = 7,
    kMatchFailed = 8,
};

enum MatchObjectError : int32_t {
    kMatchErrReportFailed = -9990,
    kMatchErrReportCannotStart = -9991,
    kMatchErrReportWithoutId = -9992,
    kMatchErrUpdateFailed = -9993,
    kMatchErrUpdateCannotStart = -9994,
    kMatchErrUpdateWithoutId = -9995,
    kMatchErrBusy = -9996,
    kMatchErrCreateFailed = -9997,
    kMatchErrCreateCannotStart = -9998,
    kMatchErrIdHeld = -9999,
    kMatchErrCannotCreate = -10000,
};

class MatchObject {
public:
    MatchObject() { Init(); }

    void Init();
    // Two players, two placings and two result words.
    void AllocatePlayers();
    void FreePlayers();
    // The player at index with team 0 and no text; true when it is then
    // valid.
    bool SetPlayer(size_t index, const std::string& name, uint64_t account);
    // Refused above 128 characters.
    bool SetText(const std::string& text);
    // Each refused above its bound (31 days, one day).
    bool SetLimits(int32_t limit_a, int32_t limit_b);
    bool Create();
    bool RequestStatus(int32_t status);
    // The placings, one per player; reported now or once the running
    // request ends.
    bool SetResults(const std::vector<int32_t>& placings);
    bool ReportResults();
    void Tick();
    void Clear();
    void Release();

    void SetOwner(uintptr_t owner) { owner_ = owner; }
    bool HasMatchId() const { return !match_id_.empty(); }
    const std::string& MatchId() const { return match_id_; }
    bool Busy() const { return state_ == kMatchCreating || state_ == kMatchUpdating || state_ == kMatchReporting; }
    size_t PlayerCount() const { return players_.size(); }
    int32_t State() const { return state_; }
    int32_t Error() const { return error_; }
    int32_t PreviousStatus() const { return previous_status_; }
    int32_t RequestedStatus() const { return requested_status_; }
    bool ReportPending() const { return report_pending_; }
    bool FinishPending() const { return finish_pending_; }

private:
    enum RequestKind { kNone = 0, kCreate = 1, kUpdate = 2, kReport = 3 };
    bool Fail(int32_t error);
    // The request finished and deleted.
    void Drop();
    // Drop, then kind, state and error 0.
    void DropRequest();
    // DropRequest, and both statuses -1.
    void DropAll();
    // Polls the running request (once a frame): true once it has ended
    // well; a failure drops it and rests in state 8 with error.
    bool EndedWell(int32_t error);

    uintptr_t owner_ = 0;
    std::vector<MatchPlayer> players_;
    std::vector<int32_t> placings_;
    int32_t result_flag_ = 0;
    std::vector<uint64_t> result_words_;
    std::string text_;
    std::string match_id_;
    int32_t limit_a_ = kMatchLimitADefault;
    int32_t limit_b_ = kMatchLimitBDefault;
    int32_t state_ = kMatchIdle;
    RequestKind kind_ = kNone;
    std::unique_ptr<WebApiRequest> request_;
    int32_t previous_status_ = -1;
    int32_t requested_status_ = -1;
    bool report_pending_ = false;
    bool finish_pending_ = false;
    int32_t error_ = 0;
};

// The process's match object, which the network service's tick steps.
MatchObject& MatchObject_Instance();
