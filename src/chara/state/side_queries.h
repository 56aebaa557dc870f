// Whether a side may act freely this frame: the gauge and pressure rules ask
// before they let a side's actions count.
#pragma once
#include <cstdint>

// False while input is locked or a round is being finished, while any listed
// object holds its TUG limit, and while the side's active fighter is knocked
// out, in a hit reaction or being thrown ("Mv_Bound_Capture"); else true.
bool BtlPlayer_IsFreeToAct(int32_t side);
