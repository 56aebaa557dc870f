/*
 * Holds the one program-wide set of input services, which the setter overwrites by copy.
 */
#include "chara/fighter_input_services.h"

namespace {

FighterInputServices g_services;

}  // namespace

void FighterInput_SetServices(const FighterInputServices& services) { g_services = services; }

const FighterInputServices& FighterInput_Services() { return g_services; }
