/*
 * Feeds simulated controllers and key lists through the input frame and checks the pad records
 * that come out, for the menu object and the battle object. A test adds devices to the backend,
 * calls Start, sets a controller state or the keys, and then calls Frame once per simulated frame.
 * Press, release and direction-change flags come from comparing one frame with the next, so the
 * number and order of Frame calls matters to many of the expected values. Further tests cover
 * out-of-range queries, services that let keys through or hold them back, and the quit keys.
 */
#include <gtest/gtest.h>

#include "input/fake_pad_backend.h"
#include "input/pad_input.h"
#include "input/pad_raw.h"
#include "input/pad_state.h"

namespace {

// Windows virtual-key codes, as held in the keys list. Letter keys use their capital ASCII code
// there, which is why the tests can write 'W'.
constexpr uint8_t kVkReturn = 13, kVkBack = 8, kVkEscape = 27, kVkAlt = 18, kVkF4 = 115;
constexpr uint8_t kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkLeft = 37;

// Given to Input_SetServices wherever a service has to answer yes.
int32_t One() { return 1; }

class PadConversionTest : public InputDeviceTest {
protected:
    const PadRecord& Menu(int32_t pad) const { return g_MenuPadInput->pads[pad]; }
    const PadRecord& Battle(int32_t pad) const { return g_BattlePadInput->pads[pad]; }

