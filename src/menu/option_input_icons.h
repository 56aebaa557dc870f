// The input icons of the key tests on the keyboard and controller pages: a
// direction and the attack buttons held, drawn with the cells of the battle's
// input display (the monitor picture), so a player sees the same icons in a
// test as in the battle's input history.
#pragma once
#include <cstdint>

// At (x, y): the 25 x 25 direction cell of numpad `direction` (0 neutral;
// none for a negative one), then 25 pixels right the 64 x 25 cell of the
// buttons of `buttonMask` (A 1, B 2, C 4, D 8). Nothing while the picture is
// not loaded.
void InputIcons_Draw(int32_t x, int32_t y, int32_t direction, int32_t buttonMask, uint32_t colour, int32_t layer);
