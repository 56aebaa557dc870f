// The online list cursor driven by the menu pad: wrapping on a fresh press,
// stopping on a repeat, the repeat frames, short and empty lists, the input
// modes, the locks and the skip over rows that cannot be chosen.
#include "online/ui/net_list_cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/scene_state.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

// Directions are numbered like the keys of a numeric pad, so the diagonal 3 is a value of its own.
constexpr int32_t kDown = 2, kUp = 8, kLeft = 4, kRight = 6, kDownRight = 3;

class ListCursor : public ::testing::Test {
protected:
    // The scene is a global that decides which pads the cursor listens to, so TearDown has to
    // clear it again.
    void SetUp() override {
        g_SceneState.scene = kSceneOnlineMenu;
        cursor.Reset(kNetCursorVertical);
    }
    void TearDown() override { g_SceneState.scene = 0; }

    // Frames with a direction held on the owner pad; the frames (from 1) on
    // which the cursor moved.
    std::vector<int32_t> Hold(int32_t direction, int32_t frames, int32_t visible, int32_t count) {
        // Update answers true when the cursor stayed where it was, hence the negation below. The
        // direction is still down on return, so another Hold carries on the same press unless
        // Release comes between.
        std::vector<int32_t> moved;
        for (int32_t frame = 1; frame <= frames; ++frame) {
            pads.Set({}, direction);
            if (!cursor.Update(visible, count)) moved.push_back(frame);
        }
        return moved;
    }
    // One frame with the pad idle ends the press, so the next Hold starts with a fresh one that
    // may wrap.
    void Release(int32_t visible, int32_t count) {
        pads.Set({});
        cursor.Update(visible, count);
    }
    // row counts within the visible window and top is the list index of its first line, so the
    // chosen index is row + top: Place(4, 5) is index 9.
    void Place(int32_t row, int32_t top) {
        cursor.row = row;
        cursor.top = top;
    }

    MenuPads pads;
    MenuCueRecorder cues{{150}};
    NetListCursor cursor;
};

TEST_F(ListCursor, AFreshPressWrapsAndARepeatStopsAtTheEnd) {
    Place(4, 5);
    EXPECT_EQ(Hold(kDown, 1, 5, 10), std::vector<int32_t>{1});
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.top, 0);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});
    Release(5, 10);

    // Held from the top of ten rows: the repeats walk down and stay on the
    // last row, silent once they no longer move it.
    const std::vector<int32_t> moved = Hold(kDown, 60, 5, 10);
    // Nine moves, one on the press and eight on repeats, take index 0 to 9. The repeat due on
    // frame 45 finds the last row and does nothing.
    EXPECT_EQ(moved, (std::vector<int32_t>{1, 21, 24, 27, 30, 33, 36, 39, 42}));
    EXPECT_EQ(cursor.row + cursor.top, 9);
    EXPECT_EQ(cursor.top, 5);
    EXPECT_EQ(cues.Take().size(), moved.size());
    Release(5, 10);

    Place(0, 0);
    EXPECT_EQ(Hold(kUp, 1, 5, 10), std::vector<int32_t>{1});
    EXPECT_EQ(cursor.row, 4) << "back from the first row wraps to the last";
    EXPECT_EQ(cursor.top, 5);
}

TEST_F(ListCursor, AShortListNeverScrolls) {
    Place(2, 0);
    Hold(kDown, 1, 8, 3);
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.top, 0);
    Release(8, 3);
    // Steps fall due on frames 1, 21, 24, 27 and 30, but the first two already reach row 2.
    Hold(kDown, 30, 8, 3);
    EXPECT_EQ(cursor.row, 2) << "the repeats stop on the last row";
    EXPECT_EQ(cursor.top, 0);
}

TEST_F(ListCursor, AnEmptyListKeepsTheCursorAtZero) {
    for (int32_t direction : {kDown, kUp}) {
        Place(0, 0);
        Release(5, 0);
        Hold(direction, 1, 5, 0);
        EXPECT_EQ(cursor.row, 0) << direction;
        EXPECT_EQ(cursor.top, 0) << direction;
    }
    EXPECT_TRUE(cues.Take().empty());
}

