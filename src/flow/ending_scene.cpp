/*
 * Runs the ending in two parts, with g_talking choosing between them each frame: the talk, if one
 * could be started, then a timed fade over a plain screen. Leave ends the fade and uses up the
 * scene asked for in g_SceneStartWords.afterEnding.
 */
#include "flow/ending_scene.h"

#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "talk/talk_entry.h"
#include "talk/talk_keys.h"

namespace {
constexpr int32_t kEndingLayer = 790;
constexpr int32_t kEndingFrames = kEndingFadeFrames * 2 + kEndingHoldFrames;

int32_t g_endingFrame = 0;
bool g_talking = false;

// Black over the screen: opaque at both ends, clear while it holds.
uint32_t CoverAlpha(int32_t frame) {
    // With 60 fade and 120 hold frames: frame 0 gives 255, frame 30 gives 128, frames 60 to 180
    // give 0, and the last one, 239, gives 250.
    if (frame < kEndingFadeFrames) return uint32_t(255 - 255 * frame / kEndingFadeFrames);
    const int32_t out = frame - kEndingFadeFrames - kEndingHoldFrames;
    return out <= 0 ? 0u : uint32_t(255 * out / kEndingFadeFrames);
}

void Leave() {
    const int32_t next = g_SceneStartWords.afterEnding;
    // Cleared once read, so a later ending does not inherit this request.
    g_SceneStartWords.afterEnding = 0;
    Log_Trace("ending: over");
    if (next == kSceneGameClear) SceneReq_GameClear(g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0].chara);
    else SceneReq_TitleReturn();
}
}  // namespace

int32_t Ending_Step() {
    if (g_SceneEntered != 0) {
        g_SceneEntered = kEnteredNone;
        g_endingFrame = 0;
        g_talking = Talk_StartArcadeTalk90(Talk_IsTalkScene(kSceneEnding)) != 0;
    }
    if (g_talking) {
        // A talk released behind the scene's back has ended too.
        if (Talk_Engine() && Talk_Update() == 0 && Talk_IsLoadError() == 0) {
            Talk_Draw();
            return 1;
        }
        // The choice is read from the engine before it goes.
        const bool left = Talk_ApplyEndingChoice() != 0;
        Talk_Release();
        g_talking = false;
        // The talk's choice leads elsewhere, so the fade is skipped and the pending request
        // dropped. Otherwise the fade's first frame is drawn in this same call.
        if (left) {
            g_SceneStartWords.afterEnding = 0;
            return 1;
        }
    }
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF101018u, 0, 0);
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, CoverAlpha(g_endingFrame) << 24, kEndingLayer, 0);
    if (++g_endingFrame >= kEndingFrames) Leave();
    return 1;
}

void Ending_Reset() {
    if (g_talking) Talk_Release();
    g_talking = false;
    g_endingFrame = 0;
}
