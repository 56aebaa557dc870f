/*
 * Polls the registered services for a lost session and picks the scene to go to, clearing pending
 * match state on the way.
 */
#include "scene/scene_leave.h"

#include "input/input_services.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"

int32_t SceneLeaveAllowed = 0;

namespace {
SceneLeaveServices g_sceneLeaveServices;
}  // namespace

void SceneLeave_SetServices(const SceneLeaveServices& services) { g_sceneLeaveServices = services; }

int32_t Scene_MustReturnToTitle() {
    if (!SceneLeaveAllowed) return 0;
    const SceneLeaveServices& s = g_sceneLeaveServices;
    return (Hook_Ask(s.connectionLost, 0) || Hook_Ask(s.signedOut, 0) || Input_StoreOverlayActive() ||
            Hook_Ask(s.netAbortCode, 0) != 0 || Hook_Ask(s.serviceFault, 0))
               ? 1
               : 0;
}

int32_t Scene_ReturnToTitle() {
    const SceneLeaveServices& s = g_sceneLeaveServices;
    Hook_Call(s.clearMatchRequest);
    const int32_t scene = g_SceneState.scene;
    // Inside the replay list or online menu a running replay does not count, so leaving those goes
    // to the title.
    const bool listReplay =
        Hook_Ask(s.replayPlaying, 0) && scene != kSceneReplayList && scene != kSceneOnlineMenu;
    const int32_t boardKind = Hook_Ask(s.replayBoardKind, 0);
    if (listReplay && (boardKind == 0 || boardKind == 1)) {
        // Returns before the game-mode clear and the title return value, which belong to the title
        // path only.
        Scene_Change(kSceneReplayList, kEnteredJust);
        return 1;
    }
    if (Hook_Ask(s.onlineHost, 0)) Hook_Call(s.clearPostMatchChoice);
    Hook_Call(s.clearGameModeReturns);
    g_SceneState.titleReturnValue = 1;
    // Board kind 2 enters the title with 100, unless the replay was discounted above.
    Scene_Change(kSceneTitle, listReplay && boardKind == 2 ? kEnteredTitleFromReplay : kEnteredJust);
    return 1;
}
