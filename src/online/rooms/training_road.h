// Training while waiting for an online match: the online menus leave for a
// training battle and the match is waited for in the background.
//
// Two roads lead there:
//   - a casual or rank visit's guest (the room list's training button):
//     while the player trains, rooms are searched for, the first one whose
//     rules let the player in is joined and the connect step runs; once
//     connected the wait's notice slides in over training, and the player's
//     decide fades training out and takes the player back to the visit's
//     matching dialog;
//   - a casual or rank visit's host (the same button while its room waits):
//     the room and its connect step wait on for an opponent while the host
//     trains, and once one is connected it goes on as for the guest (the
//     host's side of the matching dialog);
//   - a player-match room's member (the room menu's training row): the
//     member stays in the room while training and comes back into it when
//     training is left, or when the room's battle needs it (it holds a
//     fighter's place and the other fighter is ready): training then fades
//     out by itself.
// Training's own exit (its menu's "back" item) goes back to the online
// menus too: the visit's room is left first, a player-match room is kept.
//
// The seek's states (a casual or rank visit):
//   0 off   1 searching   2 pausing before the next search   3 joining
//   4 connecting   5 connected (the notice shows)   6 leaving a room
//   and the host's: 7 making its room again (after a connection that
//   failed left it)   8 the room waits for an opponent   9 the room settles
//   before it waits again
//
// A network loss while training (the link or the lobby service gone, as
// the wait's link check finds it) ends training: the online menus come
// back and take their error exit, whose message names the loss.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/rooms/room_process.h"
#include "online/screens/network_banner.h"

enum NetTrainingRoadKind : int32_t {
    kTrainingRoadOff = 0,
    kTrainingRoadVisit = 1,
    kTrainingRoadRoom = 2,
};

enum NetTrainingSeekState : int32_t {
    kSeekOff = 0,
    kSeekSearching = 1,
    kSeekPausing = 2,
    kSeekJoining = 3,
    kSeekConnecting = 4,
    kSeekConnected = 5,
    kSeekLeaving = 6,
    kSeekHosting = 7,
    kSeekHostWaiting = 8,
    kSeekHostSettling = 9,
};

// Frames between two searches that found no room to join.
constexpr int32_t kSeekPauseFrames = 120;
// Found rooms looked at in one search.
constexpr int32_t kSeekRoomsLooked = 16;

struct NetTrainingSeek {
    int32_t state = kSeekOff;
    int32_t frames = 0;
    int32_t joinIndex = -1;
    // The seek waits in its own room (the host's) instead of searching.
    bool host = false;
};

// One frame of the seek over the visit's services. Answers true once the
// player is connected to an opponent. Before the player went on, a guest's
// lost connection leaves the room and searches again; a host's room waits
// again, or is made anew when its connection failed.
bool NetTrainingSeek_Step(NetTrainingSeek& seek, const NetRoomProcessServices& services);
void NetTrainingSeek_Begin(NetTrainingSeek& seek);
// The host's seek: its room was made and its connect step begun.
void NetTrainingSeek_BeginHost(NetTrainingSeek& seek);

// What the online menus find when they come back from training.
struct NetTrainingReturn {
    int32_t kind = kTrainingRoadOff;
    int32_t matchKind = kNetRoomMatchCasual;
    // The visit's player is connected and goes on to the matching dialog.
    bool matched = false;
};

// A casual or rank visit's player leaves for training (the room list, or
// the host's room wait, asked for it: NetRoomVisit_TrainingSide says which);
// the menus then leave with the training exit.
void NetTrainingRoad_BeginVisit(int32_t matchKind);
// A player-match room's member leaves for training (its room menu asked).
void NetTrainingRoad_BeginRoom();
// A road was begun and the menus have not left for it yet.
bool NetTrainingRoad_LeaveAsked();
// The menus leave now: the training wait starts with the training battle.
void NetTrainingRoad_Leaving();
// Whether training runs as a wait of the online menus, and of which kind.
int32_t NetTrainingRoad_Kind();
// Training is left (its exit, or the match is ready): back to the online
// menus.
void NetTrainingRoad_LeaveTraining();
// The online menus' entry takes what training left; kind off when they do
// not come back from training.
NetTrainingReturn NetTrainingRoad_TakeReturn();
// The banner's inputs from the road.
void NetTrainingRoad_FillBanner(NetModeBannerInputs& in);
// Every word back to off (a lost network, tests).
void NetTrainingRoad_Reset();
// The seek as it stands (tests, logs).
const NetTrainingSeek& NetTrainingRoad_Seek();
