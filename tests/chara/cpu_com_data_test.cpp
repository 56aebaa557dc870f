// Reading CPU scripts into skill and move records, and replacing a slot's
// data.
#include <gtest/gtest.h>

#include "cpu_com_fixture.h"

namespace {

// Each entry exercises a reading rule: a tag of 17 letters, numbers or text where another type is
// expected, a wait given as a list, a move with no fields, and a null in place of a skill.
constexpr const char* kFixtureTable = R"({
    guardavg = 30,
    skill_list = [
        { tag = "idle", move_list = [ { wait = 10 } ] },
        {
            tag = "ABCDEFGHIJKLMNOPQ", flags = _eComSkillType_Interrupt, lotwait = 40, lotfailedavg = 15,
            checkfunc = function() { return 5; },
            updatefunc = 7,
            move_list = [
                { tag = "w12", stick = 6, button = _eComButton_A, sp_skill = 3, wait = 12, flags = _eCMF_HitNext | _eCMF_StickHold },
                { tag = "w12r6", wait = [12, 6, 99] },
                { tag = "keep", stick = -65536, button = -65536, wait = "x" }
            ]
        },
        { tag = "numbercheck", flags = _eComSkillType_NoInterrupt, checkfunc = 3, move_list = [ {} ] },
        null
    ]
})";

TEST_F(CpuComTest, ReadsSkillsAndMovesWithTheirDefaults) {
    CBtlCom& controller = Load(kFixtureTable);
    ASSERT_EQ(loadResult, 1);
    EXPECT_EQ(controller.loaded, 1);
    EXPECT_EQ(controller.dataPresent, 1);
    const CBtlComDat_SkillSet& set = *controller.file->skillSet;
    EXPECT_EQ(set.guardavg, 30);
    ASSERT_EQ(set.skills.size(), 4u);

    const CBtlComDat_Skill& skill = *set.skills[1];
    // Tags are cut to 15 characters, so the last two of the 17 letters are lost.
    EXPECT_STREQ(skill.tag, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(skill.flags, kComSkillInterrupt);
    EXPECT_EQ(skill.lotwait, 40);
    EXPECT_EQ(skill.lotfailedavg, 15);
    EXPECT_FALSE(skill.checkfunc.IsNull());
    EXPECT_TRUE(skill.updatefunc.IsNull());  // a number is no function
    ASSERT_EQ(skill.moves.size(), 3u);

    struct Expected {
        const char* tag;
        int32_t base, range, stick, button, spSkill;
        uint32_t flags;
    };
    // A plain wait sets the base alone. A list gives base and range, and its third element is
    // ignored, while text leaves both at 0. Omitted fields read as 0, except the special skill,
    // which is -1 when there is none. The value -65536 becomes the marker for keeping the current
    // output.
    const Expected expected[] = {
        {"w12", 12, 0, 6, 1, 3, kComHitNext | kComStickHold},
        {"w12r6", 12, 6, 0, 0, -1, 0},
        {"keep", 0, 0, kComKeepOutput, kComKeepOutput, -1, 0},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].tag);
        const CBtlComDat_Move& move = *skill.moves[i];
        EXPECT_STREQ(move.tag, expected[i].tag);
        EXPECT_EQ(move.waitBase, expected[i].base);
        EXPECT_EQ(move.waitRange, expected[i].range);
        EXPECT_EQ(move.stick, expected[i].stick);
        EXPECT_EQ(move.button, expected[i].button);
        EXPECT_EQ(move.spSkill, expected[i].spSkill);
        EXPECT_EQ(move.flags, expected[i].flags);
    }
    EXPECT_TRUE(set.skills[2]->checkfunc.IsNull());
    ASSERT_TRUE(set.skills[3]);  // a null element leaves a skill at its defaults
    EXPECT_TRUE(set.skills[3]->moves.empty());

    // The base script removed the table and the loader the script's record.
    EXPECT_FALSE(HasRootSlot(Vm(), "global_com_tmp"));
    // A negative index means the script is not registered. The file record keeps the name all the
    // same.
    EXPECT_LT(Vm().FindScript("_com_0"), 0);
    EXPECT_EQ(controller.file->scriptName, "_com_0");
    EXPECT_EQ(controller.reader->valid, 1);
    // One status record per skill, including the one made from the null element.
    EXPECT_EQ(controller.reader->status.size(), 4u);
}

