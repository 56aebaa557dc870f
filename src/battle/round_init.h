// The round initialisation that the round set-up runs before every round:
// the round timer from the battle rule, the fighters' SP gauges and the
// cockpit, then the round start of the other modules
// (BtlProcServices::roundInit).
#pragma once

void BtlRound_Init();
