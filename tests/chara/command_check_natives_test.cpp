/*
 * Drives the ::BCMDTbl calls that tell move scripts whether a command may start: cancel tests,
 * command records, combo limits, position and air jump checks. A test sets fields on a fighter,
 * runs a short script with that fighter as the current object and compares the integer it leaves
 * in result. The frame's cancel levels come from a service stubbed in the fixture, so a test sets
 * them through g_frameLevels before its call. The last test covers the script debug fonts and
 * reads the draw list instead.
 */
#include <gtest/gtest.h>

#include "chara/input/fighter_input_services.h"
#include "chara/natives/command_check_natives.h"
#include "chara/objects/sprite_types.h"
#include "gfx/debug_text.h"
#include "gfx/draw_list.h"
#include "move_table_natives_fixture.h"
#include "script/skill_command_list.h"
#include "sprite/sprite_fixture.h"

namespace {

// The answers of the stubbed cancel level service, first and second level. They are file-wide so
// that its lambda needs no capture.
int32_t g_frameLevels[2];

class CommandCheckNativesTest : public MoveTableNativesTest {
protected:
    // Levels start at 0 for each test, so one test's cancels cannot leak into the next.
    void SetUp() override {
        MoveTableNativesTest::SetUp();
        FighterInputServices input;
        input.frameCancelLevel = [](const CHARA_DATA&, int32_t which) { return g_frameLevels[which ? 1 : 0]; };
        FighterInput_SetServices(input);
        g_frameLevels[0] = g_frameLevels[1] = 0;
    }
    // The stub is replaced by empty services before the base fixture goes down, so later tests do
    // not get its levels.
    void TearDown() override {
        FighterInput_SetServices({});
        MoveTableNativesTest::TearDown();
    }

    int32_t CallCmd(CHARA_DATA& object, const std::string& call) {
        return RunAs(object, "result <- ::BCMDTbl." + call + ";");
    }
};

TEST_F(CommandCheckNativesTest, CancelTestAndCancelLevels) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    Kdx6Frame frame;
    Kdx6AsRecord as;
    struct Case {
        int32_t first, second;  // the frame's cancel levels
        uint32_t hitStatus;
        int32_t asStatus;  // -1: the slot does not run
        uint8_t frameCancel;
        int32_t bits;
        int32_t result;
    };
    // Bit 1 asks for the first level and bit 2 for the second. Level 1 needs hit status 0x1, level
    // 3 needs 0x2, and level 2 passes without a hit. A running slot holding 0 blocks even level 2,
    // while 0x0200 opens the second level although the frame has none. Bits 4 and 8 test 0x1 and
    // 0x8 of the frame's ct value. Asking for no bits gives 0 however much is open.
    const Case cases[] = {
        {1, 0, 0, -1, 0, 1, 0},          {1, 0, 0x1, -1, 0, 1, 1},       {3, 0, 0x1, -1, 0, 1, 0},
        {3, 0, 0x2, -1, 0, 1, 1},        {2, 0, 0, -1, 0, 1, 1},         {0, 2, 0, -1, 0, 1, 0},
        {0, 2, 0, -1, 0, 2, 1},          {2, 0, 0, 0x00FF, 0, 1, 1},     {2, 0, 0, 0x0000, 0, 1, 0},
        {0, 0, 0, 0x0200, 0, 2, 1},      {0, 0, 0, -1, 0x1, 4, 1},       {0, 0, 0, -1, 0x8, 8, 1},
        {0, 0, 0, -1, 0x8, 4, 0},        {2, 2, 0, -1, 0x9, 0, 0},
    };
    for (const Case& c : cases) {
        g_frameLevels[0] = c.first;
        g_frameLevels[1] = c.second;
        fighter.hitStatus = c.hitStatus;
        fighter.asStatusFlag = {};
        // The 5 in the last field is what makes the slot run: a slot of value 0 with it blocks a
        // cancel that a default slot lets through.
        if (c.asStatus >= 0) fighter.asStatusFlag = {uint16_t(c.asStatus), 0, 0, 5};
        as.ct = c.frameCancel;
        fighter.frameRecord = &frame;
        fighter.frameData = &as;
        EXPECT_EQ(CallCmd(fighter, "CheckCancel(" + std::to_string(c.bits) + ")"), c.result)
            << c.first << "/" << c.second << " hit " << c.hitStatus << " slot " << c.asStatus << " bits " << c.bits;
    }

