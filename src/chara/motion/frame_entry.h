// What a frame of a battle object's action does: on entry it sets the draw
// priority, takes an attack serial, refreshes the counter-hit value, starts
// the frame's movement and oscillators; every frame afterwards its
// attributes clear the last attack's state once the frame allows a cancel
// and count the airborne frames. Also what the frame says of the posture
// and cancel levels, the gauge gain of battle objects and the display entry
// of the current move.
#pragma once
#include <cstdint>

class CHARA_DATA;

// Entering the current frame (after an action or frame change).
void Chara_EnterFrame(CHARA_DATA& object);
// The attribute step after the animation, every frame.
void Chara_FrameAttributes(CHARA_DATA& object);
// The current frame's own posture (FramePosture: standing, in the air,
// crouching) and its cancel level `which` (0 normal, else special), before
// any timed slot overrides them; 0 without frame data.
int32_t Chara_FramePosture(const CHARA_DATA& object);
int32_t Chara_FrameCancelLevel(const CHARA_DATA& object, int32_t which);
// counterHit from the counterHitFlag slot while it runs, else from the
// frame: 1 and 2 are stored, 3 stores 0, other values leave it.
void Chara_RefreshCounterHit(CHARA_DATA& object);

// Adds `amount` to the gauge of the active fighter of the object's side;
// with `scaled` a gain is first rated by the fighter's combo and bound
// limits and the character's gauge rate. Nothing (0) once the round is
// decided. Returns the signed change handed to the gauge.
int32_t Chara_AddGaugeValue(CHARA_DATA& object, int32_t amount, bool scaled);

// The display value of the current move in the owner's move-name table (by
// move name, else by the current action's name); 0 when none.
int32_t Chara_GetMoveDisplayEntry(const CHARA_DATA& object);
