// A lesson round's set-up: where the fighters start, and where a restart
// resumes the lesson.
#include <memory>

#include "lesson_set_fixture.h"

namespace {

// Start positions without an entry of their own, here 0, 6 and -1, fall back to kind 1, and 14
// shares kind 20 with 4.
TEST(LessonStartPositions, EachStartPosHasItsPositionKind) {
    const struct {
        int32_t startpos, kind;
    } cases[] = {{1, 11}, {2, 10}, {3, 21}, {4, 20}, {14, 20}, {5, 2}, {11, 111}, {12, 110}, {13, 121}, {0, 1}, {6, 1}, {-1, 1}};
    for (const auto& c : cases) EXPECT_EQ(Tutorial_StartPositionKind(c.startpos), c.kind) << c.startpos;
}

// The kind last passed to placeFighters, kept global so that the lambda needs no capture.
int32_t g_PlacedKind = 0;

// Steps: check, Space, check, switch, switch, check. A restart's gate falls
// back over a broken combo, but never past a Space.
class LessonRoundTest : public LessonSetTest {
protected:
    void SetUp() override {
        LessonSetTest::SetUp();
        g_BtlModeInfo.playKind = kPlayKindSkillTraining;
        TutorialBattleServices services;
        services.placeFighters = [](int32_t kind, int32_t) { g_PlacedKind = kind; };
        TutorialManager_SetServices(services);
        CTutorialInfo_Item& lesson = AddLesson();
        // Start position 3 is kind 21 in the table above, which the restart test expects to be
        // placed.
        lesson.startpos = 3;
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MvCheck>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_Space>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MvCheck>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MonitoringMember>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MonitoringMember>());
        lesson.skills.push_back(std::make_unique<CTutoInfoSI_MvCheck>());
        Use();
    }
    // Practice reached `step`; then the round starts again by a restart.
    void RestartAt(uint32_t step) {
        manager.RoundStart();
        manager.stepIndex = step;
        for (uint32_t i = 0; i < step; ++i) manager.stepTable[i].state = 1;
        // One update runs at the new step, with the earlier steps marked done, before the restart
        // is requested; the second RoundStart then has progress to resume from.
        manager.Update();
        manager.restartPending = 1;
        manager.RoundStart();
    }
    CTutorialInfo_Item& Lesson() { return *set.Info->items[0]; }
};

TEST_F(LessonRoundTest, ARestartResumesAtThePracticeCheckpoint) {
    RestartAt(2);
    // Step 2 comes right after the Space, so there is nothing to fall back over and the Space
    // stays done.
    EXPECT_EQ(manager.stepIndex, 2u);
    EXPECT_EQ(manager.stepTable[1].state, 1);
    EXPECT_EQ(g_PlacedKind, 21);
    EXPECT_EQ(manager.roundFrames, -30);
}

TEST_F(LessonRoundTest, ARestartRepeatsTheCharacterSwitchesBeforeTheCheckpoint) {
    RestartAt(5);
    // Step 5 follows the switches at 4 and 3, so the restart goes back to 3 to perform both again;
    // the check at 2 is not repeated.
    EXPECT_EQ(manager.stepIndex, 3u);
    EXPECT_EQ(manager.savedStepIndex, 3u);
}

TEST_F(LessonRoundTest, ALessonWithAFailureSettingOrAFreshRoundStartsOver) {
    Lesson().failed_time = 600;
    RestartAt(2);
    EXPECT_EQ(manager.stepIndex, 0u);
    EXPECT_EQ(manager.failTime, 600);
    // The failure time is cleared again, so that the missing restart request alone accounts for
    // the return to step 0.
    Lesson().failed_time = 0;
    manager.restartPending = 0;
    manager.stepIndex = 4;
    manager.RoundStart();
    EXPECT_EQ(manager.stepIndex, 0u);
}

}  // namespace
