#include "online/flow/exit_request.h"

#include "shell/scene_state.h"

void NetMenuExit_Clear(NetMenuExitRequest& request) { request = NetMenuExitRequest{}; }

void NetMenuExit_SetTitle(NetMenuExitRequest& request) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitTitle;
}

int32_t NetMenu_ApplyExitRequest(const NetMenuExitRequest& request) {
    switch (request.kind) {
    case kNetExitTitle:
        // The title's return word makes the title hand over to the main menu
        // at once, as after any online session.
        g_SceneState.titleReturnValue = 1;
        Scene_Change(kSceneTitle, kEnteredJust);
        return 0;
    default: return 0;
    }
}
