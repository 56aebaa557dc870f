// The tutorial manager on a lesson data set built in code: record blocks and
// record slots, the enemy's behaviour and guard, the recordings that drive
// the enemy and the demonstrations, the failure seconds, the challenge pick
// and the progress through a lesson's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lesson_set_fixture.h"
#include "sound/sync_rand.h"

namespace {

// Here time is the number of matches the step asks for. The text is filled because an unordered
// lesson counts only steps that have one towards its completion.
std::unique_ptr<CTutoInfoSI_MvCheck> MoveStep(const char* name, int32_t time, int32_t reset = 1) {
    auto step = std::make_unique<CTutoInfoSI_MvCheck>();
    step->mvnames = {name};
    step->time = time;
    step->reset = reset;
    step->text = name;
    return step;
}

std::unique_ptr<TutorialDummyData> Recording(std::vector<uint16_t> words) {
    auto data = std::make_unique<TutorialDummyData>();
    // The count has to be read before the next line moves the words away. Only track 0 is filled.
    data->tracks[0].count = int32_t(words.size());
    data->tracks[0].words = std::move(words);
    return data;
}

// The watched character in one frame: in move `name` ("" for none).
struct Frame {
    explicit Frame(const char* name) : names{name} {
        // Points into this same object, so a copied Frame would still refer to the names of the
        // first one. Check uses it as a temporary, which lives until StepCheck returns.
        subject.moveNames = names;
        subject.moveNameCount = 1;
    }
    const char* names[1];
    TutorialSkillSubject subject;
};

class TutorialManagerTest : public LessonSetTest {
protected:
    // The second argument says whether the match came from a hit; only steps with reset 3 are
    // shown to depend on it.
    void Check(const char* move, int32_t counted = 1) { manager.StepCheck(Frame(move).subject, counted); }
};

TEST_F(TutorialManagerTest, RecordBlocksAndTheSlotsThatHaveARecord) {
    const int32_t slots[] = {-1, 0, 1006, 1007, 1021, 1022, 1023};
    // One lesson for each slot, in the same order, so a lesson's index is also its place in slots
    // and in the recorded lists below.
    for (const int32_t slot : slots) AddLesson().saveslot = slot;
    Use();
    const uint8_t* buffer = manager.recordBuffer.data();
    // Negative kinds share block 2 and keep slots up to 1021. A kind from 0 to 59 has block kind +
    // 4, so 59 lands in block 63, and there slot 1006 is kept while 1007 is not. From 60 on there
    // is no block, and a write must do nothing.
    const struct {
        int32_t kind;
        const uint8_t* block;
        // Which of the slots above keep a record.
        std::vector<bool> recorded;
    } cases[] = {
        {-1, buffer + 2 * 1024, {false, true, true, true, true, false, false}},
        {-3, buffer + 2 * 1024, {false, true, true, true, true, false, false}},
        {0, buffer + 4 * 1024, {false, true, true, false, false, false, false}},
        {59, buffer + 63 * 1024, {false, true, true, false, false, false, false}},
        {60, nullptr, {false, false, false, false, false, false, false}},
        {99, nullptr, {false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Cleared for each case, so that the sum taken below counts this case's writes alone.
        std::fill(manager.recordBuffer.begin(), manager.recordBuffer.end(), 0);
        manager.SetRecordBlock(c.kind);
        EXPECT_EQ(set.RecordBlock, c.block);
        for (size_t lesson = 0; lesson < c.recorded.size(); ++lesson) {
            manager.SetRecord(int32_t(lesson), 1);
            EXPECT_EQ(manager.GetRecord(int32_t(lesson)), c.recorded[lesson] ? 1 : 0) << "slot " << slots[lesson];
        }
        // Each kept record is a 1, so the sum of all bytes equals the number of kept slots: 4 for
        // kind -1, 2 for kind 0 and 0 for kind 60. A stray write in another block would raise it.
        size_t written = 0;
        for (const uint8_t byte : manager.recordBuffer) written += byte;
        EXPECT_EQ(written, size_t(std::count(c.recorded.begin(), c.recorded.end(), true)))
            << "nothing is written outside the kept slots (the summary bytes stay)";
    }
    EXPECT_EQ(manager.GetRecord(int32_t(std::size(slots))), 0) << "no such lesson";
}

// Written by the CPU level callback; -1 means that the callback did not run.
int32_t g_CpuLevel = -1;

TEST_F(TutorialManagerTest, EnemyBehaviourFollowsTheEnemyType) {
    TutorialBattleServices services;
    services.setCpuLevel = [](int32_t level) { g_CpuLevel = level; };
    TutorialManager_SetServices(services);
    CTutorialInfo_Item& lesson = AddLesson();
    lesson.enemyguard = 2;
    Use();
    // Types 0, 1, 2 and 7 write an enemy command and answer 1. From 11 on the type sets a CPU
    // level of type - 11, at most 4: 15 gives 4 and 19, which would be 8, gives 4 as well. Those
    // answer 0 and leave the guard alone, while 255 sets the guard but no command.
    const struct {
        int32_t enemytype;
        int32_t answer;
        int32_t command;
        int32_t guard;
        int32_t cpuLevel;
    } cases[] = {
        {0, 1, 0, 1, -1},   {1, 1, 8, 1, -1},   {2, 1, 2, 1, -1},  {7, 1, 0, 1, -1},
        {11, 0, 77, 0, 0},  {15, 0, 77, 0, 4},  {19, 0, 77, 0, 4}, {255, 1, 77, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemytype);
        lesson.enemytype = c.enemytype;
        // Values that the call would not write itself, so a kept word can be told from a rewritten
        // one.
        manager.enemyCommand = 77;
        manager.enemyCommandWait = 5;
        manager.enemyGuard = 0;
        g_CpuLevel = -1;
        EXPECT_EQ(manager.ApplyEnemyBehaviour(), c.answer);
        EXPECT_EQ(manager.enemyCommand, c.command) << "255 and the CPU levels keep the enemy words";
        EXPECT_EQ(manager.enemyCommandWait, c.command == 77 ? 5 : -1);
        EXPECT_EQ(manager.enemyGuard, c.guard);
        EXPECT_EQ(g_CpuLevel, c.cpuLevel);
    }
    g_BtlModeInfo.playKind = kPlayKindTraining;
    lesson.enemytype = 1;
    EXPECT_EQ(manager.ApplyEnemyBehaviour(), 0) << "outside the lesson modes";
}

TEST_F(TutorialManagerTest, EnemyGuardByStanceOrAtRandom) {
    CTutorialInfo_Item& lesson = AddLesson();
    Use();
    // With enemyguard 2 the enemy type picks one bit: type 0 tests 1, type 1 tests 2 and type 2
    // tests 4. So type 0 with bits 6 (2 + 4) answers 0. Type 5 has no bit and answers 1, as the
    // rows with enemyguard 0 and 1 do even with no bit set.
    const struct {
        int32_t enemyguard, enemytype, bits, stands;
    } cases[] = {
        {2, 0, 1, 1}, {2, 0, 6, 0}, {2, 1, 2, 1}, {2, 1, 5, 0}, {2, 2, 4, 1},
        {2, 2, 3, 0}, {2, 5, 0, 1}, {0, 0, 0, 1}, {1, 2, 0, 1},
    };
    for (const auto& c : cases) {
        lesson.enemyguard = c.enemyguard;
        lesson.enemytype = c.enemytype;
        EXPECT_EQ(manager.DecideEnemyGuard(c.bits), c.stands) << c.enemyguard << " " << c.enemytype << " " << c.bits;
    }
    lesson.enemyguard = 3;
    EXPECT_TRUE(manager.IsRandomGuard());
    // Gives 64 answers as a text of 0s and 1s, so two whole runs can be compared at once.
    const auto draws = [this] {
        std::string answers;
        for (int i = 0; i < 64; ++i) answers += char('0' + manager.DecideEnemyGuard(7));
        return answers;
    };
    // Setup puts the random guard back to its start. It has to come before both runs, or the
    // second would carry on from where the first stopped.
    manager.Setup(&set);
    const std::string first = draws();
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    manager.Setup(&set);
    EXPECT_EQ(draws(), first) << "a lesson's random guards replay alike";
}

TEST_F(TutorialManagerTest, RecordingsDriveTheEnemyAndTheDemonstrations) {
    CTutorialInfo_Item& lesson = AddLesson();
    lesson.enemytype = 255;
    // The high byte of a word is the direction and the low byte the buttons, so 0x0601 reads as
    // direction 6 with button 1.
    set.EnemyDummy[0] = Recording({0x0601, 0x0402});
    set.PlayerDummy[0] = Recording({0x0610, 0x0320, 0x0508});
    Use();
    int32_t direction = -1, buttons = -1;
    // An answer of 0 means that nothing was overridden and the caller keeps its own input.
    EXPECT_EQ(manager.GetInputOverride(0, &direction, &buttons), 0) << "the player's own pad without a demonstration";

    std::vector<std::pair<int32_t, int32_t>> enemy;
    // Five frames over a recording of two words show the wrap twice.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_EQ(manager.GetInputOverride(1, &direction, &buttons), 1);
        enemy.emplace_back(direction, buttons);
    }
    const std::vector<std::pair<int32_t, int32_t>> looped = {{6, 1}, {4, 2}, {6, 1}, {4, 2}, {6, 1}};
    EXPECT_EQ(enemy, looped) << "the enemy's recording starts over at its end";

    // A full demonstration plays to its end and says so.
    manager.demoPlaying = 1;
    for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(manager.GetInputOverride(0, &direction, &buttons), 1);
    // Still the third word, 0x0508: the finished mark is set in the same call that hands out the
    // last word, not one frame later.
    EXPECT_EQ(direction, 5);
    EXPECT_EQ(buttons, 0x08);
    EXPECT_EQ(manager.demoFinished, 1);

    // A take-over demonstration started at frame 0 hands over at once.
    manager.SetLesson(0, uint32_t(-1));
    manager.demoFinished = 0;
    manager.demoLimited = 1;
    manager.demoLimit = 0;
    // The call that reaches the limit still answers 1 for its own frame; only the next one lets
    // the pad through.
    ASSERT_EQ(manager.GetInputOverride(0, &direction, &buttons), 1);
    EXPECT_EQ(manager.demoPlaying, 0);
    EXPECT_EQ(manager.playerRecording.position, 0) << "rewound for the next demonstration";
    EXPECT_EQ(manager.GetInputOverride(0, &direction, &buttons), 0) << "the pad drives from the next frame";
    // Handing over is not finishing, so the mark set by a full demonstration stays clear here.
    EXPECT_EQ(manager.demoFinished, 0);
}

// Read by the frozen-input callback each time the manager asks.
bool g_Frozen = false;

TEST_F(TutorialManagerTest, WithoutARecordingOrWhileFrozenTheInputIsNeutral) {
    // AddLesson leaves the recording entries empty, so type 255 has nothing to play.
    AddLesson().enemytype = 255;
    Use();
    TutorialBattleServices services;
    services.inputFrozen = [] { return g_Frozen; };
    TutorialManager_SetServices(services);
    for (const bool frozen : {false, true}) {
        g_Frozen = frozen;
        // Starting from -1 shows that the call writes zeros itself and does not leave the
        // variables as they were.
        int32_t direction = -1, buttons = -1;
        EXPECT_EQ(manager.GetInputOverride(1, &direction, &buttons), 1);
        EXPECT_EQ(direction, 0);
        EXPECT_EQ(buttons, 0);
    }
    // Thawed again, so that the neutral input below comes from the missing recording alone.
    g_Frozen = false;
    manager.demoPlaying = 1;
    int32_t direction = -1, buttons = -1;
    EXPECT_EQ(manager.GetInputOverride(0, &direction, &buttons), 1);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(manager.demoFinished, 1) << "a demonstration without its recording is over at once";
}

TEST_F(TutorialManagerTest, FailSecondsLeft) {
    const struct {
        int32_t failTime, failTimer, seconds;
    } cases[] = {{0, 0, -1}, {-5, 0, -1}, {130, 0, 3}, {120, 0, 2}, {130, 70, 1}, {130, 130, 0}, {130, 200, 0}};
    for (const auto& c : cases) {
        manager.failTime = c.failTime;
        manager.failTimer = c.failTimer;
        EXPECT_EQ(manager.GetFailSecondsLeft(), c.seconds) << c.failTime << " " << c.failTimer;
    }
}

TEST_F(TutorialManagerTest, AChallengeLessonIsTheBattleGeneratorsNextValueModuloTheCount) {
    for (int i = 0; i < 5; ++i) AddLesson();
    Use();
    EXPECT_EQ(manager.PickChallengeLesson(), 0) << "only challenge battles pick";
    manager.runKind = kTutorialRunChallenge;
    SyncRand_SeedGlobal(1234);
    // A copy taken right after seeding. It walks the same sequence as the global generator without
    // drawing from it, which is how each pick can be foretold.
    SyncRand expected = SyncRand_Global();
    for (int pick = 0; pick < 8; ++pick) {
        // Set away from 0 in each round, so that the pick is seen to go back to the first step.
        manager.stepIndex = 3;
        ASSERT_EQ(manager.PickChallengeLesson(), 1);
        EXPECT_EQ(manager.lessonIndex, uint32_t(RandGen_Raw(expected) % 5));
        EXPECT_EQ(manager.stepIndex, 0u);
    }
    EXPECT_EQ(SyncRand_Global().drawCount, expected.drawCount) << "one draw a pick";
}

// An ordered lesson: A three frames, B after a miss (reset 0), a Space, C.
class LessonProgressTest : public TutorialManagerTest {
protected:
    void SetUp() override {
        // Has to run first: it creates the lesson info that AddLesson adds to.
        TutorialManagerTest::SetUp();
        CTutorialInfo_Item& lesson = AddLesson();
        lesson.skills.push_back(MoveStep("A", 3));
        lesson.skills.push_back(MoveStep("B", 1, 0));
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_Space>());
        lesson.skills.push_back(MoveStep("C", 2));
        Use();
    }
};

TEST_F(LessonProgressTest, AnOrderedStepPassesOnItsThirdMatchInARow) {
    // The count goes 1, 2, back to 0 on the miss, then 1, 2 and 3, and the step passes only at the
    // 3.
    Check("A");
    Check("A");
    Check("x");
    EXPECT_EQ(manager.stepTable[0].count, 0) << "a miss starts the count over";
    Check("A");
    Check("A");
    EXPECT_EQ(manager.stepIndex, 0u);
    Check("A");
    EXPECT_EQ(manager.stepIndex, 1u);
    EXPECT_EQ(manager.stepTable[0].state, 1);
    EXPECT_EQ(manager.stepGate, 1) << "a counted pass arms the gate";
}

TEST_F(LessonProgressTest, ResetZeroNeedsAMissBetweenMatchesAndASpaceIsPassedAtOnce) {
    // Goes straight to B, so no frame has yet been seen in which B missed.
    manager.SetStep(1);
    Check("B");
    EXPECT_EQ(manager.stepIndex, 1u) << "no miss before the first match";
    Check("B");
    EXPECT_EQ(manager.stepIndex, 1u) << "a held move does not count";
    // This miss is what allows the next B to count; B needs one match, so it then passes at once.
    Check("x");
    Check("B");
    EXPECT_EQ(manager.stepIndex, 3u) << "the Space after B is passed in the same frame";
    EXPECT_EQ(manager.stepTable[2].state, 1);
    EXPECT_EQ(manager.stepGate, 0) << "no gate after a Space";

    // One of C's two matches, so that the reset has a count to clear.
    Check("C");
    manager.ResetProgress(0, 0);
    EXPECT_EQ(manager.stepIndex, 3u) << "the rewind of C stops at the Space";
    EXPECT_EQ(manager.stepTable[3].count, 0);
}

TEST_F(LessonProgressTest, ARewindFallsBackOverTheChecksAndMarksWhereItWas) {
    for (int i = 0; i < 3; ++i) Check("A");
    ASSERT_EQ(manager.stepIndex, 1u);
    manager.shownStepIndex = 1;
    // B has no progress and the step before it is a real check, so the reset goes back to A and
    // opens it again. C above stayed where it was because a Space stands before it.
    manager.ResetProgress(0, 0);
    EXPECT_EQ(manager.stepIndex, 0u);
    EXPECT_EQ(manager.stepTable[0].state, 0);
    EXPECT_EQ(manager.stepTable[1].state, -1) << "the mark of the step it fell back from";
    manager.ResetProgress(1, 0);
    EXPECT_EQ(manager.stepTable[1].state, -1) << "a full reset keeps the marks";
    // Only the second argument also wipes the marks.
    manager.ResetProgress(1, 1);
    EXPECT_EQ(manager.stepTable[1].state, 0);
}

TEST_F(LessonProgressTest, AnOrderedLessonIsCompleteAfterItsLastStep) {
    EXPECT_FALSE(manager.IsComplete());
    manager.SetStep(3);
    // C needs two matches; the second moves the index to 4, the number of steps, and that makes an
    // ordered lesson complete.
    Check("C");
    Check("C");
    EXPECT_EQ(manager.stepIndex, 4u);
    EXPECT_TRUE(manager.IsComplete());
}

TEST_F(TutorialManagerTest, AnUnorderedStepIsDoneAfterMoreMatchesThanItsCount) {
    CTutorialInfo_Item& lesson = AddLesson();
    lesson.skilltype = 1;
    // An unordered step has to exceed its time: A with 3 is done on the fourth match, and B with 0
    // on its first match that counts. An ordered A would already pass on the third.
    lesson.skills.push_back(MoveStep("A", 3));
    lesson.skills.push_back(MoveStep("B", 0, 3));
    lesson.skills.push_back(std::make_unique<CTutoInfoSI_Space>());
    Use();
    for (int i = 0; i < 3; ++i) Check("A");
    EXPECT_EQ(manager.stepTable[0].state, 0);
    Check("A");
    EXPECT_EQ(manager.stepTable[0].state, 1);
    Check("B", 0);
    EXPECT_EQ(manager.stepTable[1].state, 0) << "reset 3 counts only from hits";
    EXPECT_FALSE(manager.IsComplete());
    Check("B", 1);
    // A stays done although the frames since then showed only B, so a miss does not reopen a
    // finished step.
    EXPECT_TRUE(manager.IsComplete()) << "the Space has no text and does not count";
}

TEST_F(TutorialManagerTest, StepsPastTheTableAreNeverTouched) {
    CTutorialInfo_Item& lesson = AddLesson();
    // Fills the step table to its last entry. With a time of 0 one match passes an ordered step.
    for (int i = 0; i < kTutorialSkillMax; ++i) lesson.skills.push_back(MoveStep("A", 0));
    Use();
    // A marker value, so that any write into the saved table by the calls below shows up.
    manager.savedStepTable.fill({55, 55});
    manager.SetStep(kTutorialSkillMax - 1);
    Check("A");
    EXPECT_EQ(manager.stepIndex, uint32_t(kTutorialSkillMax));
    EXPECT_TRUE(manager.IsComplete());
    // The step index is now one past the last entry, and the next lines put the shown index there
    // too; both the check and the rewind have to leave the tables alone.
    Check("A");
    manager.shownStepIndex = kTutorialSkillMax;
    manager.ResetProgress(0, 0);
    for (const LessonStepState& saved : manager.savedStepTable) {
        EXPECT_EQ(saved.count, 55);
        EXPECT_EQ(saved.state, 55);
    }
}

}  // namespace
