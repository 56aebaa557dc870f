// The order in which the collision phase of the battle frame visits the
// fighters, which the hit and impact steps that walk the fighters keep too.
#pragma once
#include <cstdint>

class CHARA_DATA;

// The live fighters of the pool, highest draw priority first (equal ones
// in pool order); returns how many were written (at most capacity).
int32_t BtlObj_GatherCollisionList(CHARA_DATA** out, int32_t capacity);
