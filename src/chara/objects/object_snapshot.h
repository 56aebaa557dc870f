// The snapshot block every battle object writes, fighters and effect objects
// alike: big-endian, a fixed part of 429 bytes followed by the variable part
// (reaction records, vectors, timed slots, contacts, the move and its change
// request, the animation cursor, the gauge, colours, the objects it created,
// its input, oscillators, its reuse serial, reserved special use and
// pending frame events, the move-table natives' counters, the damage
// formula's inputs, and for an effect object its hit resolution state).
//
// Links to other objects are written as pool handles (object_pools.h), so a
// snapshot means the same objects wherever the pools are; the data set is
// written as the handle of a fighter that holds the same data set, and the
// action and frame records are rebuilt from the animation cursor after a
// load (an object that held none, not having entered a frame yet, gets
// none). Small records are written in their shortest form: a timed slot whose
// time is 0, a vector whose first four words are 0 and an idle oscillator
// take one byte, and read back cleared.
//
// Where the fixed part holds what (bytes 0-428; words big-endian, the scale
// floats as the bits of a word):
//   0 identity, control type, set-up and draw bytes   13 position and origin
//   36 life                  50 camera shift, last push, speed limit
//   64 hit status, draw priority and order, command delay, hit stop
//   89 eighteen hit bytes    107 attack serial, then the global counter
//   111 skill level, counter hit, status and invincibility bytes, dash checks,
//       state bytes and timers, recovery bytes, hit bytes
//   159 lp/lpEx pairs        239 start corrections
//   249 links (last damage, catch, hit, capture, player, parent, root)
//   279 stop-time id, side, team, TUG limit     289 rotation, angle, scale
//   309 facing bytes         316 whether the action, frame and frame-data
//       records are held (words 1 or 0), owner player, data set, frame
//       counter              340 air bytes, step counts
//   362 state words, attribute bytes, script flags, palette, pair word,
//       drawing, object type, effect class      428 capture state
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/battle_object.h"

constexpr size_t kCharaBaseFixedBytes = 429;

// Writes the object's block; returns its length, or 0 when it does not fit
// in `room`.
size_t CharaData_SaveBase(const CHARA_DATA& object, uint8_t* out, size_t room);
// Reads a block into the object and sets the global attack serial counter
// from it; returns the bytes read, or 0 for a block that is cut short or
// holds a value no writer produces. Nothing past `size` is read; a refused
// block may have changed part of the object.
size_t CharaData_LoadBase(CHARA_DATA& object, const uint8_t* in, size_t size);
