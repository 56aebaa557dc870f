/*
 * Holds the one service table; setting it replaces every entry, so change single entries on a
 * copy.
 */
#include "input/input_services.h"

#include "shell/hook_call.h"

namespace {
InputServices g_inputServices;
}  // namespace

void Input_SetServices(const InputServices& services) { g_inputServices = services; }
const InputServices& Input_Services() { return g_inputServices; }

int32_t Input_StoreOverlayActive() { return Hook_Ask(g_inputServices.storeOverlayActive, 0); }
