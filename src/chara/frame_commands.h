// The hit interrupt and frame commands. Frames of a pattern may carry
// commands (conditional motion jumps once the attack connected, random
// branches, ...) that run at fixed moments of the battle frame, the phases:
// 0 after the impact step, 1 in the collision phase, 3 at the start of the
// update (only the types that run in every phase). In phase 0 the object's
// move may also answer "HitInterrupt" once its attack connected.
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;

constexpr int32_t kFrameCmdEveryPhase = 255;

// The phase a command type runs in: 255 (every phase) for types 14 and 51,
// 1 for 15, 19 and 20, else 0.
int32_t BtlFrameCmd_Phase(int32_t type);

// The phase's commands of the object's current frame in frame order (the
// frame is read again after each), after "HitInterrupt" in phase 0.
void BtlHitInterrupt_Pass(CHARA_DATA& object, int32_t phase);
// Runs one command; types this pass does not know are inert. A jump to a
// motion above 9999 goes to motion 0.
void BtlFrameCmd_Run(CHARA_DATA& object, const Kdx6IfRecord& command);
