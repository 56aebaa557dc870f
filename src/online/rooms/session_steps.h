// The session steps: each starts one operation of the session managers
// (online/rooms/session_managers.h), is updated once a frame by its owner
// until it ends, and leaves a result code and the manager's own code (the
// detail) behind. The managers are stepped by the network layer's frame
// processing; a step only reads them. A step waits as long as its manager
// is busy: the managers' requests end on the store layer's time limits, so
// every step ends, also when the lobby service is down or goes away.
//
// | step                 | begin                        | running | ends        |
// |----------------------|------------------------------|---------|-------------|
// | join                 | NetJoinStep_Begin            | 1-3     | 4 joined, 5 |
// | create               | CreateMatchGameSession       | 1-2     | 3 made, 4   |
// | leave game session   | NetLeaveStep_Begin           | 1-2     | 3 left, 4   |
// | leave player session | NetPlayerSessionLeaveStep... | 1-2     | 3 left, 4   |
// | two frames           | state 1                      | 1-2     | 3           |
//
// A join of kind 1 goes through the player session first: it joins the
// player session named by the invitation, reads it (the room's setting
// comes with it) and then joins the game session the answer names, when the
// room's data version is this machine's. Other kinds join the current join
// target at once.
//
// Result codes:
// | code  | meaning |
// |-------|---------|
// | -1000 | the join did not start (detail: the manager's code); a create in a network mode other than 1 and 2 (detail 0) |
// | -999  | the create failed (detail: the code, or 0 when the closed flag was set already); the join ended with -983 (the room is full); a leave ended with a code |
// | -998  | the join ended with -984 (the room is gone); the create ended with a code; a leave step found above state 4 |
// | -995  | the join ended with another code |
// | -994  | the player-session join did not start; the room has another data version while a lobby is held |
// | -993  | the player-session join ended with a code (detail) |
// | -992  | the player-session join ended without a session |
// | -991  | the player-session read did not start |
// | -990  | the player-session read failed, or its answer is broken |
// | -989  | the room has another data version and no lobby is held |
// | -975  | a leave step's request slot ended badly |
//
// Game thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/matchmaking/session_manager.h"
#include "net/rooms/room_setting.h"

enum NetStepCode : int32_t {
    kStepNotStarted = -1000,
    kStepFailed = -999,
    kStepEndedBadly = -998,
    kStepJoinFailed = -995,
    kStepPlayerJoinRefused = -994,
    kStepPlayerJoinFailed = -993,
    kStepPlayerJoinNoSession = -992,
    kStepReadRefused = -991,
    kStepReadFailed = -990,
    kStepOtherVersion = -989,
    kStepSlotFailed = -975,
};

// The codes the managers refuse with.
enum NetManagerCode : int32_t {
    kManagerFull = -983,
    kManagerGone = -984,
    kManagerNoOwner = -994,
    kManagerHeld = -996,
    kManagerBusy = -997,
    kManagerLeavePending = -998,
};

// The word passed to the session layer as a create begins.
constexpr uint16_t kNetPendingCreateWord = 0xF6F8;
// The frame counter of a waiting step wraps at 60.
constexpr int32_t kStepCounterWrap = 60;

struct NetSessionStep {
    int32_t state = 0;
    int32_t frames = 0;
    int32_t result = 0;
    int32_t detail = 0;

    void Clear() { *this = NetSessionStep(); }
    // A waiting state's frame.
    void Count() { frames = (frames + 1) % kStepCounterWrap; }
    void Enter(int32_t next);
    void Fail(int32_t failedState, int32_t code, int32_t detailCode);
};

enum NetJoinState : int32_t {
    kJoinStepIdle = 0,
    kJoinStepPlayerSession = 1,
    kJoinStepReading = 2,
    kJoinStepGameSession = 3,
    kJoinStepJoined = 4,
    kJoinStepFailed = 5,
};
// The join's kind that goes through the player session.
constexpr int32_t kJoinThroughPlayerSession = 1;

struct NetJoinStep : NetSessionStep {
    // The player session to join (36 characters at most).
    char playerSession[kJoinTargetBytes] = {};
};

void NetJoinStep_Begin(NetJoinStep& step, int32_t kind, const char* playerSession);
bool NetJoinStep_Update(NetJoinStep& step);
void NetJoinStep_JoinPlayerSession(NetJoinStep& step);
void NetJoinStep_GetPlayerSession(NetJoinStep& step);
void NetJoinStep_JoinGameSession(NetSessionStep& step);

enum NetCreateState : int32_t { kCreateIdle = 0, kCreateWaiting = 1, kCreateDone = 2, kCreateMade = 3, kCreateFailed = 4 };
// Creates the session of the current network mode: a rank-match lobby of
// two, or a player-match room with the search condition's member limit.
void CreateMatchGameSession(NetSessionStep& step);
bool NetCreateStep_Update(NetSessionStep& step);

enum NetLeaveState : int32_t { kLeaveIdle = 0, kLeaveWaiting = 1, kLeaveLeaving = 2, kLeaveLeft = 3, kLeaveFailed = 4 };
void NetLeaveStep_Begin(NetSessionStep& step);
void NetLeaveStep_StartLeave(NetSessionStep& step);
bool NetLeaveStep_Update(NetSessionStep& step);
void NetPlayerSessionLeaveStep_Begin(NetSessionStep& step);
bool NetPlayerSessionLeaveStep_Update(NetSessionStep& step);

// 1 -> 2 -> 3 with result 0; true while it moved.
bool NetPassStep_Update(NetSessionStep& step);

// The player-session read's answer (the managers hand it over when the read
// ends well): the session becomes the join target and the answer's setting
// the current room's. A broken answer leaves the setting alone and fails the
// join with -990.
void NetPlayerSession_OnGetResponse(const std::string& sessionId, const uint8_t* data, size_t size);

struct NetCreateSession;
// A player-match room's search attributes from the search condition and its
// setting: integers 7-11 the room's values, 12 its line requirement, string
// 27 the condition's name (the search by name compares it).
void NetRoom_SearchAttributes(const NetRoomSearchCond& condition, const NetRoomSetting& setting,
                              NetCreateSession* out);

// The network data version a room must carry to be joined.
int32_t NetSession_LocalDataVersion();
