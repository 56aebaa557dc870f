/*
 * Stores the hook table and asks it about the store overlay.
 */
#include "input/input_seams.h"

#include "shell/hook_call.h"

InputSeams g_InputSeams;

int32_t Input_StoreOverlayActive() { return Hook_Ask(g_InputSeams.storeOverlayActive, 0); }
