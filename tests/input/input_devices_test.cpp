/*
 * Checks the path from raw controller and keyboard reads to the held, pressed and released flags
 * that callers ask for. The plain tests hand made-up states straight to the translation functions.
 * The fixture tests plug pads into a fake backend, call Start, then change the backend and look at
 * the device manager. Refresh brings the device list in line with what is plugged in, while Update
 * reads the devices already listed, so a change in the backend shows up only after the matching
 * call. Keys take effect through Frame, which stores a keyboard poll before the devices are
 * stepped.
 */
#include <gtest/gtest.h>

#include "input/fake_pad_backend.h"
#include "input/input_devices.h"
#include "input/key_names.h"

namespace {

// Each threshold is tested on both sides. A trigger counts from 31 (30 gives no bit), the first
// stick's axes count from 16383 and the second stick's from 20000. The row with 19999 and 20000
// therefore yields bit 20 alone, since the first of the two values is one short.
TEST(XInputStateMask, ButtonsTriggersAndSticksPastTheirThresholds) {
    struct Case {
        XInputPadState state;
        uint32_t mask;
    } cases[] = {
        {{kXInputA | kXInputStart, 0, 0, 0, 0, 0, 0}, kXInputA | kXInputStart},
        {{0, 30, 31, 0, 0, 0, 0}, 1u << 11},
        {{0, 31, 0, 0, 0, 0, 0}, 1u << 10},
        {{0, 0, 0, 0, 16383, 0, 0}, 1u << 16},
        {{0, 0, 0, 0, 16382, 0, 0}, 0},
        {{0, 0, 0, -16383, -16383, 0, 0}, (1u << 17) | (1u << 18)},
        {{0, 0, 0, 16383, 0, 0, 0}, 1u << 19},
        {{0, 0, 0, 0, 0, 19999, 20000}, 1u << 20},
        {{0, 0, 0, 0, 0, -20000, -20000}, (1u << 21) | (1u << 22)},
        {{0, 0, 0, 0, 0, 20000, 0}, 1u << 23},
    };
    for (const Case& c : cases) EXPECT_EQ(qox::XInput_StateMask(c.state), c.mask);
}

// The hat angle is in hundredths of a degree. At 4500 the ranges of up and right meet and both
// include the bound, so both read down; 31500 does the same for left and up across the wrap to 0.
TEST(DInputDownValues, HatBoundsAreInclusiveSoDiagonalsHoldTwoDirections) {
    struct Case {
        uint32_t pov;
        bool up, right, down, left;
    } cases[] = {
        {0, true, false, false, false},      {4500, true, true, false, false},  {9000, false, true, false, false},
        {13500, false, true, true, false},   {22500, false, false, true, true}, {31500, true, false, false, true},
        {kPovCentred, false, false, false, false},
    };
    for (const Case& c : cases) {
        JoystickPadState state;
        state.pov = c.pov;
        bool down[qox::kInputCodeCount];
        qox::DInput_DownValues(state, down);
        EXPECT_EQ(down[qox::kDInputHatUp], c.up) << c.pov;
        EXPECT_EQ(down[qox::kDInputHatRight], c.right) << c.pov;
        EXPECT_EQ(down[qox::kDInputHatDown], c.down) << c.pov;
        EXPECT_EQ(down[qox::kDInputHatLeft], c.left) << c.pov;
    }
}

// An axis must go beyond 100 in either direction: -101 and 101 count, while 100 and -100 do not. A
// button byte counts by bit 0x80 alone, so 0x7F reads as up although it is not zero.
TEST(DInputDownValues, AxesPastOneHundredAndButtonsByTheirHighBit) {
    JoystickPadState state;
    state.x = -101;
    state.y = 100;
    state.z = 101;
    state.rz = -100;
    state.buttons[0] = 0x80;
    state.buttons[127] = 0x80;
    state.buttons[5] = 0x7F;
    bool down[qox::kInputCodeCount];
    qox::DInput_DownValues(state, down);
    EXPECT_TRUE(down[qox::kDInputXLow]);
    EXPECT_FALSE(down[qox::kDInputXHigh]);
    EXPECT_FALSE(down[qox::kDInputYHigh]);
    EXPECT_TRUE(down[qox::kDInputZHigh]);
    EXPECT_FALSE(down[qox::kDInputRzLow]);
    EXPECT_TRUE(down[0]);
    EXPECT_TRUE(down[127]);
    EXPECT_FALSE(down[5]);
}

TEST(InputFlags, PressedOnTheFirstFrameDownReleasedOnTheFirstFrameUp) {
    uint8_t flags = 0;
    const bool downs[] = {true, true, false, false};
    const uint8_t expected[] = {qox::kInputHeld | qox::kInputPressed, qox::kInputHeld, qox::kInputReleased, 0};
    for (int i = 0; i < 4; ++i) {
        // The result is fed back in, because a press or release can only be told by comparing the
        // new reading with the held bit of the frame before.
        flags = qox::InputFlag_Next(flags, downs[i]);
        EXPECT_EQ(flags, expected[i]) << i;
    }
}

// The joystick is plugged in first yet listed second. The fake backend also reports the XInput pad
// among its general devices, so a count of 2 shows that it was not added a second time from there.
TEST_F(InputDeviceTest, AnXInputPadIsListedOnceBeforeTheOtherControllers) {
    backend.AddJoystick(7);
    backend.AddXInput(0, 3);
    Start();
    qox::InputDeviceManager& manager = Input_GetManager();
    ASSERT_EQ(manager.GetDeviceCount(), 2);
    EXPECT_EQ(manager.GetDevice(0)->GetKind(), qox::kDeviceXInput);
    EXPECT_EQ(manager.GetDevice(1)->GetKind(), qox::kDeviceDirectInput);
    EXPECT_EQ(manager.GetDevice(2), nullptr);
    EXPECT_EQ(manager.GetDevice(-1), nullptr);
    EXPECT_EQ(manager.Refresh(), 0);
}

// A second XInput pad rebuilds the list; the other controllers are listed
// again after the pads instead of vanishing.
TEST_F(InputDeviceTest, ASecondXInputPadRebuildsTheListWithTheOtherControllersKept) {
    backend.AddXInput(0, 1);
    backend.AddJoystick(9);
    Start();
    backend.AddXInput(1, 2);
    // A return of 1 reports that the list changed. The new pad takes index 1 and pushes the
    // joystick from 1 to 2, so an index into the list must not be kept across such a refresh.
    EXPECT_EQ(Input_GetManager().Refresh(), 1);
    qox::InputDeviceManager& manager = Input_GetManager();
    ASSERT_EQ(manager.GetDeviceCount(), 3);
    EXPECT_EQ(manager.GetDevice(1)->GetKind(), qox::kDeviceXInput);
    EXPECT_EQ(manager.GetDevice(2)->GetKind(), qox::kDeviceDirectInput);
}

TEST_F(InputDeviceTest, AnUnpluggedPadKeepsItsPlaceUnlessItIsTheLast) {
    backend.AddXInput(0, 1);
    backend.AddXInput(1, 2);
    Start();
    qox::InputDeviceManager& manager = Input_GetManager();

    backend.Remove(1);  // player 1's pad: player 2's pad stays pad 1
    manager.Refresh();
    ASSERT_EQ(manager.GetDeviceCount(), 2);
    // The list still has an entry for user 0, but the read for that user now fails, and it is this
    // update that marks the device as disconnected.
    manager.Update();
    EXPECT_EQ(manager.GetDevice(0)->IsConnected(), 0);

    // The pad returns under a new id, 3 instead of 1, but with the same user number 0. It fills
    // its old place, so the list has not changed and Refresh returns 0.
    backend.AddXInput(0, 3);  // plugged back in
    EXPECT_EQ(manager.Refresh(), 0);
    manager.Update();
    EXPECT_EQ(manager.GetDevice(0)->IsConnected(), 1);

    backend.Remove(2);  // the last pad goes from the list
    EXPECT_EQ(manager.Refresh(), 1);
    EXPECT_EQ(manager.GetDeviceCount(), 1);
}

TEST_F(InputDeviceTest, OtherControllersComeAndGoWithoutMovingTheXInputPads) {
    backend.AddXInput(0, 1);
    Start();
    qox::InputDeviceManager& manager = Input_GetManager();
    backend.AddJoystick(5);
    EXPECT_EQ(manager.Refresh(), 1);
    ASSERT_EQ(manager.GetDeviceCount(), 2);
    EXPECT_EQ(manager.GetDevice(1)->GetKind(), qox::kDeviceDirectInput);
    backend.Remove(5);
    EXPECT_EQ(manager.Refresh(), 1);
    EXPECT_EQ(manager.GetDeviceCount(), 1);
    EXPECT_EQ(manager.GetDevice(0)->GetKind(), qox::kDeviceXInput);
}

// A pad pulled out while a button is down must not leave the button held.
TEST_F(InputDeviceTest, APadThatGoesAwayReadsReleased) {
    // The returned reference points into the backend's vector, so it is used within the statement;
    // the next Add may move the elements.
    backend.AddXInput(0, 1).xinput.buttons = kXInputA;
    backend.AddJoystick(2).joystick.buttons[3] = 0x80;
    Start();
    qox::InputDeviceManager& manager = Input_GetManager();
    manager.Update();
    // XInput codes are bit numbers of the state mask, and kXInputA is bit 12. The joystick's codes
    // for buttons are the button indexes.
    EXPECT_EQ(manager.GetDevice(0)->IsHeld(12), 1);
    EXPECT_EQ(manager.GetDevice(1)->IsHeld(3), 1);
    // No Refresh follows, so both devices stay listed and the update itself has to turn the failed
    // reads into releases.
    backend.pads.clear();
    manager.Update();
    EXPECT_EQ(manager.GetDevice(0)->IsHeld(12), 0);
    EXPECT_EQ(manager.GetDevice(0)->IsReleased(12), 1);
    EXPECT_EQ(manager.GetDevice(1)->IsHeld(3), 0);
    EXPECT_EQ(manager.GetDevice(1)->IsReleased(3), 1);
}

TEST_F(InputDeviceTest, KeyboardFlagsFollowThePollAndReadNothingUnderTheStoreOverlay) {
    Start();
    keys = {65};
    Frame();
    EXPECT_EQ(Key_IsPressed(65), 1);
    EXPECT_EQ(Key_IsHeld(65), 1);
    Frame();
    EXPECT_EQ(Key_IsPressed(65), 0);
    EXPECT_EQ(Key_IsHeld(65), 1);
    // The overlay blanks the answer and not the stored flags: once the service is removed, key 65
    // reads as held again without a new poll.
    Input_SetServices({.storeOverlayActive = [] { return int32_t(1); }});
    EXPECT_EQ(Key_IsHeld(65), 0);
    Input_SetServices({});

    // A failed poll keeps the flags; an unfocused window polls all released.
    uint8_t none[kVirtualKeyCount] = {};
    Input_GetManager().GetKeyboard()->SetState(0, none);
    EXPECT_EQ(Key_IsHeld(65), 1);
    EXPECT_EQ(Input_GetManager().GetKeyboard()->IsConnected(), 0);
    keys.clear();
    Frame();
    EXPECT_EQ(Input_GetManager().GetKeyboard()->IsReleased(65), 1);
    Frame();
    EXPECT_EQ(Input_GetManager().GetKeyboard()->IsReleased(65), 0);

    // Code 0 and codes outside the 256-entry key table read as not held.
    for (int32_t code : {0, -1, 256}) EXPECT_EQ(Key_IsHeld(code), 0) << code;
}

TEST_F(InputDeviceTest, DeviceRecordsExistOnlyForListedDevices) {
    backend.AddJoystick(1);
    Start();
    // The record is dirtied first, so the checks below show that rebuilding the table puts back
    // the start values, a hat of 0xFFFF and no buttons.
    Input_GetDeviceRecord(0)->buttons = 5;
    Input_RefreshDeviceTable();
    ASSERT_NE(Input_GetDeviceRecord(0), nullptr);
    EXPECT_EQ(Input_GetDeviceRecord(0)->hat, 0xFFFFu);
    EXPECT_EQ(Input_GetDeviceRecord(0)->buttons, 0u);
    EXPECT_EQ(Input_GetDeviceRecord(1), nullptr);
    EXPECT_EQ(Input_DeviceExists(1), 0);
}

// A code 256 above a named key is accepted like the key itself. Key 120 has no name, and callers
// get a null pointer for it.
TEST(KeyNames, OnlyNamedKeysCanBeAssigned) {
    EXPECT_EQ(Key_IsAssignable(37), 1);
    EXPECT_EQ(Key_IsAssignable(256 + 37), 1);
    EXPECT_EQ(Key_IsAssignable(200), 0);
    EXPECT_EQ(Key_IsAssignable(0), 0);
    EXPECT_STREQ(Key_Name(115), "F4");
    EXPECT_STREQ(Key_Name(90), "Z");
    EXPECT_STREQ(Key_Name(105), "Num9");
    EXPECT_EQ(Key_Name(120), nullptr);
}

}  // namespace
