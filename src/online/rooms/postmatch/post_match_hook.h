// The winner demo of a player-match room's battle: the post-match entry flow
// (post_match_entry.h) over the room's lobby session, driven once a frame
// by the online battle while the demo shows.
//
// The flow asks both fighters whether they enter the next match. The
// answer cannot travel while the battle's session holds the room: the room
// owner takes entry actions only once the room waits again, and the way back
// into the room spends both ready marks. So the answer is kept here and
// goes to the owner once this machine is back in the room and the room
// waits (NetPostMatchHook_InRoomStep): "enter" readies the fighter, so two
// fighters who both entered start the next match from the room; "give up
// the place" hands the place on. Nothing is sent for a question left
// unanswered, or for a matching dialog closed without a choice.
//
// So the flow never waits for the owner's reply: the room's host waits
// again only once every member linked to the battle has passed the room's
// barrier steps, which a fighter does when its winner demo has ended, so a
// reply awaited in the demo could never come. The ending after a place given
// up (state 10) finds no reply pending and ends at once, without its closing
// notice (cell 50), which shows only for a reply still awaited after 30
// frames.
//
// Before the question a fighter is offered the upload of the battle's
// replay to the replay board (replay_upload.h); the question waits for it.
//
// A question nobody answers ends after kPostMatchQuestionFrames (the
// fighter goes back to the room without an answer): without an end, two
// players who walked away would hold each other, and every member who
// waits, in the winner demo for good.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/rooms/postmatch/post_match_entry.h"

// What the flow asks of the winner demo's way back into the room.
enum NetPostMatchHold : int32_t {
    // Not asking (a watcher, or a fighter the room does not ask): the demo
    // goes back into the room its own way.
    kPostMatchHoldFree = 0,
    // Asking or answering: the demo waits.
    kPostMatchHoldWait = 1,
    // The flow has faded out and hands the game back to the online menus
    // itself.
    kPostMatchHoldLeave = 2,
};

class NetLobbyState;

// Whether the fighter at place 0 or 1 of the room's order has left: no
// member there, one gone quiet or left, or the whole room lost with its host
// (a guest's session failed with the host lost).
bool NetPostMatch_FighterLeft(const NetLobbyState& lobby, int32_t position);

// The room table over the process's lobby session, the matching dialog, the
// menu pad and the kept answer.
NetPostMatchRoom NetPostMatchRoom_FromLobby();

// One frame of a room battle's winner demo: the flow begins on the first
// frame, and once it has ended it stays ended until the hook is reset.
NetPostMatchHold NetPostMatchHook_Step();
void NetPostMatchHook_Draw();
// A new battle: the flow back to idle (the kept answer stays until sent).
void NetPostMatchHook_Reset();
// Once a frame in the room: the kept answer goes to the owner once the room
// waits; a ready that the owner did not take (it was not settled yet) is
// sent again.
void NetPostMatchHook_InRoomStep();
// The flow itself (tests).
NetPostMatchEntry& NetPostMatchHook_Flow();
// The replay item (tests).
class NetReplayUpload;
NetReplayUpload& NetPostMatchHook_ReplayUpload();
// The kept answer (an entry action), -1 for none.
int32_t NetPostMatchHook_KeptAnswer();
