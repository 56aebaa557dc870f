// The vertical scroll of the online player boards: holding down or up moves
// the board 8 pixels a frame, and the two jump buttons (4 and 6) go to the
// top or the bottom. The offset stays within -760 (bottom) .. 10 (top). The
// cursor cue plays when a press of this frame moved the board, or when a
// jump went somewhere; a jump to the end the board already stands at is
// silent, and so is a held direction that finds the board at its end.
#pragma once
#include <cstdint>

constexpr int32_t kNetProfileScrollTop = 10;
constexpr int32_t kNetProfileScrollBottom = -760;
constexpr int32_t kNetProfileScrollStep = 8;

// One frame's scroll input: the held direction (numpad), the direction
// pressed this frame (0 none) and the two jump buttons' presses.
struct NetProfileScrollInput {
    int32_t held = 0;
    int32_t pressed = 0;
    bool toTop = false;
    bool toBottom = false;
};

// Moves offset by the input; true when the cue is due.
bool NetProfileScroll_Step(int32_t& offset, const NetProfileScrollInput& input);
// Reads the menu pad (all pads in the replay list), steps offset and plays
// the cue.
void NetProfileScroll_Update(int32_t& offset);
