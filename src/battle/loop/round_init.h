// The battle set-up of each side and the round initialisation that runs
// before every round.
//
// BtlRound_Init puts the battle's own records back to a round start: the
// pending sound effects, the announcements (the KO call silent in the
// lessons), the shared TUG gauges, the cut-in, the object numbers, the
// flow's globals with the round's finish record (battle_resets.h), the win
// marks' flags, the sides' per-round statistics (the whole round statistics
// in the tutorial kinds), every fighter in use re-created from its own data
// with full life (reserve members of a tag pair on standby), the round timer
// from the battle rule (arcade training's from the play time left) with
// Survival's carried life and meter, the opening
// at its first phase with the intro state 2, the camera, the combo records,
// the fighters' SP gauges and the cockpit (back to its round start, out of
// view), the stage's round hook in the battle script, and then the round
// start of the other modules (BtlProcServices::roundInit).
#pragma once
#include <cstdint>

// A side's members for the battle: round statistics reset, the first member
// active, members 0, 1, 2 enabled; a character that the table marks as a
// tag pair fields slots side and side + 2.
void BtlSetup_SideMembers(int32_t side);

// The tutorial kinds count every round from nothing.
void BtlRound_ResetTutorialStats();

void BtlRound_Init();
