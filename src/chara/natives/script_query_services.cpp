/*
 * Keeps one shared service table, which the setter replaces whole and the getter exposes by
 * reference.
 */
#include "chara/natives/script_query_services.h"

namespace {

BtlScriptQueryServices g_scriptQueryServices;

}  // namespace

void BtlScriptQueries_SetServices(const BtlScriptQueryServices& services) { g_scriptQueryServices = services; }

const BtlScriptQueryServices& BtlScriptQueries_Services() { return g_scriptQueryServices; }
