/*
 * Calls the move-record natives from small script expressions and compares what they return with
 * the fields of the battle objects. The natives find their object through the status stack, so
 * Eval decides whether there is one: it pushes the given object, or nothing for null. Some tests
 * write fields and read them through scripts, others go the opposite way.
 */
#include <gtest/gtest.h>

#include <optional>

#include "move_script_fixture.h"

namespace {

class MoveNativesTest : public MoveScriptTest {
protected:
    // Runs `expression` as the current object's script and reads its
    // integer value.
    int32_t Eval(CHARA_DATA* current, const std::string& expression) {
        // The entry must outlive the script call and is taken off when Eval returns. With a null
        // object the optional stays empty and the script runs without a current object.
        std::optional<CBtlStatusStack_Auto> push;
        if (current) push.emplace(g_BtlStatusStack, BtlStatusEntry{BtlObj_GetHandle(current), 0});
        return RunAndRead(Vm(), "result <- (" + expression + ");");
    }
};

TEST_F(MoveNativesTest, MoveCodeIndicesOutsideTheEightReadZeroAndWriteNothing) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.changeMove.moveCodeEx[7] = 70;
    // Eval needs one integer value, so the setters are joined by commas and the closing 0 is what
    // it reads.
    Eval(&fighter, "BMvTbl.SetMoveCodeEx(3, 33), BMvTbl.SetMoveCodeEx(8, 5), BMvTbl.SetMoveCodeEx(-1, 6), 0");
    EXPECT_EQ(fighter.move.moveCodeEx[3], 33);
    // The other slots are checked because a write to 8 or -1 must not end up in a neighbour.
    for (int32_t i : {0, 1, 2, 4, 5, 6, 7}) EXPECT_EQ(fighter.move.moveCodeEx[i], 0) << i;
    struct Case {
        const char* expression;
        int32_t value;
    };
    const Case cases[] = {
        {"BMvTbl.GetMoveCodeEx(3)", 33},        {"BMvTbl.GetMoveCodeEx(8)", 0},
        {"BMvTbl.GetMoveCodeEx(-1)", 0},        {"BMvTbl.GetMoveCodeEx(2147483647)", 0},
        {"BMvTbl.ChangeMv_GetMoveCodeEx(7)", 70}, {"BMvTbl.ChangeMv_GetMoveCodeEx(9)", 0},
        {"BMvTbl.ChangeMv_GetMoveCodeEx(-8)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(&fighter, c.expression), c.value) << c.expression;
}

TEST_F(MoveNativesTest, GettersAndSettersReachTheCurrentMove) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.move.cmdNumber = 12;
    fighter.move.cmdParam = 34;
    fighter.changeMove.mvAction = 5;
    fighter.changeMove.mvName = "Mv_Before";
    Eval(&fighter,
         "BMvTbl.SetMoveCode(9), BMvTbl.SetSkillLv(2), BMvTbl.SetMvAction(3), BMvTbl.SetSparkDisableAttack(1), "
         "BMvTbl.SetSparkDisableMove(4), BMvTbl.SetFinalizeCode(8), 0");
    struct Case {
        const char* expression;
        int32_t value;
    };
    // GetCmdParam gives 34 whatever its argument is, so the sum is 68. The spark values 1 and 4
    // are packed as 1 * 10 + 4 = 14 to check both at once.
    const Case cases[] = {
        {"BMvTbl.GetMoveCode()", 9},
        {"BMvTbl.GetCmdNumber()", 12},
        {"BMvTbl.GetCmdParam(0) + BMvTbl.GetCmdParam(\"any\")", 68},
        {"BMvTbl.GetSkillLv()", 2},
        {"BMvTbl.GetMvAction()", 3},
        {"BMvTbl.GetSparkDisableAttack() * 10 + BMvTbl.GetSparkDisableMove()", 14},
        {"BMvTbl.GetFinalizeCode()", 8},
        {"BMvTbl.FromFinalize()", 0},
        {"BMvTbl.ChangeMv_GetMvAction()", 5},
        {"BMvTbl.ChangeMv_GetMvName() == \"Mv_Before\" ? 1 : 0", 1},
        {"BMvTbl.GetMvName() == \"\" ? 1 : 0", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(&fighter, c.expression), c.value) << c.expression;
    // SetFinalize replaces the code 8 and also marks the request, whereas SetFinalizeCode above
    // changed the code alone. Nothing runs the finalize here, so the state stays at requested.
    Eval(&fighter, "BMvTbl.SetFinalize(6), 0");
    EXPECT_EQ(fighter.move.finalizeState, kFinalizeRequested);
    EXPECT_EQ(fighter.move.finalizeCode, 6);
    Eval(&fighter, "BMvTbl.SetDeleteMoveTable(), 0");
    // This is the same marker that ends an object when the next run of changes takes it.
    EXPECT_EQ(fighter.nextMove.mvName, "...");
    EXPECT_EQ(fighter.nextMove.deleteFlag, 1);
}

TEST_F(MoveNativesTest, WithoutACurrentObjectGettersAnswerZeroOrEmptyAndSettersChangeNothing) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.move.moveCodeEx[0] = 3;
    EXPECT_EQ(Eval(nullptr, "BMvTbl.GetMoveCode() + BMvTbl.GetMoveCodeEx(0) + BMvTbl.GetSkillLv()"), 0);
    EXPECT_EQ(Eval(nullptr, "typeof BMvTbl.GetMvName() == \"string\" && BMvTbl.ChangeMv_GetMvName() == \"\" ? 1 : 0"), 1);
    // The closing 7 shows that the script got past all three setters without an error.
    EXPECT_EQ(Eval(nullptr, "BMvTbl.SetNextMoveTable(\"Mv_X\"), BMvTbl.SetFinalize(1), BMvTbl.SetMoveCode(1), 7"), 7);
    // The whole pool is searched, so that a setter falling back on some other fighter would be
    // noticed.
    for (const PLAYER_DATA& other : g_BtlPlayerPool) {
        EXPECT_FALSE(other.nextMove.HasName());
        EXPECT_EQ(other.move.finalizeState, kFinalizeNone);
    }
    EXPECT_EQ(fighter.move.moveCodeEx[0], 3);
}

TEST_F(MoveNativesTest, TheUniqueIdCheckAnswersOneOnceItRememberedTheSubjectsMove) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    PL_EFFECT& effect = TestEffect(4, fighter);
    fighter.stateWords[kStateWordMoveId] = 7;
    effect.stateWords[kStateWordMoveId] = 3;
    struct Step {
        const char* args;
        int32_t answer;
    };
    // The steps depend on their order. The first finds nothing remembered, the second stores id 7
    // but still answers 0, and the third matches it. A datatype of 3, an empty table and a plain
    // number answer 0.
    const Step steps[] = {
        {"{ datatype = 1 }", 0},     {"{ datatype = 1, setid = 1 }", 0}, {"{ datatype = 1 }", 1},
        {"{ datatype = 2 }", 1},     {"{ datatype = 3, setid = 1 }", 0}, {"{}", 0},
        {"5", 0},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Eval(&effect, std::string("BMvTbl.CheckMvUniqueID(") + step.args + ")"), step.answer) << step.args;
    // The id is still the fighter's 7, so the setid of the datatype 3 step stored nothing over it.
    EXPECT_EQ(effect.stateWords[kStateWordSeenMoveId], 7);

    // The fighter's next move has a new id: the check answers 0 until the
    // script remembers it.
    fighter.stateWords[kStateWordMoveId] = 8;
    EXPECT_EQ(Eval(&effect, "BMvTbl.CheckMvUniqueID({ datatype = 1 })"), 0);
    // An object whose own move has no id yet never matches.
    effect.stateWords[kStateWordMoveId] = 0;
    EXPECT_EQ(Eval(&effect, "BMvTbl.CheckMvUniqueID({ datatype = 1, setid = 1 })"), 0);
}

}  // namespace
