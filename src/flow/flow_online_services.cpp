/*
 * Keeps one copy of the banner table; its entry is empty until set.
 */
#include "flow/flow_online_services.h"

namespace {
FlowOnlineServices g_flowOnlineServices;
}  // namespace

void FlowOnline_SetServices(const FlowOnlineServices& services) { g_flowOnlineServices = services; }
const FlowOnlineServices& FlowOnline_Services() { return g_flowOnlineServices; }
