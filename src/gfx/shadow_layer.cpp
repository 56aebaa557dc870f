/*
 * Draws queued shadows into a square off-screen target, then queues that picture as one
 * translucent rectangle on the default draw list. ShadowLayer_Create makes the target, the depth
 * surface and the layer's own list; ShadowLayer_Draw flushes that list and empties it for the next
 * frame. The draw has to come before the default list is flushed, or the rectangle misses that
 * flush.
 */
#include "gfx/shadow_layer.h"

#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"

ShadowLayer g_ShadowLayer;

namespace {
constexpr int32_t kNoEntryOpacity = 180;

ShadowStageAlphaSource g_stageAlpha = nullptr;
}  // namespace

void ShadowLayer_SetStageAlphaSource(ShadowStageAlphaSource source) { g_stageAlpha = source; }

int32_t ShadowLayer_Opacity(const ShadowStageAlpha& alpha) {
    if (!alpha.hasEntry) return kNoEntryOpacity;
    const float scaled = alpha.value * 255.0f;
    // Written as a negated test so that NaN also gives 0 and never reaches the integer conversion.
    // A value of 0.7 scales to about 178.5 and becomes 178.
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255 : int32_t(scaled);
}

void ShadowLayer_Reset() {
    ShadowLayer& layer = g_ShadowLayer;
    layer.list.Release();
    layer.created = 0;
    // Target and depth surface are forgotten, not released, so a created layer goes through
    // ShadowLayer_Release first.
    layer.target = nullptr;
    layer.depth = kShadowDepthRecord;
    layer.outputWidth = 1280;
    layer.outputHeight = 720;
    layer.enabled = 1;
}

void ShadowLayer_Create() {
    ShadowLayer& layer = g_ShadowLayer;
    if (layer.created) return;
    layer.target = DxTex_CreateRenderTarget(kShadowLayerSize, kShadowLayerSize, kDxFmtA8R8G8B8);
    layer.depth = kShadowDepthRecord;
    DxSurface_CreateDepthStencil(&layer.depth, 0);
    DrawList_Init(&layer.list, kShadowLayerLayers, kShadowLayerCommands);
    layer.enabled = 1;
    layer.created = 1;
}

void ShadowLayer_CreateDefault() {
    g_ShadowLayer.outputWidth = 1280;
    g_ShadowLayer.outputHeight = 720;
    ShadowLayer_Create();
}

void ShadowLayer_Release() {
    ShadowLayer& layer = g_ShadowLayer;
    if (!layer.created) return;
    DxTex_Release(layer.target);
    layer.target = nullptr;
    DxSurface_Release(&layer.depth);
    layer.list.Release();
    layer.created = 0;
}

void ShadowLayer_Draw() {
    ShadowLayer& layer = g_ShadowLayer;
    if (!layer.created) return;
    if (!layer.enabled) {
        DrawList_Reset(&layer.list);
        return;
    }
    CDxTargetArray saved;
    DxRenderTargets_Save(3, &saved, 1);
    DxDevice_SetRenderTargetTextureAlways(layer.target);
    DxDevice_SetDepthStencil(layer.depth.surface);
    DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0);
    DxDevice_SetRenderState(kDxRsZEnable, 1);
    // Depth is tested but not written, so overlapping shadows do not reject one another.
    DxDevice_SetRenderState(kDxRsZWriteEnable, 0);
    DxDevice_SetRenderState(kDxRsZFunc, kDxCmpLessEqual);
    DxDevice_SetRenderState(kDxRsAlphaTestEnable, 1);
    DrawList_Flush(&layer.list);
    DxRenderTargets_Restore(&saved, 1);
    saved.ReleaseAll();
    DrawList_Reset(&layer.list);

    // Without a source the default entry applies, giving 178 and not the 180 of a stage without an
    // entry.
    const int32_t opacity = ShadowLayer_Opacity(g_stageAlpha ? g_stageAlpha() : ShadowStageAlpha{});
    Dx_SetCurrentFilterMode(2);
    DrawList_AddTexRect(nullptr, layer.target, 0, 0, layer.outputWidth, layer.outputHeight, 0, 0, kShadowLayerSize,
                        kShadowLayerSize, uint32_t(opacity) << 24 | 0xFFFFFFu, 0, kShadowLayerScreenLayer, 0);
    Dx_SetCurrentFilterMode(1);
    Dx_SetCurrentBlendMode(1);
}