    // Without a frame record there is nothing to cancel; a fighter that may
    // act passes whatever is asked.
    EXPECT_EQ(CallCmd(fighter, "CheckCancelFlag(0) * 10 + ::BCMDTbl.GetCancelFlagData(1)"), 22);
    // The stub still answers 2 for both levels, as the last case left them (2 * 10 + 2 is the 22
    // above), so the 0 below comes from the missing records.
    fighter.frameRecord = nullptr;
    fighter.frameData = nullptr;
    EXPECT_EQ(CallCmd(fighter, "CheckCancel(15) + ::BCMDTbl.CheckCancelFlag(0)"), 0);
    fighter.frameData = &as;
    // The same request for no bits gave 0 in the last case; with this flag running the answer is
    // 255.
    fighter.moveableFlag = {1, 0, 0, 5};
    EXPECT_EQ(CallCmd(fighter, "CheckCancel(0)"), 255);
}

TEST_F(CommandCheckNativesTest, CommandRecordsAndOutOfRangeIndices) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // Each value names its place: the hundreds give the record and the last digit the word, so 206
    // is word 6 of the second command.
    for (int32_t word = 0; word < 10; ++word) {
        fighter.cmdInfo[0].commands[0][word] = 100 + word;
        fighter.cmdInfo[0].commands[1][word] = 200 + word;
        fighter.cmdInfo[1].commands[0][word] = 300 + word;
    }
    fighter.cmdInfo[0].frame = 42;
    Run("function Info(call) { return ::BCMDTbl.GetCmdInfo()[call[0]](call[1]); }");
    struct Case {
        const char* call;
        int32_t result;
    };
    // GetCancel falls back to word 1 for numbers it does not know, such as 3 and 99.
    // GetCancelFlag(0) reads word 7; counted from there, 3 and -8 would land on words 10 and -1,
    // just outside the ten words, and give 0. Record numbers with nothing behind them give 0 too.
    const Case cases[] = {
        {"GetCmdInfo().GetNum(0)", 100},
        {"GetCmdInfo().GetNum(1)", 200},
        {"GetCmdInfo().GetNum(2)", 0},
        {"GetCmdInfo().GetNum(-1)", 0},
        {"GetCmdInfo().GetLastButton(1)", 209},
        {"GetCmdInfo().GetCancel(6)", 206},
        {"GetCmdInfo().GetCancel(3)", 201},
        {"GetCmdInfo().GetCancel(8)", 205},
        {"GetCmdInfo().GetCancel(99)", 201},
        {"GetCmdInfo().GetCancelFlag(0)", 207},
        {"GetCmdInfo().GetCancelFlag(3)", 0},
        {"GetCmdInfo().GetCancelFlag(-8)", 0},
        {"GetCmdInfo().GetFrame()", 42},
        {"GetCmdInfoEx(1).GetNum(0)", 300},
        {"GetCmdInfoEx(99).GetNum(0)", 0},
        {"GetCmdInfoEx(-1).GetFrame()", 0},
        {"CheckMoveName([])", 0},
        {"CheckMoveName(\"Mv_Walk\")", 1},
        {"CheckMoveName([\"Mv_Run\", \"Mv_Walk\"])", 1},
        {"CheckMoveName(5)", 0},
        {"CheckComboLimit(7)", 255},
        {"CheckComboLimit(3)", 1},
        {"CheckComboLimit(4)", 0},
        {"CheckComboLimit(5000)", 0},
        {"CheckFireballLimit(-1) + ::BCMDTbl.CheckUserParam(99)", 0},
        {"GetSpCommandFlag(5)", 0},
        {"SetSpUseBufferTmp({})", 1},
        {"SetSpUseBufferTmp(4)", 0},
    };
    fighter.move.mvName = "Mv_Walk";
    // The fighter's own level, 7, answers 255. Other levels are looked up as bits: 0x8 is bit 3,
    // so 3 gives 1 and 4 gives 0, and 5000 reads as not set.
    fighter.comboLimitLevel = 7;
    fighter.comboLimitBits[0] = 0x8;
    for (const Case& c : cases) EXPECT_EQ(CallCmd(fighter, c.call), c.result) << c.call;
    // Run sets no current object, so both calls give 0 although the fighter's first record holds
    // 100.
    EXPECT_EQ(Run("result <- ::BCMDTbl.GetCmdInfo().GetNum(0) + ::BCMDTbl.GetHP();"), 0);
}

