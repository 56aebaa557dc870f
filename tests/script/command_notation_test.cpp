/*
 * Compiles command texts and compares the resulting step lists, last input first, together with
 * the buttons of the last input and the mark of a timed group. Plain and Kind build the expected
 * steps, so a row of the table shows only the fields that matter. The remaining tests cover what
 * does not fit the table: the second bit set of a release, the group mark, and texts that produce
 * no step.
 */
#include "script/command_notation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Digit n sets bit n, except that 5 sets bit 0 as 0 does; buttons start at bit 12 with A. So 6 is
// 0x40, A is 0x1000, and < covers 1, 4 and 7: 0x2 + 0x10 + 0x80 = 0x92.
CmdStep Plain(uint32_t bits) { return CmdStep{bits, 0, kCmdStepPlain, 0}; }
CmdStep Kind(CmdStepKind kind, uint32_t bits, int16_t param) { return CmdStep{bits, 0, kind, param}; }

TEST(CommandNotationTest, CommandsCompileToStepsLastInputFirst) {
    struct Case {
        const char* text;
        std::vector<CmdStep> steps;
        uint32_t lastButtons;
    };
    // Parameters are forced into range: @D0@ becomes 1, @R,5@ becomes 3, and 99999 stops at
    // INT16_MAX. @L,2,5@ packs two numbers into one, 2 * 256 + 5 = 517. A timed group is enclosed
    // by two steps, the one with the frame limit first and the one with 0 after its inputs. The
    // last column is the button bits shifted down by 12, so A+B, 0x3000, gives 3; buttons inside a
    // directive do not count.
    const Case cases[] = {
        {"236A", {Plain(0x1000), Plain(0x40), Plain(0x8), Plain(0x4)}, 1},
        {"A+B", {Plain(0x3000)}, 3},
        {"2+A", {Plain(0x1004)}, 1},
        {"5", {Plain(0x1)}, 0},
        {"0", {Plain(0x1)}, 0},
        {"<>v^", {Plain(0x380), Plain(0xE), Plain(0x248), Plain(0x92)}, 0},
        {"!anything", {Kind(kCmdStepAlways, 0, 0)}, 0},
        {"@D0@", {Kind(kCmdStepDefaultWindow, 0, 1)}, 0},
        {"@D5@", {Kind(kCmdStepDefaultWindow, 0, 5)}, 0},
        {"@R,5@", {Kind(kCmdStepRotation, 0, 3)}, 0},
        {"@R,0@", {Kind(kCmdStepRotation, 0, 1)}, 0},
        {"@N3@", {Kind(kCmdStepNeutralLimit, 0, 3)}, 0},
        {"@M4@@F1@", {Kind(kCmdStepDirectionStart, 0, 1), Kind(kCmdStepMinHalfWindow, 0, 4)}, 0},
        {"@H,A+4@", {Kind(kCmdStepHold, 0x1010, 0)}, 0},
        {"@T,4,30@", {Kind(kCmdStepTolerantCharge, 0x10, 30)}, 0},
        {"@B,C,12@", {Kind(kCmdStepButtonHoldTime, 0x4000, 12)}, 0},
        {"@C,2,40@8B", {Plain(0x2000), Plain(0x100), Kind(kCmdStepCharge, 0x4, 40)}, 2},
        {"@L,2,5@", {Kind(kCmdStepHoldTolerance, 0, 2 * 256 + 5)}, 0},
        {"@L5@", {Kind(kCmdStepHoldTolerance, 0, 5)}, 0},
        {"@L,0@", {Kind(kCmdStepHoldTolerance, 0, 1)}, 0},
        {"@D99999@", {Kind(kCmdStepDefaultWindow, 0, INT16_MAX)}, 0},
        {"_236_5:", {Kind(kCmdStepTimedGroup, 0, 5), Plain(0x40), Plain(0x8), Plain(0x4), Kind(kCmdStepTimedGroup, 0, 0)},
         0},
        {"_26_0:", {Kind(kCmdStepTimedGroup, 0, 1), Plain(0x40), Plain(0x4), Kind(kCmdStepTimedGroup, 0, 0)}, 0},
        // Malformed directives and groups are skipped a character at a time;
        // what they held may still read as inputs. The scans stop at the
        // string's start.
        {"@Z,A@6", {Plain(0x40), Plain(0x1000)}, 0},
        {"6@", {Plain(0x40)}, 0},
        {"_6:", {Plain(0x40)}, 0},
        {"x6yA", {Plain(0x1000), Plain(0x40)}, 1},
        {"+A", {Plain(0x1000)}, 1},
    };
    for (const Case& c : cases) {
        CmdCommand command;
        EXPECT_EQ(CommandNotation_Compile(c.text, command), 1) << c.text;
        EXPECT_EQ(command.source, c.text);
        EXPECT_EQ(command.steps, c.steps) << c.text;
        EXPECT_EQ(command.lastButtons, c.lastButtons) << c.text;
    }
}

TEST(CommandNotationTest, ReleasesTakeTheHeldDirectionsAndGroupsMarkTheirStart) {
    CmdCommand release;
    CommandNotation_Compile("@X,A,2@", release);
    ASSERT_EQ(release.steps.size(), 1u);
    EXPECT_EQ(release.steps[0].kind, kCmdStepRelease);
    EXPECT_EQ(release.steps[0].bits, 0x1000u);
    EXPECT_EQ(release.steps[0].bits2, 0x4u);

    CmdCommand group;
    CommandNotation_Compile("4_236_5:A", group);
    // The mark is the index of the group's first step in the reversed list: A is step 0, so the
    // group begins at 1. Without a group it is -1.
    EXPECT_EQ(group.windowMark, 1);
    CmdCommand plain;
    CommandNotation_Compile("236A", plain);
    EXPECT_EQ(plain.windowMark, -1);
}

TEST(CommandNotationTest, TextWithoutInputsIsNoCommand) {
    // The cast gives the list a single element type; a bare nullptr beside string literals would
    // not compile.
    for (const char* text : {static_cast<const char*>(nullptr), "", "xyz", "@@", "+", "UVWXYZ"}) {
        CmdCommand command;
        // The 9 is there to be overwritten, which shows that a failed compile also resets the
        // buttons.
        command.lastButtons = 9;
        EXPECT_EQ(CommandNotation_Compile(text, command), 0) << (text ? text : "null");
        EXPECT_TRUE(command.steps.empty());
        EXPECT_EQ(command.lastButtons, 0u);
    }
}

}  // namespace
