/*
 * Turns short script table texts into lesson checks and asks each one about a hand-filled
 * TutorialSkillSubject. A text passes through a temporary script VM into
 * CTutorialInfo_SkillItem_Create, which chooses the check's class from the table's type key. The
 * check's Check then answers 1 or 0 from the subject alone, so one check can be asked about
 * several subjects in turn. The gauge test skips the script step and fills the check's fields
 * directly. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lesson_script_fixture.h"
#include "tutorial/skill_checks.h"

namespace {

// The table text becomes the value of root slot s, which the factory then reads. The VM is a local
// and ends on return, so callers only ever use a check that has outlived its script.
std::unique_ptr<CTutorialInfo_SkillItem> Make(const std::string& element) {
    const LessonScriptVm script("s <- " + element + ";");
    return CTutorialInfo_SkillItem_Create(script.Root("s"));
}

// The names array is kept by pointer, not copied, so it has to live as long as the subject; the
// table test passes a static one.
TutorialSkillSubject Subject(int32_t action, uint32_t word0, uint32_t word1, const char* const* names, int32_t count) {
    TutorialSkillSubject subject;
    subject.action = action;
    subject.moveFlagWords[0] = word0;
    subject.moveFlagWords[1] = word1;
    subject.moveNames = names;
    subject.moveNameCount = count;
    return subject;
}

TEST(SkillChecks, MoveChecksAsATable) {
    static const char* const kPunch[] = {"punch", "walk"};
    struct Case {
        const char* element;
        int32_t action;
        uint32_t word0;
        uint32_t word1;
        int32_t expected;
    };
    // With mvcode0 = 4 the word 6 passes because bit 4 is set in it, while mvcodeX0 = 4 refuses 6
    // because it wants the equal word. An ng_ code turns a match into a refusal. A pat of -1
    // matches nothing, even action -1, and a check with no condition answers 0.
    const Case cases[] = {
        {"{ type = 0, pat = 5, mvcode0 = 4 }", 5, 4, 0, 1},
        {"{ type = 0, pat = 5, mvcode0 = 4 }", 5, 6, 0, 1},
        {"{ type = 0, pat = 5, mvcode0 = 4 }", 5, 3, 0, 0},
        {"{ type = 0, pat = 5, mvcodeX0 = 4 }", 5, 4, 0, 1},
        {"{ type = 0, pat = 5, mvcodeX0 = 4 }", 5, 6, 0, 0},
        {"{ type = 0, mvname = \"walk\", ng_mvcode1 = 1 }", 0, 0, 0, 1},
        {"{ type = 0, mvname = \"walk\", ng_mvcode1 = 1 }", 0, 0, 1, 0},
        {"{ type = 0, pat = 5, mvcode0 = 4, mvcodeX0 = 6 }", 5, 4, 0, 1},
        {"{ type = 0, pat = 5, mvcode0 = 4, mvcodeX0 = 6 }", 5, 6, 0, 1},
        {"{ type = 0, pat = 5, mvcode0 = 4, mvcodeX0 = 6 }", 5, 2, 0, 0},
        {"{ type = 0, pat = [-1, null] }", -1, 0, 0, 0},
        {"{ type = 0, pat = [3, 5] }", 5, 0, 0, 1},
        {"{ type = 0, mvname = [\"kick\", null, \"punch\"] }", 9, 0, 0, 1},
        {"{ type = 0 }", 0, 0, 0, 0},
        {"{ type = 1, mvflag = 0 }", 0, 0, 0, 0},
        {"{}", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto check = Make(c.element);
        ASSERT_NE(check, nullptr) << c.element;
        const TutorialSkillSubject subject = Subject(c.action, c.word0, c.word1, kPunch, 2);
        EXPECT_EQ(check->Check(subject), c.expected) << c.element << " action " << c.action << " w0 " << c.word0;
    }
    EXPECT_EQ(Make("{ type = 0 }")->type, kSkillMvCheck);
    EXPECT_EQ(Make("{}")->type, kSkillSpace);
    // A missing type still makes a Space, but type 4 makes no object, so the factory's result can
    // be null.
    EXPECT_EQ(Make("{ type = 4 }"), nullptr);
}

TEST(SkillChecks, FirstCodeKeyWinsAndIsBits) {
    // Both keys aim at code slot 2; the 8 of mvcode2 stays and the 9 of mvcodeX2 is dropped.
    const auto check = Make("{ type = 0, mvcode2 = 8, mvcodeX2 = 9 }");
    const auto& mv = static_cast<const CTutoInfoSI_MvCheck&>(*check);
    EXPECT_EQ(mv.codes[2].kind, 1);
    EXPECT_EQ(mv.codes[2].value, 8);
    EXPECT_EQ(mv.GetPat(0), -1);
}

TEST(SkillChecks, MoveFlagValues) {
    // The 0 and the null are left out of the list, which keeps {7, 3}; a subject whose flag value
    // is 0 therefore cannot match.
    const auto check = Make("{ type = 1, mvflag = [0, 7, null, 3], time = 4, player = 1 }");
    TutorialSkillSubject subject;
    subject.moveFlagValue = 3;
    EXPECT_EQ(check->Check(subject), 1);
    subject.moveFlagValue = 0;
    EXPECT_EQ(check->Check(subject), 0);
    EXPECT_EQ(check->GetTime(), 4);
    EXPECT_EQ(check->GetPlayer(), 1);
    EXPECT_EQ(static_cast<const CTutoInfoSI_MvFlagCheck&>(*check).mvflags, (std::vector<int32_t>{7, 3}));
}

TEST(SkillChecks, GaugeChecksAsATable) {
    TutorialSkillSubject subject;
    // With side 1, gauge type 10 reads entry 1 (value 30) and type 11 reads entry 0 (value 80).
    // Check type 0 means at least and 1 means at most, so 80 against 81 fails. Types 255 and 256
    // test the entry's first and second field and ignore the value.
    subject.side = 1;
    subject.gauge = 50;
    subject.sideGauges[1] = {1, 0, 30};
    subject.sideGauges[0] = {0, 1, 80};
    subject.sideStates[1] = {1, 5, 6};
    struct Case {
        int32_t gaugetype, checktype, checkvalue, expected;
    };
    const Case cases[] = {
        {1, 0, 50, 1}, {1, 1, 50, 1}, {1, 0, 51, 0}, {1, 1, 49, 0}, {1, 2, 50, 0},
        {10, 255, 999, 1}, {11, 255, -5, 0}, {11, 256, 0, 1}, {10, 256, 0, 0},
        {10, 0, 30, 1}, {11, 0, 81, 0}, {10, 2, 0, 0},
        {20, 0, 5, 1}, {21, 1, 6, 1}, {21, 0, 7, 0},
        {0, 0, 0, 0}, {3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CTutoInfoSI_GaugeCheck check;
        check.gaugetype = c.gaugetype;
        check.checktype = c.checktype;
        check.checkvalue = c.checkvalue;
        EXPECT_EQ(check.Check(subject), c.expected) << c.gaugetype << "/" << c.checktype << "/" << c.checkvalue;
    }
    subject.sideStates[1].active = 0;
    CTutoInfoSI_GaugeCheck inactive;
    inactive.gaugetype = 20;
    inactive.checkvalue = 0;
    EXPECT_EQ(inactive.Check(subject), 1) << "an inactive side record reads 0";
}

TEST(SkillChecks, CommonFieldsAndMonitoring) {
    const auto check = Make("{ type = 2, reset = 0, resetX = 3, reset_time = 9, successfuncnum = 2, text = \"go\" }");
    EXPECT_EQ(check->reset, 0);
    EXPECT_EQ(check->resetX, 3);
    EXPECT_EQ(check->reset_time, 9);
    EXPECT_EQ(check->successfuncnum, 2);
    EXPECT_EQ(check->text, "go");
    // Without a player key this reads -1, whereas the monitoring check below falls back to player
    // 0.
    EXPECT_EQ(check->GetPlayer(), -1);
    const auto monitor = Make("{ type = 3, player = 1 }");
    EXPECT_EQ(monitor->GetMonitorPlayer(), 1);
    EXPECT_EQ(monitor->Check(TutorialSkillSubject{}), 1);
    EXPECT_EQ(Make("{ type = 3 }")->GetMonitorPlayer(), 0);
}

}  // namespace
