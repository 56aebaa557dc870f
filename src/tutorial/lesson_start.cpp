/*
 * Runs the shared tutorial loader for missions and hands its entry points to character select, the
 * training menu and the VS screen. A caller begins a load, then steps it once a frame until the
 * result is no longer "running"; that same step releases the loader's screen.
 */
#include "tutorial/lesson_start.h"

#include "charaselect/select_services.h"
#include "flow/vs_screen.h"
#include "training/training_menu.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/tutorial_loader.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_screen.h"

namespace {
constexpr int32_t kMissionLayer = 999;

void TrainingLessonBegin(int32_t chara) { Missions_BeginLoad(chara, kTutorialOverlayNone, 1); }

bool TrainingLessonStep() { return Missions_StepLoad() != kTutorialLoaderRunning; }
}  // namespace

void Missions_BeginLoad(int32_t chara, int32_t overlay, uint8_t skipMenu) {
    TutorialLoader& loader = g_TutorialLoader;
    loader.Kind = chara;
    loader.Layer = kMissionLayer;
    loader.Mode = kTutorialRunMissions;
    loader.OverlayType = overlay;
    loader.SkipMenu = skipMenu;
    // Begin picks the data set from Kind and copies Mode into the manager, so these fields are
    // filled in first.
    loader.Begin();
    g_TutorialManager.playerChara = chara;
}

int32_t Missions_StepLoad() {
    TutorialLoader& loader = g_TutorialLoader;
    loader.Step();
    const int32_t result = loader.Result;
    // A player who left the mission menu lets go of the set as well.
    if (result != kTutorialLoaderRunning) loader.Release(result == kTutorialLoaderLeft ? 1 : 0);
    return result;
}

void Missions_DrawLoad() { g_TutorialLoader.DrawLoading(); }

void Missions_AbandonLoad() {
    TutorialLoader& loader = g_TutorialLoader;
    // A load that ended was already released by Missions_StepLoad, so only one still under way is
    // dropped here.
    if (loader.Result == kTutorialLoaderRunning && loader.State != kTutorialLoaderIdle) loader.Release(1);
}

int32_t Lesson_VsScreenSetup() {
    TutorialMenu_ApplySelection();
    Tutorial_SetupBattlePlayers(1);
    return g_TutorialManager.stageSelId;
}

void LessonStart_InstallHooks() {
    // The current services are fetched, changed and set back, so that entries not named here keep
    // their values.
    CharaSelServices select = CharaSel_Services();
    // The last argument 0 keeps the mission menu; training's own hook passes 1 and skips it.
    select.missionsBegin = [](int32_t chara) { Missions_BeginLoad(chara, kTutorialOverlayNone, 0); };
    select.missionsStep = Missions_StepLoad;
    select.missionsDraw = Missions_DrawLoad;
    select.missionsAbandon = Missions_AbandonLoad;
    CharaSel_SetServices(select);
    TrainingMenuServices training = TrainingMenu_Services();
    training.lessonBegin = TrainingLessonBegin;
    training.lessonStep = TrainingLessonStep;
    training.startMissions = Tutorial_SwitchToMissions;
    TrainingMenu_SetServices(training);
    VsScreen_SetLessonSetup(Lesson_VsScreenSetup);
}
