// Directions as digits on a numeric keypad: 8 up, 2 down, 4 left, 6 right,
// the diagonals on the corners and 5 in the middle. Pad words hold neutral as
// 0, the battle's input history as 5. Fighters read the digits turned to
// their facing, as for a fighter facing right: 4 is back, 6 forward. Scripts,
// command lists and replays hold these digits, so the numbers never change.
#pragma once
#include <cstdint>

enum NumpadDirection : uint8_t {
    kDirNone = 0,
    kDirDownLeft = 1,
    kDirDown = 2,
    kDirDownRight = 3,
    kDirLeft = 4,
    kDirNeutral = 5,
    kDirRight = 6,
    kDirUpLeft = 7,
    kDirUp = 8,
    kDirUpRight = 9,
};
