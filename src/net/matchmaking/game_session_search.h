// A room search in two steps: the search request finds the ids of matching
// rooms, then a read request fetches those rooms, so that the menus can
// list them and pick one to join. The menus prepare and start it and poll
// it once a frame on the game thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "net/matchmaking/session_search.h"

enum GameSessionSearchError : int32_t {
    kSearchErrFailed = -994,
    kSearchErrServiceFailed = -995,
    kSearchErrFetchCannotStart = -996,
    kSearchErrCannotStart = -997,
    kSearchErrNotPrepared = -998,
    kSearchErrNoUser = -999,
    kSearchErrNoJoinTarget = -9998,
};

class GameSessionSearch {
public:
    ~GameSessionSearch() { Reset(); }

    void SetOwner(uintptr_t owner) { owner_ = owner; }
    // A fresh search request for the caller to fill in (conditions, index).
    SessionSearchRequest* Prepare();
    // The read's response flags and member capacity: both needed to start.
    void SetFetchParameters(uint32_t flags, int32_t member_capacity);
    // 0 when the search runs, else the refusal (also the result).
    int32_t Start();
    // true while the search or the read runs.
    bool Poll();
    void Release();
    void Reset();

    // 0 while not finished, 1 when finished, negative on failure.
    int32_t Result() const { return result_; }
    // The rooms read (none until the search has finished, result 1).
    size_t GetResultCount() const;
    const GameSessionRecord* GetResult(size_t index) const;
    // The first room read that is not the joined one and not the local
    // player's own: its id into target, 0. -9998 and target unchanged when
    // none qualifies.
    int32_t PickJoinTarget(const std::string& joined_room, uint64_t local_account, std::string* target) const;

private:
    enum Stage { kStageIdle = 0, kStageSearching = 1, kStageFetching = 2 };
    enum Kind { kKindNone = 0, kKindSearch = 1, kKindFetch = 2 };
    // The search ended well: its rooms are read.
    void Continue();
    void Drop();
    const GameSessionsReadRequest* Fetch() const;

    uintptr_t owner_ = 0;
    Stage stage_ = kStageIdle;
    Kind kind_ = kKindNone;
    std::unique_ptr<WebApiRequest> request_;
    int32_t result_ = 0;
    uint32_t fetch_flags_ = 0;
    int32_t fetch_capacity_ = 0;
};
