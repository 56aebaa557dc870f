// The player boards' scroll: the held steps within -760..10, the cue only
// for a press that moved the board or a jump that went somewhere.
#include <gtest/gtest.h>

#include "online/ui/profile_scroll.h"

namespace {

TEST(ProfileScroll, TheOffsetStaysWithinItsRangeAndTheCueOnlyMarksAMove) {
    const struct {
        int32_t offset;
        NetProfileScrollInput input;
        int32_t after;
        bool cue;
    } cases[] = {
        {0, {2, 2, false, false}, -8, true},      // pressed down this frame
        {0, {2, 0, false, false}, -8, false},     // held down: moves, no cue
        {0, {8, 8, false, false}, 8, true},
        {8, {8, 0, false, false}, 10, false},     // stops at the top
        {10, {8, 8, false, false}, 10, false},    // at the top already: silent
        {-756, {2, 2, false, false}, -760, true},
        {-760, {2, 2, false, false}, -760, false},
        {0, {3, 3, false, false}, 0, false},      // a diagonal is no scroll
        {-100, {0, 0, true, false}, 10, true},    // jump to the top
        {10, {0, 0, true, false}, 10, false},     // already there: no cue
        {-100, {0, 0, false, true}, -760, true},
        {-760, {0, 0, false, true}, -760, false},
        {5000, {0, 0, false, false}, 10, false},  // an offset from outside is held to the range
        {-5000, {8, 0, false, false}, -752, false},
    };
    for (const auto& c : cases) {
        int32_t offset = c.offset;
        EXPECT_EQ(NetProfileScroll_Step(offset, c.input), c.cue) << c.offset << " " << c.input.held;
        EXPECT_EQ(offset, c.after) << c.offset << " " << c.input.held;
    }
}

}  // namespace
