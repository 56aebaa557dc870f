/*
 * Holds the single service table; setting it replaces every entry at once.
 */
#include "online/res/online_res_services.h"

namespace {
NetMenuResServices g_services;
}

void NetMenuRes_SetServices(const NetMenuResServices& services) { g_services = services; }
const NetMenuResServices& NetMenuRes_Services() { return g_services; }
