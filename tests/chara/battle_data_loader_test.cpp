/*
 * Loads a fighter's status, command and move scripts from a game folder and then runs its moves to
 * see what the load left behind. The status script fills the status record; the battle data load
 * builds the command list and the move list, which exist even when their scripts are missing or
 * broken. Failures show in two places, the return value and the text on stderr, so tests capture
 * stderr around the loads. The last tests play the sample fighter's moves, first with the
 * fixture's frame runner and then with the full character loop.
 */
#include <gtest/gtest.h>

#include <map>

#include "chara/loop/character_loop.h"
#include "script/skill_command_list.h"
#include "move_script_fixture.h"

namespace {

using Strings = std::vector<std::string>;
using BattleDataTest = MoveScriptTest;

// The order is the selection's own file, the plain one, then number 0. For selection 0 the first
// and last are the same file, so it is listed once.
TEST_F(BattleDataTest, VariantsAreTriedFromTheSelectionsOwnFileToThePlainAndTheUsualOne) {
    EXPECT_EQ(CharaScript_VariantPaths("./data/a", "a", "sc", 0),
              (Strings{"./data/a/a_sc_0.txt", "./data/a/a_sc.txt"}));
    EXPECT_EQ(CharaScript_VariantPaths("./data/a", "a", "mv", 9),
              (Strings{"./data/a/a_mv_9.txt", "./data/a/a_mv.txt", "./data/a/a_mv_0.txt"}));

    struct Case {
        std::vector<const char*> files;
        int32_t selection;
        int32_t startPosition;
    };
    // Selection 3 with only a_sc_0.txt present goes through a_sc_3.txt and a_sc.txt before it
    // finds a file; selection 2 takes its own file although the other two exist.
    const Case cases[] = {
        {{"a_sc_0.txt", "a_sc.txt"}, 0, 0},
        {{"a_sc.txt"}, 0, 1},
        {{"a_sc_2.txt", "a_sc.txt", "a_sc_0.txt"}, 2, 2},
        {{"a_sc_0.txt"}, 3, 0},
    };
    // Each file sets a StartPosition of its own, so the loaded value tells which file was picked.
    const std::map<std::string, int32_t> positions = {{"a_sc_0.txt", 0}, {"a_sc.txt", 1}, {"a_sc_2.txt", 2}};
    int32_t folder = 0;
    for (const Case& c : cases) {
        // A new folder for each case keeps the files of earlier cases from being found.
        const std::string dir = "data/v" + std::to_string(folder++);
        for (const char* file : c.files)
            WriteGameFile(dir + "/" + file,
                          "Battle_Status <- { StartPosition = " + std::to_string(positions.at(file)) + " };");
        PLAYER_DATA& fighter = TestFighter(0, 0);
        EXPECT_EQ(CharaSelect_LoadStatusScript(fighter, ("./" + dir).c_str(), "a", c.selection), 1);
        ASSERT_NE(fighter.statusRecord, nullptr);
        EXPECT_EQ(fighter.statusRecord->StartPosition, c.startPosition) << dir;
    }
}

TEST_F(BattleDataTest, MissingScriptsLeaveAFighterWithDefaultsAndMovesThatDoNothing) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // A record is put in beforehand to show that a failed status load removes the old one and does
    // not leave stale values.
    fighter.statusRecord = std::make_unique<CharaStatusData>();
    testing::internal::CaptureStderr();
    EXPECT_EQ(CharaSelect_LoadStatusScript(fighter, "./data/nobody", "nobody", 0), 0);
    EXPECT_EQ(CharaSelect_LoadBattleData(fighter, "./data/nobody", "nobody", 0), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fighter.statusRecord, nullptr);
    ASSERT_NE(fighter.moveList, nullptr);
    ASSERT_NE(fighter.commandData, nullptr);
    EXPECT_EQ(fighter.commandData->Count(), 0);
    // The messages name the script without number or extension, because no variant of it was
    // found.
    EXPECT_NE(log.find("no ./data/nobody/nobody_sc script found"), std::string::npos) << log;
    EXPECT_NE(log.find("no ./data/nobody/nobody_cmd script found"), std::string::npos) << log;
    EXPECT_NE(log.find("no ./data/nobody/nobody_mv script found"), std::string::npos) << log;

    // With no move table to start from, the current move is named by hand. The request must still
    // change the name, and the frames must run without a status record.
    fighter.move.mvName = "Mv_Neutral";
    Chara_RequestMove(fighter, "Mv_Attack", 0);
    RunMoveFrames(fighter, 3);
    EXPECT_EQ(fighter.move.mvName, "Mv_Attack");
    EXPECT_EQ(fighter.GetStatusRecord(), nullptr);
}

TEST_F(BattleDataTest, ABrokenMoveScriptIsReportedAndItsFighterStillChangesMoves) {
    // Each of the three scripts breaks off inside its table, so none of them can be compiled.
    WriteGameFile("data/bad/bad_mv_0.txt", "BAD_MoveTable <- { Mv_Neutral = { function Init() { ");
    WriteGameFile("data/bad/bad_sc_0.txt", "Battle_Status <- { StartPosition = ");
    WriteGameFile("data/bad/bad_cmd_0.txt", "BAD_CommandTable <- [ { command = \"236A\" ");
    PLAYER_DATA& fighter = TestFighter(0, 0);
    testing::internal::CaptureStderr();
    // The status load answers 1 because a file was found, even though it did not run; the record
    // then exists with its defaults, StartPosition 0. The battle data load answers 0 for its
    // broken scripts.
    EXPECT_EQ(CharaSelect_LoadStatusScript(fighter, "./data/bad", "bad", 0), 1);
    EXPECT_EQ(CharaSelect_LoadBattleData(fighter, "./data/bad", "bad", 0), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("status script ./data/bad/bad_sc_0.txt did not run"), std::string::npos) << log;
    EXPECT_NE(log.find("move script ./data/bad/bad_mv_0.txt did not load"), std::string::npos) << log;
    EXPECT_NE(log.find("command script ./data/bad/bad_cmd_0.txt did not load"), std::string::npos) << log;
    EXPECT_EQ(fighter.commandData->Count(), 0);
    EXPECT_EQ(fighter.statusRecord->StartPosition, 0);
    Chara_RequestMove(fighter, "Mv_Neutral", 0);
    RunMoveFrames(fighter, 2);
    EXPECT_EQ(fighter.move.mvName, "Mv_Neutral");
}

