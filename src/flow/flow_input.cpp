/*
 * Turns one side's pad state into the few inputs that flow scenes need.
 */
#include "flow/flow_input.h"

#include "chara/state/battle_side_record.h"
#include "input/pad_state.h"

FlowPadInput FlowInput_Read(int32_t side) {
    PadState view;
    PadState_GetPad(view, side, 0);
    FlowPadInput input;
    // A direction merely held reports 0 unless the pad state counts it as changed.
    if (view.dir.Changed()) input.dir = view.dir.newDir;
    input.decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    input.cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
    return input;
}

bool FlowInput_HumanDecide() {
    bool decided = false;
    for (int32_t side = 0; side < kBtlSideCount; ++side)
        if (g_BtlPlayerRecords[side].isHuman && FlowInput_Read(side).decide) decided = true;
    return decided;
}
