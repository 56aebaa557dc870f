// The lesson's judging against a fake battle: KO judgement, the rewind gate
// and the hit hook, failures, and the records, play bonuses and
// achievements of a clear.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lesson_set_fixture.h"

namespace {

// What the fake battle answers and what it was asked to do.
struct FakeBattle {
    const char* moves[2][1] = {{""}, {""}};  // each side's current move
    bool busy[2] = {};
    bool fightStopped = false;
    bool fightEnded = false;
    // The side that won the fight, or -1 while there is no winner.
    int32_t winner = -1;
    bool locked = false;
    std::vector<int32_t> notices;
    std::vector<std::pair<int32_t, int32_t>> kos;  // side, kind
    std::vector<std::pair<LessonPlayBonus, int32_t>> bonuses;
    std::vector<int32_t> achievements;
    int32_t points = 0;
    int32_t saveChanged = 0;
};
// The service functions read their answers from this one object and log their calls in it; SetUp
// replaces it so that nothing carries over between tests.
FakeBattle g_Fake;

// Answers for either side and ignores the second argument. The move names point into g_Fake, so
// they stay valid after the call.
bool FakeFighter(int32_t side, int32_t, LessonFighterState& out) {
    out = LessonFighterState{};
    out.subject.moveNames = g_Fake.moves[side];
    out.subject.moveNameCount = 1;
    out.busyMove = g_Fake.busy[side];
    return true;
}

TutorialBattleServices FakeServices() {
    TutorialBattleServices s;
    s.fighter = FakeFighter;
    s.fightStopped = [] { return g_Fake.fightStopped; };
    s.fightEnded = [] { return g_Fake.fightEnded; };
    s.winnerSide = [] { return g_Fake.winner; };
    s.notice = [](int32_t kind) { g_Fake.notices.push_back(kind); };
    s.requestKo = [](int32_t side, int32_t, int32_t kind) { g_Fake.kos.emplace_back(side, kind); };
    s.saveChanged = [] { ++g_Fake.saveChanged; };
    s.playBonus = [](LessonPlayBonus bonus, int32_t value) { g_Fake.bonuses.emplace_back(bonus, value); };
    s.addPoints = [](int32_t points) { g_Fake.points += points; };
    s.achievementsLocked = [] { return g_Fake.locked; };
    s.requestAchievement = [](int32_t id) { g_Fake.achievements.push_back(id); };
    return s;
}

std::unique_ptr<CTutoInfoSI_MvCheck> HitStep(const char* name, int32_t reset = 1) {
    auto step = std::make_unique<CTutoInfoSI_MvCheck>();
    step->mvnames = {name};
    step->reset = reset;
    step->text = name;
    return step;
}

class LessonEvaluationTest : public LessonSetTest {
protected:
    void SetUp() override {
        LessonSetTest::SetUp();
        g_Fake = FakeBattle{};
        TutorialManager_SetServices(FakeServices());
    }

