/*
 * Keeps one table for the whole program; setting it replaces every entry at once.
 */
#include "chara/input/fighter_input_services.h"

namespace {

FighterInputServices g_fighterInputServices;

}  // namespace

void FighterInput_SetServices(const FighterInputServices& services) { g_fighterInputServices = services; }

const FighterInputServices& FighterInput_Services() { return g_fighterInputServices; }
