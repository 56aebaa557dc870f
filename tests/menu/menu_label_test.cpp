// The menu labels and cursors: a slide rests after five frames, alphas stay
// in a byte, and a tween lands on its target.
#include <gtest/gtest.h>

#include "menu/menu_label.h"

namespace {

TEST(MenuLabel, ASlideRestsAfterFiveFramesTenPixelsOn) {
    // The ends pin both the distance and the limits: x moves 10 pixels from 100 in the slide's
    // direction, and since alpha 0 reaches 255 within the same five steps as 200 does, the fade
    // from 200 has to be held at 255.
    struct Case {
        bool in;
        int32_t alpha;
        int32_t endX, endAlpha;
    } cases[] = {{true, 200, 110, 255}, {false, 60, 90, 0}, {true, 0, 110, 255}};
    for (const Case& c : cases) {
        MainMenuLabel label;
        label.x = 100;
        label.alpha = c.alpha;
        label.fade = 1;
        c.in ? label.SlideIn() : label.SlideOut();
        for (int frame = 1; frame <= 5; ++frame) {
            // Checked before each step, so a slide that comes to rest early, say on its fourth
            // step, fails here.
            EXPECT_FALSE(label.AtRest()) << frame;
            MainMenuLabel_Step(label);
            EXPECT_GE(label.alpha, 0);
            EXPECT_LE(label.alpha, 255);
        }
        EXPECT_TRUE(label.AtRest());
        EXPECT_EQ(label.x, c.endX);
        EXPECT_EQ(label.alpha, c.endAlpha);
        MainMenuLabel_Step(label);
        EXPECT_EQ(label.x, c.endX) << "a resting label stays";
    }
}

TEST(MenuCursor, ATweenLandsExactlyOnItsTarget) {
    struct Case {
        int32_t toX, toY, steps;
    } cases[] = {{406, 152, 5}, {-7, 3, 3}, {10, 10, 1}};
    for (const Case& c : cases) {
        MainMenuCursor cursor;
        cursor.kind = kCursorTween;
        cursor.TweenTo(c.toX, c.toY, c.steps);
        // Runs exactly the number of steps given to TweenTo: a tween that rounds short or needs
        // one step more misses the exact comparison.
        for (int step = 0; step < c.steps; ++step) MainMenuCursor_Step(cursor);
        EXPECT_EQ(cursor.x, c.toX);
        EXPECT_EQ(cursor.y, c.toY);
    }
}

TEST(MenuCursor, AFadeOutReturnsHome) {
    MainMenuCursor cursor;
    cursor.homeX = 40;
    cursor.x = 40;
    cursor.stepX = 3;
    cursor.alpha = 0;
    cursor.FadeIn();
    for (int frame = 0; frame < 5; ++frame) MainMenuCursor_Step(cursor);
    // Five frames at stepX give 40 + 5 * 3 = 55; the fade-out has to end back at homeX.
    EXPECT_EQ(cursor.x, 55);
    EXPECT_EQ(cursor.alpha, 255);
    cursor.FadeOut();
    for (int frame = 0; frame < 5; ++frame) MainMenuCursor_Step(cursor);
    EXPECT_EQ(cursor.alpha, 0);
    EXPECT_EQ(cursor.x, 40);
    EXPECT_EQ(cursor.fadeState, kCursorFadeDone);
}

}  // namespace
