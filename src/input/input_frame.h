// Input's part in the frame (game thread), called by the frame step through
// the table input/input_shell_hooks.h hands over.
#pragma once

// Takes the keyboard poll of this frame, updates the devices, reads the raw
// pad table and follows pads that came and went.
void InputFrame_PollDevices(bool stepped);
// Steps the pad-input objects: MenuPadInput every frame, BattlePadInput and
// the keyboard players only on frames the battle steps, so a press is never
// spent on a frame the battle skips.
void InputFrame_PadUpdate(bool stepped);
bool InputFrame_PrintScreenPressed();
