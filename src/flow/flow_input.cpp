#include "flow/flow_input.h"

#include "input/pad_state.h"

FlowPadInput FlowInput_Read(int32_t side) {
    PadState view;
    PadState_GetPad(view, side, 0);
    FlowPadInput input;
    if (view.dir.Changed()) input.dir = view.dir.newDir;
    input.decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    input.cancel = PadState_CheckCancel(view, kPadTestPressed) != 0;
    return input;
}