    // The pad buttons held on menu pad 0.
    uint32_t HeldButtons(const PadRecord& record) const {
        // Bit n stands for button n, so buttons 2 and 3 held give 0xC. Only the held flag is
        // tested, so a button that was just released leaves its bit at 0.
        uint32_t mask = 0;
        for (int32_t button = 0; button < kPadButtonCount; ++button)
            if (record.buttons[button] & kPadHeld) mask |= 1u << button;
        return mask;
    }
};

// Directions follow the numeric keypad: 8 up, 2 down, 4 left, 6 right, 7 up-left, and 0 for none.
// D-pad and left stick are joined before opposites cancel, so up on one with down on the other
// gives 0, and left, right and down together leave 2. The triggers are analogue values but end up
// as ordinary buttons, the right one as 6 and the left one as 7.
TEST_F(PadConversionTest, XInputButtonsAndDirections) {
    FakePadBackend::Pad& pad = backend.AddXInput(0, 1);
    Start();
    struct Case {
        XInputPadState state;
        uint8_t dir;
        uint32_t buttons;
    } cases[] = {
        {{kXInputDpadUp | kXInputDpadDown, 0, 0, 0, 0, 0, 0}, 0, 0},
        {{kXInputDpadUp | kXInputDpadLeft, 0, 0, 0, 0, 0, 0}, 7, 0},
        {{kXInputDpadLeft | kXInputDpadRight | kXInputDpadDown, 0, 0, 0, 0, 0, 0}, 2, 0},
        {{0, 0, 0, 20000, -20000, 0, 0}, 3, 0},  // left stick down-right
        {{kXInputDpadUp, 0, 0, 0, -20000, 0, 0}, 0, 0},  // d-pad up against stick down
        {{kXInputX, 0, 0, 0, 0, 0, 0}, 0, 1u << 0},
        {{kXInputY, 0, 0, 0, 0, 0, 0}, 0, 1u << 1},
        {{kXInputB, 0, 0, 0, 0, 0, 0}, 0, 1u << 2},
        {{kXInputA, 0, 0, 0, 0, 0, 0}, 0, 1u << 3},
        {{kXInputRightShoulder, 0, 0, 0, 0, 0, 0}, 0, 1u << 4},
        {{kXInputLeftShoulder, 0, 0, 0, 0, 0, 0}, 0, 1u << 5},
        {{0, 0, 255, 0, 0, 0, 0}, 0, 1u << 6},
        {{0, 255, 0, 0, 0, 0, 0}, 0, 1u << 7},
        {{kXInputStart, 0, 0, 0, 0, 0, 0}, 0, 1u << 8},
        {{kXInputBack, 0, 0, 0, 0, 0, 0}, 0, 1u << 9},
        {{kXInputRightThumb, 0, 0, 0, 0, 0, 0}, 0, 1u << 10},
        {{kXInputLeftThumb, 0, 0, 0, 0, 0, 0}, 0, 1u << 11},
    };
    for (const Case& c : cases) {
        // Replaces the whole state through the reference into the backend, so nothing from the
        // previous row stays pressed.
        pad.xinput = c.state;
        Frame();
        EXPECT_EQ(Menu(0).dir.dir, c.dir) << c.state.buttons;
        EXPECT_EQ(Menu(0).dpadDir.dir, c.dir) << c.state.buttons;
        EXPECT_EQ(HeldButtons(Menu(0)), c.buttons) << c.state.buttons;
    }
}

TEST_F(PadConversionTest, RightStickGivesMinusOrPlusOne) {
    FakePadBackend::Pad& pad = backend.AddXInput(0, 1);
    Start();
    // XInput's y axis grows upward while rightY is negative for up, so +20000 has to come out as
    // -1. The size of the push is dropped, and the right stick must not reach leftX or the
    // direction.
    pad.xinput.thumbRX = -20000;
    pad.xinput.thumbRY = 20000;  // up
    Frame();
    EXPECT_EQ(Menu(0).rightX, -1);
    EXPECT_EQ(Menu(0).rightY, -1);
    EXPECT_EQ(Menu(0).leftX, 0);
    EXPECT_EQ(Menu(0).dir.dir, 0);
}

TEST_F(PadConversionTest, DirectInputButtonsHatAndAxes) {
    FakePadBackend::Pad& pad = backend.AddJoystick(4);
    Start();
    // Controller button -> pad button.
    const int32_t kButtonOf[12] = {0, 3, 2, 1, 5, 4, 7, 6, 9, 8, 11, 10};
    for (int32_t button = 0; button < 12; ++button) {
        pad.joystick = JoystickPadState{};
        // DirectInput marks a pressed button with the high bit, 0x80. Controller button 1, for
        // example, must set pad button 3 and so give the mask 0x8.
        pad.joystick.buttons[button] = 0x80;
        Frame();
        EXPECT_EQ(HeldButtons(Menu(0)), 1u << kButtonOf[button]) << button;
    }
    pad.joystick = JoystickPadState{};
    // The hat angle is in hundredths of a degree clockwise from up: 4500 is 45 degrees, up-right,
    // direction 9.
    pad.joystick.pov = 4500;
    Frame();
    EXPECT_EQ(Menu(0).dir.dir, 9);
    // The hat is centred first so that the direction checked next comes from the axes alone. Here
    // y grows downward, the reverse of the XInput stick, so x at -500 with y at 500 is down-left,
    // direction 1.
    pad.joystick.pov = kPovCentred;
    pad.joystick.x = -500;
    pad.joystick.y = 500;
    pad.joystick.rz = 500;
    pad.joystick.z = 500;
    Frame();
    EXPECT_EQ(Menu(0).dir.dir, 1);
    EXPECT_EQ(Menu(0).rightY, 1);
    EXPECT_EQ(Menu(0).rightX, 1);
}

TEST_F(PadConversionTest, QueriesOutsideTheTableAnswerZero) {
    backend.AddJoystick(4).joystick.buttons[0] = 0x80;
    Start();
    Frame();
    // One query that succeeds comes first, so the zeros below cannot be put down to a silent
    // device. Pad 1 is a valid number with no device attached, while 4 and -1 lie outside the
    // table.
    EXPECT_EQ(PadDevice_Query(0, 8), 1);
    for (int32_t kind : {16, 19, 24, -1}) EXPECT_EQ(PadDevice_Query(0, kind), 0) << kind;
    for (int32_t pad : {1, 4, -1}) EXPECT_EQ(PadDevice_Query(pad, 8), 0) << pad;
    EXPECT_EQ(PadRaw_Get(4), nullptr);
}

// Opposite keys do not cancel as d-pad directions do: S beats W and A beats D. Key directions go
// to dir alone, so dpadDir stays 0 in every row.
TEST_F(PadConversionTest, MenuKeysOfPlayerOne) {
    Start();
    struct Case {
        std::vector<uint8_t> keys;
        uint8_t dir;
        uint32_t buttons;
    } cases[] = {
        {{'W', 'S'}, 2, 0},  // down wins over up
        {{'A', 'D'}, 4, 0},  // left wins over right
        {{'W', 'A'}, 7, 0},
        {{'S', 'D'}, 3, 0},
        {{'K'}, 0, 1u << 2},
        {{'J'}, 0, 1u << 3},
        {{'U'}, 0, 1u << 0},
        {{'I'}, 0, 1u << 1},
        {{'L'}, 0, 1u << 4},
        {{'O'}, 0, 1u << 5},
        {{kVkReturn}, 0, 1u << 8},
        {{kVkBack}, 0, 1u << 9},
        {{0xBB}, 0, 1u << 6},
        {{'P'}, 0, 1u << 7},
    };
    for (const Case& c : cases) {
        keys = c.keys;
        Frame();
        // The cast makes a failing row print its key code as a number instead of a character.
        EXPECT_EQ(Menu(0).dir.dir, c.dir) << int(c.keys[0]);
        EXPECT_EQ(Menu(0).dpadDir.dir, 0) << int(c.keys[0]);
        EXPECT_EQ(HeldButtons(Menu(0)), c.buttons) << int(c.keys[0]);
    }
}

TEST_F(PadConversionTest, KeyboardDirectionOverridesThePadsButNotItsOwnDpadWord) {
    backend.AddXInput(0, 1).xinput.buttons = kXInputDpadUp;
    Start();
    keys = {'D'};
    Frame();
    // The key replaces the controller's direction instead of joining it: up with D gives 6, not 9.
    EXPECT_EQ(Menu(0).dir.dir, 6);
    EXPECT_EQ(Menu(0).dpadDir.dir, 8);
}

TEST_F(PadConversionTest, PlayerTwoKeysNeedTheKeyboardForPlayerTwoSetting) {
    Start();
    keys = {kVkDown, 0x66};
    Frame();
    EXPECT_EQ(Menu(1).dir.dir, 0);
    EXPECT_EQ(HeldButtons(Menu(1)), 0u);
    EXPECT_EQ(g_MenuPadInput->IsPadPresent(1), 0);

    // The keys set above are still down, so only the service and the keyboard setting differ in
    // the next frame. Pad 1 then counts as present although no controller is attached.
    Input_SetServices({.keyboardPlayer2 = One});
    PadInput_SetKeyboardPads(1);
    Frame();
    EXPECT_EQ(Menu(1).dir.dir, 2);
    EXPECT_EQ(HeldButtons(Menu(1)), 1u << 2);
    EXPECT_EQ(g_MenuPadInput->IsPadPresent(1), 1);
    EXPECT_EQ(g_MenuPadInput->IsPadPresent(2), 0);
    EXPECT_EQ(g_MenuPadInput->IsPadPresent(-1), 0);

    PadInput_SetKeyboardPads(7);  // not a setting: nothing changes
    EXPECT_EQ(g_PadKeyboardSlots[1], 1);
    PadInput_SetKeyboardPads(0);
    EXPECT_EQ(g_PadKeyboardSlots[1], 0);
}

TEST_F(PadConversionTest, SettingsMenuRowsReplaceTheStartRows) {
    // Must be static, because the lambda below captures nothing. Entry 0 of the returned rows is
    // the up key, so Q gives 8 and W gives nothing.
    static uint8_t rows[32] = {};
    rows[0] = 'Q';
    Input_SetServices({.menuKeyRows = [] { return static_cast<const uint8_t*>(rows); }});
    Start();
    keys = {'W'};
    Frame();
    EXPECT_EQ(Menu(0).dir.dir, 0);
    keys = {'Q'};
    Frame();
    EXPECT_EQ(Menu(0).dir.dir, 8);
}

TEST_F(PadConversionTest, BattleObjectTakesOnlyStartAndBackFromTheKeyboard) {
    Start();
    keys = {'W', 'K', kVkReturn, 0x6D};
    Frame();
    EXPECT_EQ(Battle(0).dir.dir, 0);
    // W and K are dropped, while Return sets button 8 on pad 0 and 0x6D sets button 9 on pad 1.
    // This test never turns on the player two setting, so that key does not depend on it here.
    EXPECT_EQ(HeldButtons(Battle(0)), 1u << 8);
    EXPECT_EQ(HeldButtons(Battle(1)), 1u << 9);
}

TEST_F(PadConversionTest, CharacterSelectKeepsAttackAndDirectionKeysToItself) {
    Start();
    g_SceneState.scene = kSceneCharaSelect;
    keys = {'W', 'K', kVkReturn};
    Frame();
    EXPECT_EQ(Menu(0).dir.dir, 0);
    EXPECT_EQ(HeldButtons(Menu(0)), 1u << 8);

    // Each row gives one reason for letting the keys through again: play type 4 or 5, an open room
    // overlay, or an open dialog. A null entry leaves that service unset. With W and K back, the
    // direction is 8 and the mask is 0x104.
    const struct {
        int32_t (*playType)();
        int32_t (*roomOverlay)();
        int32_t (*dialog)();
    } passes[] = {
        {[] { return int32_t(4); }, nullptr, nullptr},
        {[] { return int32_t(5); }, nullptr, nullptr},
        {nullptr, One, nullptr},
        {nullptr, nullptr, One},
    };
    for (const auto& pass : passes) {
        Input_SetServices(
            {.roomOverlayOpen = pass.roomOverlay, .charaSelectDialogOpen = pass.dialog, .playType = pass.playType});
        Frame();
        EXPECT_EQ(Menu(0).dir.dir, 8);
        EXPECT_EQ(HeldButtons(Menu(0)), (1u << 8) | (1u << 2));
    }
}

TEST_F(PadConversionTest, StoreOverlayEmptiesEveryInputSoHeldButtonsRelease) {
    backend.AddXInput(0, 1).xinput.buttons = kXInputA | kXInputDpadLeft;
    Start();
    keys = {'K'};
    Frame();
    EXPECT_EQ(Menu(0).buttons[3], kPadHeld | kPadPressed);
    // Neither the controller nor the key is let go. The overlay alone makes the next frame read
    // empty, and the step turns that into releases, so nothing stays stuck. Controller A and K use
    // different buttons, 3 and 2, to cover both sources.
    Input_SetServices({.storeOverlayActive = One});
    Frame();
    EXPECT_EQ(Menu(0).buttons[3], kPadReleased);
    EXPECT_EQ(Menu(0).buttons[2], kPadReleased);
    EXPECT_EQ(Menu(0).dir.dir, 0);
    EXPECT_EQ(Menu(0).dir.oldDir, 4);
}

TEST_F(PadConversionTest, StepMarksPressesReleasesAndDirectionChanges) {
    FakePadBackend::Pad& pad = backend.AddXInput(0, 1);
    Start();
    pad.xinput.buttons = kXInputB | kXInputDpadRight;
    Frame();
    EXPECT_EQ(Menu(0).buttons[2], kPadHeld | kPadPressed);
    // Packed holds dir in the low byte, newDir above it and oldDir above that. Moving from 0 to 6
    // gives 0x00000606, holding gives 0xFF in both change bytes, and letting go gives new 0 and
    // old 6, 0x00060000.
    EXPECT_EQ(Menu(0).dir.Packed(), 0x00000606u);
    EXPECT_EQ(Menu(0).dpadDir.Packed(), 0x00000606u);
    Frame();
    EXPECT_EQ(Menu(0).buttons[2], kPadHeld);
    EXPECT_EQ(Menu(0).dir.Packed(), 0x00FFFF06u);
    pad.xinput.buttons = 0;
    Frame();
    EXPECT_EQ(Menu(0).buttons[2], kPadReleased);
    EXPECT_EQ(Menu(0).dir.Packed(), 0x00060000u);
}

TEST_F(PadConversionTest, HeldDirectionRepeatsAfterTwentyFramesThenEveryFourth) {
    FakePadBackend::Pad& pad = backend.AddXInput(0, 1);
    Start();
    PadRepeat_InitAll();
    pad.xinput.buttons = kXInputDpadDown;
    std::vector<int> reported;
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        // Repeats are reported in repeatDir only. The plain dir word must stay quiet after frame
        // 1, which the check below covers.
        if (Menu(0).repeatDir.Changed()) reported.push_back(frame);
        if (frame > 1) {
            EXPECT_FALSE(Menu(0).dir.Changed());
        }
    }
    // Frame 1 is the press itself. Frames 2 to 21 are the delay of 20, so the first repeat falls
    // on 22.
    EXPECT_EQ(reported, (std::vector<int>{1, 22, 26, 30, 34, 38}));

