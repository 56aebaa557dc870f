// The battle's resets beyond one round: the flow's globals that every round
// start clears (the mode record's frame counters, the round state's finish
// words), and the whole battle's globals a new mode starts from (draw cache,
// effect objects, both sides' records, object numbers, input histories and
// the versus session).
#pragma once

void BtlFlow_ResetGlobals();
void BtlBattle_ResetGlobals();
