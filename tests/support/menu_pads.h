// Menu pads a test presses: pad 0 of a pad-input object made the menus'
// MenuPadInput while it lives, with one frame's buttons pressed or held and a
// direction newly held, and the pad's decide and cancel buttons.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "input/input_lock.h"
#include "input/pad_input.h"
#include "input/pad_state.h"

class MenuPads {
public:
    MenuPads() : saved_(g_MenuPadInput) {
        PadInputLock_Reset();
        g_MenuPadInput = &pads;
    }
    ~MenuPads() { g_MenuPadInput = saved_; }
    MenuPads(const MenuPads&) = delete;
    MenuPads& operator=(const MenuPads&) = delete;

    // Pad 0 for the next frame: `pressed` down since this frame (negative
    // numbers are skipped), `held` down from before, `direction` newly held.
    void Set(std::initializer_list<int32_t> pressed, int32_t direction = 0, std::initializer_list<int32_t> held = {}) {
        PadRecord& pad = pads.pads[0];
        for (uint8_t& b : pad.buttons) b = 0;
        for (int32_t b : held) pad.buttons[b] = kPadHeld;
        for (int32_t b : pressed)
            if (b >= 0) pad.buttons[b] = kPadPressed | kPadHeld;
        pad.repeatDir = PadDirWord{};
        if (direction) pad.repeatDir = PadDirWord{uint8_t(direction), uint8_t(direction), 0, 0};
    }
    int32_t Decide() { return __builtin_ctz(PadState_DecideMask(pads)); }
    int32_t Cancel() {
        PadState view;
        PadState_GetPad(view, 0, 0);
        for (int32_t button = 0; button < kPadButtonCount; ++button)
            if (PadState_IsCancelButton(view, button)) return button;
        return -1;
    }

    CPadInput pads;

private:
    CPadInput* saved_;
};
