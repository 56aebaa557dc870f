// The scroll of a board page taller than the window (the activity sheet): held
// up and down move it 8 pixels a frame between -760 and 10, pad button 4
// jumps to the top and pad button 6 to the bottom, with the cursor sound
// whenever it moved.
#pragma once
#include <cstdint>

struct PadState;

constexpr int32_t kBoardPageScrollTop = 10;
constexpr int32_t kBoardPageScrollBottom = -760;

// One frame of the scroll on `offset`; true when it moved.
bool BoardPageScroll_Step(int32_t& offset, const PadState& pad);
