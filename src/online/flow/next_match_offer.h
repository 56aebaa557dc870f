// After a casual or rank match, the winner demo offers both players the
// next match without going back to the online menus: the post-match
// question (online/rooms/postmatch/post_match_entry.h) asks each player, the
// matching dialog shows both, and the answers cross on the match session
// (enter, give up, withdraw). Once both have entered, the room the match
// was found in pairs them again through the room-entry steps
// (online/flow/room_entry_steps.h) while the match session goes on outside
// the online scene: the room's owner waits in it once more and the other
// player joins the owner, both see the pairing's matching dialog and, once
// both accepted, the next match hands over to the VS screen (exit request
// kind 4) straight from the winner demo. A player who gives up, a question
// left unanswered, a partner gone (its notice first) or a pairing that ends
// goes back to the online menus as after any match.
//
// The online battle runs it as the post-match step of a menus' match that
// is not a player-match room's (online/flow/top_machine.cpp installs both).
//
// Stages: 0 idle; 1 asking (the question flow runs); 2 both entered, the
// last match's tail (its finish notices and its report, which close the
// match session's channel) runs out; 3 pairing (the room-entry steps run);
// 4 over (the game goes back to the menus, or the next match has been
// handed over).
//
// Game thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "online/rooms/postmatch/post_match_entry.h"
#include "online/rooms/postmatch/post_match_hook.h"

enum NetNextMatchStage : int32_t {
    kNextMatchIdle = 0,
    kNextMatchAsking = 1,
    kNextMatchReporting = 2,
    kNextMatchPairing = 3,
    kNextMatchOver = 4,
};

// The answers as they cross on the match session, kept apart from the
// pairing's own (0-2) that the session still holds from the match's start.
enum NetNextMatchAnswer : int32_t {
    kNextMatchAnswerWithdraw = 10,
    kNextMatchAnswerEnter = 11,
    kNextMatchAnswerGiveUp = 12,
};
// An entry action of the question flow as it goes to the other player.
int32_t NetNextMatch_AnswerOf(uint8_t action);

// What the offer runs of the match session, the room and the hand-over,
// so that tests drive it with fakes (NetNextMatch_GameSession is the
// game's; an empty query answers false, or -1 for the answer).
struct NetNextMatchSession {
    // The side this player played (0 the room's owner).
    std::function<int32_t()> localSide;
    // The other player's last answer as it came (-1 none); whether this
    // player's last answer has arrived; this player's answer sent (false
    // when the session could not take it: it is sent again the next frame
    // while the question runs).
    std::function<int32_t()> peerAnswer;
    std::function<bool()> answerArrived;
    std::function<bool(int32_t answer)> tell;
    // The other player still holds the match session and the room.
    std::function<bool()> peerThere;
    // One step of the last match's report: true once it has finished.
    std::function<bool()> stepReport;
    // The room pairs the two again from the side; one frame of the pairing
    // (0 running, 1 the match goes ahead, -1 ended) and its drawing; the
    // match handed over to the VS screen.
    std::function<void(int32_t localSide)> beginPairing;
    std::function<int32_t()> stepPairing;
    std::function<void()> drawPairing;
    std::function<void()> startMatch;
};
NetNextMatchSession NetNextMatch_GameSession();
// The table the offer runs on (the game's until a test sets another).
void NetNextMatch_SetSession(NetNextMatchSession session);

// The question flow's table over a casual or rank match: the two sides are
// the two fighters (the room's owner side 0), the other one has left when
// it gave up, when its answer says it went, or when the match session no
// longer holds it.
NetPostMatchRoom NetNextMatch_Room();

// One frame of the winner demo: Wait while asking or pairing, Free once the
// game goes back to the menus.
NetPostMatchHold NetNextMatch_Step();
void NetNextMatch_Draw();
// A new match: the offer back to idle.
void NetNextMatch_Reset();

int32_t NetNextMatch_Stage();
// The question flow itself (tests).
NetPostMatchEntry& NetNextMatch_Flow();
