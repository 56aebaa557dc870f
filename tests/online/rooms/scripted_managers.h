// Session managers a test scripts (online/rooms/session_managers.h): each
// operation that starts runs for a number of frames and ends with the code
// the test set, so every code a manager can give reaches the steps. Tick()
// is the managers' frame, which the network frame would run.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "net/matchmaking/session_search.h"
#include "online/rooms/session_managers.h"
#include "online/rooms/session_steps.h"

// Replaces the session managers with frame counters. A step calls a start method, which loads an
// operation's frame count; Tick() counts running operations down and, on the frame one ends,
// copies its scripted code into the state the query methods report. A test sets the script fields
// before it drives a step and afterwards reads the fields that record what was asked. Join, create
// and leave of the game session share one operation, so private flags remember what was started
// until Tick() ends it.
struct ScriptedOperation {
    int32_t frames = 2;  // frames it stays busy once started
    int32_t code = 0;    // what it ends with
    int32_t left = 0;
    bool running = false;

    void Start() {
        left = frames;
        running = true;
    }
    // true on the frame it ends.
    bool Tick() {
        // The count goes down before it is compared: with frames at 2 the first Tick() leaves 1
        // and returns false, the second leaves 0 and ends it. A count of 0 or 1 ends on the first
        // Tick().
        if (!running || --left > 0) return false;
        running = false;
        return true;
    }
};

class ScriptedManagers final : public NetSessionManagers {
public:
    // The last instance constructed is the one the steps call. The destructor leaves none
    // registered instead of the one before, so a test that builds a second instance must set the
    // first again.
    ScriptedManagers() { NetSessionManagers_Set(this); }
    ~ScriptedManagers() override { NetSessionManagers_Set(nullptr); }

    void Tick() {
        if (game.Tick()) {
            gameCode = game.code;
            // The flag decides what success means: in a session after a join or create, out of it
            // after a leave. A leave that fails keeps gameInSession as it was.
            if (game.code == 0) gameInSession = !leaving;
            leaving = false;
        }
        if (player.Tick()) {
            playerCode = player.code;
            // A leave is looked at first and reaches state 8 whatever its code. After that a
            // non-zero code gives 9, a finished read 6 and a finished join 4.
            if (playerLeaving) {
                playerState = 8;
            } else if (player.code != 0) {
                playerState = 9;
            } else if (reading) {
                playerState = 6;
                NetPlayerSession_OnGetResponse(readId, response.data(), response.size());
            } else {
                playerState = 4;
                playerInSession = true;
            }
            reading = false;
            playerLeaving = false;
        }
        if (search.Tick()) searchCode = search.code;
        slots.Tick();
        match.Tick();
    }

    // The game-session manager.
    bool GameBusy() override { return game.running || gameBusy; }
    bool GameLeavePending() override { return gameLeavePending; }
    bool GameHasOwner() override { return gameOwner; }
    bool GameInSession() override { return gameInSession; }
    bool GameOwnsSession() override { return gameOwns; }
    int32_t GameCode() override { return gameCode; }
    bool GamePrepareJoin(const std::string& target) override {
        joinTarget = target;
        return Prepare();
    }
    bool GamePrepareCreate(const NetCreateSession& request) override {
        create = request;
        return Prepare();
    }
    bool GameStart() override {
        // A refusal here is not counted in starts and leaves gameCode alone. The startFails
        // refusal below is not counted either, but puts its code in gameCode.
        if (gameLeavePending || GameBusy()) return false;
        if (startFails) {
            gameCode = startFails;
            return false;
        }
        // With a session held or no owner the call still returns true and is counted, but no
        // operation runs: the caller finds the reason in gameCode.
        if (gameInSession) gameCode = kManagerHeld;
        else if (!gameOwner) gameCode = kManagerNoOwner;
        else game.Start();
        ++starts;
        return true;
    }
    void GameClearConnections() override { ++connectionsCleared; }
    void GameLeave() override {
        leaving = true;
        // Start() reloads the count, so a leave called while a join runs takes its place, and the
        // end is then handled as a leave.
        game.Start();
    }
    bool GamePoll() override { return GameBusy(); }
    bool GameSlotsRunning(int32_t* failed) override {
        // Written only once the slots have stopped with slotFailed set. Otherwise the caller's
        // value stays, so the caller must initialise it.
        if (slotFailed && !slots.running) *failed = -975;
        return slots.running;
    }
    bool GamePrepareSlot(int32_t) override { return gameOwns; }
    WebApiRequest* GameSlotRequest(int32_t) override { return nullptr; }
    int32_t GameStartSlot(int32_t slot) override {
        slots.Start();
        slotStarts.push_back(slot);
        return 0;
    }
    int32_t GameSlotResult(int32_t slot) override {
        if (slots.running) return 0;
        // 0 means still running, 1 done and -975 failed. The mask picks slots by bit, so a mask of
        // 5 fails slots 0 and 2; a slot must lie between 0 and 31 for the shift to be defined.
        return slotFailed || (slotFailMask & (1u << slot)) ? -975 : 1;
    }
    bool GamePendingWork() override { return pendingWork; }
    void SetPendingCreateWord(uint16_t word) override { createWord = word; }
    uint16_t PendingCreateWord() override { return createWord; }
    void SetJoinTarget(const std::string& id) override { joinTarget = id.substr(0, 36); }
    std::string JoinTarget() override { return joinTarget; }
    std::string OwnSessionId() override { return ownSession; }

