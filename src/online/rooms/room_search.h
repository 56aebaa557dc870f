// The room search and the room setting update.
//
// The search is one process-wide pass at a time over the room search holder
// of the session managers: it asks the lobby service for open sessions of
// the current network mode (rank-match lobbies by the matching values,
// player-match rooms by the player's search condition and its name), reads
// the sessions found, and chooses the first that is neither the session
// this machine is in nor one of its own rooms as the join target. After a
// pass that chose, the next may start only when the 300-frame countdown has
// run out (the network frame counts it down); a pass whose request failed
// is followed at once by the next unless the search was told to stop.
//
// States: 0 idle, 1 waiting for the countdown, 2 searching, 3 choosing, 4
// letting the running request end before the next pass, 5 ended. Failures
// end in state 5 with result -999 (it did not start: detail -998 not
// prepared, -999 no owner, -997 not started), -998 (the service failed;
// detail its code) or -997 (detail -995: the service's busy answer).
//
// The room setting update sends a room's search attributes and its two
// property blocks again, from its owner only (-1000 for anyone else): its
// three parts run on request slots 0, 1 and 2 of the game-session manager.
// This store layer keeps what the room was created with (the attributes and
// properties requests succeed without sending), so the step's outcome is
// its codes. States: 0 idle, 1 running, 2 done, 3 failed (-999 when a part
// failed).
//
// Game thread only.
#pragma once
#include <cstdint>

#include "net/rooms/room_setting.h"
#include "online/dialogs/menu_results.h"

enum NetSearchState : int32_t {
    kSearchIdle = 0,
    kSearchWaiting = 1,
    kSearchRunning = 2,
    kSearchChoosing = 3,
    kSearchFinishing = 4,
    kSearchEnded = 5,
};

constexpr int32_t kSearchRetryFrames = 300;
constexpr int32_t kSearchRankResults = 5;
constexpr int32_t kSearchMoreResults = 10;
// The session details read per found session, by network mode.
constexpr uint32_t kSearchRankFields = 183;
constexpr uint32_t kSearchRoomFields = 191;
constexpr int32_t kSearchRankMembers = 2;
constexpr int32_t kSearchRoomMembers = 9;

struct NetSessionSearch {
    int32_t restartKind = -1;
    int32_t state = kSearchIdle;
    int32_t frames = 0;
    bool found = false;
    int32_t countdown = 0;
    int32_t interval = kSearchRetryFrames;
    int32_t result = 0;
    int32_t detail = 0;
    bool stop = false;
};
NetSessionSearch& NetSessionSearch_Get();

void NetSessionSearch_Reset();
// The lighter resets keep the countdown and the interval.
void NetSessionSearch_ResetState();
void NetSessionSearch_ResetInterval();
// Builds and starts one pass.
void NetSessionSearch_Start();
// A frame; true while it acted (states 1-4).
bool NetSessionSearch_Update();
void NetSessionSearch_Restart(int32_t kind);
void NetSessionSearch_Continue();
bool NetSessionSearch_IsRunning();
void NetSessionSearch_End();
void NetSessionSearch_Fail(int32_t result, int32_t detail);
void NetSessionSearch_MarkChosen();
void NetSessionSearch_RequestStop();
// The network frame's part: the countdown one frame nearer 0.
void NetSessionSearch_CountDown();

// The search menu's answers (its result record's eleven values, members
// and rounds already through the choice codes: 0 any, then 4 down to 1)
// as the player-match search asks for them. Only what a room publishes
// among its search values is asked for: the rank range (a room's lowest
// rank travels as value 11, 1-4 as it is and 5 for any other), compared
// with the answers' lowest and highest rank. Members, rounds, room type,
// stage and spectators are no search value of a room, so they ask for any.
NetPlayerMatchSearch NetRoomSearch_FromAnswers(const NetSearchCondition& coded);
// Makes the answers and the keyword the current player-match search: the
// keyword is the room name the search looks for.
void NetRoomSearch_SetCurrent(const NetSearchCondition& coded, const char* keyword);

enum NetUpdateState : int32_t { kUpdateIdle = 0, kUpdateRunning = 1, kUpdateDone = 2, kUpdateFailed = 3 };
enum NetUpdatePartState : int32_t {
    kUpdatePartIdle = 0,
    kUpdatePartRunning = 1,
    kUpdatePartDone = 2,
    kUpdatePartNothing = 3,
    kUpdatePartFailed = 4,
};
constexpr int32_t kUpdateParts = 3;

struct NetRoomUpdateStep {
    int32_t state = kUpdateIdle;
    int32_t result = 0;
    int32_t parts[kUpdateParts] = {};
    bool started = false;
};

// Starts the three parts; resetAll starts them all again, otherwise parts
// that ended well are kept.
void NetRoomUpdateStep_Begin(NetRoomUpdateStep& step, bool resetAll, const NetRoomSearchCond& condition,
                             const NetRoomSetting& setting);
// A frame; false once done or failed.
bool NetRoomUpdateStep_Update(NetRoomUpdateStep& step);
// Bit n set for each part that succeeded.
int32_t NetRoomUpdateStep_SucceededMask(const NetRoomUpdateStep& step);
bool NetRoomUpdateStep_AllEndedWell(const NetRoomUpdateStep& step);
