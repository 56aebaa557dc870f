// The keyboard as the game reads it: 256 bytes indexed by Windows virtual-key
// codes, the high bit set while the key is held.
#pragma once
#include <cstdint>

constexpr int kVirtualKeyCount = 256;

// Fills state from SDL's keyboard (main thread only; needs the video system).
// Answers 1 on success.
int Keyboard_ReadState(uint8_t state[kVirtualKeyCount]);
// Holds Shift, Control and Alt while either of their left or right keys is
// held, as Windows reports them.
void Keyboard_HoldGenericKeys(uint8_t state[kVirtualKeyCount]);

// The virtual-key code of an SDL scancode (0 when the game has none for it).
uint8_t Keyboard_ScancodeToVirtualKey(int scancode);

// The last poll of the keyboard, written by the main thread before each frame
// and read by the input devices on the game thread.
struct KeyboardPoll {
    int32_t result = 1;
    uint8_t state[kVirtualKeyCount] = {};
};
void KeyboardPoll_Store(int32_t result, const uint8_t state[kVirtualKeyCount]);
KeyboardPoll KeyboardPoll_Latest();
