// A single-play course: the stages read from the character's course file,
// open opponents and backgrounds drawn at random, the runs the modes
// prepare (with the one-stage fallback), and the entry timer's countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "battle/records/player_record.h"
#include "battle/records/single_play_run.h"
#include "battle/records/stage_course.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "script/script_test_support.h"
#include "shell/scene_state.h"
#include "sound/sync_rand.h"
#include "support/log_capture.h"

namespace {

// Four characters that may all be drawn; "hero" (0) runs the courses.
constexpr const char* kCourseCharaTable = R"(
Chara_Table <- {
    Status = [
        { name_short = "hero", name_long = "Hero", name_str = "H" },
        { name_short = "ann", name_long = "Ann", name_str = "A" },
        { name_short = "bea", name_long = "Bea", name_str = "B" },
        { name_short = "cal", name_long = "Cal", name_str = "C" },
    ],
    SelectTable = [ [0, 1, 2, 3] ],
};
)";

// Wraps the stages in the script form the loader reads: a slot named after the course kind,
// holding a List with a single course. The arguments go into the script as they are, so strings in
// them need their own quotes.
std::string Course(const std::string& slot, const std::string& stages, const std::string& invalid = "") {
    return slot + " <- { List = [ { InvalidCharaList = [" + invalid + "], StageTable = [" + stages + "] } ] };\n";
}

// An enemy of -1 leaves the opponent open, to be drawn when the course is loaded.
std::string OpenStages(int count) {
    std::string stages;
    for (int i = 0; i < count; ++i) stages += "{ enemy = -1 },";
    return stages;
}

// Reads only the first stageCount entries; the ones after them are not part of the course.
std::vector<int32_t> Opponents(const BTL_PLAYER_RECORD& r) {
    std::vector<int32_t> opponents;
    for (int32_t i = 0; i < r.stageCount; ++i) opponents.push_back(r.stageTable[i].opponent);
    return opponents;
}

// File-wide rather than members, because the service lambdas capture nothing. SetUp puts both back
// before each test.
int g_routeResets = 0;
bool g_entryLocked = false;

// Gives each test a loaded character table, a fixed random seed, a fresh record for "hero" and run
// services that the test can watch and steer.
class StageCourseTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        WriteGameFile("System/BtlCharaTbl.txt", kCourseCharaTable);
        // The script machine is needed only for loading; the tests use the character table after
        // it is gone.
        CSquirrel vm;
        ASSERT_TRUE(BtlCharaTbl_Load(vm));
        g_BtlModeInfo = BtlModeInfo{};
        // The same seed for each test makes the random draws repeat from run to run.
        SyncRand_SeedGlobal(7);
        BtlPcInfo_Construct(record);
        record.chara = 0;
        g_routeResets = 0;
        g_entryLocked = false;
        BtlRunServices services;
        services.resetArcadeRoute = [] { ++g_routeResets; };
        services.entryLocked = [] { return g_entryLocked; };
        BtlRun_SetServices(services);
    }
    void TearDown() override {
        // Puts empty services in place of the test's lambdas, so later tests do not reach this
        // file's counters.
        BtlRun_SetServices(BtlRunServices{});
        BtlCharaTbl_Reset();
        g_BtlModeInfo = BtlModeInfo{};
        // The entry timer tests change the scene, which is global and would otherwise carry over.
        g_SceneState.scene = kSceneBattle;
        ScriptHostTest::TearDown();
    }
    // Writes the file of "hero" whatever record.chara holds, so a test can load without a
    // character while a good file is there.
    int32_t Load(const std::string& script, int32_t kind) {
        WriteGameFile("BattleRes/BattleTable/battle_table_hero.txt", script);
        return BtlPcInfo_LoadStageTable(record, kind);
    }

    BTL_PLAYER_RECORD record;
};

TEST_F(StageCourseTest, OpenOpponentsUseEveryCandidateBeforeTheMirrorMatch) {
    struct Case {
        const char* name;
        int open;
        int32_t kind;
        // With "hero" playing, the candidates are 1, 2 and 3. Three draws empty the pool, the
        // fourth open stage is the mirror match, and the fifth and sixth draw from a refilled
        // pool.
        std::vector<int32_t> drawnPositions;  // positions holding a drawn candidate
        std::vector<int32_t> mirrorPositions;  // positions holding the player's own character
    };
    const Case cases[] = {
        {"four open, three candidates", 4, kCourseArcade, {0, 1, 2}, {3}},
        {"six open: the pool starts over after the mirror match", 6, kCourseArcade, {0, 1, 2, 4, 5}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load(Course("Stage_Table", OpenStages(c.open)), c.kind), 1);
        ASSERT_EQ(record.stageCount, c.open);
        const std::vector<int32_t> opponents = Opponents(record);
        // The first three stages must be exactly the three candidates; a set of three leaves no
        // room for a repeat.
        std::set<int32_t> firstPool(opponents.begin(), opponents.begin() + 3);
        EXPECT_EQ(firstPool, (std::set<int32_t>{1, 2, 3})) << "no candidate repeats before all were met";
        for (int32_t at : c.mirrorPositions) EXPECT_EQ(opponents[size_t(at)], 0);
        for (int32_t at : c.drawnPositions) EXPECT_NE(opponents[size_t(at)], 0);
    }
}

