// Mouse button words written by the window's event handling on the main
// thread (1 after a press, 4 after a release) and stepped once a frame on the
// game thread: 1 -> 2 (clicked this frame), 2 -> 3 (held), 4 -> 0. A press
// and release that both arrive between two steps leave only 4, so that click
// is lost.
#pragma once
#include <cstdint>

enum MouseButtonWord : int32_t {
    kMouseButtonNone = 0,
    kMouseButtonDown = 1,
    kMouseButtonClicked = 2,
    kMouseButtonHeld = 3,
    kMouseButtonUp = 4,
};

void MouseState_SetLeft(int32_t word);
void MouseState_SetRight(int32_t word);
int32_t MouseState_Left();
int32_t MouseState_Right();
// The game thread's per-frame step of both words. A word the main thread
// writes while the step runs is stepped on the next frame, never overwritten.
void MouseState_Step();
