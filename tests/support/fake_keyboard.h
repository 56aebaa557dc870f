// A keyboard whose keys a test holds, frame by frame: a key is pressed on the
// first frame it is held. While `overlay` is set (the store overlay is
// shown) every key reads as up, as the real keyboard does.
#pragma once
#include <cstdint>
#include <set>
#include <utility>

#include "input/input_devices.h"

class FakeKeyboard : public qox::InputDevice {
public:
    void Release() override {}
    int32_t GetKind() const override { return 0; }
    const char* GetName() const override { return "fake"; }
    void Update() override {}
    int32_t IsPressed(int32_t code) const override { return !overlay && held.count(code) && !before.count(code); }
    int32_t IsReleased(int32_t code) const override { return !held.count(code); }
    int32_t IsHeld(int32_t code) const override { return !overlay && held.count(code); }
    int32_t IsConnected() const override { return 1; }
    // The next frame with these keys down.
    void Frame(std::set<int32_t> keys) {
        before = held;
        held = std::move(keys);
    }
    std::set<int32_t> held, before;
    bool overlay = false;
};
