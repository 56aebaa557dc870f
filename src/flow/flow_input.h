// What a flow scene reads of one side's pad: a direction entered this frame
// (with the menu key repeat) and decide or cancel pressed. The keyboard
// reaches these scenes through the pad it stands in for.
#pragma once
#include <cstdint>

struct FlowPadInput {
    uint8_t dir = 0;  // numpad direction entered this frame, else 0
    bool decide = false;
    bool cancel = false;
};

FlowPadInput FlowInput_Read(int32_t side);

// Decide pressed this frame on the pad of a side a person plays (the
// sides' battle records say which).
bool FlowInput_HumanDecide();
