// What the battle asks of the arcade run: the current course entry of the
// player's side, a character's stage music, and the route variant.
#pragma once
#include <cstdint>

#include "chara/state/battle_side_record.h"

// The route variant the game-mode set-up chose (-1 none): variant 1 takes
// the first alternative route table, and talk paths and ending entries
// flagged for a variant follow it.
extern int32_t ArcadeRouteVariant;

// In single play outside arcade training, the player side's current entry
// of its stage table (entry 0 in survival). Null outside those modes, for a
// side without a prepared table, and for an index below 0 or at or beyond
// the table's count.
const BtlStageEntry* BtlCourse_GetCurrentEntry();

// The side a run's opponents take: the one the mode's player does not.
int32_t ArcadeCourse_OpponentSide();
// The current entry's opponent into that side's selection slot, played by
// the CPU, in the entry's colour (0 when it names none) resolved against the
// player's; false, with the slot left alone, without an entry or when the
// entry names no opponent.
bool ArcadeCourse_SetOpponent();
// The stage and the music of the current entry's fight: the entry's music,
// else the opponent's stage music. False without an entry.
bool ArcadeCourse_StageAndMusic(int32_t* stage, int32_t* music);

// A character's stage music from the character table; 0 for a number out of
// range or an empty entry.
int32_t CharaTable_GetAttribute132(int32_t chara);

// Start values (process start; tests).
void ArcadeCourse_Reset();