TEST_F(StageCourseTest, ScoreAndTimeAttackMayDrawThePlayersOwnCharacter) {
    const std::string stages = OpenStages(4);
    const std::string script =
        Course("ScoreAttack_Table", stages) + Course("TimeAttack_Table", stages) + Course("Stage_Table", stages);
    // Here the player's own character belongs to the pool. Four open stages and four candidates
    // give the full set only if none is drawn twice.
    for (int32_t kind : {kCourseScoreAttack, kCourseTimeAttack}) {
        ASSERT_EQ(Load(script, kind), 1);
        const std::vector<int32_t> opponents = Opponents(record);
        EXPECT_EQ(std::set<int32_t>(opponents.begin(), opponents.end()), (std::set<int32_t>{0, 1, 2, 3})) << kind;
    }
}

TEST_F(StageCourseTest, GivenOpponentsAndInvalidCharactersAreNotDrawn) {
    // "cal" is given, "bea" may not be drawn, "nobody" is no character and
    // counts as open.
    ASSERT_EQ(Load(Course("Stage_Table", "{ enemy = \"CAL\" }, { enemy = \"nobody\" }, { enemy = -1 }", "\"bea\", -1"),
                   kCourseArcade),
              1);
    // "CAL" is found regardless of case and gives 3. Taking 3 as given and 2 as invalid from the
    // candidates leaves only 1 for the first open stage, and the next one finds the pool empty and
    // becomes the mirror match. The -1 in the invalid list excludes nobody.
    EXPECT_EQ(Opponents(record), (std::vector<int32_t>{3, 1, 0})) << "ann once, then the mirror match";
}

TEST_F(StageCourseTest, KeysAndTheirDefaults) {
    ASSERT_EQ(Load(Course("Stage_Table",
                          "{ enemy = 1, bg = 1, bgm = 4, view_enemy = \"bea\", boss = 2, kakusi = 1, windemo = 0,"
                          "  color = 3, demo = 2, enemy_type = 5, talkR = 255, talkG = 128, talkB = 0, view_bg = 9 },"
                          "{ enemy = 2 }"),
                   kCourseArcade),
              1);
    const BtlStageEntry& full = record.stageTable[0];
    // The number is the place in the course counted from 1; the script does not give it.
    EXPECT_EQ(full.number, 1);
    EXPECT_EQ(full.background, 1);
    EXPECT_EQ(full.music, 4);
    // view_enemy takes a name as enemy does: "bea" becomes 2.
    EXPECT_EQ(full.shownOpponent, 2);
    EXPECT_EQ(full.boss, 2);
    EXPECT_EQ(full.hidden, 1);
    EXPECT_EQ(full.winDemo, 0);
    EXPECT_EQ(full.color, 3);
    EXPECT_EQ(full.demo, 2);
    EXPECT_EQ(full.opponentType, 5);
    // The three talk values are packed under a full alpha byte: 255, 128, 0 give FF, FF, 80, 00
    // from the top. The cast is there because the field is signed and this value would read as
    // negative.
    EXPECT_EQ(uint32_t(full.talkColor), 0xFFFF8000u);
    EXPECT_EQ(full.shownBackground, 9);
    const BtlStageEntry& bare = record.stageTable[1];
    EXPECT_EQ(bare.number, 2);
    EXPECT_EQ(bare.background, 1) << "the built-in stage is the only one to draw";
    EXPECT_EQ(bare.music, -1);
    EXPECT_EQ(bare.shownOpponent, -1);
    EXPECT_EQ(bare.winDemo, 1);
    // Without talk values the whole word is 0, alpha included, which differs from a black given as
    // 0, 0, 0.
    EXPECT_EQ(bare.talkColor, 0);
    EXPECT_EQ(bare.shownBackground, -1);
}

