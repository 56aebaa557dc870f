/*
 * Holds the one shared table of step hooks; setting it replaces every entry, empty ones included.
 */
#include "chara/moves/move_step_services.h"

namespace {

CharaMoveStepServices g_moveStepServices;

}  // namespace

void CharaMoveSteps_SetServices(const CharaMoveStepServices& services) { g_moveStepServices = services; }

const CharaMoveStepServices& CharaMoveSteps_Services() { return g_moveStepServices; }
