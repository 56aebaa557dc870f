// Object motion: one frame of movement with the ground check, the vectors'
// and oscillators' per-frame steps, the speed limit, the draw transform of
// scale and rotation, and a few small object operations of the motion code.
// Positions and speeds are in 1/128 pixel; y grows downwards and the ground
// is at y = 0, so an object is in the air while its y is negative.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

struct DxMatrix;

// One frame of movement: gathers the frame's movement in moveX and moveY
// (the push step applies it), lands an object that would pass the ground
// line (landedFlag and landRecoverFlag become 1), carries a held object, and
// steps the vectors, oscillators and the speed limit.
void Chara_Integrate(CHARA_DATA& object);

// Clears the x parts (speed, its addition and last x, waveX, speedLimitX and
// the decaying vector's x, step and last x) and/or the y parts. Returns the
// object.
CHARA_DATA& Chara_ClearMovement(CHARA_DATA& object, bool clearX, bool clearY);

// Sets an oscillator: phase = trunc(period x fraction); when active, period
// and amplitude are all non-zero the phase steps back one and one step runs
// at once, so the first delta is ready.
void ObjWave_Start(ObjWave& wave, uint8_t active, int32_t amplitude, int32_t period, float fraction);
// One step of an active oscillator (active byte 1): the phase advances,
// wrapping at the period, and lastDelta becomes the change of
// trunc(sin(phase x pi / (period / 2)) x amplitude).
void ObjWave_Step(ObjWave& wave);
// A decaying vector's step: each axis with a non-zero step moves by it and
// stops (value, step and last value 0) on reaching 0 or changing sign.
void ObjVector_Decay(ObjVector& vector);

// Moves the object onto the holder's visible position as its new origin
// without moving it on screen.
void Chara_RebaseOrigin(CHARA_DATA& object, const CHARA_DATA& holder);
// lastHitLink when that object is live, else none.
CHARA_DATA* GetLastHitIfLive(const CHARA_DATA& object);
// A fighter whose super-armor slot runs with a value; never while its
// owner's burst lock is set.
bool HasSuperArmor(const CHARA_DATA& object);

// Scales and rotates a sprite's world matrix (rows x axis, y axis, z axis,
// translation) about the object's rotation centre.
void Chara_ApplyDrawTransform(const CHARA_DATA& object, DxMatrix& matrix);
// The drawing form: the same, then the camera's zoom, the facing and the
// downward screen y.
void Chara_ApplyDrawTransformForScreen(const CHARA_DATA& object, DxMatrix& matrix, float zoomX, float zoomY);
