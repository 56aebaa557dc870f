/*
 * Holds one shared copy of the motion services; setting replaces it whole.
 */
#include "chara/motion_services.h"

namespace {

CharaMotionServices g_services;

}  // namespace

void CharaMotion_SetServices(const CharaMotionServices& services) { g_services = services; }

const CharaMotionServices& CharaMotion_Services() { return g_services; }
