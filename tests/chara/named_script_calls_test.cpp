/*
 * Checks how the engine calls functions of a fighter's T_MoveTable by name: entrance and result
 * motions, integer decisions, and hit and interrupt notices. Each test builds a fighter around a
 * small script, makes the call and reads back the move, flags or record it left. The recurring
 * rule is that a missing, null or failing function leads to a default answer instead of a stop.
 * The shared status stack and the fighter's move list stack must also be as deep after a call as
 * before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_natives_fixture.h"
#include "chara/moves/named_script_calls.h"
#include "chara/moves/pattern_services.h"

namespace {

using NamedCallsTest = BattleNativesTest;

// Moves every case's table has; each case adds its own functions.
constexpr const char* kMoves = "Mv_Neutral = LoggingMove(), Mv_Intro = LoggingMove(), Mv_Win = LoggingMove(),";

}  // namespace

TEST_F(NamedCallsTest, TheEntranceAndResultMotionsFallBackWhenTheScriptNamesNoMove) {
    struct Case {
        const char* functions;
        const char* entrance;  // the move after the entrance
        const char* result;    // after the result motion ("Mv_Intro" when none was asked for)
        uint8_t flags;
    };
    // In the third row "Mv_Missing" is no member of the table and 3 is no string, so both motions
    // fall back. The fourth row shows that the entrance function runs while Mv_Start is still
    // current. It has no result function, so the fighter stays in Mv_Intro and only the result
    // flag is set.
    const Case cases[] = {
        {"", "Mv_Neutral", "Mv_Neutral", kResultNoEntranceMotion | kResultNoResultMotion},
        {"function GetEntranceMvName() { return \"Mv_Intro\"; } function GetResultMvName() { return \"Mv_Win\"; }",
         "Mv_Intro", "Mv_Win", 0},
        {"function GetEntranceMvName() { return \"Mv_Missing\"; } function GetResultMvName() { return 3; }",
         "Mv_Neutral", "Mv_Neutral", kResultNoEntranceMotion | kResultNoResultMotion},
        {"function GetEntranceMvName() { return ::BMvTbl.GetMvName() == \"Mv_Start\" ? \"Mv_Intro\" : \"\"; }",
         "Mv_Intro", "Mv_Intro", kResultNoResultMotion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functions);
        // Mv_Start is not among kMoves, so an entrance that changed nothing would be seen as
        // Mv_Start instead of Mv_Neutral.
        PLAYER_DATA& fighter = ScriptedFighter(0, 0, std::string("T_MoveTable <- {") + kMoves + c.functions + "};",
                                               "Mv_Start");
        fighter.resultFlags = 0;
        EXPECT_EQ(Chara_PlayEntranceMotion(fighter), 1);
        EXPECT_EQ(fighter.move.mvName, c.entrance);
        Chara_PlayResultMotion(fighter);
        EXPECT_EQ(fighter.move.mvName, c.result);
        EXPECT_EQ(fighter.resultFlags, c.flags);
        EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
        EXPECT_EQ(fighter.moveList->Depth(), 0u);
    }
}

TEST_F(NamedCallsTest, DecisionsAnswerOneWithoutAFunctionAndLeaveBothStacksAsTheyWere) {
    struct Case {
        const char* functions;
        int32_t answer;
        bool error;
    };
    // A missing or null KoCheck and one that throws all answer 1, but only the throw prints an
    // error. The last two rows leave extra pushes behind, once before a throw and once before a
    // normal return, and the caller has to remove them.
    const Case cases[] = {
        {"", 1, false},
        {"function KoCheck() { return 100; }", 100, false},
        {"function KoCheck() { return ::BMvTbl.GetMoveCode(); }", 42, false},
        {"KoCheck = null", 1, false},
        {"function KoCheck() { throw \"broken\"; }", 1, true},
        {"function KoCheck() { ::BMvCore.PushCharaData(::BMvCore.GetMyCharaData()); throw \"broken\"; }", 1, true},
        {"function KoCheck() { ::BMvCore.GetMyCharaData().push(); ::BMvCore.GetMyCharaData().push(); return 5; }", 5,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functions);
        PLAYER_DATA& fighter = ScriptedFighter(0, 0, std::string("T_MoveTable <- {") + kMoves + c.functions + "};",
                                               "Mv_Neutral");
        // GetMoveCode reads this entry, so the row expecting 42 shows that the function runs as
        // this fighter.
        fighter.move.moveCodeEx[0] = 42;
        // One marker on each stack, 7 here and 8 on the move list, tells a proper restore from a
        // plain clearing: the depth must return to 1 with the same marker on top.
        g_BtlStatusStack.Push({7, 0});
        fighter.moveList->Push({8, 0});
        sq_setprintfunc(Vm().GetVM(), Capture);
        printed().clear();
        EXPECT_EQ(Chara_CallIntByName(fighter, "KoCheck"), c.answer);
        EXPECT_EQ(printed().find("broken") != std::string::npos, c.error) << printed();
        // ASSERT ends the test before Top() is asked of a stack that may be empty.
        ASSERT_EQ(g_BtlStatusStack.Depth(), 1u);
        EXPECT_EQ(g_BtlStatusStack.Top().object, 7u);
        ASSERT_EQ(fighter.moveList->Depth(), 1u);
        EXPECT_EQ(fighter.moveList->Top().object, 8u);
        // The markers must go, or the next case would start one entry too deep and fail its depth
        // check.
        g_BtlStatusStack.Clear();
        fighter.moveList->Clear();
    }
    PLAYER_DATA& unscripted = TestFighter(1, 1);
    EXPECT_EQ(Chara_CallIntByName(unscripted, "KoCheck"), 1);
}

TEST_F(NamedCallsTest, NoticesHandTheScriptACopyWhoseChangesComeBack) {
    // "Spark" reaches Mv_Spark, so the hit effect call puts Mv_ before the name, while the impact
    // and interrupt functions are found under their plain names.
    PLAYER_DATA& fighter = ScriptedFighter(
        0, 0,
        std::string("T_MoveTable <- {") + kMoves +
            "function Mv_Spark(info) { info.vectortype += 1; ::keptInfo <- info; }"
            "function DamageImpact(info) { info.flags = info.type * 2 + (::BMvTbl.GetMvName() == \"Mv_Neutral\" ? 1 : 0); }"
            "function GeneralInterrupt(info) { info.Param4 = info.type; }"
            "AttackImpact = 5 };",
        "Mv_Neutral");
    BtlMvFunc::MvHitEffectInfo effect{40};
    Chara_CallHitEffect(fighter, "Spark", effect);
    EXPECT_EQ(effect.vectortype, 41);
    // The kept instance is the script's own copy.
    Run("keptInfo.vectortype = 7; result <- keptInfo.vectortype;");
    // The script set its kept instance to 7 after the call, and the caller's record still holds
    // 41: changes come back only while the call runs.
    EXPECT_EQ(effect.vectortype, 41);
    Chara_CallHitEffect(fighter, "None", effect);
    EXPECT_EQ(effect.vectortype, 41);

    BtlMvFunc::MvHitImpactInfo impact;
    impact.type = 3;
    Chara_CallHitImpact(fighter, "DamageImpact", impact);
    // 3 * 2 + 1 = 7, where the 1 is added only if the script sees this fighter's Mv_Neutral as the
    // current move.
    EXPECT_EQ(impact.flags, 7);
    Chara_CallHitImpact(fighter, "AttackImpact", impact);  // not a function: an error, and nothing changes
    EXPECT_EQ(impact.flags, 7);

    BtlMvFunc::MvInterruptInfo interrupt{4, 0, 0, 0, 0, 0};
    Chara_CallGeneralInterrupt(fighter, interrupt);
    EXPECT_EQ(interrupt.Param4, 4);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
    EXPECT_EQ(fighter.moveList->Depth(), 0u);
}

TEST_F(NamedCallsTest, MembersCountWhenTheyAreThereAndNotNull) {
    PLAYER_DATA& fighter = ScriptedFighter(
        0, 0, std::string("T_MoveTable <- {") + kMoves + "Nothing = null, Number = 4, function Text() { return 1; } };");
    struct Case {
        const char* name;
        int32_t has;
    };
    // Number counts although it cannot be called, while a slot holding null is treated like an
    // absent one.
    const Case cases[] = {{"Mv_Intro", 1}, {"Number", 1}, {"Nothing", 0}, {"Absent", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(MoveList_HasMember(fighter.moveList, c.name), c.has) << c.name;
    EXPECT_EQ(MoveList_HasMember(nullptr, "Mv_Intro"), 0);
    // Text exists and runs but returns the integer 1, which is not accepted as a string.
    EXPECT_EQ(MoveList_CallString(fighter.moveList, "Text"), std::nullopt);
    EXPECT_EQ(MoveList_CallString(fighter.moveList, "Number"), std::nullopt);
    EXPECT_EQ(MoveList_CallString(nullptr, "Text"), std::nullopt);
}

namespace {

std::vector<std::string> g_patterns;

}  // namespace

TEST_F(NamedCallsTest, TheSampleFighterEntersTurnedToItsOpponentAndShowsEachMovesPattern) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    CharaPatternServices pattern;
    // Each lookup is logged and answered with its running number, so the action a fighter ends on
    // tells which lookup set it.
    pattern.findAction = [](const CHARA_DATA&, const char* name) {
        g_patterns.push_back(name);
        return int32_t(g_patterns.size());
    };
    pattern.setActionFrame = [](CHARA_DATA& object, int32_t action, int32_t frame) {
        object.anim.action = action;
        object.anim.frame = frame;
    };
    CharaPattern_SetServices(pattern);
    g_patterns.clear();

    PLAYER_DATA& fighter = TestFighter(0, 0);
    ASSERT_EQ(CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0), 1);
    fighter.mukiNext = 1;  // the facing step asked for a turn
    EXPECT_EQ(Chara_PlayEntranceMotion(fighter), 1);
    EXPECT_EQ(fighter.move.mvName, "Mv_Entrance");
    EXPECT_EQ(fighter.muki, 1);
    EXPECT_EQ(fighter.resultFlags, 0);

    Chara_RequestMove(fighter, "Mv_Attack", 0);
    Chara_RunMoveChanges(fighter, true);
    Chara_PlayResultMotion(fighter);
    EXPECT_EQ(fighter.move.mvName, "Mv_Win");
    // Entrance, attack and win each look up one pattern, and action 3 below is the answer to the
    // third lookup, so the win motion was really applied.
    EXPECT_EQ(g_patterns, (std::vector<std::string>{"stand", "punch", "punch"}));
    EXPECT_EQ(fighter.anim.action, 3);
    EXPECT_EQ(fighter.resultFlags, 0);
}
