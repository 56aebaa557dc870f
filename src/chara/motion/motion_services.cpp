/*
 * Holds the single callback table, replaced whole and read through a const reference.
 */
#include "chara/motion/motion_services.h"

namespace {

CharaMotionServices g_motionServices;

}  // namespace

void CharaMotion_SetServices(const CharaMotionServices& services) { g_motionServices = services; }

const CharaMotionServices& CharaMotion_Services() { return g_motionServices; }
