#include "input/pad_input.h"

CPadInput* g_MenuPadInput = nullptr;
CPadInput* g_BattlePadInput = nullptr;

CPadInput::CPadInput() {
    for (int32_t pad = 0; pad < kPadCount; ++pad) pads[pad].padNo = pad;
}
