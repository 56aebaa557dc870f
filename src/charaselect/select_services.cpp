/*
 * Stores the select screen's hooks; each set handed over replaces every earlier entry.
 */
#include "charaselect/select_services.h"

namespace {
CharaSelServices g_charaSelServices;
}

void CharaSel_SetServices(const CharaSelServices& services) { g_charaSelServices = services; }

const CharaSelServices& CharaSel_Services() { return g_charaSelServices; }
