// Small routines of the battle's set-up: the whole-screen fill and the 16 x
// 16 icon the battle's overlays queue, the mix volumes of the sound
// settings, spreading four percentages to a sum of 100, the player names a
// battle starts without, and the reset the VS screen runs before a battle.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

// The 1280 x 720 screen in one colour at `layer` above the battle's base
// (256).
void BtlDraw_FillScreen(uint32_t colour, int32_t layer);
// A 16 x 16 cell of `texture` at (x, 696), white, screen-scaled.
void BtlDraw_Icon16(DxTexHandle texture, int32_t x, int32_t sourceX, int32_t sourceY, int32_t layer);

// Mix volumes (0-10000): channel i (0 music, 1 effects, 2 voices) scaled by
// the master percentage, and the music's; results of 9997 and more are full
// volume.
int32_t BtlSound_GetChannelMix(int32_t channel);
int32_t BtlSound_GetMusicMix();

// Four percentages made to sum to 100: kept when they already do, 100 for
// the first when all are 0, else each non-zero one scaled (at least 1) and
// the last non-zero one taking the remainder.
void BtlPercent4_Normalise(int32_t (&values)[4]);

// Outside single play every player name goes; in single play only the
// player side's.
void BtlPlayerName_ClearForBattle();

// The VS screen's reset before a battle: win marks, the round's fade, the
// forward-pressure records, the announcements, the lessons' round
// statistics, the shared gauges, the player names, the training state
// requests and the loop's repeat-frame and black-hold flags. A battle starts
// from the same state whatever battle ran before it, so that a replay of it
// plays back in a game that ran nothing before.
void BtlVs_ResetForBattle();
