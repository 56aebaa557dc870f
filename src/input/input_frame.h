// Input's part in the frame: starts the pads and the pad-input objects and
// fills the frame step's input entries and the shutdown's device release.
#pragma once

// Main thread, once at start-up after the video system started.
void Input_Register();

// The frame step's entries (game thread).
// Takes the keyboard poll of this frame, updates the devices, reads the raw
// pad table and follows pads that came and went.
void InputFrame_PollDevices(bool stepped);
// Steps the pad-input objects: MenuPadInput every frame, BattlePadInput only
// on frames the battle steps, so a press is never spent on a frame the
// battle skips.
void InputFrame_PadUpdate(bool stepped);
bool InputFrame_PrintScreenPressed();
