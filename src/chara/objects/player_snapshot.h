// The snapshot block of a fighter (PLAYER_DATA), and the battle-state block
// of the fighter pool: the twelve fighters in pool order.
//
// A fighter not in use writes the single byte 0, and loading it only clears
// its in-use byte. A fighter in use writes its own words, its after-image
// and aura, its skill memories, input history and command information, then
// the object block (object_snapshot.h), its combo limits, its skill command
// list, the move status of the move it left last, the damage formula's
// state and the moves the command check picked. The talk record, the
// HUD gauge object and the skill command list each take a presence byte, so
// that a snapshot never reads a record into an object that does not hold
// one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/battle_object.h"

// Returns the bytes written, or 0 when the block does not fit in `room`.
size_t CharaData_SerializeState(const PLAYER_DATA& player, uint8_t* out, size_t room);
// Returns the bytes read, or 0 for a block that is cut short or holds a
// value no writer produces; nothing past `size` is read.
size_t CharaData_DeserializeState(PLAYER_DATA& player, const uint8_t* in, size_t size);

// The fighter pool's block of the battle-state snapshot.
size_t BtlPlayerPool_Save(uint8_t* out, size_t room);
size_t BtlPlayerPool_Load(const uint8_t* in, size_t size);