    // The player-session manager.
    bool PlayerBusy() override { return player.running; }
    bool PlayerLeavePending() override { return playerLeavePending; }
    bool PlayerHasOwner() override { return true; }
    bool PlayerInSession() override { return playerInSession; }
    int32_t PlayerState() override { return playerState; }
    int32_t PlayerCode() override { return playerCode; }
    bool PlayerPrepareJoin(const std::string& id) override {
        playerSession = id;
        if (playerInSession) {
            playerCode = kManagerHeld;
            playerState = 9;
        }
        return !playerInSession;
    }
    bool PlayerStartJoin() override {
        // Returns true without starting anything, so the caller has to read playerCode to learn
        // that the join did not happen.
        if (playerInSession) {
            playerCode = kManagerHeld;
            return true;
        }
        playerCode = 0;
        player.Start();
        return true;
    }
    bool PlayerStartGet(const std::string& id) override {
        readId = id;
        reading = true;
        playerCode = 0;
        player.Start();
        return true;
    }
    void PlayerLeave() override {
        // Out of the player session at once, unlike the game session, which is left when its
        // operation ends with code 0.
        playerInSession = false;
        playerLeaving = true;
        player.Start();
    }
    void PlayerFinishLeave(bool) override { playerState = 0; }

    bool MatchBusy() override { return match.running; }
    bool MatchHeld() override { return matchHeld; }
    void MatchReportFinished() override {
        ++matchFinished;
        match.Start();
    }
    bool SignalingRunning() override { return signaling; }
    bool HoldsLobby() override { return holdsLobby; }
    void ForgetLobby() override { holdsLobby = false; }

    bool SearchHasOwner() override { return true; }
    SessionSearchRequest* SearchPrepare() override {
        // This object keeps ownership; the returned pointer lasts until the next SearchPrepare()
        // replaces the request.
        request = std::make_unique<SessionSearchRequest>();
        return request.get();
    }
    int32_t SearchStart(uint32_t flags, int32_t members) override {
        fetchFlags = flags;
        fetchMembers = members;
        ++searchStarts;
        // A refused start is still counted, with its flags and members, and searchCode keeps the
        // value of the search before.
        if (searchStartCode != 0) return searchStartCode;
        searchCode = 0;
        search.Start();
        return 0;
    }
    int32_t SearchPoll() override { return searchCode; }
    void SearchReset() override {}
    size_t SearchCount() override { return searchCode == 1 ? rooms.size() : 0; }
    const GameSessionRecord* SearchResult(size_t index) override {
        return searchCode == 1 && index < rooms.size() ? &rooms[index] : nullptr;
    }
    uint64_t OwnStoreId() override { return ownId; }

    // The script.
    bool gameBusy = false, gameLeavePending = false, gameOwner = true, gameInSession = false, gameOwns = false;
    int32_t gameCode = 0, startFails = 0;
    // The braces give frames and code: slots end on the first Tick() after their start, a match
    // report on the third, the others on the second.
    ScriptedOperation game, player, search, slots{1, 0}, match{3, 0};
    // Slots that end badly: all of them, or those of the mask's bits.
    uint32_t slotFailMask = 0;
    bool slotFailed = false, pendingWork = false, signaling = false, holdsLobby = false, matchHeld = false;
    bool playerLeavePending = false, playerInSession = false;
    int32_t playerState = 0, playerCode = 0;
    std::vector<uint8_t> response;
    int32_t searchCode = 0, searchStartCode = 0;
    std::vector<GameSessionRecord> rooms;
    uint64_t ownId = 0x110000100000001ull;
    std::string ownSession;

    // What the steps did.
    std::string joinTarget, playerSession, readId;
    NetCreateSession create;
    uint16_t createWord = 0;
    std::vector<int32_t> slotStarts;
    int32_t starts = 0, connectionsCleared = 0, searchStarts = 0, matchFinished = 0;
    uint32_t fetchFlags = 0;
    int32_t fetchMembers = 0;
    std::unique_ptr<SessionSearchRequest> request;

private:
    // The first reason that applies wins, so a pending leave hides a busy manager. An accepted
    // request also clears the code left by the operation before.
    bool Prepare() {
        if (gameLeavePending) gameCode = kManagerLeavePending;
        else if (GameBusy()) gameCode = kManagerBusy;
        else if (gameInSession) gameCode = kManagerHeld;
        else gameCode = 0;
        return gameCode == 0;
    }
    bool leaving = false;
    bool reading = false;
    bool playerLeaving = false;
};
