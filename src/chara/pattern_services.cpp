/*
 * Holds one file-local set of services; each new set replaces it whole.
 */
#include "chara/pattern_services.h"

namespace {

CharaPatternServices g_services;

}  // namespace

void CharaPattern_SetServices(const CharaPatternServices& services) { g_services = services; }

const CharaPatternServices& CharaPattern_Services() { return g_services; }
