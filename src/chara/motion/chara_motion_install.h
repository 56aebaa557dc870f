// Hands the per-object steps what this folder builds for motion: the
// animation step, hit reactions, recovery and the nearest-enemy query, and
// the pattern queries of the scripts. Fills its entries of the move steps'
// table, leaving the entries of other owners as they are.
// The battle calls it once before its first frame.
#pragma once

void CharaMotion_InstallServices();
