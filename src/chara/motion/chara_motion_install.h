// Hands the move changes the animation step this folder builds, and the
// scripts the pattern queries. Fills its entries of the move steps'
// table, leaving the entries of other owners as they are.
// The battle calls it once before its first frame.
#pragma once

void CharaMotion_InstallServices();
