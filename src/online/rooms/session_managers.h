// What the session steps, the search and the lobby controller use of the
// session layer: the game-session manager (the joined room of the network
// layer's session manager), the player-session manager, the room search
// holder and the lobby the store layer holds. The process's instance runs
// on those managers; tests put a scripted one in its place to reach every
// code a manager can give.
//
// Codes the managers give when they refuse a start: -998 a leave is
// pending, -997 busy, -996 already in a session, -995 no request of the
// right kind, -994 no owner context. The effective code of the game-session
// manager is its operation error when the operation failed, else its result.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/game_session_requests.h"

struct GameSessionRecord;
class SessionSearchRequest;

// What a create request carries.
struct NetCreateSession {
    std::string roomType;
    int32_t memberLimit = 0;
    std::array<SessionIntAttribute, kSessionAttributes> ints{};
    std::array<SessionBoolAttribute, kSessionAttributes> bools{};
    std::array<SessionStringAttribute, kSessionAttributes> strings{};
    std::vector<uint8_t> customData1;
    std::vector<uint8_t> customData2;
};

class NetSessionManagers {
public:
    virtual ~NetSessionManagers() = default;

    // The game-session manager.
    virtual bool GameBusy() = 0;
    virtual bool GameLeavePending() = 0;
    virtual bool GameHasOwner() = 0;
    virtual bool GameInSession() = 0;
    // This machine made the session it is in.
    virtual bool GameOwnsSession() = 0;
    virtual int32_t GameCode() = 0;
    // The request made ready; false with the refusal's code in GameCode.
    virtual bool GamePrepareJoin(const std::string& sessionId) = 0;
    virtual bool GamePrepareCreate(const NetCreateSession& create) = 0;
    // Starts the prepared request; false with the manager's code when it
    // did not start.
    virtual bool GameStart() = 0;
    // The joined room's connection table emptied.
    virtual void GameClearConnections() = 0;
    // Leaves the session (a leave asked while busy runs once idle).
    virtual void GameLeave() = 0;
    // Steps the manager once; true while it is busy.
    virtual bool GamePoll() = 0;
    // Steps the request slots; true while any is still without a result.
    // A slot whose request ended with a negative state reports -975.
    virtual bool GameSlotsRunning(int32_t* failedSlotResult) = 0;
    // Request slot n (0 put attributes, 1 and 2 properties): made ready
    // (false unless this machine owns the room), its request, started (0 or
    // the slot's code: -977 no request of the slot's kind, -994 no owner,
    // -974 no session, -976 not started), and its result once polled (0
    // running, 1 ended well, -975 ended badly).
    virtual bool GamePrepareSlot(int32_t slot) = 0;
    virtual WebApiRequest* GameSlotRequest(int32_t slot) = 0;
    virtual int32_t GameStartSlot(int32_t slot) = 0;
    virtual int32_t GameSlotResult(int32_t slot) = 0;
    // True while the manager has work queued for later (notices on their
    // way).
    virtual bool GamePendingWork() = 0;
    virtual void SetPendingCreateWord(uint16_t word) = 0;
    virtual uint16_t PendingCreateWord() = 0;
    // The id text of the session to join (36 characters at most).
    virtual void SetJoinTarget(const std::string& sessionId) = 0;
    virtual std::string JoinTarget() = 0;
    virtual std::string OwnSessionId() = 0;

    // The player-session manager.
    virtual bool PlayerBusy() = 0;
    virtual bool PlayerLeavePending() = 0;
    virtual bool PlayerHasOwner() = 0;
    virtual bool PlayerInSession() = 0;
    virtual int32_t PlayerState() = 0;
    virtual int32_t PlayerCode() = 0;
    virtual bool PlayerPrepareJoin(const std::string& sessionId) = 0;
    virtual bool PlayerStartJoin() = 0;
    // Reads the player session: the response comes to the session steps'
    // response reader when the read has ended well.
    virtual bool PlayerStartGet(const std::string& sessionId) = 0;
    virtual void PlayerLeave() = 0;
    // The manager at rest once more after a leave was taken.
    virtual void PlayerFinishLeave(bool failed) = 0;

    // The match status record of an online match: a request runs, it holds
    // a match, and the report that the match has finished (status 4).
    virtual bool MatchBusy() = 0;
    virtual bool MatchHeld() = 0;
    virtual void MatchReportFinished() = 0;
    // The line measurement of the network link is running.
    virtual bool SignalingRunning() = 0;

    // The store layer's lobby.
    virtual bool HoldsLobby() = 0;
    virtual void ForgetLobby() = 0;

    // The room search holder (see net/matchmaking/game_session_search.h).
    virtual bool SearchHasOwner() = 0;
    virtual SessionSearchRequest* SearchPrepare() = 0;
    virtual int32_t SearchStart(uint32_t fetchFlags, int32_t memberCapacity) = 0;
    // Steps the search; its code: 0 running, 1 done, negative failure.
    virtual int32_t SearchPoll() = 0;
    virtual void SearchReset() = 0;
    virtual size_t SearchCount() = 0;
    virtual const GameSessionRecord* SearchResult(size_t index) = 0;
    virtual uint64_t OwnStoreId() = 0;
};

// The process's managers (the real ones unless a test put others in).
NetSessionManagers& NetSessionManagers_Get();
// A test's managers in place of the real ones; null puts the real back.
void NetSessionManagers_Set(NetSessionManagers* managers);
// The owner context the real managers' requests start with: set once the
// online layer is signed in.
void NetSessionManagers_SetOwner(uintptr_t owner);
// A visit to rooms opens the process's network link and the session layer
// for the signed-in account: the visit owns the real managers' requests,
// signalling is on, the local member is the account, the session runs in
// `modeKind`, and the lobby steps start afresh. False (the reason logged
// under `who`) without a signed-in client or when the link cannot open.
bool NetSessionManagers_OpenForVisit(const void* owner, int32_t modeKind, const char* who);
