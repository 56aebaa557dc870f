// What the battle's name plates and the VS screen show of each side: the
// side's player-result record (its display name, title, the four part ids
// of its card and, online, the rating of the character played with the
// change the match made), and the card tables' pictures the plates borrow.
#pragma once
#include <cstdint>

#include "battle/hud/player_plate.h"

// False for a side that plays as a guest (the CPU, a second person): the
// plate keeps its own "PLAYER n" and the session's record.
bool PlayerPlates_Profile(int32_t side, int32_t chara, BtlPlateProfile* out);
// The card table's picture of a part, null when the table has none.
DxTexHandle PlayerPlates_Picture(int32_t kind, int32_t id);
// The card of a side a person plays, its top-left corner at (x, top): the
// card's pictures from the tables, its name and, with rows, its info rows.
void PlayerPlates_DrawBoard(int32_t side, int32_t x, int32_t top, bool rows);
// The VS screen's card of a side a person plays, its left edge at x:
// the card's pictures from the tables, its name and info rows.
void PlayerPlates_DrawVsCard(int32_t side, int32_t x);
// The system save header's four card bytes: the local card's frame, panel,
// character and base ids (their low bytes: the tables hold 256 rows).
void PlayerPlates_CardBytes(uint8_t* out);
