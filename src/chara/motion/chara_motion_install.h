// Hands the character loop and the per-object steps what this folder builds
// for motion: stop time, the animation and frame entry, motion with its
// landing and wall bounce, hit reactions, recovery and the nearest-enemy
// query. Fills its entries of the loop's table, of the move steps' table and
// of the objects' table, leaving the entries of other owners as they are.
// The battle calls it once before its first frame.
#pragma once

void CharaMotion_InstallServices();
