#include "stage/stage_presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_types.h"
#include "gfx/render_target.h"
#include "platform/gpu/gpu_objects.h"
#include "stage/stage_battle_state.h"
#include "shell/hook_call.h"
#include "stage/stage_load.h"
#include "stage/stage_objects.h"
#include "stage/stage_scene_pass.h"
#include "stage/stage_services.h"

namespace {

constexpr float kCompositeScale = 0.6708f;
constexpr int32_t kBloomNamesCount = 11;
constexpr uint8_t kBlendAlpha = 1;
constexpr uint8_t kBlendAdd = 2;
constexpr uint8_t kBlendCopy = 5;
constexpr uint8_t kFilterLinear = 2;

struct Presentation {
    DxSurfaceRecord sceneDepth;
    DxSurfaceRecord sceneColour;
    DxSurfaceRecord plainColour;
    DxSurfaceRecord plainDepth;
    DxTexHandle textureA = nullptr;
    DxTexHandle textureB = nullptr;
    DxTexHandle bloom = nullptr;
    // Where the scene is drawn: the multisampled target, or texture A itself
    // when the stage asks for no multisampling (a plain copy would only cost
    // a 1280 x 720 target more).
    GpuSurface* sceneTarget = nullptr;
    int32_t multisample = 0;
    bool created = false;
    bool prepared = false;
    bool targetsEverMade = false;
    bool grayScale = false;
    BgBloomParams bloomParams;
    BgFxaaParams fxaaParams;
    // The off-screen passes' own list: one layer, a few full-screen draws.
    DxDrawList passes;
    // The stage objects' lists, a layer per priority: those tested against
    // the scene's depth, and those that lie over it.
    DxDrawList objects;
    DxDrawList objectsOver;
    // The target the scene of a straight draw goes to (the one bound when
    // the draw list meets it).
    GpuSurface* straightTarget = nullptr;
};
Presentation g_presentation;

float Clamp(float value, float lo, float hi) { return std::clamp(value, lo, hi); }

DxSurfaceRecord Record(int32_t format, int32_t kind, int32_t samples) {
    return DxSurfaceRecord{nullptr, kBgTargetWidth, kBgTargetHeight, format, kind, samples};
}

void SetFloat(CDxEffTag* tag, const char* name, float value) { tag->SetFloatArray(name, &value, 1); }

// "g_fBgSpecular": red, green and blue of a colour word, 0..1.
void SetSpecular(CDxEffTag* tag, uint32_t colour) {
    const float rgb[3] = {float((colour >> 16) & 0xFFu) / 255.0f, float((colour >> 8) & 0xFFu) / 255.0f,
                          float(colour & 0xFFu) / 255.0f};
    tag->SetFloatArray("g_fBgSpecular", rgb, 3);
}

// A full-screen draw of a texture into the bound target through the
// technique (none: plain), flushed at once.
template <typename SetParams>
void DrawPass(DxTexHandle texture, int32_t width, int32_t height, uint32_t colour, uint8_t blend,
              const char* technique, SetParams setParams) {
    Presentation& p = g_presentation;
    CDxEffTag* tag = technique ? DxEffTag_NewByName(technique) : nullptr;
    if (tag) setParams(tag);
    const uint8_t oldBlend = Dx_SetCurrentBlendMode(blend);
    const uint8_t oldFilter = Dx_SetCurrentFilterMode(kFilterLinear);
    DrawList_AddTexRect(&p.passes, texture, 0, 0, width, height, 0, 0, DxTex_GetWidth(texture),
                        DxTex_GetHeight(texture), colour, 0, 0, 0);
    Dx_SetCurrentFilterMode(oldFilter);
    Dx_SetCurrentBlendMode(oldBlend);
    if (tag) DxEffTag_Clear();
    DxDevice_SetDepthStencil(nullptr);
    DxDevice_SetRenderState(kDxRsZEnable, 0);
    DrawList_Flush(&p.passes);
    DrawList_Reset(&p.passes);
}

void ApplyBloom() {
    Presentation& p = g_presentation;
    const BgBloomParams& b = p.bloomParams;
    if (!b.enable || !p.bloom) return;
    const int32_t side = DxTex_GetWidth(p.bloom);
    DxDevice_SetRenderTargetTextureAlways(p.bloom);
    DrawPass(p.textureA, side, side, 0xFFFFFFFFu, kBlendCopy, BtlBg_BloomEffectName(b.blurRadius),
             [&](CDxEffTag* tag) {
                 SetFloat(tag, "g_Blightness", b.brightness);
                 SetFloat(tag, "g_Power", b.power);
                 SetFloat(tag, "g_BiassR", b.biasR);
                 SetFloat(tag, "g_BiassG", b.biasG);
                 SetFloat(tag, "g_BiassB", b.biasB);
                 SetFloat(tag, "g_BlurRadius", b.blurRadius);
                 SetFloat(tag, "g_OnePixelUV", 1.0f / float(side));
             });
    DxDevice_SetRenderTargetTextureAlways(p.textureA);
    const uint32_t alpha = uint32_t(b.alpha * 255.0f);
    DrawPass(p.bloom, kBgTargetWidth, kBgTargetHeight, alpha << 24 | 0xFFFFFFu, kBlendAdd, nullptr,
             [](CDxEffTag*) {});
}

void CopyThroughFxaa() {
    Presentation& p = g_presentation;
    const BgFxaaParams& f = p.fxaaParams;
    DxDevice_SetRenderTargetTextureAlways(p.textureB);
    DrawPass(p.textureA, kBgTargetWidth, kBgTargetHeight, 0xFFFFFFFFu, kBlendCopy, "TinyFXAA",
             [&](CDxEffTag* tag) {
                 SetFloat(tag, "g_Threshold", f.threshold);
                 SetFloat(tag, "g_LerpT", f.lerpT);
                 SetFloat(tag, "g_OnePixelU", 1.0f / float(DxTex_GetWidth(p.textureA)));
             });
}

void DropObjects() {
    DrawList_Reset(&g_presentation.objects);
    DrawList_Reset(&g_presentation.objectsOver);
}

// The stage objects as they stand now, into their two lists (emptied first).
void QueueObjects() {
    Presentation& p = g_presentation;
    DropObjects();
    BtlStageCamera camera;
    if (BtlBg_GetObjectCount() == 0 || !Hook_Ask(BtlStage_Services().camera, false, &camera)) return;
    const DxMatrix matrix = BtlBg_ComputeObjectMatrix(camera.view, camera.projection, camera.screen,
                                                      camera.invHalfWidth, camera.invHalfHeight);
    for (const bool depthTested : {true, false})
        BtlBg_QueueObjects(depthTested ? &p.objects : &p.objectsOver, matrix, g_BtlBgColours.stageColour,
                           g_BtlBgColours.specular, depthTested);
}

// The queued objects over the scene in the target: those tested against the
// scene's depth first, then the ones that lie over it.
void DrawObjects(GpuSurface* target) {
    Presentation& p = g_presentation;
    DxDevice_SetRenderTarget(0, target);
    for (const bool depthTested : {true, false}) {
        DxDrawList& list = depthTested ? p.objects : p.objectsOver;
        DxDevice_SetDepthStencil(depthTested ? p.sceneDepth.surface : nullptr);
        DxDevice_SetRenderState(kDxRsZEnable, depthTested ? 1 : 0);
        DrawList_Flush(&list);
        DrawList_Reset(&list);
    }
}

// The texture the composite shows: B, which holds A through the
// anti-aliasing filter; without the filter A itself, since a plain copy of A
// into B would cost a whole screen of drawing on a software renderer for
// nothing but a second half-texel resample.
DxTexHandle CompositeSource() {
    const Presentation& p = g_presentation;
    return p.fxaaParams.enable || !p.textureA ? p.textureB : p.textureA;
}

// The off-screen passes: the scene into the multisampled target, resolved
// into A (or straight into A), bloom over A, A into B through the
// anti-aliasing filter when it is on. False when there was no scene to draw.
bool DrawOffScreen() {
    Presentation& p = g_presentation;
    CDxTargetArray saved;
    DxRenderTargets_Save(4, &saved, 1);
    GpuSurface* const textureA = p.textureA ? DxTex_GetSurface(p.textureA) : nullptr;
    p.sceneTarget = p.multisample ? p.sceneColour.surface : textureA;
    const bool drawn = BtlBg_DrawScene(&p.sceneTarget, &p.sceneDepth.surface);
    if (drawn && p.sceneTarget) {
        QueueObjects();
        DrawObjects(p.sceneTarget);
    }
    if (drawn && p.textureA) {
        if (p.sceneTarget != textureA) DxDevice_StretchRect(p.sceneTarget, textureA);
        ApplyBloom();
        if (p.textureB && p.fxaaParams.enable) CopyThroughFxaa();
    }
    DxRenderTargets_Restore(&saved, 1);
    saved.ReleaseAll();
    return drawn;
}

void QueueComposite(DxDrawList* list, int32_t layer) {
    Presentation& p = g_presentation;
    DxTexHandle source = CompositeSource();
    if (!source) return;
    const bool specular = g_BtlBgColours.specular != 0;
    if (CDxEffTag* tag = DxEffTag_NewByName(specular ? "TecBgSpeculer" : "TecBgNoSpeculer")) {
        tag->SetTexture("tex_Base", source->tex);
        SetFloat(tag, "g_GrayScale", p.grayScale ? 1.0f : 0.0f);
        if (specular) SetSpecular(tag, g_BtlBgColours.specular);
    }
    const uint8_t oldBlend = Dx_SetCurrentBlendMode(kBlendAlpha);
    DrawList_AddTexRect(list, source, 0, 0, kBgTargetWidth, kBgTargetHeight, 0, 0, kBgTargetWidth,
                        kBgTargetHeight, BtlBg_CompositeColour(g_BtlBgColours.stageColour), 0, layer, 0);
    Dx_SetCurrentBlendMode(oldBlend);
    DxEffTag_Clear();
}

// The surface bound as target 0 (the device holds it; this does not).
GpuSurface* BoundTarget() {
    GpuSurface* surface = DxDevice_GetRenderTarget(0);
    if (surface) surface->Release();
    return surface;
}

// Whether the composite would put the scene's picture on the target as it
// is: no pass after the scene (bloom, anti-aliasing, a multisampled target
// to resolve), no grey, no specular colour, an opaque white stage colour
// (the composite's scale by 0.6708 is then undone to the bit) over a
// 1280 x 720 target of one sample. The scene may then be drawn straight
// into the target where the composite would lie, which spares a whole
// screen of drawing and of clearing on a software renderer.
bool CompositeCopies(GpuSurface* target) {
    const Presentation& p = g_presentation;
    const bool bloom = p.bloomParams.enable && p.bloom;
    return !bloom && !p.fxaaParams.enable && p.multisample == 0 && !p.grayScale && g_BtlBgColours.specular == 0 &&
           g_BtlBgColours.stageColour == 0xFFFFFFFFu && target && target->Width() == kBgTargetWidth &&
           target->Height() == kBgTargetHeight && target->Samples() <= 1;
}

// The draw list's call where the composite would lie: the scene and the
// objects queued with it into the target bound now, its depth the scene's.
int32_t DrawStraight(int32_t phase, void*) {
    Presentation& p = g_presentation;
    if (phase != 1) {
        DropObjects();
        return 0;
    }
    CDxTargetArray saved;
    DxRenderTargets_Save(1, &saved, 1);
    p.straightTarget = BoundTarget();
    if (p.straightTarget && BtlBg_DrawScene(&p.straightTarget, &p.sceneDepth.surface))
        DrawObjects(p.straightTarget);
    DropObjects();
    DxRenderTargets_Restore(&saved, 1);
    saved.ReleaseAll();
    p.straightTarget = nullptr;
    return 1;
}

}  // namespace

