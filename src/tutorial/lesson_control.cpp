// The pause menu's operations on a running lesson: restarts, retries,
// demonstrations, the lesson's recordings in the dummy, and the flags the
// menu builds its items from.
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {
constexpr int32_t kDummyPlayer = 1;
}  // namespace

void CTutorialManager::Restart(int32_t wipe) {
    restartPending = 1;
    demoPlaying = demoFinished = 0;
    ResetProgress(1, wipe);
    SetLesson(0, lessonIndex);
    if (demoLimited == 1) demoPlaying = 1;
    const TutorialBattleServices& battle = TutorialManager_Services();
    if (battle.requestRestart) battle.requestRestart();
    roundFrames = 0;
    if (battle.clearAutoRestart) battle.clearAutoRestart();
}

void CTutorialManager::Retry() {
    if (result != 0) {
        ResetProgress(1, 1);
        savedStepIndex = stepIndex;
        savedShownStepIndex = shownStepIndex;
        savedStepTable = stepTable;
    }
    Restart(0);
}

void CTutorialManager::PlayDemo() {
    Restart(0);
    demoPlaying = 1;
    demoFinished = 0;
    demoLimited = 0;
}

void CTutorialManager::SetDemoMode(int32_t on) {
    if (on) {
        demoLimit = playerRecording.position;
        Restart(1);
    } else {
        Restart(0);
    }
    demoFinished = 0;
    demoLimited = on ? 1 : 0;
    demoPlaying = on ? 1 : 0;
}

void CTutorialManager::LoadLessonDummy(int32_t which) {
    Restart(0);
    TutorialDummy_ClearAll();
    if (!GetCurrentLesson()) return;
    const auto& entries = which == kDummyPlayer ? dataSet->PlayerDummy : dataSet->EnemyDummy;
    const TutorialDummyData* source = lessonIndex < entries.size() ? entries[lessonIndex].get() : nullptr;
    if (!source) return;
    TutorialDummy_Restore(*source);
}

int32_t CTutorialManager::QueryFlags() const {
    int32_t flags = 0;
    if (TutorialMenu_NextLesson(int32_t(lessonIndex)) < 0) flags |= kLessonQueryNoNextLesson;
    if (!HasDemo()) flags |= kLessonQueryNoDemo;
    if (!HasHint()) flags |= kLessonQueryNoHint;
    if (!IsFullDemo()) flags |= kLessonQueryNoFullDemo;
    if (GetDemoState() == 0) flags |= kLessonQueryNoTakeOver;
    if (GetStepCount() == 0) flags |= kLessonQueryNoSteps;
    if (GetEnemyType() != kLessonEnemyRecorded) flags |= kLessonQueryEnemyNotRecorded;
    if (filterMessagePending) flags |= kLessonQueryFilterMessage;
    return flags;
}