TEST_F(CpuComTest, ABrokenOrEmptyScriptLeavesTheSlotLoadedButIdle) {
    // In order: text that does not compile for lack of a closing brace, a table without a list, an
    // empty list, and a list of the wrong type. They all end in the same state, loaded with an
    // invalid reader whose update leaves the outputs neutral.
    const char* cases[] = {"{ guardavg = 10 ", "{ guardavg = 10 }", "{ skill_list = [] }", "{ skill_list = 5 }"};
    for (const char* table : cases) {
        SCOPED_TRACE(table);
        CBtlCom& controller = Load(table);
        EXPECT_EQ(controller.loaded, 1);
        EXPECT_EQ(controller.dataPresent, 1);
        EXPECT_EQ(controller.reader->valid, 0);
        EXPECT_EQ(controller.reader->Update(), 0);
        EXPECT_EQ(controller.stick, 0);
        EXPECT_EQ(controller.buttons, 0);
        EXPECT_EQ(controller.spSkill, -1);
    }
    // A file that cannot be opened is a different outcome from a broken one: the load answers 0
    // and the slot gets neither a skill set nor a script name.
    CBtlCom& missing = *CBtlCom_Get(1);
    EXPECT_EQ(missing.LoadComFile("./data/none/none_com_0.txt", "_com_1"), 0);
    EXPECT_FALSE(missing.file->skillSet);
    EXPECT_TRUE(missing.file->scriptName.empty());
}

TEST_F(CpuComTest, LoadingASlotAgainReplacesItsData) {
    Load(kFixtureTable);
    CBtlCom& controller = Load(R"({ guardavg = 70, skill_list = [ { tag = "only", move_list = [ { wait = 1 } ] } ] })");
    EXPECT_EQ(controller.file->skillSet->guardavg, 70);
    // One skill, not five: the second load discards the four of the first instead of adding to
    // them.
    ASSERT_EQ(controller.file->skillSet->skills.size(), 1u);
    EXPECT_STREQ(controller.file->skillSet->skills[0]->tag, "only");
    EXPECT_EQ(controller.reader->status.size(), 1u);

    controller.Release();
    EXPECT_EQ(controller.loaded, 0);
    // Releasing drops the reader and the loaded mark but leaves dataPresent set, so that field
    // does not tell whether a slot can be used.
    EXPECT_EQ(controller.dataPresent, 1);
    EXPECT_FALSE(controller.reader);
}

TEST_F(CpuComTest, TutorialTextRunsUnderItsOwnName) {
    // The text itself has to assign the table to global_com_tmp, the root slot from which the
    // loaded skills are taken.
    const std::string text = std::string("global_com_tmp <- ") + kFixtureTable + ";";
    CBtlCom& controller = *CBtlCom_Get(2);
    EXPECT_EQ(controller.LoadTutorialCom(text.c_str(), int32_t(text.size())), 1);
    EXPECT_EQ(controller.file->scriptName, "tutorial_com");
    EXPECT_EQ(controller.reader->GetSkillCount(), 4);
}

TEST_F(CpuComTest, SampleFighterScriptLoadsOverTheSampleBase) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    // The base script comes first, since the fighter's script is loaded on top of it.
    ASSERT_EQ(BtlCom_LoadBaseScript(), 1);
    ASSERT_EQ(CBtlCom_LoadForCharacter(1, "./data/sample", "sample", 0), 1);
    const CBtlCom& controller = *CBtlCom_Get(1);
    ASSERT_EQ(controller.reader->valid, 1);
    const auto& skills = controller.file->skillSet->skills;
    ASSERT_GE(skills.size(), 5u);
    for (const auto& skill : skills) {
        SCOPED_TRACE(skill->tag);
        EXPECT_FALSE(skill->moves.empty());  // every skill must have a move to run
    }
    // The position of "approach" is pinned to 1, while the other two tags merely have to exist, a
    // negative index meaning not found.
    EXPECT_EQ(controller.reader->FindSkillByTag("approach"), 1);
    EXPECT_GE(controller.reader->FindSkillByTag("guard"), 0);
    EXPECT_GE(controller.reader->FindSkillByTag("fireball"), 0);
}

}  // namespace
