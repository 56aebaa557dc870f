/*
 * Holds one shared service table, replaced whole by the setter and handed out by reference.
 */
#include "chara/moves/pattern_services.h"

namespace {

CharaPatternServices g_patternServices;

}  // namespace

void CharaPattern_SetServices(const CharaPatternServices& services) { g_patternServices = services; }

const CharaPatternServices& CharaPattern_Services() { return g_patternServices; }
