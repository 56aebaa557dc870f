/*
 * Keeps a file-local copy of the query services and returns it by reference.
 */
#include "chara/script_query_services.h"

namespace {

BtlScriptQueryServices g_services;

}  // namespace

void BtlScriptQueries_SetServices(const BtlScriptQueryServices& services) { g_services = services; }

const BtlScriptQueryServices& BtlScriptQueries_Services() { return g_services; }
