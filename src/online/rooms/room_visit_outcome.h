// How a visit to a casual or rank match room ends (the rooms the room panel
// hosts or lists, not the player-match rooms): what the room's connect step
// reports turned into the waiting room's connection state, and an ending's
// reason turned into the message row the player sees.
//
// The connect step is the network manager: its state 9 (in match) is
// connected, its state 10 (ended) carries the end reason 0-7, its state 11
// (failed) an error code. While the player trains and waits for a match (the
// training wait), nothing is shown: the visit ends at once and the training
// wait carries on.
#pragma once
#include <cstdint>

// The waiting room's connection states.
enum NetRoomConnectState : int32_t {
    kNetConnectWaiting = 1,
    kNetConnectLeave = 2,
    kNetConnectConnected = 3,
    kNetConnectNoOpponent = 4,
    kNetConnectRefused = 5,
    kNetConnectFailed = 7,
};

// Why the connection failed, kept with the state.
enum NetRoomConnectReason : int32_t {
    kNetConnectReasonNone = 0,
    kNetConnectTrainingMatch = -990,
    kNetConnectJoinTimeout = -991,
    kNetConnectSetupTimeout = -992,
    kNetConnectDeclined = -993,
    kNetConnectRoomGone = -994,
    kNetConnectNoRecord = -995,
    kNetConnectService = -996,
    kNetConnectTimedOut = -997,
};

// Why a visit ended with a message.
enum NetRoomEndReason : int32_t {
    kNetRoomEndNone = 0,
    kNetRoomEndCancelled = 1,
    kNetRoomEndOperation = 2,
    kNetRoomEndConnection = 3,
    kNetRoomEndTimedOut = 4,
    kNetRoomEndOther = 5,
    kNetRoomEndJoinFailed = 6,
    kNetRoomEndOpponentBack = 7,
    kNetRoomEndMatchJoin = 8,
    kNetRoomEndNetwork = 9,
};

struct NetRoomConnection {
    int32_t state = kNetConnectWaiting;
    int32_t reason = kNetConnectReasonNone;
    int32_t code = 0;
};

// One poll of the connect step in the waiting state: its phase (the network
// manager's state), its end reason and its error code.
void NetRoomConnection_Poll(NetRoomConnection& connection, int32_t phase, int32_t subResult, int32_t errorCode,
                            bool trainingWait);
// The ending a failed connection takes: timed out for -997, else reason 3.
int32_t NetRoomConnection_EndReason(const NetRoomConnection& connection);

// Reason 3 stays 3 only for a connection that failed with -995 to -990;
// otherwise it becomes 5. Other reasons unchanged.
int32_t NetRoomVisit_NormaliseReason(int32_t reason, int32_t connectionReason);
// The message row of an ending; side 0 is the room's host.
int32_t NetRoomVisit_EndRow(int32_t reason, int32_t side, int32_t connectionReason);

// An ending as the visit takes it: the normalised reason, the row it opens
// (-1: none, the training wait goes on) and the end kind (2 the training
// wait, 3 after the message).
struct NetRoomVisitEnd {
    int32_t reason = kNetRoomEndNone;
    int32_t row = -1;
    int32_t endKind = 3;
};
NetRoomVisitEnd NetRoomVisit_End(int32_t reason, int32_t side, int32_t connectionReason, bool trainingWait);

// The room entry's result for the room visit's end kind and sub-kind: 2 the
// battle goes ahead, 3-5 the training wait (sub-kinds 0-2), 6 the panel was
// left, 7 ended after a message; 0 for a pair that does not end the entry.
int32_t NetRoomEntry_ResultFor(int32_t endKind, int32_t endSubKind);
// The room entry's result for the online menus' network state: 8 the
// network unavailable (state 3), 9 the link lost (1), 10 signed out (2); 0
// usable.
int32_t NetRoomEntry_NetworkResult(int32_t networkState);
