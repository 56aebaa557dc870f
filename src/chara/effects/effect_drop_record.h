// The drop record of an effect object: a frame whose release command (frame
// command type 2) carries a drop word ends the effect as soon as the effect
// enters it. The character loop asks every object at each animation step
// (its hit-attribute query); only effect objects answer.
#pragma once
#include <cstdint>

class PL_EFFECT;
struct HitAttributeRequest;

// Whether the effect's current frame holds a release command whose drop word
// (its fourth argument) is set.
bool PL_EFFECT_HasDropRecord(const PL_EFFECT& effect);
// With the request's active word set and a drop record in the frame: the
// request is marked, the effect is finished and loses its in-use byte.
// Answers 0 either way.
int32_t PL_EFFECT_CheckDropRecord(PL_EFFECT& effect, HitAttributeRequest& request);
