// The help page's scroll fed menu pads frame by frame: held directions,
// the two jump buttons and the cursor sound.
#include <gtest/gtest.h>

#include "../held_menu_pads.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/res/board_view/page_scroll.h"
#include "support/menu_cues.h"

namespace {

// Runs one frame of the scroll: the pads are set, read into a fresh pad state and handed to
// BoardPageScroll_Step, which changes the offset in place and returns whether it moved. The tests
// keep the offset themselves and compare it, the returned flag and the cue after each frame.
bool StepWith(int32_t& offset, MenuPads& pads, std::initializer_list<int32_t> pressed, uint8_t direction) {
    HeldMenuPads_Set(pads, pressed, direction);
    PadState view;
    NetMenuInput_Read(view);
    return BoardPageScroll_Step(offset, view);
}

TEST(BoardPageScroll, HoldingDownReachesTheBottomAfterNinetySevenFramesAndThenIsSilent) {
    MenuPads pads;
    MenuCueRecorder cues;
    int32_t offset = kBoardPageScrollTop;
    int32_t frames = 0;
    // The limit of 200 frames ends the loop if the offset steps past the bottom without ever being
    // equal to it.
    while (offset != kBoardPageScrollBottom && frames < 200) {
        EXPECT_TRUE(StepWith(offset, pads, {}, 2));
        ++frames;
    }
    EXPECT_EQ(frames, 97);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>(97, 150));
    EXPECT_FALSE(StepWith(offset, pads, {}, 2));
    EXPECT_EQ(offset, kBoardPageScrollBottom);
    EXPECT_TRUE(cues.Take().empty());
}

TEST(BoardPageScroll, UpStopsAtTheTopAndTheJumpButtonsMoveOnlyWhenThereIsRoom) {
    MenuPads pads;
    MenuCueRecorder cues;
    const struct {
        int32_t from;
        int32_t button;
        uint8_t direction;
        int32_t to;
    } cases[] = {
        {10, -1, 8, 10},  {6, -1, 8, 10},  {-760, -1, 2, -760}, {10, 4, 0, 10},
        {-300, 4, 0, 10}, {-700, 6, 0, -760}, {-760, 6, 0, -760}, {-759, 6, 0, -760},
    };
    // Rows with button -1 move by the direction alone. From 6 only 4 are left to the top, so the
    // step is cut off at 10, and from -759 a jump of 1 still counts as a move with its cue.
    for (const auto& c : cases) {
        int32_t offset = c.from;
        const bool moved = StepWith(offset, pads, {c.button}, c.direction);
        EXPECT_EQ(offset, c.to) << c.from << " button " << c.button;
        EXPECT_EQ(moved, c.from != c.to);
        EXPECT_EQ(cues.Take(), c.from != c.to ? std::vector<int32_t>{150} : std::vector<int32_t>{}) << c.from;
    }
}

}  // namespace
