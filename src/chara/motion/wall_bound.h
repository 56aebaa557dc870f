// The wall bounce: a fighter knocked against a wall in a reaction step that
// bounces ("boundwall") requests "Mv_Bound" and prepares the bounce set's
// first step in boundNext for that move's script to take over. The walls
// are the camera's edges, or the stage's with "boundwall_stageside".
#pragma once
#include <cstdint>

class CHARA_DATA;

// The set a bounce plays when its step's set gives none, from the battle
// script's "Battle_Std.GetWallBoundVector" (-1: no bounce).
int32_t BtlScript_GetWallBoundVector();

void Chara_CheckWallBound(CHARA_DATA& object);