    // The third stage starts at frame 41; after a reset the delay starts over.
    PadRepeat_Set(2, 5, 0);
    PadRepeat_Set(1, 10, 4);
    PadRepeat_Set(3, 1, 1);
    // Stage 2 was asked for an interval of 0 and reads back 1. Its delay is still 5, so the call
    // for stage 3 did not touch it.
    EXPECT_EQ(Menu(0).interval[2], 1);
    EXPECT_EQ(Menu(0).delay[2], 5);
    PadRepeat_Reset(0);
    reported.clear();
    // The direction is still held from the loop above, so frame 1 has no press to report. Stage 1
    // lasts 10 frames from 22, which puts stage 2 at 32.
    for (int frame = 1; frame <= 34; ++frame) {
        Frame();
        if (Menu(0).repeatDir.Changed()) reported.push_back(frame);
    }
    // Stage 1 from frame 22 every 4th frame, stage 2 (interval 1) from
    // frame 32: 22, 26, 30, then every frame.
    EXPECT_EQ(reported, (std::vector<int>{22, 26, 30, 32, 33, 34}));
}

TEST_F(PadConversionTest, BattlePadsStepOnlyOnSteppedFrames) {
    FakePadBackend::Pad& pad = backend.AddXInput(0, 1);
    Start();
    pad.xinput.buttons = kXInputA;
    // Runs one frame by hand, with false for a frame that is not stepped. The menu object sees the
    // press at once. The battle object keeps its old record and takes the still-held A as a new
    // press on the next stepped frame, so the press is not lost.
    StoreKeys();
    InputFrame_PollDevices(false);
    InputFrame_PadUpdate(false);
    EXPECT_EQ(Menu(0).buttons[3], kPadHeld | kPadPressed);
    EXPECT_EQ(Battle(0).buttons[3], 0);
    Frame();
    EXPECT_EQ(Battle(0).buttons[3], kPadHeld | kPadPressed);
}

