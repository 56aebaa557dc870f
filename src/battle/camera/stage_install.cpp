#include "battle/camera/stage_install.h"

#include <algorithm>

#include "battle/camera/battle_camera.h"
#include "battle/camera/cut_in_blackout.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle/records/chara_table.h"
#include "boot/boot_services.h"
#include "chara/motion/motion_services.h"
#include "chara/natives/hud_natives.h"
#include "chara/timing/slow_motion.h"
#include "chara/timing/stop_time.h"
#include "gfx/draw_list.h"
#include "scene/sys_string.h"
#include "shell/frame_step.h"
#include "stage/stage_battle_state.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"
#include "stage/stage_scene_pass.h"
#include "stage/stage_services.h"

namespace {

// The camera's edges and the walls are worked out in 1/128 pixels of 32
// bits: a stage width from the list is held where they stay in range and
// the screen still fits on the stage.
constexpr int32_t kStageWidthMin = 1280;
constexpr int32_t kStageWidthMax = 65536;

int32_t StageWidth() { return std::clamp(BtlBg_GetCurrentEntry().stageWidth, kStageWidthMin, kStageWidthMax); }

// -1 while the battle is paused or held by the network or a replay seek, -2
// while slow motion holds it, else 0.
int32_t HaltState() {
    if (BtlProc_PauseKind() != 0) return -1;
    return Slowmotion_GetHold() != 0 ? -2 : 0;
}

// The layer the stage's composite lies on: over the plain fill, under the
// fighters, the effects and their shadows.
constexpr int32_t kStageLayer = 250;

// The stage's owner id in the stop-time list.
constexpr int32_t kStageStopTimeId = -2;

bool StageStopped() { return BtlStopTime_IsStopped(g_BtlStopTimeList, kStageStopTimeId, 0); }

bool StageCamera(BtlStageCamera* out) {
    const BtlCamera& c = BtlCamera_Get();
    out->view = c.matrices[kCamMatView];
    out->projection = c.matrices[kCamMatProjection];
    out->screen = c.matrices[kCamMatScreen];
    out->aspect = c.aspect;
    out->invHalfWidth = c.invHalfWidth;
    out->invHalfHeight = c.invHalfHeight;
    return true;
}

// The stage shows once the round has put it on screen and while the cut-in
// has not blacked it out, through its under-the-black-out pass while a
// black-out darkens it. Its targets are made the first time it shows.
// The off-screen passes draw at once rather than through the draw list, so a
// frame that will not be shown (a run without drawing, a test stepping the
// game, a frame dropped to catch up) leaves them out: they are the dearest
// GL work of a battle frame.
void DrawStage() {
    // What darkens the stage: the shown request and the stage's own fade
    // slot, not the two fade slots that scripts lay elsewhere.
    const float blackOut = BtlCutIn_GetStageDarkness();
    if (!BtlBg_IsStageLoaded() || !g_BtlStageShown || blackOut >= 1.0f) return;
    if (g_FrameLoop.skipMode != kSkipNone || g_FrameLoop.skipAlways != kSkipNone) return;
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    if (blackOut > 0.0f)
        BtlBg_DrawUnderCutIn(DrawList_Default(), kStageLayer, blackOut);
    else
        BtlBg_Draw(DrawList_Default(), kStageLayer);
}

void ReleaseStage() {
    BtlBg_ReleaseStage();
    BtlBg_FreeStageList();
}

}  // namespace

void BtlStage_InstallServices() {
    BtlStageServices stage;
    stage.charaIndexByName = BtlCharaTbl_FindByName;
    stage.systemWord = SysString_Get;
    stage.haltState = HaltState;
    stage.stopped = StageStopped;
    stage.camera = StageCamera;
    BtlStage_SetServices(stage);

    BootServices boot = g_BootServices;
    boot.data.loadStageTables = [] { BtlBg_LoadStageList(); };
    boot.data.releaseStage = ReleaseStage;
    Boot_SetServices(boot);

    CharaMotionServices motion = CharaMotion_Services();
    motion.stageWidth = StageWidth;
    CharaMotion_SetServices(motion);

    BtlHudNativeServices hud = BtlHudNatives_Services();
    hud.stageNo = BtlBg_GetCurrentStage;
    hud.setStageColour = BtlBg_SetStageColour;
    hud.setStageSpecular = BtlBg_SetSpecular;
    BtlHudNatives_SetServices(hud);

    BtlFrameServices frame = BtlFrame_Services();
    frame.stageUpdate = BtlBg_UpdateObjects;
    // The stage's look while a super's cut-in runs: grey.
    frame.setStageVariant = [](int32_t variant) { BtlBg_SetGrayScale(variant != 0); };
    frame.effectsAndPostEffects = DrawStage;
    BtlFrame_SetServices(frame);
}
