// Menu pads the select screen tests press by hand: a pad-input object whose
// records the test fills for one frame at a time.
#pragma once
#include <cstdint>

#include "input/pad_input.h"

class ScriptedMenuPads {
public:
    ScriptedMenuPads() {
        previous_ = g_MenuPadInput;
        g_MenuPadInput = &pads_;
    }
    ~ScriptedMenuPads() { g_MenuPadInput = previous_; }
    ScriptedMenuPads(const ScriptedMenuPads&) = delete;
    ScriptedMenuPads& operator=(const ScriptedMenuPads&) = delete;

    // This frame only: pad `pad` enters numpad direction `dir` (0 none) and
    // presses the buttons of `mask`.
    void Press(int32_t pad, uint8_t dir, uint32_t mask = 0) {
        Clear();
        PadRecord& record = pads_.pads[pad];
        if (dir) record.repeatDir = PadDirWord{dir, dir, 0, 0};
        for (int32_t button = 0; button < kPadButtonCount; ++button)
            if (mask >> button & 1) record.buttons[button] = kPadPressed | kPadHeld;
    }
    void Clear() {
        for (PadRecord& record : pads_.pads) {
            record.repeatDir = PadDirWord{};
            for (uint8_t& button : record.buttons) button = 0;
        }
    }
    uint32_t Decide() const { return pads_.GetDecideMask(); }
    uint32_t Cancel() const { return pads_.GetCancelMask(); }

private:
    CPadInput pads_;
    CPadInput* previous_ = nullptr;
};
