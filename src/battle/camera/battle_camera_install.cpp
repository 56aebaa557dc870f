/*
 * Connects the battle camera to three tables of function pointers, through which the move steps,
 * the fighters' motion and the effect natives reach it. The small wrappers turn the tables'
 * argument and result types into the camera's own; where a camera function already fits, it goes
 * into the table directly. They keep no state: each call acts on the one camera behind
 * BtlCamera_Get.
 */
#include "battle/camera/battle_camera_install.h"

#include "battle/camera/battle_camera.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/motion_services.h"
#include "chara/moves/move_step_services.h"
#include "chara/natives/effect_family.h"

namespace {

// The query arguments that pick an element: 2 the view camera, 4 the
// display camera, otherwise the true camera.
constexpr int32_t kPickView = 2;
constexpr int32_t kPickDisplay = 4;

const CBtlCamera_Element& ElementOfKind(int32_t kind) {
    const BtlCamera& c = BtlCamera_Get();
    switch (kind) {
    case kCameraDisplay: return c.display;
    case kCameraView: return c.view;
    default: return c.trueCam;
    }
}

BtlViewRange ViewRange() {
    BtlViewRange range;
    BtlCamera_GetMoveRange(range.left, range.right);
    return range;
}

// A bounce off the camera's edge: a short sideways quake.
void ShakeCamera(int32_t frames, int32_t type) { BtlCamera_SetRequestSlot(frames, type, 0); }

// The argument is tested bit by bit, view before display: 6 carries both bits and gives the view
// camera, 1 gives the true camera. ElementOfKind differs in comparing the whole value.
BtlCameraView CameraView(int32_t argument) {
    const CBtlCamera_Element& e = argument & kPickView      ? BtlCamera_Get().view
                                  : argument & kPickDisplay ? BtlCamera_Get().display
                                                            : BtlCamera_Get().trueCam;
    const ContactRect r = e.GetViewRect();
    BtlCameraView view;
    view.range = {r.left, r.right};
    view.third = r.top;
    view.fourth = r.bottom;
    return view;
}

void AddTarget(int32_t x, int32_t y) { BtlCamera_AddTargetPoint({x, y}); }

void UpdateCamera() {
    BtlStage_ApplyCameraParams();
    BtlCamera_Update();
}

// Clearing comes first so that one call can drop the old quake and ask for a new one; the other
// way round the clear would follow its own request. A time of 0 asks for nothing.
void Quake(int32_t clear, int32_t time, int32_t type, int32_t value) {
    if (clear) BtlCamera_ClearQuake();
    if (time) BtlCamera_SetRequestSlot(time, type, value);
}

void RequestFocus(const BtlCameraFocusRequest& request) {
    BtlCameraFocusParams params;
    params.target = request.object;
    params.num = request.slot;
    params.typeIn = request.typeIn;
    params.typeOut = request.typeOut;
    params.x = request.x;
    params.y = request.y;
    params.zoom = request.zoom;
    // The three times are, in order, frames to move in, to stay and to move out.
    params.inFrames = request.times[0];
    params.keepFrames = request.times[1];
    params.outFrames = request.times[2];
    BtlCamera_SetFocus(params);
}

// While the clipping transition runs its state is not 0.
int32_t ClippingTransition() { return BtlCamera_Get().clipFocus.state; }

BtlCameraElement Element(int32_t kind) {
    const CBtlCamera_Element& e = ElementOfKind(kind);
    BtlCameraElement out;
    out.x = e.x;
    out.y = e.y;
    out.rect = e.GetViewRect();
    return out;
}

}  // namespace

void BtlCamera_InstallServices() {
    BtlCamera_Construct();

    // Each table is taken as a copy, changed and set again whole, so entries filled by other
    // installers survive.
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.viewRange = ViewRange;
    CharaMoveSteps_SetServices(steps);

    CharaMotionServices motion = CharaMotion_Services();
    motion.shakeCamera = ShakeCamera;
    motion.cameraView = CameraView;
    motion.clearCameraTargets = BtlCamera_ClearTargetPoints;
    motion.addCameraTarget = AddTarget;
    motion.updateCamera = UpdateCamera;
    CharaMotion_SetServices(motion);

    EffectFamilyServices effects = EffectFamily_Services();
    effects.cameraQuake = Quake;
    effects.cameraFocus = RequestFocus;
    effects.cameraFocusKeep = BtlCamera_SetFocusKeep;
    effects.cameraSetClipping = BtlCamera_SetClipping;
    effects.cameraClipping = ClippingTransition;
    effects.cameraUpdateFlags = BtlCamera_SetUpdateFlag;
    effects.cameraReset = BtlCamera_ResetAll;
    effects.cameraResetView = BtlCamera_ResetView;
    effects.cameraElement = Element;
    EffectFamily_SetServices(effects);
}
