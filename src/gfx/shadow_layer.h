// The shadow layer: a 1024 x 1024 render target with its own depth buffer and
// draw list, into which the battle queues the characters' shadows; once a
// frame it is drawn and laid over the screen with the stage's shadow opacity.
#pragma once
#include <cstdint>

#include "gfx/draw_list.h"
#include "gfx/render_target.h"

constexpr int32_t kShadowLayerSize = 1024;
constexpr int32_t kShadowLayerLayers = 4;
constexpr int32_t kShadowLayerCommands = 750;
// The default list's layer that the shadows are laid into.
constexpr int32_t kShadowLayerScreenLayer = 300;

// The layer's depth buffer before it is made: 1024 x 1024 D16.
constexpr DxSurfaceRecord kShadowDepthRecord{nullptr, kShadowLayerSize, kShadowLayerSize, 80, kDxSurfaceOther, 0};

struct ShadowLayer {
    int32_t created = 0;
    DxTexHandle target = nullptr;
    DxSurfaceRecord depth = kShadowDepthRecord;
    DxDrawList list;
    int32_t outputWidth = 1280;
    int32_t outputHeight = 720;
    int32_t enabled = 1;
};
extern ShadowLayer g_ShadowLayer;

// The stage list's "ShadowAlpha" for the current stage, supplied by the stage
// code: hasEntry false when the current stage has no list entry. With no
// current stage the stage code answers the default entry's value.
struct ShadowStageAlpha {
    bool hasEntry = true;
    float value = 0.7f;
};
using ShadowStageAlphaSource = ShadowStageAlpha (*)();
void ShadowLayer_SetStageAlphaSource(ShadowStageAlphaSource source);
// The opacity 0-255: the value x 255 truncated and clamped, 180 without an entry.
int32_t ShadowLayer_Opacity(const ShadowStageAlpha& alpha);

void ShadowLayer_Reset();
void ShadowLayer_Create();
// The same with the output size set to 1280 x 720 first.
void ShadowLayer_CreateDefault();
void ShadowLayer_Release();
// Draws the queued shadows into the layer and queues the layer onto the
// default list; disabled, it only empties its list.
void ShadowLayer_Draw();