TEST_F(PadConversionTest, QuitKeys) {
    backend.AddXInput(0, 1);
    Start();
    struct Case {
        int32_t scene;
        std::vector<uint8_t> before, now;
        uint16_t padButtons;
        bool locked;
        int32_t quits;
    } cases[] = {
        {kSceneTitle, {}, {kVkEscape}, 0, false, 1},
        {kSceneTitle, {}, {kVkBack}, 0, false, 1},
        {kSceneTitle, {}, {}, kXInputBack, false, 1},
        {kSceneTitle, {}, {}, kXInputBack, true, 0},
        {kSceneTitle, {kVkEscape}, {kVkEscape}, 0, false, 0},
        {kSceneMainMenu, {}, {kVkEscape}, 0, false, 0},
        {kSceneMainMenu, {}, {}, kXInputBack, false, 0},
        {kSceneMainMenu, {kVkAlt}, {kVkAlt, kVkF4}, 0, false, 1},
        {kSceneBattle, {}, {kVkAlt, kVkF4}, 0, false, 1},
        {kSceneBattle, {kVkF4}, {kVkAlt, kVkF4}, 0, false, 0},
        {kSceneBattle, {}, {kVkF4}, 0, false, 0},
    };
    // Each row runs two frames because a quit needs a key that is newly down: Escape held over
    // both gives 0. With Alt and F4 it is F4 that must be new, so Alt first quits and F4 first
    // does not.
    for (const Case& c : cases) {
        g_SceneState.scene = c.scene;
        backend.Find(1).xinput.buttons = 0;
        keys = c.before;
        Frame();
        backend.Find(1).xinput.buttons = c.padButtons;
        keys = c.now;
        Frame();
        // Pushed after both frames, so the lock can only change what Input_CheckEscape answers and
        // not the records it reads.
        if (c.locked) PadInputLock_Push(1);
        EXPECT_EQ(Input_CheckEscape(), c.quits) << c.scene << " " << c.now.size() << " " << c.padButtons;
        PadInputLock_Reset();
    }
}

