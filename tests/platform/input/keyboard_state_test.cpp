#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/input/keyboard_state.h"

namespace {

// Every virtual-key code the game's keys, key names and quit keys use comes
// from some key of the keyboard. Alt (18) is derived from either Alt key and
// Windows reports the keypad's Enter as Return, so neither has a scancode.
TEST(KeyboardScancodes, CoverEveryKeyTheGameReads) {
    std::set<int> produced;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        produced.insert(Keyboard_ScancodeToVirtualKey(scancode));
    std::vector<int> wanted = {8, 9, 13, 27, 44, 160, 161, 162, 163, 164, 165, 219, 221};
    for (int code = 32; code <= 40; ++code) wanted.push_back(code);
    for (int code = 48; code <= 57; ++code) wanted.push_back(code);
    for (int code = 65; code <= 90; ++code) wanted.push_back(code);
    for (int code = 96; code <= 111; ++code)
        if (code != 108) wanted.push_back(code);
    for (int code = 112; code <= 119; ++code) wanted.push_back(code);
    for (int code = 186; code <= 192; ++code) wanted.push_back(code);
    for (int code : wanted) EXPECT_TRUE(produced.count(code)) << code;
    EXPECT_EQ(Keyboard_ScancodeToVirtualKey(-1), 0);
    EXPECT_EQ(Keyboard_ScancodeToVirtualKey(SDL_NUM_SCANCODES), 0);
}

}  // namespace