    // Hides the base fixture's AddLesson and gives each lesson one step, passed by move "A", so
    // that a single frame can clear it.
    CTutorialInfo_Item& AddLesson(int32_t slot, int32_t filter = 0, int32_t category = 0) {
        CTutorialInfo_Item& lesson = LessonSetTest::AddLesson();
        lesson.saveslot = slot;
        lesson.filter = filter;
        lesson.category = category;
        // Checked every frame; after its pass the enemy must stay busy.
        lesson.skills.push_back(HitStep("A", 2));
        return lesson;
    }
    // The kind selects the record block that clears are written to: -1, the tutorial, uses block
    // 2, and character 1 uses block 4 + 1 = 5.
    void Bind(int32_t kind, int32_t runKind) {
        manager.Setup(&set);
        manager.SetRecordBlock(kind);
        manager.runKind = runKind;
    }
    // The player performs the lesson's move for a frame of practice.
    void Clear(uint32_t lesson) {
        manager.SetLesson(0, lesson);
        // Drops the previous lesson's result and progress, so that several lessons can be cleared
        // in a row.
        manager.ResetProgress(1, 1);
        g_Fake.moves[0][0] = "A";
        // TrackSteps passes the step on the current move and DecideResult then turns the passed
        // steps into a result and a record, so the order matters. The move is emptied afterwards
        // so that the next lesson does not start with it.
        manager.TrackSteps();
        manager.DecideResult();
        g_Fake.moves[0][0] = "";
    }
    // Blocks are 1024 bytes each: byte 1023 of block 2 is at 2 * 1024 + 1023 = 3071.
    uint8_t Byte(int32_t block, int32_t index) const { return manager.recordBuffer[size_t(block * 1024 + index)]; }
};

TEST_F(LessonEvaluationTest, AKoJudgesTheLessonOnlyWhenTheLessonSaysSo) {
    for (const bool ko : {false, true}) {
        SCOPED_TRACE(ko);
        // Removes the previous pass's lesson, so that index 0 is the one just added.
        set.Info->items.clear();
        CTutorialInfo_Item& lesson = AddLesson(0);
        lesson.ko = ko;
        Bind(-1, kTutorialRunLessons);
        manager.SetLesson(0, 0);
        // Replaced after SetLesson, so the notices and KOs checked below come from the judging
        // alone.
        g_Fake = FakeBattle{};
        g_Fake.fightStopped = g_Fake.fightEnded = true;
        g_Fake.winner = 0;
        manager.TrackSteps();
        manager.DecideResult();
        // Side 0 has won a finished fight in both passes. Without the lesson's ko flag that leaves
        // the result at 0; with it the result is 1, a clear, although move "A" was never
        // performed.
        EXPECT_EQ(manager.result, ko ? 1 : 0);
        EXPECT_EQ(manager.IsComplete(), ko);
        EXPECT_EQ(manager.GetRecord(0), ko ? 1 : 0);
        if (ko) {
            EXPECT_EQ(g_Fake.notices, std::vector<int32_t>{8});
            EXPECT_EQ(g_Fake.kos, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}})) << "the enemy falls";
            EXPECT_EQ(manager.endPending, 1);
        }
    }
}

