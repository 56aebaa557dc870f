/*
 * Keeps one shared set of hit services, replaced whole by the setter.
 */
#include "chara/hit_services.h"

namespace {
BtlHitServices g_hitServices;
}  // namespace

void BtlHit_SetServices(const BtlHitServices& services) { g_hitServices = services; }
const BtlHitServices& BtlHit_Services() { return g_hitServices; }
