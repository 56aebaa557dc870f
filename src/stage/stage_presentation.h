// How a stage reaches the screen each drawn frame: its 3D scene is drawn
// into a multisampled off-screen target with the stage objects over it,
// resolved into scene texture A, brightened by an optional bloom, copied
// into scene texture B through an optional anti-aliasing filter, and
// composited onto the frame's draw list with the stage colour and, while
// scripts set one, the specular effect.
// Every target is 1280 x 720 whatever the list entry asks.
//
// Drawing only reads battle state: the off-screen passes run when the
// presentation is drawn, on the game thread, and leave the bound targets as
// they found them.
#pragma once
#include <cstdint>

#include "stage/bg_list_entry.h"

class DxDrawList;

constexpr int32_t kBgTargetWidth = 1280;
constexpr int32_t kBgTargetHeight = 720;

struct BgBloomParams {
    bool enable = false;
    float brightness = 1.0f;  // 0..2
    float power = 1.0f;       // 0.1..5
    float biasR = 1.0f;       // 0..5 each
    float biasG = 1.0f;
    float biasB = 1.0f;
    float blurRadius = 3.0f;  // 0..10
    float alpha = 0.5f;       // 0..1
    int32_t textureSize = 256;
};

struct BgFxaaParams {
    bool enable = false;
    float threshold = 0.3f;  // 0..1
    float lerpT = 0.5f;      // 0..1
};

// Prepares the presentation of the current stage once until the stage is
// released: drops its targets and the grey-scale mode. The colours are
// battle state and reset with the battle, not here. Always 1.
int32_t BtlBg_ReleaseAll();
// Creates the targets of the current stage when there are none. Always 1.
int32_t BtlBg_InitRenderTargets();
// Creates them again; false without a current stage.
bool BtlBg_RecreateRenderTargets();
void BtlBg_CreateRenderTargets();
void BtlBg_ReleaseRenderTargets();
// Targets and the prepared state go; the stage's scene stays.
void BtlBg_ReleasePresentation();
// Forgets that the presentation was prepared (the stage's scene went).
void BtlBg_ClearPresentationFlags();
// A stage is current and loaded, prepared and its targets created.
bool BtlBg_IsReady();

// The stage's presentation of one frame, its composite queued on the layer
// of the draw list (null: the frame's list). A stage whose scene did not
// load shows nothing.
void BtlBg_Draw(DxDrawList* list, int32_t layer);
// The same under a super's black-out (`blackOut`: 0 none to 1 full): drawn
// only while the black-out is running and still lets the stage show, its
// objects in grey while the grey-scale mode is on; false when it hides the
// stage or no stage is ready.
bool BtlBg_DrawUnderCutIn(DxDrawList* list, int32_t layer, float blackOut);

// The multisample level for a request: lowered by one until the device
// offers it; 0 (none) below 2.
int32_t BtlBg_MultisampleLevel(int32_t asked);
// "bloom" for a radius of at most 0.1, else "bloomN_N" with N the radius
// rounded up (at most 11).
const char* BtlBg_BloomEffectName(float blurRadius);
// The composite's colour word: the stage colour's alpha, its channels
// scaled by 0.6708 (the composite effect brings white back to full).
uint32_t BtlBg_CompositeColour(uint32_t stageColour);
// 1920 x 1080 until targets were first made, then 1280 x 720.
void BtlBg_GetRenderSize(float* width, float* height);

void BtlBg_ApplyBloomParams(const BgListEntry& entry);
void BtlBg_ApplyFxaaParams(const BgListEntry& entry);
const BgBloomParams& BtlBg_GetBloomParams();
const BgFxaaParams& BtlBg_GetFxaaParams();
// The multisample level the scene target was made with.
int32_t BtlBg_GetMultisampleLevel();
// The grey-scale mode: the composite draws the stage in grey, and under a
// black-out its objects too. The battle turns it on while a super's cut-in
// runs and off again when it ends or the battle's scene is left.
void BtlBg_SetGrayScale(bool on);
bool BtlBg_GetGrayScale();
