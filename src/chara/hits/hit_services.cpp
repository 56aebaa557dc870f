/*
 * Holds the single table of impact callbacks for hit resolution and falls back to a script call by
 * name while its askScript entry is empty.
 */
#include "chara/hits/hit_services.h"

#include "chara/moves/named_script_calls.h"

namespace {
BtlHitServices g_hitServices;
}  // namespace

void BtlHit_SetServices(const BtlHitServices& services) { g_hitServices = services; }
const BtlHitServices& BtlHit_Services() { return g_hitServices; }

int32_t BtlHit_AskScript(CHARA_DATA& object, const char* name) {
    if (g_hitServices.askScript) return g_hitServices.askScript(object, name);
    return Chara_CallIntByName(object, name);
}
