// Mouse button words written by the window's event handling on the main
// thread and read by the input devices on the game thread: 1 after a press,
// 4 after a release (a press and release between two frames leave only 4).
#pragma once
#include <cstdint>

enum MouseButtonWord : int32_t { kMouseButtonDown = 1, kMouseButtonUp = 4 };

void MouseState_SetLeft(int32_t word);
void MouseState_SetRight(int32_t word);
int32_t MouseState_Left();
int32_t MouseState_Right();
