#include "input/input_services.h"

#include "shell/hook_call.h"

namespace {
InputServices g_services;
}  // namespace

void Input_SetServices(const InputServices& services) { g_services = services; }
const InputServices& Input_Services() { return g_services; }

int32_t Input_StoreOverlayActive() { return Hook_Ask(g_services.storeOverlayActive, 0); }