TEST_F(LessonEvaluationTest, AFailedMoveFailsTheLessonAndTheWatchedFighterFalls) {
    CTutorialInfo_Item& lesson = AddLesson(0);
    lesson.failed_mv = {"Bad"};
    Bind(-1, kTutorialRunLessons);
    manager.SetLesson(0, 0);
    g_Fake.moves[0][0] = "Bad";
    manager.TrackSteps();
    manager.DecideResult();
    EXPECT_EQ(manager.result, 2);
    EXPECT_EQ(g_Fake.notices, std::vector<int32_t>{9});
    // A failure is result 2 with notice 9, and the KO goes to side 0 with kind 2. A clear has
    // result 1, notice 8 and a KO of kind 1 on side 1.
    EXPECT_EQ(g_Fake.kos, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(manager.GetRecord(0), 0);
}

TEST_F(LessonEvaluationTest, RecordsKeepTheBestClearAndRewardOnlyTheFirst) {
    AddLesson(0, 1);
    Bind(-1, kTutorialRunLessons);
    // The rows build on each other, so their order matters. A clear at reduced speed stores 10, a
    // clear at normal speed replaces it with 1, and the save is reported only when the stored
    // value changes. The bonus comes with the first clear alone, not with the later improvement.
    const struct {
        const char* name;
        int32_t speed;
        int32_t record;
        int32_t saveChanged;
        size_t bonuses;
    } steps[] = {
        {"a clear at reduced speed", 2, 10, 1, 1},
        {"again at reduced speed", 1, 10, 0, 0},
        {"then at normal speed", 0, 1, 1, 0},
        {"a clear of a cleared lesson", 0, 1, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        g_Fake.saveChanged = 0;
        g_Fake.bonuses.clear();
        manager.speedLevel = step.speed;
        manager.EndLesson(1, 0);
        EXPECT_EQ(manager.GetRecord(0), step.record);
        // Only whether the save was reported is compared, not how often.
        EXPECT_EQ(g_Fake.saveChanged > 0, step.saveChanged > 0);
        EXPECT_EQ(g_Fake.bonuses.size(), step.bonuses);
        // Clears the result, so that the next row's EndLesson starts from an undecided lesson.
        manager.ResetProgress(1, 1);
    }
    manager.EndLesson(1, 1);
    EXPECT_EQ(g_Fake.saveChanged, 0) << "a demonstration's clear records nothing";
}

TEST_F(LessonEvaluationTest, TutorialClearsGrantGroupAndTotalBonusesPointsAndAchievements) {
    // Filter 1: lessons 0-1; filter 2: lesson 2; then seven lessons of filter
    // 4 and lesson 10 of filter 3.
    AddLesson(0, 1);
    AddLesson(1, 1);
    AddLesson(2, 2);
    for (int32_t i = 3; i < 10; ++i) AddLesson(i, 4);
    AddLesson(10, 3);
    Bind(-1, kTutorialRunLessons);
    // Seven clears outside filters 1 to 3 bring the total to 7, so that lessons 0, 1 and 2 make it
    // 8, 9 and 10.
    for (uint32_t lesson = 3; lesson < 10; ++lesson) Clear(lesson);
    g_Fake.bonuses.clear();

    Clear(0);
    // The group bonus carries the filter less one: 0 for filter 1 here, and 1 for filter 2 further
    // down.
    EXPECT_EQ(g_Fake.bonuses, (std::vector<std::pair<LessonPlayBonus, int32_t>>{{kBonusTutorialGroup, 0}}));
    EXPECT_TRUE(g_Fake.achievements.empty());
    g_Fake.locked = true;
    Clear(1);
    EXPECT_TRUE(g_Fake.achievements.empty()) << "never while the achievements are locked";
    g_Fake.locked = false;
    g_Fake.bonuses.clear();
    Clear(2);
    // This is the tenth clear, so the bonus for the total comes on top of the group's. Achievement
    // 14 was held back by the lock when filter 1 was completed; it is requested now together with
    // 15.
    EXPECT_EQ(g_Fake.bonuses, (std::vector<std::pair<LessonPlayBonus, int32_t>>{{kBonusTutorialGroup, 1},
                                                                                 {kBonusTutorialClears, 10}}));
    EXPECT_EQ(g_Fake.achievements, (std::vector<int32_t>{14, 15})) << "filters 1 and 2 are complete";
    EXPECT_EQ(g_Fake.points, 0);
    g_Fake.achievements.clear();
    Clear(10);
    EXPECT_EQ(g_Fake.points, 10000) << "every lesson cleared";
    // Completed groups are requested again at a later clear, so 14 and 15 appear once more beside
    // the new 16. The receiver has to cope with repeats.
    EXPECT_EQ(g_Fake.achievements, (std::vector<int32_t>{14, 15, 16}));
    EXPECT_EQ(Byte(2, 1023), 11);
    EXPECT_EQ(Byte(2, 1022), 0) << "no lesson cleared at reduced speed";
}

TEST_F(LessonEvaluationTest, MissionSummaryBytesAndTheAchievementsOverEveryCharacter) {
    g_BtlModeInfo.playKind = kPlayKindSkillTraining;
    AddLesson(0, 0, 4);
    AddLesson(1, 0, 4);
    AddLesson(2, 0, 6);
    AddLesson(3, 0, 2);
    Bind(1, kTutorialRunMissions);
    // Other characters' group 0 counts already add up to 8.
    manager.recordBuffer[size_t((4 + 0) * 1024 + 1022)] = 4;
    manager.recordBuffer[size_t((4 + 31) * 1024 + 1022)] = 4;
    manager.recordBuffer[size_t((4 + 40) * 1024 + 1022)] = 200;  // no achievement counts characters past 31
    Clear(0);
    EXPECT_TRUE(g_Fake.achievements.empty()) << "a group 0 sum of 9 is not above 9";
    // Only lesson 2 is cleared at reduced speed, so it alone shows in the reduced-speed bytes 1013
    // and 1010.
    manager.speedLevel = 1;
    Clear(2);
    manager.speedLevel = 0;
    Clear(1);
    Clear(3);
    const int32_t block = 4 + 1;
    // Categories 4 and 6 are groups 0 and 2. The total at 1023 counts lessons 0, 1 and 2 but not
    // lesson 3 of category 2. Group g is counted at 1022 - g, giving 2 at 1022 and 1 at 1020, and
    // its reduced-speed clears at 1012 - g.
    EXPECT_EQ(Byte(block, 1023), 3) << "lessons outside the groups are not in the total";
    EXPECT_EQ(Byte(block, 1022), 2);
    EXPECT_EQ(Byte(block, 1020), 1);
    EXPECT_EQ(Byte(block, 1021), 0);
    EXPECT_EQ(Byte(block, 1013), 1);
    EXPECT_EQ(Byte(block, 1010), 1);
    EXPECT_EQ(Byte(block, 1012), 0);
    EXPECT_EQ(g_Fake.achievements.front(), 11);
    EXPECT_EQ(g_Fake.points, 10000) << "all of the character's missions";
}

TEST(TutorialRecordSummary, TheReadersGiveTheSummaryBytesOfCharactersThatHaveThem) {
    std::vector<uint8_t> records(static_cast<size_t>(kTutorialRecordBufferSize));
    // Character blocks come after four others, so character 3's total lies at 7 * 1024 + 1023.
    const auto at = [&](int32_t chara, int32_t byte) -> uint8_t& { return records[size_t((4 + chara) * 1024 + byte)]; };
    at(3, 1023) = 12;
    at(3, 1022) = 5;
    at(3, 1017) = 2;
    at(3, 1013) = 1;
    at(31, 1021) = 7;
    at(32, 1022) = 9;
    at(59, 1023) = 40;
    struct Case {
        // Groups 0 to 5 are read from byte 1022 - g, so group 5 is byte 1017. Character 32 gives 0
        // although its byte holds 9, because group counts end with character 31; -1 and 60 have no
        // block.
        int32_t chara, g, groupCount;
    } const groups[] = {{3, 0, 5}, {3, 5, 2}, {3, 6, 0}, {3, -1, 0}, {31, 1, 7}, {32, 0, 0}, {-1, 0, 0}, {60, 0, 0}};
    for (const Case& c : groups)
        EXPECT_EQ(TutorialRecord_GetGroupCount(records, c.chara, c.g), c.groupCount) << c.chara << " " << c.g;
    EXPECT_EQ(TutorialRecord_GetTotal(records, 3, 0), 12);
    // The last argument picks the total: 0 reads byte 1023 and 1 reads byte 1013, the clears at
    // reduced speed.
    EXPECT_EQ(TutorialRecord_GetTotal(records, 3, 1), 1);
    EXPECT_EQ(TutorialRecord_GetTotal(records, 59, 0), 40) << "every character with a block has a total";
    EXPECT_EQ(TutorialRecord_GetTotal(records, 60, 0), 0) << "characters above 59 have no block";
    // 4096 bytes are exactly the four leading blocks, so the buffer ends just where character 0's
    // block would begin.
    EXPECT_EQ(TutorialRecord_GetTotal(std::span<const uint8_t>(records).first(4096), 0, 0), 0) << "a short buffer";
}

TEST_F(LessonEvaluationTest, AfterAPassTheStepFallsBackWhenTheEnemyRecoversUnlessTheNextHitCameFirst) {
    CTutorialInfo_Item& lesson = AddLesson(0);
    // The fixture's step has reset 2 and is checked by TrackSteps; with 1, all three steps are
    // passed by hits reported through OnHit.
    lesson.skills[0]->reset = 1;
    lesson.skills.push_back(HitStep("B"));
    lesson.skills.push_back(HitStep("C"));
    Bind(-1, kTutorialRunLessons);
    manager.SetLesson(0, 0);
    // The hit points to objects local to this lambda, which is enough because they are needed only
    // during OnHit.
    const auto hit = [this](const char* move) {
        const char* names[1] = {move};
        TutorialSkillSubject attacker;
        attacker.moveNames = names;
        attacker.moveNameCount = 1;
        LessonHit h;
        h.attacker = &attacker;
        h.defenderSide = 1;
        manager.OnHit(h);
    };
    // GatherSides has to come first: it fetches the enemy's busy state, on which StepGate then
    // decides.
    const auto frame = [this](bool enemyBusy) {
        g_Fake.busy[1] = enemyBusy;
        manager.GatherSides();
        manager.StepGate(1);
    };
    // Hit A leads to step 1, the busy frame keeps it there and hit B leads to step 2. The first
    // frame with the enemy free then falls back to step 0 and marks step 2, which was still
    // waiting, with -1.
    hit("A");
    ASSERT_EQ(manager.stepIndex, 1u);
    frame(true);
    hit("B");
    EXPECT_EQ(manager.stepIndex, 2u) << "the next hit came while the enemy was still busy";
    frame(false);
    EXPECT_EQ(manager.stepIndex, 0u) << "the enemy recovered: back to the start of the combo";
    EXPECT_EQ(manager.stepTable[2].state, -1);
    EXPECT_EQ(manager.roundFrames, 1);
}

}  // namespace
