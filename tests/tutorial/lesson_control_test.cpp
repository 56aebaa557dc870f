// The pause menu's operations on a lesson: restarts and retries, the
// demonstration modes, the lesson's recordings in the dummy, and the flags
// the menu reads.
#include <memory>

#include "lesson_set_fixture.h"

namespace {

// Counts the manager's calls of the requestRestart service. SetUp zeroes it, so a test may compare
// it with an exact number.
int32_t g_RestartRequests = 0;

// Steps: check, Space, check, check.
class LessonControlTest : public LessonSetTest {
protected:
    void SetUp() override {
        LessonSetTest::SetUp();
        g_RestartRequests = 0;
        TutorialBattleServices services;
        services.requestRestart = [] { ++g_RestartRequests; };
        TutorialManager_SetServices(services);
        CTutorialInfo_Item& lesson = AddLesson();
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MvCheck>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_Space>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MvCheck>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MvCheck>());
        Use();
    }
    void TearDown() override {
        // The dummy's recording is global and outlives the fixture, and a test here writes to it
        // directly, so it is cleared before the base fixture goes.
        TutorialDummy_ClearAll();
        LessonSetTest::TearDown();
    }
    // Practice reached step 2, just after the Space.
    void PracticeToTheSpace() {
        manager.RoundStart();
        // The position is written into the manager instead of being played: steps 0 and 1 carry
        // state 1, as if the check and the Space had passed, and step 2 is current when Update
        // runs.
        manager.stepIndex = 2;
        manager.stepTable[0].state = manager.stepTable[1].state = 1;
        manager.Update();
    }
};

TEST_F(LessonControlTest, ARetryAfterAResultStartsOverAndWithoutOneResumes) {
    // Result 0 means the lesson is still undecided, so Retry resumes at step 2; result 2 is a
    // failure, so the next round begins at step 0.
    for (const int32_t result : {0, 2}) {
        SCOPED_TRACE(result);
        PracticeToTheSpace();
        manager.result = result;
        manager.Retry();
        EXPECT_EQ(manager.restartPending, 1);
        EXPECT_EQ(manager.roundFrames, 0);
        manager.RoundStart();
        EXPECT_EQ(manager.stepIndex, result == 0 ? 2u : 0u);
        // Nothing in the test serves the request, so the flag is cleared by hand. Left at 1, it
        // would satisfy the next pass's check without Retry having set it.
        manager.restartPending = 0;
    }
    EXPECT_EQ(g_RestartRequests, 2);
}

TEST_F(LessonControlTest, DemonstrationModesAndTheRewindMarks) {
    set.PlayerDummy[0] = std::make_unique<TutorialDummyData>();
    set.PlayerDummy[0]->tracks[0].count = 3;
    set.PlayerDummy[0]->tracks[0].words = {1, 2, 3};
    manager.SetLesson(0, 0);
    manager.stepTable[2].state = -1;
    manager.SetDemoMode(0);
    EXPECT_EQ(manager.stepTable[2].state, -1) << "back to practice keeps the marks";
    EXPECT_EQ(manager.demoPlaying, 0);
    // Two of the recording's three words count as played. SetDemoMode(1) takes demoLimit from this
    // position, so it has to be set before the call.
    manager.playerRecording.position = 2;
    manager.SetDemoMode(1);
    EXPECT_EQ(manager.stepTable[2].state, 0) << "a take-over demonstration wipes them";
    EXPECT_EQ(manager.demoLimit, 2) << "it hands over where the demonstration had reached";
    EXPECT_EQ(manager.GetDemoState(), 1);
    manager.Restart(0);
    EXPECT_EQ(manager.demoPlaying, 1) << "a restart plays the take-over demonstration again";
    // The full demonstration is told apart by IsFullDemo; GetDemoState drops back to 0, since 1
    // belongs to the take-over mode.
    manager.PlayDemo();
    EXPECT_TRUE(manager.IsFullDemo());
    EXPECT_EQ(manager.GetDemoState(), 0);
}

TEST_F(LessonControlTest, TheLessonsRecordingGoesIntoTheDummy) {
    set.EnemyDummy[0] = std::make_unique<TutorialDummyData>();
    set.EnemyDummy[0]->tracks[1].count = 2;
    set.EnemyDummy[0]->tracks[1].words = {7, 8};
    // A leftover word on track 0 shows that loading replaces the dummy's content even when the
    // lesson has nothing to load. Argument 1 asks for the player's recording, which is absent
    // here, and 0 for the enemy's.
    TutorialDummy_Recording.tracks[0].count = 1;
    TutorialDummy_Recording.tracks[0].words = {9};
    manager.LoadLessonDummy(1);
    EXPECT_EQ(TutorialDummy_Recording.tracks[0].count, 0) << "no player recording: the dummy is emptied";
    manager.LoadLessonDummy(0);
    EXPECT_EQ(TutorialDummy_Recording.tracks[1].count, 2);
    EXPECT_EQ(TutorialDummy_Recording.tracks[1].words[1], 8);
}

TEST_F(LessonControlTest, PauseMenuFlags) {
    const int32_t bare = kLessonQueryNoNextLesson | kLessonQueryNoDemo | kLessonQueryNoHint | kLessonQueryNoFullDemo |
                         kLessonQueryNoTakeOver | kLessonQueryEnemyNotRecorded;
    EXPECT_EQ(manager.QueryFlags(), bare);
    // Pins the numeric values of the flags, so renumbering the constants fails here even if they
    // still agree with each other.
    EXPECT_EQ(bare, 1 | 2 | 4 | 8 | 16 | 1 << 25);
    // Together these four changes drop the NoHint, NoFullDemo and EnemyNotRecorded flags from the
    // bare value and add FilterMessage.
    set.Info->items[0]->enemytype = 255;
    set.Hints[0] = std::make_unique<CTutorialHint_Element>();
    manager.filterMessagePending = 1;
    manager.demoPlaying = 1;
    EXPECT_EQ(manager.QueryFlags(), kLessonQueryNoNextLesson | kLessonQueryNoDemo | kLessonQueryNoTakeOver |
                                        kLessonQueryFilterMessage);
    // Only the bit for a lesson without steps, 32, is looked at; the other flags remain as they
    // were.
    set.Info->items[0]->skills.clear();
    EXPECT_EQ(manager.QueryFlags() & kLessonQueryNoSteps, 32);
}

}  // namespace
