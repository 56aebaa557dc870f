/*
 * Steps the stage and draws its 3D scene. The update side asks the battle for its halt state,
 * steps the stage objects and moves g_BtlBgClock on; the draw side passes that clock to the scene
 * as its frame and does not change it. The draw fills the scene renderer's shared camera, fog,
 * light, targets and root first, because the final draw call takes them from there.
 */
#include "stage/stage_scene_pass.h"

#include <algorithm>

#include "gfx/dx_math.h"
#include "shell/hook_call.h"
#include "stage/fbx_scene_render.h"
#include "stage/fbx_scene_view.h"
#include "stage/stage_battle_state.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_objects.h"
#include "stage/stage_presentation.h"
#include "stage/stage_services.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

DxMatrix RotationAbout(const DxVec3& axis, float degrees) {
    return DxMatrix_RotationAxis(axis, degrees * kRadiansPerDegree);
}

// Scale (x by the camera's aspect, so scene units stay square on the
// screen), place, then turn.
DxMatrix SceneRoot(const BgListEntry& entry, float aspect) {
    // With an aspect of 0.5625 and an entry scale of 1, x is scaled by 0.5625 while y and z stay
    // 1.
    DxMatrix m = DxMatrix_Scaling(entry.scale[0] * aspect, entry.scale[1], entry.scale[2]);
    m = DxMatrix_Multiply(m, DxMatrix_Translation(entry.position[0], entry.position[1], entry.position[2]));
    // The turns come after the translation, so they swing the placed stage about the origin, not
    // about its own centre.
    m = DxMatrix_Multiply(m, RotationAbout({1.0f, 0.0f, 0.0f}, entry.viewRotationX));
    return DxMatrix_Multiply(m, RotationAbout({0.0f, 1.0f, 0.0f}, entry.viewRotationY));
}

}  // namespace

int32_t BtlBg_GetHaltState() { return Hook_Ask(BtlStage_Services().haltState, 0); }

void BtlBg_UpdateObjects() {
    const int32_t halt = BtlBg_GetHaltState();
    BtlBg_StepObjects(halt, Hook_Ask(BtlStage_Services().stopped, false));
    // Both hold codes, -1 and -2, are negative, so one sign test stops the clock for either.
    if (halt >= 0) ++g_BtlBgClock;
}

bool BtlBg_DrawScene(GpuSurface* const* colourCell, GpuSurface* const* depthCell) {
    const BgListEntry* entry = BtlBg_GetStageEntry(BtlBg_GetCurrentStage());
    const CFbxExp_Scene* scene = FbxExp_GetScene();
    BtlStageCamera camera;
    // The camera is asked for last, and a failure returns before any shared renderer state is
    // touched.
    if (!entry || !scene || scene->nodes.empty() || !Hook_Ask(BtlStage_Services().camera, false, &camera))
        return false;
    // The field of view is held to at least 1 degree, so an entry with 0 still gives a usable
    // angle. The reset comes before the battle's matrices are written over the camera.
    FbxExp_ResetCamera(std::max(entry->fov, 1.0f) * kRadiansPerDegree);
    CDxCamera& view = FbxExp_GetCamera();
    view.view = camera.view;
    view.projection = camera.projection;

    FbxExpFog fog;
    fog.enable = entry->isFog;
    fog.start = entry->fogStart;
    fog.end = entry->fogEnd;
    std::copy(std::begin(entry->fogColor), std::end(entry->fogColor), fog.colour);
    FbxExp_SetFog(fog);
    FbxExpLight light;
    light.enable = entry->lightType;
    // Elements 12 and 13 are the view matrix's translation; y is negated, and the light's other
    // position values keep their defaults.
    light.position[0] = camera.view.m[12];
    light.position[1] = -camera.view.m[13];
    std::copy(std::begin(entry->lightColor), std::end(entry->lightColor), light.diffuse);
    FbxExp_SetLight(light);

    FbxExp_SetTargetCell(colourCell);
    FbxExp_SetDepthCell(depthCell);
    FbxExp_SetCullMode(1);
    g_FbxExpView.root = SceneRoot(*entry, camera.aspect);
    g_FbxExpView.frame = g_BtlBgClock;
    FbxExpView_SetSize(float(kBgTargetWidth), float(kBgTargetHeight), std::max(entry->fov, 1.0f) * kRadiansPerDegree);
    FbxExp_DrawStageScene(entry->viewGrid != 0, false);
    return true;
}
