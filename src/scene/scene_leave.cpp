#include "scene/scene_leave.h"

#include "input/input_services.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"

int32_t SceneLeaveAllowed = 0;

namespace {
SceneLeaveServices g_sceneLeaveServices;

int32_t Ask(int32_t (*query)()) { return Hook_Ask(query, 0); }
}  // namespace

void SceneLeave_SetServices(const SceneLeaveServices& services) { g_sceneLeaveServices = services; }

int32_t Scene_MustReturnToTitle() {
    if (!SceneLeaveAllowed) return 0;
    const SceneLeaveServices& s = g_sceneLeaveServices;
    return (Ask(s.connectionLost) || Ask(s.signedOut) || Input_StoreOverlayActive() ||
            Ask(s.netAbortCode) != 0 || Ask(s.serviceFault))
               ? 1
               : 0;
}

int32_t Scene_ReturnToTitle() {
    const SceneLeaveServices& s = g_sceneLeaveServices;
    Hook_Call(s.clearMatchRequest);
    const int32_t scene = g_SceneState.scene;
    const bool listReplay =
        Ask(s.replayPlaying) && scene != kSceneReplayList && scene != kSceneOnlineMenu;
    const int32_t boardKind = Ask(s.replayBoardKind);
    if (listReplay && (boardKind == 0 || boardKind == 1)) {
        Scene_Change(kSceneReplayList, kEnteredJust);
        return 1;
    }
    if (Ask(s.onlineHost)) Hook_Call(s.clearPostMatchChoice);
    Hook_Call(s.clearGameModeReturns);
    g_SceneState.titleReturnValue = 1;
    Scene_Change(kSceneTitle, listReplay && boardKind == 2 ? kEnteredTitleFromReplay : kEnteredJust);
    return 1;
}
