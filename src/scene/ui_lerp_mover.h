// A linear glide of a point from a start to an end over a number of frames,
// stepped once a frame; the menus move cursors and panels with it. The
// current position may also be written to two words of the owner's.
#pragma once
#include <cstdint>

struct UiLerpMover {
    int32_t active = 0;
    int32_t startX = 0, startY = 0;
    int32_t endX = 0, endY = 0;
    int32_t x = 0, y = 0;
    int32_t frame = 0;
    int32_t frames = 0;
    // Where each step also writes the position (null: nowhere).
    int32_t* targetX = nullptr;
    int32_t* targetY = nullptr;

    // From the current position to (toX, toY) over `count` frames; 0 or
    // fewer frames arrive at once.
    void SetTarget(int32_t toX, int32_t toY, int32_t count);
    // While active, one frame: position = start + (end - start) x frame /
    // frames, truncated; the last frame lands on the end and stops.
    void Step();
};
