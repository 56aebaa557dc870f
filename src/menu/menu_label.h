// The two small objects the main menu and the options list draw their items
// with: a sliding picture label per item and an animated cursor per item.
// Both are stepped once a frame; where each menu puts them is the menu's.
#pragma once
#include <cstdint>

enum MenuLabelState : int32_t {
    kLabelSlidingIn = 0,
    kLabelSlidingOut = 1,
    kLabelAtRest = 2,
};

// A label moves dx a frame for 5 frames, then rests; with the fade flag it
// also fades in (or out) by 51 a frame.
struct MainMenuLabel {
    int32_t state = kLabelAtRest;
    int32_t priority = 25;
    int32_t x = 0, y = 0;
    int32_t u = 0, v = 0;  // the label's strip in the list picture
    int32_t alpha = 255;
    int32_t dx = 2;
    int32_t frame = 0;
    int32_t fade = 0;

    void SlideIn() { state = kLabelSlidingIn, frame = 0; }
    void SlideOut() { state = kLabelSlidingOut, frame = 0; }
    bool AtRest() const { return state == kLabelAtRest; }
};
void MainMenuLabel_Step(MainMenuLabel& label);

enum MenuCursorKind : int32_t {
    kCursorSlideFade = 0,
    kCursorTween = 1,
};
enum MenuCursorFade : int32_t {
    kCursorFadeIn = 0,
    kCursorFadeOut = 1,
    kCursorFadeDone = 2,
};

// The cursor's position and alpha; its animation lives in the menu's own
// animation manager, which plays the enter and leave frames.
struct MainMenuCursor {
    int32_t kind = kCursorSlideFade;
    int32_t x = 0, y = 0;
    int32_t homeX = 0, homeY = 0;
    int32_t alpha = 255;
    int32_t fadeState = kCursorFadeDone;
    int32_t fadeFrame = 0;
    int32_t stepX = 0;
    // Tween: steps left, and the target the last step lands on exactly.
    int32_t tweenSteps = 0;
    int32_t tweenDx = 0, tweenDy = 0;
    int32_t targetX = 0, targetY = 0;

    void FadeIn() { fadeState = kCursorFadeIn, fadeFrame = 0; }
    void FadeOut() { fadeState = kCursorFadeOut, fadeFrame = 0; }
    // From where it is to (toX, toY) over steps frames.
    void TweenTo(int32_t toX, int32_t toY, int32_t steps);
};
void MainMenuCursor_Step(MainMenuCursor& cursor);
