// System events (frame event kind 6) that change an object's life, speed
// towards a target, place, its owner's flags or the camera's focus. The
// dispatcher (frame_events.cpp) hands the subkinds it does not run itself
// here; unknown subkinds do nothing.
//
// Subkinds: 4 life recovery of the root up to its recoverable life; 8
// homing on the root's target (or the first fighter of another side); 12
// placement (w13 0 a move by (w2, w3) pixels, 1 a point of the screen, 2 a
// point beside the parent); 16 with w13 1 a speed that reaches a point of
// the screen (in w4 frames); 254 and 255 flag 1 and 2 of the owner's flag
// word; 301 a focus request to the camera.
#pragma once

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;

void BtlEvent_SystemState(CHARA_DATA& object, const Kdx6EfRecord& event);
