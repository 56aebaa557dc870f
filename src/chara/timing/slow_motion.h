// Slow motion: scripts slow the whole battle down by adding entries to the
// slow-motion table (g_BtlSlowMotion, chara/timing/stop_time.h, which also holds
// its snapshot block). Each running entry adds its power (in 1/10000 of a
// frame) to an accumulator every frame; a frame on which the strongest
// running entry's accumulator passes a whole frame holds the world. The
// list sits with the character engine so the effect family's script native
// "Slowmotion_Set" can fill it; the battle frame steps it.
#pragma once
#include <cstdint>

#include "chara/timing/stop_time.h"

constexpr int32_t kSlowMotionFrameShare = 10000;

// Adds an entry after freeing others by kind: 0 frees none, 2 those of the
// new entry's owner, 3 those of other owners, any other kind all. The entry
// takes the first slot whose time ran out, else a new one.
void Slowmotion_Add(const BtlSlowMotionEntry& entry, int32_t kind);
// Exactly count entries (new ones zero); a negative count empties the table.
void Slowmotion_Resize(int32_t count);
// n frames of power 4000 owned by nobody; n = 0 adds nothing.
void Slowmotion_AddTimed(uint16_t n);
// 1 while the world holds this frame.
int32_t Slowmotion_GetHold();
// Once a frame (stop level below 2): steps every running entry and sets the
// hold from the strongest entry that keeps running.
void Slowmotion_Step();
// Empty table, no hold (battle release).
void Slowmotion_Reset();
