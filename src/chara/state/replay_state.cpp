/*
 * Holds the one global replay state and puts back its declared start values.
 */
#include "chara/state/replay_state.h"

BtlReplayState g_BtlReplayState;

void BtlReplayState_Reset() { g_BtlReplayState = BtlReplayState{}; }
