#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/input/scripted_input.h"

namespace {

// A script holds what each device holds from its frame on; a later line of
// the same device replaces it, and other devices keep theirs.
TEST(ScriptedInput, EachLineHoldsUntilTheDeviceChangesAgain) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(ScriptedInput_Parse("# walk, then punch\n"
                                    "10 key D\n"
                                    "12 pad2 right a lt   # the second pad\n"
                                    "20 key D J\n"
                                    "30 key -\n"
                                    "30 pad2\n",
                                    &script, &error))
        << error;
    EXPECT_EQ(script.padCount, 2);

    EXPECT_EQ(ScriptedInput_At(script, 9).keys['D'], 0);
    const ScriptedInputFrame walking = ScriptedInput_At(script, 12);
    EXPECT_EQ(walking.keys['D'], 0x80);
    EXPECT_EQ(walking.keys['J'], 0);
    EXPECT_EQ(walking.padButtons[1], kXInputDpadRight | kXInputA);
    EXPECT_EQ(walking.padTriggers[1], 1);
    EXPECT_EQ(walking.padButtons[0], 0);

    const ScriptedInputFrame punching = ScriptedInput_At(script, 25);
    EXPECT_EQ(punching.keys['D'], 0x80);
    EXPECT_EQ(punching.keys['J'], 0x80);
    EXPECT_EQ(punching.padButtons[1], kXInputDpadRight | kXInputA);

    const ScriptedInputFrame released = ScriptedInput_At(script, 30);
    EXPECT_EQ(released.keys['D'], 0);
    EXPECT_EQ(released.padButtons[1], 0);
}

// SDL's key names, with "_" for a blank, name the keys a player presses.
TEST(ScriptedInput, KeysAreNamedAsSdlNamesThem) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(ScriptedInput_Parse("1 key Left Keypad_6 return", &script, &error)) << error;
    const ScriptedInputFrame frame = ScriptedInput_At(script, 1);
    EXPECT_EQ(frame.keys[0x25], 0x80);  // left arrow
    EXPECT_EQ(frame.keys[0x66], 0x80);  // numpad 6
    EXPECT_EQ(frame.keys[0x0D], 0x80);  // Return
    EXPECT_EQ(script.padCount, 0);
}

// A scripted left or right Shift reaches the game as Shift held, as a
// person's does, so letters type in upper case.
TEST(ScriptedInput, AModifierOfEitherSideIsHeldAsTheModifier) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(ScriptedInput_Parse("1 key Left_Shift R\n2 key Right_Ctrl\n3 key -\n", &script, &error)) << error;
    ScriptedInput_Start(std::move(script));
    uint8_t keys[kVirtualKeyCount] = {};
    ScriptedInput_StepFrame(keys);
    EXPECT_EQ(keys[0x10], 0x80) << "Shift";
    EXPECT_EQ(keys['R'], 0x80);
    std::fill(std::begin(keys), std::end(keys), 0);
    ScriptedInput_StepFrame(keys);
    EXPECT_EQ(keys[0x10], 0);
    EXPECT_EQ(keys[0x11], 0x80) << "Control";
}

// The lines after "battle" count from the battle's start, however late it
// comes, and the frames before it from the process's; before the battle
// begins they wait, once it begins the lines before them are over (a key
// they held is let go), and a second battle moves nothing.
TEST(ScriptedInput, BattleLinesCountFromTheFirstBattlesStart) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(ScriptedInput_Parse("2 key J\n3 key -\n6 key J\n10 key -\n12 key J\nbattle\n1 pad1 a\n3 pad1 rb\n4 pad1\n",
                                    &script, &error))
        << error;
    EXPECT_EQ(ScriptedInput_At(script, 100).padButtons[0], 0) << "no battle: its lines wait";
    ScriptedInput_Start(std::move(script));
    std::vector<uint16_t> pad;
    std::vector<bool> key;
    for (int32_t frame = 1; frame <= 14; ++frame) {
        uint8_t keys[kVirtualKeyCount] = {};
        ScriptedInput_StepFrame(keys);
        key.push_back(keys['J'] != 0);
        XInputPadState state;
        ASSERT_TRUE(PadBackend_Scripted().ReadXInput(0, state));
        pad.push_back(state.buttons);
        // The battle begins in frame 8 (and again in frame 11).
        if (frame == 8 || frame == 11) ScriptedInput_BattleBegins();
    }
    EXPECT_EQ(key, (std::vector<bool>{false, true, false, false, false, true, true, true, false, false, false, false,
                                      false, false}));
    const uint16_t a = kXInputA, rb = kXInputRightShoulder;
    EXPECT_EQ(pad, (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 0, 0, a, a, rb, 0, 0, 0}));
}

// A script without a battle line plays on by the process's frames when a
// battle begins.
TEST(ScriptedInput, AScriptWithoutBattleLinesPlaysOnThroughTheBattle) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(ScriptedInput_Parse("2 key J\n6 key -\n", &script, &error)) << error;
    ScriptedInput_Start(std::move(script));
    std::vector<bool> key;
    for (int32_t frame = 1; frame <= 7; ++frame) {
        uint8_t keys[kVirtualKeyCount] = {};
        ScriptedInput_StepFrame(keys);
        key.push_back(keys['J'] != 0);
        if (frame == 3) ScriptedInput_BattleBegins();
    }
    EXPECT_EQ(key, (std::vector<bool>{false, true, true, true, true, false, false}));
}

// A script that cannot be played as written is refused with its line, so a
// test never plays something other than what it says.
TEST(ScriptedInput, FaultsNameTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"10 key D\n5 key -\n", "line 2: frame 5 comes before the line above it"},
        {"0 key D\n", "line 1: \"0\" is not a frame number (1 and up)"},
        {"ten key D\n", "line 1: \"ten\" is not a frame number (1 and up)"},
        {"10 pad5 a\n", "line 1: a device (key, pad1 to pad4) follows the frame"},
        {"10\n", "line 1: a device (key, pad1 to pad4) follows the frame"},
        {"10 key NoSuchKey\n", "line 1: \"NoSuchKey\" is not a key name"},
        {"\n\n10 pad1 jump\n", "line 3: \"jump\" is not a pad input"},
        {"battle\n5 key D\nbattle\n", "line 3: a script has one \"battle\" line"},
        {"battle now\n", "line 1: nothing follows \"battle\" on its line"},
        {"battle\n10 key D\n5 key -\n", "line 3: frame 5 comes before the line above it"},
    };
    for (const auto& c : cases) {
        ScriptedInput script;
        script.padCount = 7;
        std::string error;
        EXPECT_FALSE(ScriptedInput_Parse(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(script.padCount, 7) << "a refused script leaves the old one";
    }
}

}  // namespace
