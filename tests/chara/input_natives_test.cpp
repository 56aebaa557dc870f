/*
 * Calls the script functions that read input and compares their results with a known stick, button
 * and history state. Keys held now come from keyState and past frames from inputHistory; these are
 * separate sources, so a test can fill one and leave the other neutral. Named commands come from a
 * small command table written as a game file. The remaining tests cover what overrides the input:
 * stopped time, facing, the command lock, a missing owner and the control type.
 */
#include <gtest/gtest.h>

#include "chara/input/fighter_commands_install.h"
#include "chara/objects/key_state.h"
#include "move_table_natives_fixture.h"
#include "script/skill_command_list.h"
#include "sprite/chara_data_set.h"
#include "support/input_history_builder.h"

namespace {

// The history used below completes the first command but not the second, so lookups can be told
// apart as hit or miss. Scripts may refer to an entry by name or by num.
const char* const kCommands = R"(
T_CommandTable <- [
    { num = 1, name = "Hadou", command = "236A", UpdateTable = { name = "Mv_A" } },
    { num = 2, name = "Dash", command = "66", UpdateTable = { name = "Mv_B" } },
];
)";

class InputNativesTest : public MoveTableNativesTest {
protected:
    void SetUp() override {
        MoveTableNativesTest::SetUp();
        FighterCommands_InstallServices();
    }
    void TearDown() override {
        // The command services are global, so they are emptied here before the base fixture is
        // taken down.
        SkillCommandList_SetServices({});
        MoveTableNativesTest::TearDown();
    }

    // A fighter holding `direction` and `buttons` now, whose history holds
    // `frames`.
    PLAYER_DATA& Holding(uint8_t direction, uint32_t buttons, const std::string& frames = "") {
        PLAYER_DATA& fighter = TestFighter(0, 0);
        // The direction takes the top byte and the buttons the low bits: direction 6 with buttons
        // 0x3 is 0x06000003.
        fighter.keyState.current = uint32_t(direction) << 24 | buttons;
        // Tests call this repeatedly for the same fighter, so frames from the call before must go
        // first.
        InputHistory_Clear(fighter.inputHistory);
        AppendFrames(fighter.inputHistory, frames);
        return fighter;
    }
};

// Stick masks have one bit per direction digit: 3 is 0x8 and 6 is 0x40, while mask 0 asks for
// neutral, which is 0 or 5. Frame offsets count back from the newest, so in "2 3 6A" offset 1 is
// the 3. Offsets outside the history give 0, even for an empty button mask that a neutral frame
// would satisfy.
TEST_F(InputNativesTest, StickAndButtonsNowAndInTheHistory) {
    struct Case {
        uint8_t direction;
        uint32_t buttons;
        const char* frames;  // oldest first
        const char* call;
        int32_t result;
    };
    // CheckButtonHold grades the match. Holding exactly the asked buttons gives 255, holding them
    // plus others 100, only some of them 1, and none of them 0. By the same rule mask 0 gives 255
    // with nothing held and 100 otherwise. GetButtonHold drops the 0x1000 bit, so 0x1005 reads as
    // 5; the script packs stick and buttons into one number, 60005.
    const Case cases[] = {
        {5, 0x1, "", "CheckButtonHold(0x3)", 1},
        {5, 0x3, "", "CheckButtonHold(0x3)", 255},
        {5, 0x3, "", "CheckButtonHold(0x1)", 100},
        {5, 0x0, "", "CheckButtonHold(0)", 255},
        {5, 0x4, "", "CheckButtonHold(0)", 100},
        {5, 0x4, "", "CheckButtonHold(0x3)", 0},
        {0, 0, "", "CheckStickHold(0)", 1},
        {6, 0, "", "CheckStickHold(0)", 0},
        {6, 0, "", "CheckStickHold(0x40)", 1},
        {6, 0x1005, "", "GetStickHold() * 10000 + ::BMvTbl.GetButtonHold()", 60000 + 5},
        {5, 0, "2 3 6A", "CheckButtonHoldFrame(0x1, 0)", 255},
        {5, 0, "2 3 6A", "CheckButtonHoldFrame(0x1, 1)", 0},
        {5, 0, "2 3 6A", "CheckStickHoldFrameKeyBuffer(0x8, 1)", 1},
        {5, 0, "2 3 6A", "CheckStickHoldFrameKeyBuffer(0, 2)", 0},
        {5, 0, "5 3 6A", "CheckStickHoldFrameKeyBuffer(0, 2)", 1},
        {5, 0, "2 3 6A", "CheckStickHoldFrameKeyBuffer(0x4, 3)", 0},
        {5, 0, "2 3 6A", "CheckStickHoldFrameKeyBuffer(0x4, -1)", 0},
        {5, 0, "2 3 6A", "CheckButtonHoldFrame(0, -1)", 0},
        {5, 0, "2 3 6A", "CheckButtonHoldFrame(0, 999)", 0},
    };
    for (const Case& c : cases) {
        PLAYER_DATA& fighter = Holding(c.direction, c.buttons, c.frames);
        EXPECT_EQ(Call(fighter, c.call), c.result) << c.call << " holding " << int(c.direction) << "/" << c.buttons;
    }
}

