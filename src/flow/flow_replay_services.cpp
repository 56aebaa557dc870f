/*
 * Keeps one copy of the replay table; its entries are empty until set.
 */
#include "flow/flow_replay_services.h"

namespace {
FlowReplayServices g_flowReplayServices;
}  // namespace

void FlowReplay_SetServices(const FlowReplayServices& services) { g_flowReplayServices = services; }
const FlowReplayServices& FlowReplay_Services() { return g_flowReplayServices; }
