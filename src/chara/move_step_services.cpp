/*
 * Holds one shared copy of the move-step services, which readers get by reference.
 */
#include "chara/move_step_services.h"

namespace {

CharaMoveStepServices g_services;

}  // namespace

void CharaMoveSteps_SetServices(const CharaMoveStepServices& services) { g_services = services; }

const CharaMoveStepServices& CharaMoveSteps_Services() { return g_services; }
