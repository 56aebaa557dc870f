// One pass of the battle frame: with the update flag it advances every
// battle object one frame, with the draw flag it queues the frame's drawing,
// with the present flag it ends the displayed frame. The order of its steps
// is fixed, so a rollback's update-only passes reach the same state as the
// first run and the draw order decides what covers what. Everything that
// changes battle state (the camera with its walls, the stage objects, the
// combo display's state and the balance gauge among them) steps in update
// passes; draw passes only read. The battle's own steps are called directly;
// those of later parts come through battle/loop/battle_frame_services.h.
#pragma once
#include <cstdint>

#include "battle/loop/battle_proc_state.h"

// The stop level of the frame: 0 running; 1 while a freeze-all stop time or
// the slow-motion hold stops every object; 2 while the battle is paused.
int32_t BtlFrame_StopLevel();
// One pass; always 1.
int32_t BtlProc_Frame(const BtlFrameRequest& request);
