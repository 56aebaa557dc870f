// The per-object state of hit resolution between frames: arming an attack
// when its frame takes a new attack serial, the countdown of the timed
// masks, and the snapshot block that carries the fighters' hit state and the
// two combo records through a rollback.
//
// Snapshot block (big-endian): for each of the 12 pooled fighters the armed
// serial (2), remaining hits and their start, meter charges (1 each), hit
// count (2), hit-this-frame (1), catch result (4), linked target handle (4),
// the three value slots (value, parameter, mask, time: 13 bytes each) and
// the push-weight slot (its value a byte: 10 bytes), the second reaction
// word (4), guard mode (1), guard lock (2), the life regeneration delay (4)
// and the screen-order place (1, 12 none): 77 bytes; then the two combo
// records (116 bytes each). 1156 bytes in all.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/battle_object.h"

constexpr size_t kHitStateFighterBytes = 77;

// Once a frame for every live object before the collisions: an attack whose
// frame took a new attack serial gets its hits ("ATHT", at least 1) and one
// meter charge; the timed masks count down; a fighter's life regenerates.
void BtlHitState_Step(CHARA_DATA& object);
// The same for every live object of the update list.
void BtlHitState_StepAll();

size_t BtlHitState_Save(uint8_t* out, size_t room);
size_t BtlHitState_Load(const uint8_t* in, size_t size);