// Each says so in the log, with the file and the reason.
TEST_F(StageCourseTest, CoursesThatCannotBeBuiltLeaveTheTableEmpty) {
    struct Case {
        const char* name;
        std::string script;
        int32_t kind;
        int32_t chara;
        const char* why;  // what the log says after the file's name (null: no line)
    };
    // Most cases reuse this valid script, so what makes them fail is the one thing they change:
    // the kind, the character, or a piece cut off or put in front.
    const std::string good = Course("Stage_Table", OpenStages(2));
    const Case cases[] = {
        {"no character", good, kCourseArcade, -1, nullptr},
        {"kind past the last", good, 8, 0, "course kind 8 does not exist"},
        {"no slot for the kind", good, kCourseScoreAttack, 0, "it holds no table ScoreAttack_Table"},
        {"slot is not a table", "Stage_Table <- 3;", kCourseArcade, 0, "it holds no table Stage_Table"},
        {"List is not an array", "Stage_Table <- { List = { a = 1 } };", kCourseArcade, 0,
         "Stage_Table holds no List with a course"},
        {"empty List", "Stage_Table <- { List = [] };", kCourseArcade, 0, "Stage_Table holds no List with a course"},
        {"no InvalidCharaList", "Stage_Table <- { List = [ { StageTable = [ {} ] } ] };", kCourseArcade, 0,
         "lacks the arrays InvalidCharaList and StageTable"},
        {"no stages", Course("Stage_Table", ""), kCourseArcade, 0, "Stage_Table's StageTable holds no stage"},
        {"empty file", "", kCourseArcade, 0, "the file is empty"},
        {"cut", good.substr(0, good.size() / 2), kCourseArcade, 0, "battle_table_hero.txt line "},
        {"loops", "while (true) {}\n" + good, kCourseArcade, 0, "instruction limit exceeded"},
        {"random bytes", std::string("\x8f\x01\xfe{{\x00\x13", 7), kCourseArcade, 0, "battle_table_hero.txt line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.chara = c.chara;
        // Pretends an earlier course is still loaded. A failed load must clear both fields, or the
        // run would go on with stages that do not belong to it.
        record.stageTableLoaded = 1;
        record.stageCount = 5;
        LogCapture log;
        EXPECT_EQ(Load(c.script, c.kind), 0);
        EXPECT_EQ(record.stageTableLoaded, 0);
        EXPECT_EQ(record.stageCount, 0);
        const std::string text = log.Text();
        // A missing character is no fault of the file, so the load fails without a line in the
        // log.
        if (!c.why) {
            EXPECT_EQ(text.find("course:"), std::string::npos) << text;
            continue;
        }
        // The line names the file first and the reason after it; the reason is checked separately
        // because it differs by case.
        EXPECT_NE(text.find("course: ./BattleRes/BattleTable/battle_table_hero.txt cannot be used: "), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find("the run is a single fight instead"), std::string::npos) << text;
    }
    record.chara = 0;
    // The file on disk still holds the random bytes of the last case, so this success shows that
    // the default-only kind does not depend on it.
    EXPECT_EQ(BtlPcInfo_LoadStageTable(record, kCourseDefaultOnly), 1) << "the default-only kind needs no file";
    EXPECT_EQ(record.stageCount, 1);
}

TEST_F(StageCourseTest, PreparedRunsFallBackToOneStageAndResetTheRoute) {
    // Only two slots exist in the file, so score attack and the plain arcade course have to take
    // the fallback.
    WriteGameFile("BattleRes/BattleTable/battle_table_hero.txt",
                  Course("TimeAttack_Table", OpenStages(3)) + Course("BossRush_Table", OpenStages(2)));
    struct Case {
        const char* name;
        int32_t (*prepare)(BTL_PLAYER_RECORD&);
        int32_t courseFlagA;
        int32_t chara;
        // What the prepare call returns: 1 only when the course came from the file.
        int32_t loaded;
        int32_t count;
    };
    const Case cases[] = {
        {"time attack reads its course", BtlPcInfo_PrepareTimeAttack, 0, 0, 1, 3},
        {"score attack has none: one stage", BtlPcInfo_PrepareScoreAttack, 0, 0, 0, 1},
        {"the arcade course is missing: one stage", BtlPcInfo_PrepareForMode, 0, 0, 0, 1},
        {"course flag A picks the boss rush", BtlPcInfo_PrepareForMode, 1, 0, 1, 2},
        {"no character: no stage at all", BtlPcInfo_PrepareTimeAttack, 0, -1, 0, 0},
    };
    // The same record goes through all the cases, so each preparation also has to replace the
    // stage count left by the one before it, such as 3 from time attack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.courseFlagA = c.courseFlagA;
        record.chara = c.chara;
        const int before = g_routeResets;
        EXPECT_EQ(c.prepare(record), c.loaded);
        EXPECT_EQ(record.stageCount, c.count);
        // This differs from the return value: the one-stage fallback returns 0 and still marks the
        // table as loaded, because there is a stage to play. Only the run without a character ends
        // with neither.
        EXPECT_EQ(record.stageTableLoaded, c.count > 0 ? 1 : 0);
        // The arcade route is reset exactly once for each preparation, even when no stage comes
        // out of it.
        EXPECT_EQ(g_routeResets, before + 1);
    }
}

