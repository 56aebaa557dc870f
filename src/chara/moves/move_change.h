// Move changes and the script callbacks of battle objects.
//
// Every move is a table of the owner's move list whose functions the engine
// calls by fixed names: "Init" right after a change, "Update" once a frame
// and after every change, "FrameUpdate" after every animation step,
// "LastUpdate" on the old move before a change, "Finalize" once a finalize
// was asked for, "HitInterrupt" when the object is hit. Each call runs with
// the object as the scripts' current object, never for an object that is not
// live and never while the move's delete flag is set.
//
// A move is never switched directly: a request is posted into `nextMove`,
// and the change is carried out at the next application point of the frame,
// calling "LastUpdate" of the old move, "Init" of the new one and then its
// "Update", again while the scripts keep requesting moves.
#pragma once
#include <cstdint>

#include "chara/timing/anim_events.h"

class CHARA_DATA;

// Posts a request for move `name` (none: an empty name) at `priority`,
// every other word 0. Answers 1 when it was taken, 0 when a pending request
// of higher priority keeps its place.
int32_t Chara_RequestMove(CHARA_DATA& object, const char* name, int32_t priority);

// With `apply`: carries out the pending request (a push of the object on the
// owner's move list lasts the whole change) and answers 1, or 0 when none is
// pending. Without: only answers whether one is pending.
int32_t Chara_ApplyMoveChange(CHARA_DATA& object, bool apply);
// Applies pending changes and runs "Update", repeating while the scripts
// keep requesting moves and the object may change moves, at most 32 times
// (then the request stays pending for the frame guards of the character
// loop). Answers the last change's result.
int32_t Chara_RunMoveChanges(CHARA_DATA& object, bool apply);

// Calls the callback, then checks for a finalize; answers whether a request
// is pending afterwards (0 for an object that is not live).
int32_t Chara_CallUpdate(CHARA_DATA& object);
int32_t Chara_CallHitInterrupt(CHARA_DATA& object);
// Calls the current move's function `function` with the object current;
// answers what the move list answered (0 without a list or a live object).
int32_t Chara_CallMoveFunction(CHARA_DATA& object, const char* function);
// Advances the animation a step, then calls "FrameUpdate" unless a finalize
// was asked for or done, and checks for a finalize. `stop` is set when a
// step happened and the finalized move left the action, frame and timer as
// the step did. Answers whether a step happened.
bool Chara_CallFrameUpdate(CHARA_DATA& object, CharaAnimEvents& events, bool& stop);
// With a finalize asked for: calls "Finalize" and marks it done, or deletes
// an object without a move. Returns 1.
int32_t Chara_CheckFinalize(CHARA_DATA& object);
// Moves may change outside hit stop, and in its shaking frames.
bool Chara_MayChangeMove(const CHARA_DATA& object);

// The cancel tests a change latches into `attrBytes`: byte 0 holds the
// cancel latch itself, byte 1 + i the test of attribute kLatchedCancelBits[i].
inline constexpr int32_t kLatchedCancelBits[] = {1, 2, 4, 8, 6};

// The move serial: every applied move takes the next value as its unique id
// (the fourth of `stateWords`); after 0xFFFFFFFF it goes on at 1.
extern uint32_t g_BtlMoveSerial;
uint32_t BtlMoveSerial_Next();
