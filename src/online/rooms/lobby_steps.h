// The lobby controller: the room screens create, prepare and join rooms as
// fixed sequences of session steps (online/rooms/session_steps.h), one step
// at a time; it records which step failed and with which code, and on a
// failure starts leaving whatever was entered. Beside it: the pump of the
// two leave steps, and the lobby busy test, which steps every piece of
// pending online work once and tells a screen whether it must keep waiting
// (while the store's text input is open it also keeps the online menus' two
// text entries running).
//
// Controller states: 0 idle; 1 and 2 the create sequence's two pass steps,
// 4 and 5 the prepare sequence's, 6 the create step, 7 the join step; 9
// finished, 10 failed. Failed steps: 1 the first pass step, 2 the second,
// 4 the create step, 5 the join step.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/rooms/session_steps.h"

enum NetLobbyStepsState : int32_t {
    kLobbyIdle = 0,
    kLobbyCreateFirst = 1,
    kLobbyCreateSecond = 2,
    kLobbyPrepareFirst = 4,
    kLobbyPrepareSecond = 5,
    kLobbyCreating = 6,
    kLobbyJoining = 7,
    kLobbyFinished = 9,
    kLobbyFailed = 10,
};

enum NetLobbyFailedStep : int32_t {
    kLobbyFailedNone = 0,
    kLobbyFailedFirstPass = 1,
    kLobbyFailedSecondPass = 2,
    kLobbyFailedCreate = 4,
    kLobbyFailedJoin = 5,
};

struct NetLobbySteps {
    int32_t state = kLobbyIdle;
    int32_t failedStep = kLobbyFailedNone;
    int32_t error = 0;
    NetSessionStep passStep[2];
    NetSessionStep createStep;
    NetJoinStep joinStep;
    NetSessionStep leaveStep;
    NetSessionStep playerLeaveStep;
    bool lastUpdate = true;
};
NetLobbySteps& NetLobbySteps_Get();

void NetLobbySteps_BeginCreate();
void NetLobbySteps_BeginPrepare();
// Kind 1 joins the player session of the invitation first; other kinds the
// current join target.
void NetLobbySteps_BeginJoin(int32_t kind);
// One step of the running sequence; true while running and when idle, false
// once finished or failed.
bool NetLobbySteps_Update();
int32_t NetLobbySteps_GetFailedStep();
int32_t NetLobbySteps_GetError();
// Starts leaving, then records the failure (state 10).
void NetLobbySteps_Fail(int32_t failedStep, int32_t error);
void NetLobbySteps_Reset();
// Every word 0 but the game-session leave step's result.
void NetLobbySteps_ResetAll();
// ResetAll keeping that leave step's result and detail, and the search
// back to rest (its countdown and interval kept).
void NetLobby_ResetOnline();
// The pass, create and join steps stepped once; true while any runs.
bool NetLobbySteps_AnyRunning();

// Begins both leave steps, and reports an open match as finished.
void NetLobby_BeginLeave();
// Steps both leave steps; true while either works or the match status
// request runs. Ended steps go back to idle (their results stay readable).
bool NetLobby_PumpLeave();

// True while a screen must wait: the steps, the search, the leave pump, the
// line measurement, the session manager's queued work, the invitation's
// overlay and (while the store's text input is open) the two text entries.
bool NetLobby_IsBusy();
// The steps, the search and the leave pump only.
bool NetLobby_IsBusyCore();

// The join target from the search's list position n (through the list's
// order), or none when n is beyond it.
void NetLobby_ChooseSearchResult(int32_t n);
// The network frame's part of the rooms: the invitation's overlay and the
// search's countdown.
void NetLobby_FrameStep();
