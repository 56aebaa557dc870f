// One frame of the menu pads for the online lists, which read the plain
// direction word and repeat a held direction themselves: `pressed` down
// since this frame and `direction` held (0: neutral).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "support/menu_pads.h"

inline void HeldMenuPads_Set(MenuPads& pads, std::initializer_list<int32_t> pressed, uint8_t direction) {
    pads.Set(pressed, direction);
    PadRecord& pad = pads.pads.pads[0];
    pad.dir = PadDirWord{};
    if (direction) pad.dir = PadDirWord{direction, direction, 0, 0};
}
