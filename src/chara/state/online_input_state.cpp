/*
 * Holds the shared online input record, which starts inactive and zeroed.
 */
#include "chara/state/online_input_state.h"

BtlOnlineInputState g_BtlOnlineInputState;
