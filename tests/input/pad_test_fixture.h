// Puts every global the pad views read back to its start state, and gives the
// tests two pad-input objects whose records they write directly.
#pragma once
#include <gtest/gtest.h>

#include "input/input_lock.h"
#include "input/key_player.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "platform/input/mouse_state.h"

// A button held and pressed this frame.
constexpr uint8_t kPressedNow = kPadHeld | kPadPressed;
// The sub button (START), which also closes a panel of the controller page.
constexpr int32_t kSubButton = 8;

// A pad-input object whose pads can be unplugged.
class TestPadInput : public CPadInput {
public:
    int32_t IsPadPresent(int32_t pad) const override { return !absent[pad]; }
    uint32_t GetFaceMask() const override { return 0xFF; }

    bool absent[kPadCount] = {};
};

class PadViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        g_MenuPadInput = &menu;
        g_BattlePadInput = &battle;
        PadState_SetDecideCancelSwap(1);
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        g_MenuPadInput = nullptr;
        g_BattlePadInput = nullptr;
        PadInputLock_Reset();
        KeyPlayers_Reset();
        g_PlayerPadTable = PlayerPadTable{};
        PadState_SetDecideCancelSwap(0);
        MouseState_SetLeft(kMouseButtonNone);
        MouseState_SetRight(kMouseButtonNone);
    }

    static PadDirWord Dir(uint8_t dir, uint8_t newDir = kPadDirUnchanged, uint8_t oldDir = kPadDirUnchanged) {
        return PadDirWord{dir, newDir, oldDir, 0};
    }

    TestPadInput menu;
    TestPadInput battle;
};
