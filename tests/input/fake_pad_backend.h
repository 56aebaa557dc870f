// A pad backend whose controllers the tests plug in, pull out and press, and
// a fixture that starts the input devices on it with every input global at
// its start value.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "input/input_devices.h"
#include "input/input_frame.h"
#include "input/input_lock.h"
#include "input/input_services.h"
#include "input/key_player.h"
#include "input/pad_input.h"
#include "platform/input/keyboard_state.h"
#include "shell/scene_state.h"

class FakePadBackend final : public PadBackend {
public:
    struct Pad {
        PadDeviceInfo info;
        XInputPadState xinput;
        JoystickPadState joystick;
    };

    Pad& AddXInput(int32_t user, int32_t id) {
        Pad pad;
        pad.info.id = id;
        pad.info.xinputUser = user;
        pad.info.name = "xinput";
        pads.push_back(pad);
        return pads.back();
    }
    Pad& AddJoystick(int32_t id) {
        Pad pad;
        pad.info.id = id;
        pad.info.name = "stick";
        pads.push_back(pad);
        return pads.back();
    }
    Pad& Find(int32_t id) {
        return *std::find_if(pads.begin(), pads.end(), [&](const Pad& pad) { return pad.info.id == id; });
    }
    void Remove(int32_t id) {
        pads.erase(std::remove_if(pads.begin(), pads.end(), [&](const Pad& pad) { return pad.info.id == id; }),
                   pads.end());
    }

    bool ReadXInput(int32_t user, XInputPadState& state) override {
        for (const Pad& pad : pads)
            if (pad.info.xinputUser == user) {
                state = pad.xinput;
                return true;
            }
        return false;
    }
    std::vector<PadDeviceInfo> Devices() override {
        std::vector<PadDeviceInfo> devices;
        for (const Pad& pad : pads) devices.push_back(pad.info);
        return devices;
    }
    bool ReadJoystick(int32_t id, JoystickPadState& state) override {
        for (const Pad& pad : pads)
            if (pad.info.id == id && pad.info.xinputUser < 0) {
                state = pad.joystick;
                return true;
            }
        return false;
    }

    std::vector<Pad> pads;
};

// Starts the devices and the pad-input objects on a backend, with the
// objects' pad records cleared of what earlier tests left.
inline void StartPadInput(PadBackend& backend) {
    PadInput_Init(backend);
    for (CPadInput* input : {g_MenuPadInput, g_BattlePadInput})
        for (int32_t pad = 0; pad < kPadCount; ++pad) {
            input->pads[pad] = PadRecord{};
            input->pads[pad].padNo = pad;
        }
}

class InputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    void Reset() {
        Input_Release();
        Input_SetServices({});
        g_SceneState.scene = kSceneMainMenu;
        g_PadKeyboardSlots[0] = 1;
        g_PadKeyboardSlots[1] = 0;
        PadInputLock_Reset();
        PadRaw_Clear();
        KeyPlayers_Reset();
        keys.clear();
        StoreKeys();
        g_MenuPadInput = nullptr;
        g_BattlePadInput = nullptr;
    }

    void Start() { StartPadInput(backend); }

    // One frame as the frame step runs it, with the given keys held.
    void Frame() {
        StoreKeys();
        InputFrame_PollDevices(true);
        InputFrame_PadUpdate(true);
    }

    void StoreKeys() {
        uint8_t state[kVirtualKeyCount] = {};
        for (uint8_t key : keys) state[key] = 0x80;
        KeyboardPoll_Store(1, state);
    }

    FakePadBackend backend;
    std::vector<uint8_t> keys;  // virtual-key codes held this frame
};