TEST_F(InputNativesTest, FrozenObjectsReadNoInputUnlessTheyRunThroughStopTime) {
    // Held keys and newest frame are chosen so that every read in the list is nonzero when not
    // frozen.
    PLAYER_DATA& fighter = Holding(6, 0x3, "2 3 6A");
    PL_EFFECT& effect = TestEffect(0, fighter);
    effect.keyState = fighter.keyState;
    effect.ownerPlayer = &fighter;
    StopId(9);
    // An object is frozen while its stopTimeId matches the id being stopped, here 9.
    fighter.stopTimeId = effect.stopTimeId = 9;
    const char* const reads[] = {
        "CheckStickHold(0x40)",        "CheckStickHoldFrameKeyBuffer(0x40, 0)", "CheckButtonHold(0x3)",
        "CheckButtonHoldFrame(1, 0)", "GetStickHold()",                         "GetButtonHold()",
    };
    for (const char* read : reads) {
        // The end of each round releases the stop, so it has to be set again.
        StopId(9);
        EXPECT_EQ(Call(fighter, read), 0) << read;
        EXPECT_EQ(Call(effect, read), 0) << read;
        effect.objectFlags = 0x400000;
        EXPECT_NE(Call(effect, read), 0) << read;
        effect.objectFlags = 0;
        StopId(0);
        // This shows that the zeros above came from the stop and not from a read that finds
        // nothing.
        EXPECT_NE(Call(fighter, read), 0) << read;
    }
}

