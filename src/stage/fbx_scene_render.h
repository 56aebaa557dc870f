// Drawing the current 3D scene (fbx_scene_view.h) into the stage's target:
// the node tree walked from node 0, each node's sampled animation evaluated
// at the view's frame, every mesh drawn with the scene effect
// (fbx_shader_record.h), or with the device's built-in program when there is
// no effect holder at all. Game thread only.
//
// Matrices follow Direct3D: row vectors, left-handed, a node's local
// transform first and then its parent's (L x P). A mesh's world matrix is
// its node's matrix with the third column negated (the scenes come from a
// right-handed modeller), then the view's root matrix.
#pragma once
#include <cstdint>

#include "gfx/dx_camera.h"
#include "gfx/dx_math.h"
#include "stage/fbx_scene.h"

class GpuSurface;

struct FbxExpFog {
    int32_t enable = 0;
    float start = 0.0f;
    float end = 0.0f;
    float colour[4] = {};
};

struct FbxExpLight {
    int32_t enable = 0;
    float position[3] = {};
    float diffuse[4] = {};
};

// What the stage drawing fills in before it draws.
struct FbxExpRenderSettings {
    // Cells holding the surfaces to draw into; null leaves the target as it
    // is, and means no depth surface.
    GpuSurface* const* targetCell = nullptr;
    GpuSurface* const* depthCell = nullptr;
    void (*postScene)() = nullptr;
    // A Direct3D cull value (the stage drawing uses 1, none).
    uint32_t cullMode = 1;
    float viewportWidth = 1280.0f;
    float viewportHeight = 720.0f;
    // The stage render target's size, which FbxExp_ResetCamera gives the
    // viewport.
    float targetWidth = 1280.0f;
    float targetHeight = 720.0f;
    FbxExpFog fog;
    FbxExpLight light;
    CDxCamera camera;
};
extern FbxExpRenderSettings g_FbxExpRender;

// The colour every scene target is cleared to.
constexpr uint32_t kFbxExpClearColour = 0xFF006400u;

// Draws the current scene with the render settings; advanceFrame first adds
// 1 to the view's frame, drawGrid draws the debug grid on top. Always 1.
int32_t FbxExp_DrawStageScene(bool drawGrid, bool advanceFrame);
// Draws the view's scene into the view's own cells; nothing when the view
// has no device.
void FbxExpView_Render();
void FbxExpView_BeginStates();
void FbxExpView_RestoreStates();

void FbxExp_SetTargetCell(GpuSurface* const* cell);
void FbxExp_SetDepthCell(GpuSurface* const* cell);
void FbxExp_SetCullMode(uint32_t cullMode);
void FbxExp_SetFog(const FbxExpFog& fog);
void FbxExp_SetLight(const FbxExpLight& light);
void FbxExp_ClearPostScene();
CDxCamera& FbxExp_GetCamera();
// The viewport becomes the stage target's size, the camera looks from
// (0, 0, 10) at the origin with a left-handed perspective of that field of
// view, near plane 0.1 and far plane 10000.
void FbxExp_ResetCamera(float fieldOfView);

// A node's matrix at a frame: mode 0 key f, mode 1 key f / 2 (odd frames the
// mean of it and the next), mode 2 a linear blend of the 16 elements between
// key f / d and the next, d = framesPerKey; keys taken modulo the key count.
// A missing or empty track, and any other mode, give the identity.
DxMatrix FbxExpAnime_Evaluate(const CFbxExp_Anime& anime, int32_t track, int32_t frame, int32_t mode,
                              int32_t framesPerKey);

// Bit 0 the ground grid (21 x 21 lines over -10..10), bit 1 the unit axes.
void FbxExp_DrawDebugGrid(uint32_t flags);
