/*
 * Turns the debug menu's result into a scene change: codes -1 to -11 have fixed outcomes, some of
 * them none, while any other value goes to StartChosenPlay, which picks the play by the kind the
 * debugMenuKind hook reports and not by the result.
 */
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

namespace {
void StartChosenPlay() {
    const SceneSwitcherHooks& hooks = g_SceneSwitcherHooks;
    // An idle menu frame, with result 0, gets here too; kind 0, also the answer of an empty hook,
    // starts nothing.
    const int32_t kind = Hook_Ask(hooks.debugMenuKind, 0);
    // Kinds 3-5 start a one-player game mode of the sub-mode beside them.
    constexpr int32_t kSubModeOfKind[] = {kSubModeTimeAttack, kSubModeScoreAttack, kSubModeSurvival};
    switch (kind) {
    case 1:
    case 2:
        g_SceneState.demoPlay = 0;
        Hook_Call(hooks.prepareDebugPlay, kind == 1 ? kPlayKindTutorial : kPlayKindSkillTraining);
        Scene_Change(kind == 1 ? kSceneTutorialStart : kSceneCharaSelect);
        break;
    case 3:
    case 4:
    // Kind 4 reads entry 1, the score attack; the case labels keep the index within 0 to 2.
    case 5: Hook_Call(hooks.startMode, kSubModeOfKind[kind - 3], 1); break;
    default: break;
    }
}
}  // namespace

void SceneProc_DebugMenuResult(int32_t result) {
    switch (result) {
    case -11:
    case -10:
    case -9:
    case -5:
    case -4:
    case -3:
    case -2: break;
    case -8: Scene_Change(kSceneMainMenu); break;
    case -7:
        Scene_Change(kSceneCustomize);
        Hook_Call(g_SceneSwitcherHooks.markCustomizeDebugEntry);
        break;
    case -6: Scene_Change(kSceneGallery); break;
    case -1:
        Hook_Call(g_SceneSwitcherHooks.clearExtraModeWords);
        Scene_Change(kSceneTitle);
        g_SceneState.titleReturnValue = 1;
        break;
    default: StartChosenPlay(); break;
    }
}