TEST_F(ListCursor, ModesReadTheirOwnInputs) {
    struct Case {
        int32_t mode;
        int32_t direction;
        std::vector<int32_t> held;
        int32_t index;  // after one frame from index 1
    };
    // Index 1 lies away from both ends, so a result of 0 or 2 is a plain step and not a wrap.
    // Button 4 steps forward and 5 back, 4 wins when both are held, and an unknown mode such as 7
    // reads nothing.
    const Case cases[] = {
        {kNetCursorVertical, kDown, {}, 2},      {kNetCursorVertical, kUp, {}, 0},
        {kNetCursorVertical, kRight, {}, 1},     {kNetCursorVertical, kDownRight, {}, 1},
        {kNetCursorHorizontal, kRight, {}, 2},   {kNetCursorHorizontal, kLeft, {}, 0},
        {kNetCursorHorizontal, kDown, {}, 1},    {kNetCursorButtons, 0, {4}, 2},
        {kNetCursorButtons, 0, {5}, 0},          {kNetCursorButtons, 0, {4, 5}, 2},
        {kNetCursorNoInput, kDown, {}, 1},       {7, kDown, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " direction " << c.direction);
        cursor.Reset(c.mode);
        Place(1, 0);
        PadRecord& pad = pads.pads.pads[0];
        pads.Set({}, c.direction);
        for (int32_t b : c.held) pad.buttons[b] = kPadHeld;
        cursor.Update(5, 10);
        EXPECT_EQ(cursor.row + cursor.top, c.index);
    }
}

TEST_F(ListCursor, AHeldDirectionWaitsForARelease_AndALockReadsNothing) {
    cursor.waitRelease = true;
    EXPECT_TRUE(Hold(kDown, 10, 5, 10).empty()) << "held when the list opened";
    Release(5, 10);
    EXPECT_EQ(Hold(kDown, 1, 5, 10), std::vector<int32_t>{1});

    cursor.Reset(kNetCursorVertical);
    cursor.locked = true;
    Place(1, 0);
    EXPECT_TRUE(Hold(kDown, 30, 5, 10).empty());
    // The lock drops the input itself and not just the move: no held frames pile up behind it.
    EXPECT_EQ(cursor.forwardHeld, 0);
}

TEST_F(ListCursor, AnyPadMovesTheReplayListButNoneUnderADialog) {
    g_SceneState.scene = kSceneReplayList;
    // The helpers above drive the owner pad, so pad 3 gets its direction straight in its record.
    pads.pads.pads[2].repeatDir = PadDirWord{kDown, kDown, 0, 0};
    cursor.Update(5, 10);
    EXPECT_EQ(cursor.row, 1) << "pad 3 moves the replay list";

    g_SceneState.scene = kSceneOnlineMenu;
    cursor.Update(5, 10);
    EXPECT_EQ(cursor.row, 1) << "elsewhere only the owner pad does";

    g_SceneState.scene = kSceneReplayList;
    PadInputLock_Push(10);
    for (int32_t i = 0; i < 30; ++i) cursor.Update(5, 10);
    EXPECT_EQ(cursor.row, 1) << "a dialog's input level blocks every pad";
    // The lock is global and TearDown does not touch it, so it must be undone here.
    PadInputLock_Reset();
}

// Skip steps once more in lastDir, 1 for forward and -1 for back, and like Update answers true
// when nothing moved.
TEST_F(ListCursor, SkipTurnsRoundAfterThreeStepsThatDidNotMove) {
    cursor.lastDir = 1;
    Place(0, 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(cursor.Skip(5, 1)) << "a list of one row never moves";
    EXPECT_EQ(cursor.lastDir, 1);
    EXPECT_TRUE(cursor.Skip(5, 1));
    EXPECT_EQ(cursor.lastDir, -1) << "the fourth skip turns round";
    EXPECT_TRUE(cues.Take().empty()) << "skips are silent";

    cursor.stuckCount = 0;
    cursor.lastDir = 1;
    EXPECT_FALSE(cursor.Skip(5, 10));
    EXPECT_EQ(cursor.row, 1);
    EXPECT_TRUE(cursor.Skip(5, 0)) << "an empty list moves nothing";
    EXPECT_EQ(cursor.row, 1);
}

// Count 1 is due without being a repeat. That difference is what lets a fresh press wrap while a
// repeat stops at the end.
TEST(KeyRepeat, StepsOnTheFirstFrameAndEveryThirdAfterTwenty) {
    std::vector<int32_t> due, repeats;
    for (int32_t held = 0; held <= 30; ++held) {
        bool repeating = false;
        if (NetKeyRepeat_Check(held, &repeating)) due.push_back(held);
        if (repeating) repeats.push_back(held);
    }
    EXPECT_EQ(due, (std::vector<int32_t>{1, 21, 24, 27, 30}));
    EXPECT_EQ(repeats, (std::vector<int32_t>{21, 24, 27, 30}));
}

}  // namespace
