/*
 * Connects the pause menu to the running lesson battle. LessonPause_InstallHooks hands over a
 * table of callbacks through which the pause menu runs the lesson menu and the hint panel, reads
 * the lesson's flags and passes back the chosen outcome. Nothing is stored here: the callbacks
 * work on g_TutorialManager, the lesson menu screen and the hint panel.
 */
#include "tutorial/lesson_pause_menu.h"

#include "battle/pause_menu/pause_menu.h"
#include "tutorial/lesson_overlay.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_screen.h"

namespace {
// The first and last values come from the pause menu's constants, but 8 to 12 are written out, so
// a renumbering of its results must be repeated here.
enum LessonOutcome : int32_t {
    kOutcomeRetry = kPauseOutcomeLessonRetry,
    kOutcomeNextLesson = 8,
    kOutcomeMenuLesson = 9,
    kOutcomeDemo = 10,
    kOutcomeTakeOverOn = 11,
    kOutcomeTakeOverOff = 12,
    kOutcomeToTraining = kPauseOutcomeLessonToTraining,
};
}  // namespace

void LessonPause_OpenMenu(int32_t layer) {
    const CTutorialManager& m = g_TutorialManager;
    TutorialMenuSetup setup;
    setup.mode = m.runKind;
    // Only a mission run belongs to a character; -1 stands for no character.
    setup.kind = m.runKind == kTutorialRunMissions ? m.playerChara : -1;
    setup.layer = layer;
    setup.backAllowed = 0;
    TutorialMenu_Open(setup);
}

int32_t LessonPause_StepMenu() {
    TutorialMenu_Step();
    if (!g_TutorialMenuScreen.finished) return 0;
    // The result is read only once the screen has finished, and anything but a start counts as
    // closed without a choice.
    return g_TutorialMenuScreen.result == kTutorialMenuStart ? 1 : -1;
}

void LessonPause_Act(int32_t outcome) {
    CTutorialManager& m = g_TutorialManager;
    switch (outcome) {
    case kOutcomeRetry: m.Retry(); break;
    case kOutcomeNextLesson: m.NextLesson(); break;
    case kOutcomeMenuLesson: m.StartMenuLesson(); break;
    case kOutcomeDemo: m.PlayDemo(); break;
    case kOutcomeTakeOverOn: m.SetDemoMode(1); break;
    case kOutcomeTakeOverOff: m.SetDemoMode(0); break;
    case kOutcomeToTraining: Tutorial_SwitchToTraining(); break;
    // Outcomes not listed above leave the lesson as it is.
    default: break;
    }
}

void LessonPause_InstallHooks() {
    BtlPauseLessonServices lesson;
    lesson.openMenu = LessonPause_OpenMenu;
    lesson.stepMenu = LessonPause_StepMenu;
    lesson.drawMenu = TutorialMenu_DrawScreen;
    lesson.closeMenu = TutorialMenu_Finish;
    lesson.hasHint = [] { return g_TutorialManager.HasHint() != 0; };
    lesson.openHint = LessonPanel_Open;
    lesson.stepHint = LessonPanel_Step;
    lesson.drawHint = LessonPanel_Draw;
    lesson.closeHint = LessonPanel_Close;
    lesson.flags = [] { return uint32_t(g_TutorialManager.QueryFlags()); };
    lesson.act = LessonPause_Act;
    BtlPauseMenu_SetLessonServices(lesson);
}
