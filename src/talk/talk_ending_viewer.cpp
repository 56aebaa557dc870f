/*
 * Registers a scene step that starts the ending talk on entry, updates and draws it each frame,
 * and releases it once it ends or its load fails.
 */
#include "talk/talk_ending_viewer.h"

#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "talk/talk_entry.h"
#include "talk/talk_keys.h"

namespace {
int32_t EndingViewer_Step() {
    if (g_SceneEntered != kEnteredNone) {
        g_SceneEntered = kEnteredNone;
        if (!Talk_StartArcadeTalk90(Talk_IsTalkScene(kTalkOwnScene))) {
            Scene_Change(kSceneTitle);
            return 1;
        }
    }
    if (Talk_Update() == 1 || Talk_IsLoadError()) {
        // Asked before Talk_Release; a non-zero answer leaves out the change to the title.
        const bool chosen = Talk_ApplyEndingChoice() != 0;
        Talk_Release();
        if (!chosen) Scene_Change(kSceneTitle);
        return 1;
    }
    Talk_Draw();
    return 1;
}
}  // namespace

void TalkEndingViewer_Start() {
    SceneProc_Register(kTalkOwnScene, EndingViewer_Step);
    Scene_Change(kTalkOwnScene);
}