TEST_F(StageCourseTest, EntryTimerSpeedsUpWhileTheFourButtonsAreHeld) {
    struct Case {
        int32_t heldFrames;
        int32_t step;
        int32_t level;
    };
    // The first 60 held frames count at normal speed and the 61st switches to 20 a frame. By the
    // 181st frame the step is 60, and by the 301st it is 180.
    const Case cases[] = {{1, 1, 0}, {60, 1, 0}, {61, 20, 1}, {181, 60, 2}, {301, 180, 3}};
    for (const Case& c : cases) {
        BtlEntryTimer timer;
        int32_t step = 0;
        // Keeps the step of the last held frame, the one the case describes.
        for (int32_t frame = 0; frame < c.heldFrames; ++frame) step = BtlEntryTimer_Step(timer, true);
        EXPECT_EQ(step, c.step) << c.heldFrames;
        EXPECT_EQ(timer.speedLevel, c.level) << c.heldFrames;
        // A single frame without the buttons drops both the speed and the held count, so the next
        // speed-up needs the full 60 frames again.
        EXPECT_EQ(BtlEntryTimer_Step(timer, false), 1) << "letting go starts over";
        EXPECT_EQ(timer.holdFrames, 0);
        EXPECT_EQ(timer.speedLevel, 0);
    }
}

TEST_F(StageCourseTest, EntryTimerHoldsOnTheVsScreenAndInTheWinDemoAndUnderTheLock) {
    BtlEntryTimer timer;
    // One second, which makes 60 frames.
    BtlEntryTimer_Init(timer, 1);
    // On the VS screen the update raises the hold to 255 and takes no frame off the timer.
    g_SceneState.scene = kSceneVsScreen;
    BtlEntryTimer_Update(timer);
    EXPECT_EQ(timer.vsHold, 255);
    EXPECT_EQ(timer.remainFrames, 60);
    g_SceneState.scene = kSceneWinDemo;
    BtlEntryTimer_Update(timer);
    // The 255 left from the VS screen shows that the update returns before touching the hold; in
    // any other scene but the VS screen it would be cleared.
    EXPECT_EQ(timer.vsHold, 255) << "nothing happens in the win demo";
    g_SceneState.scene = kSceneBattle;
    g_entryLocked = true;
    // The hold is cleared even under the lock, so that happens before the lock is asked; only the
    // countdown is held back.
    BtlEntryTimer_Update(timer);
    EXPECT_EQ(timer.vsHold, 0) << "the VS screen's hold ends outside it";
    EXPECT_EQ(timer.remainFrames, 60) << "the entry lock stops the timer";
    g_entryLocked = false;
    BtlEntryTimer_Update(timer);
    // With neither hold nor lock left, one update takes one frame: 60 becomes 59.
    EXPECT_EQ(timer.remainFrames, 59);
}

TEST_F(StageCourseTest, EntryTimerRunningOutMarksTheActiveFightersTimeUp) {
    g_BtlPlayerRecords[0] = BTL_PLAYER_RECORD{};
    g_BtlPlayerRecords[1] = BTL_PLAYER_RECORD{};
    // The records are global and were just cleared to their defaults, so the second one needs its
    // side set again.
    g_BtlPlayerRecords[1].side = 1;
    for (int32_t slot : {0, 1, 2}) {
        // All three slots are in use, so slot 2 can stay unmarked only because it is not the
        // active fighter, not because it is empty.
        g_BtlPlayerPool[slot].inUse = 1;
        g_BtlPlayerPool[slot].resultFlags = 0;
    }
    BtlEntryTimer timer;
    timer.remainFrames = 0;
    BtlEntryTimer_Update(timer);
    // At 0 the update marks the fighters instead of counting on, so the timer does not go
    // negative.
    EXPECT_EQ(timer.remainFrames, 0);
    EXPECT_TRUE(g_BtlPlayerPool[0].resultFlags & kResultTimeUp);
    EXPECT_TRUE(g_BtlPlayerPool[1].resultFlags & kResultTimeUp);
    EXPECT_FALSE(g_BtlPlayerPool[2].resultFlags & kResultTimeUp) << "a member off the field is not marked";
    // The fighter pool is global and TearDown does not clear it, so the slots are given back here.
    // The checks above do not end the test when they fail, so this line is still reached.
    for (int32_t slot : {0, 1, 2}) g_BtlPlayerPool[slot].inUse = 0;
}

}  // namespace
