/*
 * Turns one frame of pad state into a new scroll offset and, when due, a move sound. The update
 * packs the pad into a small record, the step does the arithmetic on it alone, and its answer
 * decides the sound. The caller keeps the offset between frames.
 */
#include "online/ui/profile_scroll.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"

namespace {

// Numpad directions and the jump buttons.
constexpr int32_t kHeldDown = 2, kHeldUp = 8;
constexpr int32_t kTopButton = 4, kBottomButton = 6;

}  // namespace

bool NetProfileScroll_Step(int32_t& offset, const NetProfileScrollInput& input) {
    bool cue = false;
    // Clamped before the copy is taken, so pulling a stray 50 back to 10 does not count as
    // movement.
    offset = std::clamp(offset, kNetProfileScrollBottom, kNetProfileScrollTop);
    const int32_t before = offset;
    if (input.held == kHeldDown) offset = std::max(offset - kNetProfileScrollStep, kNetProfileScrollBottom);
    if (input.held == kHeldUp) offset = std::min(offset + kNetProfileScrollStep, kNetProfileScrollTop);
    if (offset != before && input.pressed == input.held) cue = true;
    if (input.toTop) {
        cue = cue || offset < kNetProfileScrollTop;
        offset = kNetProfileScrollTop;
    }
    // Tested last, so with both jumps pressed the board ends at the bottom.
    if (input.toBottom) {
        cue = cue || offset > kNetProfileScrollBottom;
        offset = kNetProfileScrollBottom;
    }
    return cue;
}

void NetProfileScroll_Update(int32_t& offset) {
    PadState view;
    NetMenuInput_Read(view);
    NetProfileScrollInput input;
    input.held = view.dir.dir;
    input.pressed = view.dir.Changed() ? view.dir.newDir : 0;
    input.toTop = PadState_AnyInMask(view, 1u << kTopButton, kPadTestPressed) != 0;
    input.toBottom = PadState_AnyInMask(view, 1u << kBottomButton, kPadTestPressed) != 0;
    if (NetProfileScroll_Step(offset, input)) NetMenu_PlayMoveSound();
}