TEST_F(CommandCheckNativesTest, PositionStatesAirJumpsAndSpecialUse) {
    // The command table has to be in place before the fighter is created, since the test needs its
    // commandData.
    WriteGameFile("data/t/t_cmd_0.txt", "T_CommandTable <- [];");
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, "T_MoveTable <- {};");
    ASSERT_NE(fighter.commandData, nullptr);
    // The argument is a mask with one bit per position: 5 is binary 101, which takes positions 0
    // and 2 but not 1.
    for (uint8_t position : {0, 1, 2}) {
        fighter.asPosStatusFlag = {position, 0, 0, 5};
        EXPECT_EQ(CallCmd(fighter, "CheckPosState(5)"), position == 1 ? 0 : 1) << int(position);
    }
    // A table without a value is accepted and returns 1, but leaves the stored 3 alone.
    fighter.commandData->spUseBuffer = 3;
    EXPECT_EQ(CallCmd(fighter, "SetSpUseBufferTmp({})"), 1);
    EXPECT_EQ(fighter.commandData->spUseBuffer, 3);
    EXPECT_EQ(CallCmd(fighter, "SetSpUseBufferTmp({value = 9})"), 1);
    EXPECT_EQ(fighter.commandData->spUseBuffer, 9);

    fighter.airBytes[17] = 2;
    EXPECT_EQ(CallCmd(fighter, "CheckAirJump(3)"), 0);
    CallCmd(fighter, "ResetAirJump()");
    // After the reset, argument 3 gives 1 and argument 2 gives 0, packed as 1 * 10 + 0.
    EXPECT_EQ(CallCmd(fighter, "CheckAirJump(3) * 10 + ::BCMDTbl.CheckAirJump(2)"), 10);
    CallCmd(fighter, "SetAirJump(0)");
    EXPECT_EQ(CallCmd(fighter, "CheckAirJump(3)"), 0);

    // The constants are folded when scripts compile, and readable by name.
    EXPECT_EQ(Run("result <- ::BCMDConst._SkillType_ExSpecial;"), 6);
    // With the table gone from the root, the bare name below can only yield 8 if it was resolved
    // at compile time.
    Run("::BCMDConst <- null;");
    EXPECT_EQ(Run("result <- BCMDConst._SkillType_PhaseShift;"), 8);
    // The log and font calls only have to exist and return; a failing one would keep the script
    // from reaching result <- 1.
    EXPECT_EQ(Run("::debuglog.write(\"x\"); ::debugfontL.draw_message(\"y\"); ::debugfont.draw(1, 2, \"z\"); "
                  "local f = ::debuglog._LogsFile(); f.open(\"a\"); f.close(); result <- 1;"),
              1);
}

// "debugfont" draws over the scene in the colour and priority set last;
// "debugfontL" draws nothing.
TEST_F(CommandCheckNativesTest, TheDebugFontDrawsItsTextInTheColourAndPrioritySetLast) {
    DrawList_InitDefault();
    // One vertex colour per quad is enough to tell the glyphs from the box.
    const auto colours = [](int32_t layer) {
        std::vector<uint32_t> seen;
        for (const DxDrawCommand* quad : QuadsInLayer(*DrawList_Default(), layer)) seen.push_back(quad->quad.v[0].diffuse);
        return seen;
    };
    // Its colour must not turn up in layer 0, which is read below.
    Run("::debugfontL.setprio(0); ::debugfontL.setcolor(0x10203040); ::debugfontL.draw(5, 5, \"none\");");
    // The first draw uses the defaults, white in layer 0. For "hi" the set colour applies to the
    // two glyphs, while the box keeps its own.
    Run("::debugfont.draw(5, 5, \"a\"); ::debugfont.setprio(3); ::debugfont.setcolor(0x7FFF0000); "
        "::debugfont.draw(10, 20, \"hi\");");
    // Glyphs, then the box behind them (a layer draws its latest first).
    EXPECT_EQ(colours(0), (std::vector<uint32_t>{0xFFFFFFFFu, kDebugTextBoxColour})) << "one white glyph";
    EXPECT_EQ(colours(3), (std::vector<uint32_t>{0x7FFF0000u, 0x7FFF0000u, kDebugTextBoxColour}));
    // Pairs with the init at the top, so no draw list is left for the next test.
    DrawList_FreeDefault();
}

}  // namespace