TEST_F(InputNativesTest, CommandsLastSticksAndFailTimes) {
    // The file has to be in place before the fighter's commands are looked up.
    WriteGameFile("data/t/t_cmd_0.txt", kCommands);
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, "T_MoveTable <- {};");
    AppendFrames(fighter.inputHistory, "5*5 2 3 6A");
    struct Case {
        const char* call;
        int32_t result;
    };
    // Command checks return the one-based place of the first match in the list, with 0 for none:
    // Hadou is second in ["Dash", "Hadou"], so 2. CheckLastStick counts from zero, with -1 for
    // none, and favours the direction seen most recently. Entries of the wrong type are skipped
    // but keep their place, so "2" after "x" and 3 is still index 2.
    const Case cases[] = {
        {"CheckCommand(\"Hadou\")", 1},
        {"CheckCommand([\"Dash\", \"Hadou\"])", 2},
        {"CheckCommand([2, 1])", 2},
        {"CheckCommand([2, 3.5, null])", 0},
        {"CheckCommand(\"Nothing\")", 0},
        {"CheckCommandString(\"236A\")", 1},
        {"CheckCommandString([\"66\", \"3A\", \"236A\"])", 2},
        {"CheckCommandString({command = \"214A\"})", 0},
        {"CheckCommandString(236)", 0},
        {"CheckLastStick([\"6\", \"3\"])", 0},
        {"CheckLastStick({stick = [\"4\", \"2\"]})", 1},
        {"CheckLastStick(\"8\")", -1},
        {"CheckLastStick([\"x\", 3, \"2\"])", 2},
        {"SetCommandFailTime({command = [\"Dash\", 1, \"Nothing\"], time = 5})", 1},
        {"CheckCommandFailTime({command = 2}) * 10 + ::BMvTbl.CheckCommandFailTime({command = \"Hadou\"})", 11},
        {"CheckCommandFailTime(2)", 0},
    };
    // The rows share one fighter, so the fail times set by one row are what the two rows after it
    // read.
    for (const Case& c : cases) EXPECT_EQ(Call(fighter, c.call), c.result) << c.call;

    // Facing left, the listed directions are mirrored: 6 reads as 4, 3 as 1.
    // Without pattern data commands are read facing right.
    fighter.muki = fighter.mukiLast = 1;
    InputHistory_Clear(fighter.inputHistory);
    AppendFrames(fighter.inputHistory, "4 1");
    EXPECT_EQ(Call(fighter, "CheckLastStick([\"6\", \"3\"])"), -1);
    const CCharaDataSet patterns;
    fighter.dataSet = &patterns;
    // Now 6 and 3 stand for 4 and 1. Both are in the history, and 1 is newer, so the answer is
    // index 1 although 6 is listed first.
    EXPECT_EQ(Call(fighter, "CheckLastStick([\"6\", \"3\"])"), 1);
    fighter.dataSet = nullptr;

    // While the command lock is set no command string matches.
    AppendFrames(fighter.inputHistory, "2 3 6A");
    // Matching once before the lock is set proves that the lock causes the 0 that follows.
    EXPECT_EQ(Call(fighter, "CheckCommandString(\"236A\")"), 1);
    fighter.commandLock = 1;
    EXPECT_EQ(Call(fighter, "CheckCommandString(\"236A\")"), 0);

    EXPECT_EQ(Call(fighter, "ClearCommand()"), 1);
    EXPECT_EQ(fighter.inputHistory.length, 0);
    fighter.ownerPlayer = nullptr;
    // Without an owner the stick check gives -1 and the command check 0, which add up to -1 * 10 +
    // 0.
    EXPECT_EQ(Call(fighter, "CheckLastStick(\"5\") * 10 + ::BMvTbl.CheckCommand(1)"), -10);
    // Run calls the function with no fighter at all, and the answer is again "none".
    EXPECT_EQ(Run("result <- ::BMvTbl.CheckLastStick(\"5\");"), -1);
}

TEST_F(InputNativesTest, RapidBeatTypeFollowsTheControlType) {
    PLAYER_DATA& fighter = Holding(5, 0);
    struct Case {
        int32_t control, kind, isCpu;
        int32_t result;
    };
    // Kind 0 gives 2 for control type 2 but 0 for type 3, while kind 1 gives 1 for both. Other
    // kinds and control types, negative ones included, give 0. The last row repeats the first with
    // isCpu set, which turns its 2 into 0.
    const Case cases[] = {
        {2, 0, 0, 2}, {2, 1, 0, 1}, {3, 0, 0, 0}, {3, 1, 0, 1}, {2, 2, 0, 0},
        {2, -1, 0, 0}, {4, 1, 0, 0}, {-1, 1, 0, 0}, {2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        fighter.controlType = c.control;
        fighter.isCpu = uint8_t(c.isCpu);
        EXPECT_EQ(Call(fighter, "GetRapidBeatType(" + std::to_string(c.kind) + ")"), c.result)
            << c.control << " " << c.kind << " " << c.isCpu;
    }
}

}  // namespace