int32_t BtlBg_MultisampleLevel(int32_t asked) {
    for (int32_t level = asked; level >= 2; --level)
        if (DxDevice_GetMultisampleLevels(kDxFmtA8R8G8B8, level) > 0) return level;
    return 0;
}

const char* BtlBg_BloomEffectName(float blurRadius) {
    static const char* const kNames[kBloomNamesCount] = {"bloom1_1", "bloom2_2", "bloom3_3", "bloom4_4",
                                                         "bloom5_5", "bloom6_6", "bloom7_7", "bloom8_8",
                                                         "bloom9_9", "bloom10_10", "bloom11_11"};
    if (!(blurRadius > 0.1f)) return "bloom";
    const int32_t n = std::min(int32_t(std::ceil(std::min(std::fabs(blurRadius), 11.0f))), kBloomNamesCount);
    return kNames[n - 1];
}

uint32_t BtlBg_CompositeColour(uint32_t stageColour) {
    auto channel = [&](int shift) { return uint32_t(float((stageColour >> shift) & 0xFFu) * kCompositeScale) << shift; };
    return (stageColour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

void BtlBg_GetRenderSize(float* width, float* height) {
    const bool made = g_presentation.targetsEverMade;
    if (width) *width = made ? float(kBgTargetWidth) : 1920.0f;
    if (height) *height = made ? float(kBgTargetHeight) : 1080.0f;
}

void BtlBg_ApplyBloomParams(const BgListEntry& entry) {
    BgBloomParams& b = g_presentation.bloomParams;
    b.enable = entry.bloomEnable != 0;
    b.brightness = Clamp(entry.bloomBrightness, 0.0f, 2.0f);
    b.power = Clamp(entry.bloomPower, 0.1f, 5.0f);
    b.biasR = Clamp(entry.bloomBiasR, 0.0f, 5.0f);
    b.biasG = Clamp(entry.bloomBiasG, 0.0f, 5.0f);
    b.biasB = Clamp(entry.bloomBiasB, 0.0f, 5.0f);
    b.blurRadius = Clamp(entry.bloomBlurRadius, 0.0f, 10.0f);
    b.alpha = Clamp(entry.bloomAlpha, 0.0f, 1.0f);
    b.textureSize = entry.bloomTextureSize;
}

void BtlBg_ApplyFxaaParams(const BgListEntry& entry) {
    BgFxaaParams& f = g_presentation.fxaaParams;
    f.enable = entry.fxaaEnable != 0;
    f.threshold = Clamp(entry.fxaaThreshold, 0.0f, 1.0f);
    f.lerpT = Clamp(entry.fxaaLerpT, 0.0f, 1.0f);
}

const BgBloomParams& BtlBg_GetBloomParams() { return g_presentation.bloomParams; }
const BgFxaaParams& BtlBg_GetFxaaParams() { return g_presentation.fxaaParams; }
int32_t BtlBg_GetMultisampleLevel() { return g_presentation.multisample; }
void BtlBg_SetGrayScale(bool on) { g_presentation.grayScale = on; }
bool BtlBg_GetGrayScale() { return g_presentation.grayScale; }

void BtlBg_CreateRenderTargets() {
    Presentation& p = g_presentation;
    BtlBg_ReleaseRenderTargets();
    const BgListEntry& entry = BtlBg_GetCurrentEntry();
    DrawList_Init(&p.passes, 1, 10);
    DrawList_Init(&p.objects, kBgObjectLayers, 64);
    DrawList_Init(&p.objectsOver, kBgObjectLayers, 64);
    p.multisample = BtlBg_MultisampleLevel(entry.msaa);
    p.sceneDepth = Record(kDxFmtD16, kDxSurfaceDepthStencil, p.multisample);
    DxSurface_CreateDepthStencil(&p.sceneDepth, 0);
    p.textureA = DxTex_CreateRenderTarget(kBgTargetWidth, kBgTargetHeight, kDxFmtA8R8G8B8);
    p.textureB = DxTex_CreateRenderTarget(kBgTargetWidth, kBgTargetHeight, kDxFmtA8R8G8B8);
    p.sceneColour = Record(kDxFmtA8R8G8B8, kDxSurfaceRenderTarget, p.multisample);
    if (p.multisample) DxSurface_CreateRenderTarget(&p.sceneColour, 0);
    p.plainColour = Record(kDxFmtA8R8G8B8, kDxSurfaceRenderTarget, 0);
    DxSurface_CreateRenderTarget(&p.plainColour, 0);
    p.plainDepth = Record(kDxFmtD16, kDxSurfaceDepthStencil, 0);
    DxSurface_CreateDepthStencil(&p.plainDepth, 0);
    p.targetsEverMade = true;
    BtlBg_ApplyBloomParams(entry);
    // A side the device cannot make leaves the bloom out.
    const int32_t side = std::clamp(p.bloomParams.textureSize, 0, 4096);
    p.bloom = side > 0 ? DxTex_CreateRenderTarget(side, side, kDxFmtA8R8G8B8) : nullptr;
    if (p.bloom) {
        CDxTargetArray saved;
        DxRenderTargets_Save(1, &saved, 0);
        DxDevice_SetRenderTargetTextureAlways(p.bloom);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        DxRenderTargets_Restore(&saved, 0);
        saved.ReleaseAll();
    }
    BtlBg_ApplyFxaaParams(entry);
    p.created = true;
}

void BtlBg_ReleaseRenderTargets() {
    Presentation& p = g_presentation;
    for (DxSurfaceRecord* record : {&p.sceneDepth, &p.sceneColour, &p.plainColour, &p.plainDepth})
        if (record->surface) DxSurface_Release(record);
    for (DxTexHandle* texture : {&p.textureA, &p.textureB, &p.bloom}) {
        if (*texture) DxTex_Release(*texture);
        *texture = nullptr;
    }
    p.sceneTarget = nullptr;
    p.passes.Release();
    p.objects.Release();
    p.objectsOver.Release();
    p.created = false;
}

int32_t BtlBg_InitRenderTargets() {
    if (!g_presentation.created && BtlBg_HasCurrentStage()) BtlBg_CreateRenderTargets();
    return 1;
}

bool BtlBg_RecreateRenderTargets() {
    if (!BtlBg_HasCurrentStage()) return false;
    BtlBg_CreateRenderTargets();
    return true;
}

int32_t BtlBg_ReleaseAll() {
    Presentation& p = g_presentation;
    if (p.prepared) return 1;
    BtlBg_ReleaseRenderTargets();
    p.grayScale = false;
    p.prepared = true;
    return 1;
}

void BtlBg_ReleasePresentation() {
    BtlBg_ReleaseRenderTargets();
    g_presentation.prepared = false;
}

void BtlBg_ClearPresentationFlags() {
    g_presentation.prepared = false;
    g_presentation.created = false;
}

bool BtlBg_IsReady() {
    const Presentation& p = g_presentation;
    return BtlBg_HasCurrentStage() && BtlBg_IsStageLoaded() && p.prepared && p.created;
}

void BtlBg_Draw(DxDrawList* list, int32_t layer) {
    if (!BtlBg_IsReady() || !DxDevice_Exists()) return;
    if (CompositeCopies(BoundTarget())) {
        QueueObjects();
        DrawList_AddCallbackTo(list, DrawStraight, nullptr, layer);
        return;
    }
    if (DrawOffScreen()) QueueComposite(list, layer);
}

bool BtlBg_DrawUnderCutIn(DxDrawList* list, int32_t layer, float blackOut) {
    if (blackOut <= 0.0f || blackOut >= 1.0f || !BtlBg_IsReady() || !DxDevice_Exists()) return false;
    // The objects go grey with the composite; a mono flag set elsewhere
    // stays as it was.
    const bool monoHere = g_presentation.grayScale && !BtlBg_GetObjectMono();
    if (monoHere) BtlBg_SetObjectMono(true);
    BtlBg_Draw(list, layer);
    if (monoHere) BtlBg_SetObjectMono(false);
    return true;
}
