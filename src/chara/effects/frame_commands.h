// The hit interrupt and frame commands. Frames of a pattern may carry
// commands (conditional motion jumps once the attack connected, random
// branches, counter spending, input jumps, hits counted on other objects,
// reflections, position and speed changes, a bound effect restarted once
// the owner is knocked out, follow-ups picked for where the motion ends and
// the stage's limits held) that run at fixed moments of the battle frame,
// the phases: 0 after the impact step, 1 in the collision phase, 3 at
// the start of the update (only the types that run in every phase). In
// phase 0 the object's move may also answer "HitInterrupt" once its attack
// connected.
//
// Arguments are numbered from 1. Commands that name another object take it
// by a code: 100 to 10099 the object holding number code - 100 in the
// object-number manager, any other code the object's opponent
// (BtlFrameCmd_FindOpponent). Counter codes c from 1 to 99 name the root
// object's resource counter c / 10 and the amount c mod 10; codes of 100 or
// more (and 0) are always satisfied and spend nothing.
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;

constexpr int32_t kFrameCmdEveryPhase = 255;

// The phase a command type runs in: 255 (every phase) for types 14 and 51,
// 1 for 15, 19 and 20, else 0.
int32_t BtlFrameCmd_Phase(int32_t type);

// The phase's commands of the object's current frame in frame order (the
// frame is read again after each), after "HitInterrupt" in phase 0.
void BtlHitInterrupt_Pass(CHARA_DATA& object, int32_t phase);
// Runs one command; types this pass does not know are inert. A jump to a
// motion above 9999 goes to motion 0.
void BtlFrameCmd_Run(CHARA_DATA& object, const Kdx6IfRecord& command);

// Counter codes: satisfied while the counter holds at least the amount;
// spending lowers it by the amount, or to 0 when it held no more.
bool BtlFrameCmd_CounterSatisfied(CHARA_DATA& object, int32_t code);
void BtlFrameCmd_SpendCounter(CHARA_DATA& object, int32_t code);

// The input test of the input jumps: argument 1 the flags (1 inverts, 2
// held rather than pressed buttons, 4 any button of the mask, 0x20 needs
// the attack to have connected), 2 the direction class (10: 4 or 6, 11: 4
// or 6 to 9, 12: 7 to 9, 13: 1 to 3, 255 any, else that numpad direction),
// 3 the button mask (255 any). Refused while a reaction moves the object.
bool BtlFrameCmd_InputTest(const CHARA_DATA& object, const Kdx6IfRecord& command);
// Follow-ups: a command may pick a motion that the current one goes on to
// where its animation would end the move (the object's followUpMotion).
// Shuffle: each entry in turn goes to the r-th still free slot (r a battle
// random number modulo the count, counting free slots and wrapping round).
void BtlFrameCmd_Shuffle(int32_t* entries, int32_t count);
// A follow-up may be picked outside a reaction while the object's side has
// a live active fighter not knocked out; kinds 1, 2 and 3 also need the
// object's hold state to have a bit of 0xF, 0x2 and 0x5.
bool BtlFrameCmd_FollowUpAllowed(const CHARA_DATA& object, int32_t kind);
// When allowed, shuffles the motions and picks the first that is a motion
// (above 0; one above 9999 is motion 0); false when none was picked.
bool BtlFrameCmd_PickFollowUp(CHARA_DATA& object, int32_t* motions, int32_t count, int32_t kind);

// The object's captive; else its linked target when that is a live fighter
// of another side; else the first pool fighter in use that is the active
// fighter of the other side.
CHARA_DATA* BtlFrameCmd_FindOpponent(CHARA_DATA& object);
// The object a command's code names (see above); none when nothing does.
CHARA_DATA* BtlFrameCmd_FindByCode(CHARA_DATA& object, int32_t code);
