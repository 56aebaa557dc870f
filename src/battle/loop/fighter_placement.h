// Puts the fighters chosen for a match into the battle: each side's fighter
// pool slot gets that side's character data set, its identity from the
// side record and full life, and is marked in use. The battle data (status,
// move and command scripts, the CPU opponent) must be loaded into the slots
// already; round initialisation then places the fighters again each round.
#pragma once

// Places the fighters of both sides into pool slots 0 and 1. A side without
// a character (chara -1) or without a loaded status record stays empty. A
// side that fields a team (its record's tag flag) places its partner, whose
// data set names its character and colour, into slot side + 2, which the
// round start then takes off the field; for other sides that slot is
// emptied.
void BtlSetup_PlaceFighters();
