// The two fighters of the sample game: their scripts load, and the moves the
// battle relies on run their course: the normals and specials give way to the
// neutral move, the entrance marks itself finished, and the result motion and
// the KO's floor mark the result motion done.
#include <gtest/gtest.h>

#include "battle_natives_fixture.h"
#include "chara/moves/named_script_calls.h"
#include "chara/moves/pattern_services.h"
#include "script/skill_command_list.h"

namespace {

using SampleFightersTest = BattleNativesTest;

TEST_F(SampleFightersTest, EachFightersMovesRunTheirCourseAndMarkTheRound) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    // The sample game's battle scripts and constants, which the fighters'
    // scripts use.
    BtlScriptVm_Register();
    BtlScriptVm_RegisterConsts();
    CharaPatternServices pattern;
    pattern.setActionFrame = [](CHARA_DATA& object, int32_t action, int32_t frame) {
        object.anim.action = action;
        object.anim.frame = frame;
    };
    CharaPattern_SetServices(pattern);
    struct Course {
        const char* move;
        int32_t frames;  // until the move gives way to the next
        int32_t pattern;
        const char* next;
    };
    struct Fighter {
        const char* name;
        const char* table;
        int32_t specialFrames;
    };
    const Fighter fighters[] = {{"kesra", "KESRA_MoveTable", 38}, {"ombrel", "OMBREL_MoveTable", 36}};
    for (const Fighter& f : fighters) {
        SCOPED_TRACE(f.name);
        testing::internal::CaptureStderr();
        PLAYER_DATA& fighter = TestFighter(0, 0);
        const std::string folder = std::string("./data/") + f.name;
        ASSERT_EQ(CharaSelect_LoadStatusScript(fighter, folder.c_str(), f.name, 0), 1);
        ASSERT_EQ(CharaSelect_LoadBattleData(fighter, folder.c_str(), f.name, 0), 1);
        EXPECT_EQ(fighter.GetLifeMax(), 10000);
        EXPECT_EQ(fighter.moveList->TableName(), f.table);
        EXPECT_EQ(fighter.commandData->Count(), 9);  // with the super and the team switch

        fighter.resultFlags = 0;
        const Course courses[] = {
            {"Mv_Entrance", 40, 26, "Mv_Neutral"}, {"Mv_Attack_A", 12, 3, "Mv_Neutral"},
            {"Mv_Attack_B", 21, 11, "Mv_Neutral"}, {"Mv_Attack_C", 30, 13, "Mv_Neutral"},
            {"Mv_Dash", 18, 10, "Mv_Neutral"},     {"Mv_Special", f.specialFrames, 17, "Mv_Neutral"},
            {"Mv_GetUp", 16, 23, "Mv_Neutral"},
        };
        for (const Course& c : courses) {
            Chara_RequestMove(fighter, c.move, 0);
            RunMoveFrames(fighter, c.frames);
            EXPECT_EQ(fighter.move.mvName, c.move);
            EXPECT_EQ(fighter.anim.action, c.pattern) << c.move;
            RunMoveFrames(fighter, 1);
            EXPECT_EQ(fighter.move.mvName, c.next) << c.move;
        }
        EXPECT_EQ(fighter.resultFlags, kResultNoEntranceMotion);
        EXPECT_EQ(fighter.anim.action, 0);

        // The winner's fist stays up; after a second the result motion is done.
        Chara_PlayResultMotion(fighter);
        EXPECT_EQ(fighter.move.mvName, "Mv_Win");
        RunMoveFrames(fighter, 60);
        EXPECT_EQ(fighter.resultFlags, kResultNoEntranceMotion | kResultNoResultMotion);
        fighter.resultFlags = 0;
        Chara_RequestMove(fighter, "Mv_KoDown", 0);
        RunMoveFrames(fighter, 1);
        EXPECT_EQ(fighter.resultFlags, kResultNoResultMotion);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        Player_ReleaseScripts(fighter);
    }
}

}  // namespace