// The threshold is inclusive on both sides: 63 and -63 stay neutral, 64 and -64 count. Here y
// grows downward, so (0, 64) is 2.
TEST_F(PadConversionTest, StickToDirection) {
    const struct {
        int32_t x, y, dir;
    } cases[] = {{0, 0, 0}, {63, -63, 0}, {64, 0, 6}, {-64, 0, 4}, {0, 64, 2}, {0, -64, 8},
                 {-64, -64, 7}, {64, -64, 9}, {-64, 64, 1}, {64, 64, 3}};
    for (const auto& c : cases) EXPECT_EQ(Pad_StickToDirection(c.x, c.y), c.dir) << c.x << "," << c.y;
}

TEST_F(PadConversionTest, DeviceNumbersAndKeyTables) {
    backend.AddJoystick(1);
    Start();
    EXPECT_EQ(PadInput_DeviceNumber(0), 1);
    // A pad without a device and the invalid pad -1 give the same answer, 0.
    EXPECT_EQ(PadInput_DeviceNumber(1), 0);
    EXPECT_EQ(PadInput_DeviceNumber(-1), 0);
    uint8_t keys16[16];
    PadKeys_Get(1, 1, keys16);
    EXPECT_EQ(keys16[10], 96);
    EXPECT_EQ(keys16[11], 109);
    // The buffer still holds the table read before, with 96 and 109 at entries 10 and 11, so the
    // zeros must be written by this call.
    PadKeys_Get(2, 0, keys16);
    for (uint8_t code : keys16) EXPECT_EQ(code, 0);
}

}  // namespace
