// The pause menu's operations on a running lesson: restarts, retries,
// demonstrations, the lesson's recordings in the dummy, and the flags the
// menu builds its items from.
#include "battle/loop/pause_pre_step.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "shell/scene_state.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"

namespace {
// Any other value of LoadLessonDummy's argument picks the enemy's recording.
constexpr int32_t kDummyPlayer = 1;

// The battle leaves through the VS screen, which loads the new characters.
void ReloadThroughVsScreen() {
    g_SceneStartWords.vsScreen[0] = 1;
    g_SceneStartWords.vsScreen[1] = 0;
    BtlPause_LeaveFor(kSceneVsScreen, kEnteredJust);
}
}  // namespace

void CTutorialManager::ClearDemoState() {
    restartPending = demoPlaying = demoFinished = speedLevel = demoLimited = demoLimit = 0;
}

// The index is set first because the setup below looks up the current lesson through it. Callers
// clear the demo state beforehand, as nothing here does.
void CTutorialManager::ChangeLesson(int32_t lesson) {
    lessonIndex = uint32_t(lesson);
    TutorialMenu_MoveCursorToLesson(lesson);
    SetLesson(0, lessonIndex);
    ResetProgress(1, 1);
    // A challenge run changes the lesson without restarting the battle or touching its fighters,
    // which also keeps the setup from overwriting runKind.
    if (runKind == kTutorialRunChallenge) return;
    const TutorialBattleServices& battle = TutorialManager_Services();
    if (battle.requestRestart) battle.requestRestart();
    switch (Tutorial_SetupBattlePlayers(0)) {
        case kLessonSetupLessonCom:
            Tutorial_LoadLessonCom(0);
            break;
        case kLessonSetupDefaultCom:
            Tutorial_LoadLessonCom(1);
            break;
        case kLessonSetupRebuild:
            ReloadThroughVsScreen();
            break;
        default:
            break;
    }
}

// Without a next lesson the current one stays, but the demo state has already been cleared.
int32_t CTutorialManager::NextLesson() {
    ClearDemoState();
    const int32_t next = TutorialMenu_NextLesson(int32_t(lessonIndex));
    if (next < 0) return -1;
    ChangeLesson(next);
    return next;
}

int32_t CTutorialManager::StartMenuLesson() {
    ClearDemoState();
    const int32_t entry = TutorialMenu_GetCursorEntry();
    // Entries from kTutorialMenuHeader up are headings, not lesson numbers; those and a negative
    // entry start lesson 0.
    const int32_t lesson = entry >= 0 && entry < kTutorialMenuHeader ? entry : 0;
    ChangeLesson(lesson);
    return lesson;
}

void Tutorial_SwitchToTraining() {
    CTutorialManager& m = g_TutorialManager;
    // Saved before the data is released, since the release unbinds the menu;
    // Tutorial_SwitchToMissions restores the cursor from it.
    m.menuCursorKept = g_TutorialMenu.listCursor;
    g_BtlModeInfo.playKind = kPlayKindTraining;
    Tutorial_ReleaseAllData();
    ReloadThroughVsScreen();
}

void Tutorial_SwitchToMissions() {
    CTutorialManager& m = g_TutorialManager;
    TutorialMenu& menu = g_TutorialMenu;
    g_BtlModeInfo.playKind = kPlayKindSkillTraining;
    // The list may have become shorter: a kept cursor of 14 in a list of 10 becomes 9, and an
    // empty list gives 0. The loop then steps down past headings.
    menu.listCursor = std::clamp(m.menuCursorKept, 0, std::max(menu.listSize - 1, 0));
    while (TutorialMenu_GetCursorEntry() >= kTutorialMenuHeader && menu.listCursor < menu.listSize - 1) ++menu.listCursor;
    m.StartMenuLesson();
    ReloadThroughVsScreen();
}

void CTutorialManager::Restart(int32_t wipe) {
    restartPending = 1;
    demoPlaying = demoFinished = 0;
    ResetProgress(1, wipe);
    SetLesson(0, lessonIndex);
    // A limited demo survives a restart: demoPlaying was cleared above and is set again here.
    if (demoLimited == 1) demoPlaying = 1;
    const TutorialBattleServices& battle = TutorialManager_Services();
    if (battle.requestRestart) battle.requestRestart();
    roundFrames = 0;
    if (battle.clearAutoRestart) battle.clearAutoRestart();
}

// After a result, progress is wiped first and the saved step then takes what the reset left, so
// the retry starts from there. Without a result the saved step fields are not rewritten here.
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
    // Set after Restart, which clears demoPlaying itself.
    demoPlaying = 1;
    demoFinished = 0;
    demoLimited = 0;
}

void CTutorialManager::SetDemoMode(int32_t on) {
    if (on) {
        // Read ahead of the restart, so the limit is the position the player's recording had when
        // the mode was switched on.
        demoLimit = playerRecording.position;
        Restart(1);
    } else {
        Restart(0);
    }
    demoFinished = 0;
    demoLimited = on ? 1 : 0;
    // Restart goes by the old demoLimited: switching off a limited demo leaves demoPlaying at 1
    // there, and this line brings it to 0.
    demoPlaying = on ? 1 : 0;
}

void CTutorialManager::LoadLessonDummy(int32_t which) {
    Restart(0);
    // Cleared before the lookups, so a lesson without a recording leaves the dummy empty rather
    // than holding the previous lesson's input.
    TutorialDummy_ClearAll();
    if (!GetCurrentLesson()) return;
    const auto& entries = which == kDummyPlayer ? dataSet->PlayerDummy : dataSet->EnemyDummy;
    const TutorialDummyData* source = lessonIndex < entries.size() ? entries[lessonIndex].get() : nullptr;
    if (!source) return;
    TutorialDummy_Restore(*source);
}

// Apart from the filter message, a set bit reports something absent or not so. The last lesson
// without a hint, for example, has kLessonQueryNoNextLesson and kLessonQueryNoHint set.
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