TEST_F(BattleDataTest, TheSampleFightersScriptsLoadAndItsMovesRunTheirCourse) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    testing::internal::CaptureStderr();
    PLAYER_DATA& fighter = TestFighter(0, 0);
    ASSERT_EQ(CharaSelect_LoadStatusScript(fighter, "./data/sample", "sample", 0), 1);
    ASSERT_EQ(CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0), 1);
    const CharaStatusData& status = *fighter.statusRecord;
    EXPECT_EQ(status.StartPosition, 320);
    EXPECT_EQ(status.ComboRate, 92);
    EXPECT_EQ(status.MvActionParam[1].gaugePlusVal[3], 60);
    EXPECT_EQ(status.MvActionParam[3].finishType, 2);
    EXPECT_EQ(status.TUG.MaxKeepTime, 480);
    EXPECT_EQ(status.GuardEffName, "guard_spark");
    EXPECT_EQ(fighter.moveList->TableName(), "SAMPLE_MoveTable");
    EXPECT_EQ(fighter.commandData->TableName(), "SAMPLE_CommandTable");
    EXPECT_EQ(fighter.commandData->Count(), 3);

    struct Course {
        const char* move;
        int32_t frames;  // frames until the move gives way to neutral
        int32_t kind;    // its move code
        int32_t action;
    };
    // Mv_Attack, for example, is seen after frame 1, is still current after 1 + 14 = 15 frames,
    // and has given way to neutral after the sixteenth.
    const Course courses[] = {
        {"Mv_Attack", 15, 3, 1}, {"Mv_Jump", 60, 2, 0}, {"Mv_Hit", 18, 4, 2}, {"Mv_Down", 60, 5, 3},
    };
    for (const Course& c : courses) {
        Chara_RequestMove(fighter, c.move, 0);
        RunMoveFrames(fighter, 1);
        EXPECT_EQ(fighter.move.mvName, c.move);
        EXPECT_EQ(fighter.move.moveCodeEx[0], c.kind) << c.move;
        EXPECT_EQ(fighter.move.mvAction, c.action) << c.move;
        RunMoveFrames(fighter, c.frames - 1);
        EXPECT_EQ(fighter.move.mvName, c.move) << c.move;
        RunMoveFrames(fighter, 1);
        EXPECT_EQ(fighter.move.mvName, "Mv_Neutral") << c.move;
        // Once neutral has taken over, changeMove holds the name of the move that was requested.
        EXPECT_EQ(fighter.changeMove.mvName, c.move);
    }
    Chara_RequestMove(fighter, "Mv_Walk", 0);
    RunMoveFrames(fighter, 100);
    EXPECT_EQ(fighter.move.mvName, "Mv_Walk");
    // The second moveCodeEx value counts the frames spent in the move; walking has no end of its
    // own within these 100.
    EXPECT_EQ(fighter.move.moveCodeEx[1], 100);
    // Taking the text also ends the capture, and its being empty shows that neither the loads nor
    // the moves reported anything.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(BattleDataTest, TheCharacterLoopPlaysTheSampleFightersMoves) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    for (int32_t i = 0; i < 2; ++i) {
        PLAYER_DATA& fighter = TestFighter(i, uint8_t(i));
        // Positions are kept in 1/128 pixel, so the fighters stand at -40960 and 40960.
        fighter.posX = (i ? 1 : -1) * 320 * 128;
        CharaSelect_LoadStatusScript(fighter, "./data/sample", "sample", 0);
        CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0);
        Chara_RequestMove(fighter, "Mv_Neutral", 0);
    }
    PLAYER_DATA& attacker = g_BtlPlayerPool[0];
    // One loop applies the neutral requests, so the attack is asked for from a settled move. This
    // loop counts in frameCounter: 1 + 14 + 1 = 16 at the end.
    BtlCharaUpdate_Loop();
    Chara_RequestMove(attacker, "Mv_Attack", 0);
    // The request is taken at the next pre-update; the jab's fifteenth frame
    // asks for neutral, which the same frame's update applies.
    for (int32_t frame = 0; frame < 14; ++frame) BtlCharaUpdate_Loop();
    EXPECT_EQ(attacker.move.mvName, "Mv_Attack");
    EXPECT_EQ(attacker.move.moveCodeEx[1], 14);
    // The fifteenth loop since the request already shows neutral, one frame sooner than with
    // RunMoveFrames in the test above, where the attack is still current after 15 frames.
    BtlCharaUpdate_Loop();
    EXPECT_EQ(attacker.move.mvName, "Mv_Neutral");
    EXPECT_EQ(g_BtlPlayerPool[1].move.mvName, "Mv_Neutral");
    EXPECT_EQ(attacker.frameCounter, 16);
    // 320 pixels from the centre is inside the default camera's view.
    EXPECT_EQ(attacker.posX, -320 * 128);
}

}  // namespace
