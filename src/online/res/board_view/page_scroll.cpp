/*
 * Moves a page offset by one frame of pad input, keeps each move within the page's limits and
 * reports whether anything changed.
 */
#include "online/res/board_view/page_scroll.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"

namespace {

constexpr int32_t kScrollStep = 8;
constexpr uint32_t kTopButton = 1u << 4;
constexpr uint32_t kBottomButton = 1u << 6;

}  // namespace

bool BoardPageScroll_Step(int32_t& offset, const PadState& pad) {
    const int32_t before = offset;
    // The clamp shortens the last step: 96 steps down from 10 reach -758, and the next stops at
    // -760.
    if (pad.dir.dir == 2) offset = std::max(offset - kScrollStep, kBoardPageScrollBottom);
    if (pad.dir.dir == 8) offset = std::min(offset + kScrollStep, kBoardPageScrollTop);
    if (PadState_AnyInMask(pad, kTopButton, kPadTestPressed) && offset < kBoardPageScrollTop)
        offset = kBoardPageScrollTop;
    else if (PadState_AnyInMask(pad, kBottomButton, kPadTestPressed) && offset >= kBoardPageScrollBottom + 1)
        offset = kBoardPageScrollBottom;
    // Holding a direction at a limit ends here, so no sound repeats.
    if (offset == before) return false;
    NetMenu_PlayMoveSound();
    return true;
}
